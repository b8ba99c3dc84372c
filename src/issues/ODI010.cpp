/*
 * Builds the issue request screen on TIssueEntryScreen. header() declares the OD010MS list, search
 * and header fields, and declaration() adds the stock lines, the OD010DT line callbacks, the
 * confirmed refusals and the printed sheet. The constructor adds the stock-count loader under the
 * line panel. For an insert, OnValidateDocument draws the DELI_NO, which m_newNumber carries into
 * OnBeforeWriteDocument. Every save marks the header confirmed, and OnAfterWriteLines posts the
 * issue with flag INS; an answer other than success refuses the save.
 */
#include "issues/ODI010.h"

#include "common/Session.h"
#include "common/StockChecks.h"
#include "database/procedures/Procedures.h"
#include "framework/support/Errors.h"
#include "issues/ODP010.h"
#include "issues/sql/Issues.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace decl;

namespace {

const QStringList kWarehouseWidths{QStringLiteral("8"), QStringLiteral("30")};

TEntryDecl header()
{
    TEntryDecl d;
    d.caption = QStringLiteral("출고 의뢰 등록");
    d.table = QStringLiteral("OD010MS");
    d.guard = changeguard::on({QStringLiteral("APPR_GUBUN"), QStringLiteral("APPR_DATE")}, QStringLiteral("출고번호"), QStringLiteral("DELI_NO"));
    d.dataSet = QStringLiteral("cdsOD010MS");
    d.grid = QStringLiteral("rgdOD010MS");
    d.search = {
        Date(QStringLiteral("medDELI_DATE_S"), QStringLiteral("출고기간"), QStringLiteral("DELI_DATE_S"), 84),
        Date(QStringLiteral("medDELI_DATE_E"), QStringLiteral("~"), QStringLiteral("DELI_DATE_E"), 84).beside(),
        Code(QStringLiteral("edtSTRG_CODE_S"), QStringLiteral("출고창고"), QStringLiteral("STRG_CODE"), 40)
            .length(3)
            .upperCase()
            .lookup(issues::warehouseLookup, QStringLiteral("pbtnSTRG_CODE_S"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_NM_S"), QStringLiteral("STRG_CODE_NM"), 120),
    };
    d.openEmptyBy = QStringLiteral("edtSTRG_CODE_S");
    d.columns = {
        TDBGridColumn("DELI_DATE", "출고일자", 80).align(Qt::AlignCenter).footerCount(),
        TDBGridColumn("STRG_CODE", "창고코드", 60).align(Qt::AlignCenter),
        {"STRG_CODE_NM", "창 고 명", 120},
        TDBGridColumn("DELI_NUM", "출고넘버", 40).hide(),
        TDBGridColumn("DELI_NO", "출고번호", 110).align(Qt::AlignCenter),
        TDBGridColumn("DELI_GUBUN", "출고구분CD", 40).hide(),
        TDBGridColumn("DELI_GUBUN_NM", "출고구분", 70).align(Qt::AlignCenter),
        TDBGridColumn("APPR_GUBUN", "확정구분코드", 40).hide(),
        TDBGridColumn("APPR_GUBUN_NM", "확정구분", 70).align(Qt::AlignCenter),
        TDBGridColumn("APPR_DATE", "확정일자", 80).align(Qt::AlignCenter),
    };
    // Date and warehouse are fixed on edit, so an edited issue keeps the warehouse and date it was
    // entered with.
    d.input = {
        Date(QStringLiteral("medDELI_DATE"), QStringLiteral("출고일자"), QStringLiteral("DELI_DATE"), 84)
            .fixedOnEdit()
            .required(QStringLiteral("이동일자는 반드시 입력하세요")),
        Code(QStringLiteral("edtSTRG_CODE"), QStringLiteral("출고창고"), QStringLiteral("STRG_CODE"), 40)
            .length(3)
            .upperCase()
            .lookup(issues::warehouseLookup, QStringLiteral("pbtnSTRG_CODE"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_NM"), QStringLiteral("STRG_CODE_NM"), 130)
            .fixedOnEdit()
            .required(QStringLiteral("출고창고는 반드시 입력하세요"))
            .beside(),
        Display(QStringLiteral("edtDELI_NO"), QStringLiteral("출고번호"), QStringLiteral("DELI_NO"), 110).beside(),
    };
    d.entryFocus = QStringLiteral("edtSTRG_CODE");
    d.list = [](TClientDataSet& cds, db::Database& db, const QVariantHash& search) { issues::openList(cds, db, search); };
    return d;
}

TIssueEntryDecl declaration()
{
    TIssueEntryDecl d;
    d.doc.header = header();
    d.doc.lines = StockLines(QStringLiteral("rgdOD010DT"), QStringLiteral("DELI_SEQ"), QStringLiteral("[ 출고 품목 ]"),
                             QStringLiteral("출고수량"));
    d.doc.lines.itemMissing = QStringLiteral("품목코드를 반드시 입력하세요");
    d.doc.linePanelWidth = 340;
    d.doc.readLines = issues::lines;
    d.doc.writeLines = issues::replaceLines;
    d.doc.deleteLines = issues::deleteLines;
    d.doc.noLinesMessage = QStringLiteral("출고 품목을 입력하세요");
    d.confirmedEditRefusal = QStringLiteral("출고 확정 처리된 자료는 수정할 수 없습니다.");
    d.confirmedDeleteRefusal = QStringLiteral("출고 확정 처리된 자료는 삭제할 수 없습니다.");
    // The sheet is printed by the listed record's DELI_NO.
    d.print = [](const QVariantHash& record, bool preview) {
        return odp010::print(record.value(QStringLiteral("DELI_NO")).toString(), preview);
    };
    return d;
}

} // namespace

TfrmODI010::TfrmODI010(QWidget* parent)
    : TIssueEntryScreen(QStringLiteral("frmODI010"), declaration(), parent)
{
    const QString today = GetSystemDate();
    // Both search dates start at today before Start runs the first search.
    for (const char* name : {"medDELI_DATE_S", "medDELI_DATE_E"})
        Control<TDateEdit>(QString::fromLatin1(name))->setText(today);

    // The stock-count adjustment under the line panel.
    QVBoxLayout* box = LineEditor()->stripLayout();
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("실사일자"), LinePanel());
    label->setObjectName(QStringLiteral("lblSILS_DATE"));
    auto* silsDate = new TDateEdit(LinePanel());
    silsDate->setObjectName(QStringLiteral("medSILS_DATE"));
    silsDate->setFixedWidth(84);
    row->addWidget(label);
    row->addWidget(silsDate);
    row->addStretch(1);
    // count() - 1 inserts in front of the layout's last item, keeping that item at the bottom. The
    // date row goes in first, then the button below it.
    box->insertLayout(box->count() - 1, row);
    auto* load = new QPushButton(QStringLiteral("실사조정 자료 불러오기"), LinePanel());
    load->setObjectName(QStringLiteral("btnLoad"));
    box->insertWidget(box->count() - 1, load);
    connect(load, &QPushButton::clicked, this, [this] { Run([this] { loadStockCount(); }); });
    // Start runs only after the extra controls exist.
    Start();
}

// Only normal issues are changed here.
void TfrmODI010::OnChangeRefusal(bool deleting)
{
    // Any kind other than a normal issue is refused, for both edit and delete.
    if (Value(QStringLiteral("DELI_GUBUN")).toString() != issues::Normal)
        Refuse(deleting ? QStringLiteral("정상출고 자료가 아니므로 삭제할 수 없습니다.")
                        : QStringLiteral("정상출고 자료가 아니므로 수정할 수 없습니다."));
}

void TfrmODI010::OnValidateDocument()
{
    TIssueEntryScreen::OnValidateDocument();
    // Only an insert draws a number; an edited issue keeps its DELI_NO.
    if (EditState == esInsert)
        m_newNumber = DrawNumber(QStringLiteral("DE"));
}

// Saved means confirmed by the signed-in user on the issue date.
void TfrmODI010::OnBeforeWriteDocument(QVariantHash& row, bool inserting)
{
    if (inserting) {
        // DELI_NUM is the next number for the issue date and warehouse, which together form the
        // header's key (DELI_DATE, STRG_CODE, DELI_NUM).
        row.insert(QStringLiteral("DELI_NUM"), issues::nextNumber(Db(), row.value(QStringLiteral("DELI_DATE")).toString(),
                                                                   row.value(QStringLiteral("STRG_CODE")).toString()));
        row.insert(QStringLiteral("DELI_NO"), m_newNumber);
        row.insert(QStringLiteral("DELI_GUBUN"), issues::Normal);
        // The kind's name is set on the shown record too, so the list displays it without a
        // reload.
        SetValue(QStringLiteral("DELI_GUBUN_NM"), issues::kindName(issues::Normal));
    }
    // Every save, insert or edit, sets the issue confirmed by the signed-in employee on the
    // document date.
    row.insert(QStringLiteral("APPR_GUBUN"), issues::Confirmed);
    row.insert(QStringLiteral("APPR_EMP_NO"), gEmpNo);
    row.insert(QStringLiteral("APPR_DATE"), DocumentDate());
    SetValue(QStringLiteral("APPR_GUBUN_NM"), issues::statusName(issues::Confirmed));
}

void TfrmODI010::OnAfterWriteLines(const QVariantHash& row, bool)
{
    const QString deliNo = row.value(QStringLiteral("DELI_NO")).toString().trimmed();
    // The issue is posted to stock within the saving transaction; RequirePosted refuses on any
    // answer but success.
    RequirePosted(db::procedures::postIssue(Db(), deliNo, QStringLiteral("INS")));
}

// The whole book stock of each counted food item of an outlet, as lines
// (unmarked, as typed ones).
void TfrmODI010::loadStockCount()
{
    if (!Editing())
        Abort();
    const QString date = DocumentDate();
    auto* silsField = Control<TDateEdit>(QStringLiteral("medSILS_DATE"));
    // The document date without dashes must have 8 digits.
    if (QString(date).remove(QLatin1Char('-')).size() != 8)
        Refuse(QStringLiteral("이동일자는 반드시 입력하세요"), Control(QStringLiteral("medDELI_DATE")));
    const QString strg = InputValue(QStringLiteral("STRG_CODE")).toString().trimmed();
    // Warehouse codes are 3 characters, matching the field's length(3).
    if (strg.size() != 3)
        Refuse(QStringLiteral("창고를 먼저 선택하고 불러오기를 하십시오."), Control(QStringLiteral("edtSTRG_CODE")));
    if (silsField->Digits().size() != 8 || !silsField->isValidDate())
        Refuse(QStringLiteral("실사일자는 반드시 입력하세요"), silsField);
    // Loading is allowed only for a warehouse whose kind is 03.
    if (issues::warehouseKind(Db(), strg) != QLatin1String("03"))
        Refuse(QStringLiteral("영업장 창고가 아니므로 실사자료 불러오기를 할 수 없습니다. "));
    // Items come from the count on the stock-count date, but each one's stock is taken on the
    // document date. Items with no positive stock are skipped, and the whole stock becomes the
    // line's quantity.
    for (QVariantHash item : issues::stockCountItems(Db(), silsField->Text(), strg)) {
        const double stock = GetStockQty(Db(), strg, item.value(QStringLiteral("ITEM_CODE")).toString(), date);
        if (stock <= 0)
            continue;
        item.insert(QStringLiteral("QTY"), stock);
        item.insert(QStringLiteral("STOCK_QTY"), stock);
        item.insert(QStringLiteral("REMARK"), QStringLiteral("실사조정수량불러오기"));
        LineEditor()->appendLine(item);
    }
    // Afterwards the entry row is chosen again, so further typing starts a new line.
    LineEditor()->chooseEntryRow();
}
