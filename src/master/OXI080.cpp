/*
 * Records the opening stock of a warehouse's items on an opening date as a line screen. The date
 * and warehouse search fields form the key, the strip edits one item's quantity and unit cost, and
 * openingstock supplies read, exists, replace and erase. The constructor defaults the date, adds a
 * batch button and keeps the amount equal to quantity times cost in both the strip and the grid.
 * Saves, deletes and the batch all pass through refuseClosedDay first.
 */
#include "master/OXI080.h"

#include "common/Messages.h"
#include "common/StockChecks.h"
#include "database/Database.h"
#include "framework/support/Errors.h"
#include "master/sql/OpeningStock.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace decl;

namespace {

// The same column name is used for the search date field and in the Key() and SearchKey() lookups.
const QString kDate = QStringLiteral("SILS_DATE");

TLineDecl declaration()
{
    TLineDecl d;
    d.caption = QStringLiteral("기초재고 등록");
    d.search = {
        Date(QStringLiteral("medSILS_DATE_S"), QStringLiteral("기초일자"), kDate, 90),
        linedecl::warehouse(QStringLiteral("창고코드")),
    };
    d.keyField = QStringLiteral("edtSTRG_CODE_S");
    d.stripCaption = QStringLiteral("[ 기초재고품목 ]");
    d.strip = linedecl::item();
    d.strip += QList<decl::Field>{
        // Opening stock with decimals exists: quantity and cost take them.
        Number(QStringLiteral("edtSils_Qty"), QStringLiteral("기초수량"), QStringLiteral("SILS_QTY"), 70).scale(5),
        Number(QStringLiteral("edtSils_Cost"), QStringLiteral("재고단가"), QStringLiteral("SILS_COST"), 80).scale(5),
        Display(QStringLiteral("edtSils_Amt"), QStringLiteral("재고금액"), QStringLiteral("SILS_AMT"), 90),
    };
    d.columns = linedecl::itemColumns(180, 120);
    // Quantity and cost are marked inGrid, so they can be edited in the grid, where lineAmount
    // recomputes the row.
    d.columns += QList<TLineColumn>{
        TLineColumn(QStringLiteral("수량"), QStringLiteral("SILS_QTY"), 70).number(QStringLiteral("#,##0.0")).entry().inGrid(),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 44),
        TLineColumn(QStringLiteral("재고단가"), QStringLiteral("SILS_COST"), 90).number(QStringLiteral("#,##0.0000")).entry().inGrid(),
        TLineColumn(QStringLiteral("재고금액"), QStringLiteral("SILS_AMT"), 90).number(QStringLiteral("#,##0")),
    };
    d.takeOverButton = QStringLiteral("bbtMove");
    d.titleSort = true;
    d.fixedColumns = 2;
    d.read = openingstock::lines;
    d.exists = openingstock::exists;
    d.replace = openingstock::replace;
    d.erase = openingstock::erase;
    return d;
}

} // namespace

TfrmOXI080::TfrmOXI080(QWidget* parent)
    : TLineScreen(QStringLiteral("frmOXI080"), declaration(), parent)
{
    Control<QLineEdit>(QStringLiteral("medSILS_DATE_S"))->setText(GetSystemDate());
    auto* batch = new QPushButton(QStringLiteral("기초재고등록자료 배치작업"), panSearch);
    batch->setObjectName(QStringLiteral("Button1"));
    // count() - 1 puts the button before the layout's last item, not after it.
    searchLayout->insertWidget(searchLayout->count() - 1, batch);
    connect(batch, &QPushButton::clicked, this, [this] { RunAction([this] { runBatch(); }); });

    // The amount follows quantity and unit cost, in the strip and in the lines.
    for (const char* name : {"edtSils_Qty", "edtSils_Cost"}) {
        connect(Control<TwNumEdit>(QString::fromLatin1(name)), &TwNumEdit::valueChanged, this, [this] {
            // For example, a quantity of 2.5 at a cost of 1200 shows an amount of 3000.
            SetStrip(QStringLiteral("SILS_AMT"), Strip(QStringLiteral("SILS_QTY")).toDouble()
                                                     * Strip(QStringLiteral("SILS_COST")).toDouble());
        });
    }
    // Both a cell edit and a posted row recompute the amount, so the grid stays correct however
    // the row was changed.
    connect(Lines(), &TRealGrid::cellEdited, this, [this](int, int row) { lineAmount(row); });
    connect(Lines(), &TRealGrid::rowPosted, this, [this](int row) { lineAmount(row); });
    Start();
}

void TfrmOXI080::lineAmount(int row)
{
    // A row reported outside the grid, such as -1, is ignored.
    if (row < 0 || row >= Lines()->RowCount())
        return;
    Lines()->setNumber(QStringLiteral("SILS_AMT"), row,
                       Lines()->Number(QStringLiteral("SILS_QTY"), row) * Lines()->Number(QStringLiteral("SILS_COST"), row));
}

void TfrmOXI080::refuseClosedDay(const QString& date)
{
    QString message;
    // Only a result of 1 refuses; the message filled in by CheckDayClose is shown with focus on
    // the date field.
    if (CheckDayClose(Db(), date, message) == 1)
        Refuse(message, Control(QStringLiteral("medSILS_DATE_S")));
}

void TfrmOXI080::OnValidate()
{
    // Checks the date of the loaded key, not the current text of the search field.
    refuseClosedDay(Key().value(kDate).toString());
}

// The delete takes the opening stock out of the ledger: a closed day keeps it.
void TfrmOXI080::OnBeforeDelete()
{
    refuseClosedDay(Key().value(kDate).toString());
}

void TfrmOXI080::runBatch()
{
    // The batch uses the date in the search fields, and a closed day is refused before the
    // question is asked.
    const QString date = SearchKey().value(kDate).toString();
    refuseClosedDay(date);
    if (!AskYesNo(QStringLiteral("기초재고등록자료 배치작업을 하시겠습니까?")))
        Abort();
    QString refused;
    {
        // The guard commits only when postBatch returns no refusal; otherwise the scope ends
        // without a commit.
        db::TransactionGuard tx(Db());
        refused = openingstock::postBatch(Db(), date);
        if (refused.isEmpty())
            tx.commit();
    }
    // The refusal is raised only after the transaction scope has closed.
    if (!refused.isEmpty())
        Refuse(refused);
    ShowInfoMsg(QStringLiteral("처리가 완료 되었습니다."));
}
