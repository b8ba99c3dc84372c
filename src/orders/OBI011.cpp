/*
 * A dialog that lists the lines of one purchase request for the order screen to take. A month edit
 * narrows the request lookup, and picking a request runs DoSearch. DoSearch reads the request's
 * header into display fields and its lines into a grid, each line unticked. In the grid, changing
 * quantity or unit price recomputes that row's amount. The caller may preset a request with
 * SetRequest, runs the dialog, and on acceptance reads TickedRows() and Header().
 */
#include "orders/OBI011.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "database/Database.h"
#include "framework/support/Errors.h"
#include "framework/support/GridColumns.h"
#include "framework/support/LookupFields.h"
#include "framework/support/ScreenFields.h"
#include "orders/sql/Orders.h"
#include "toolkit/DateEdit.h"
#include "toolkit/GridSort.h"
#include "toolkit/RealGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The tick column. buildGrid puts it first, so TickedRows reads it as column 0.
const QString kTick = QStringLiteral("CHK");

// The line columns after the tick column. TickedRows collects values by these columns only, so the
// tick itself is never returned.
const QList<TLineColumn> kColumns = {
    TLineColumn(QStringLiteral("의뢰순번"), QStringLiteral("PURC_SEQ"), 40).hidden(),
    TLineColumn(QStringLiteral("긴급"), QStringLiteral("EMER_CHK"), 36),
    TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
    TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 170),
    TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 120),
    TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 70).number(QStringLiteral("#,##0.0")).inGrid(),
    TLineColumn(QStringLiteral("재고"), QStringLiteral("STOCK_QTY"), 70).number(QStringLiteral("#,##0")),
    TLineColumn(QStringLiteral("단위"), QStringLiteral("GUMAE_UNIT_NM"), 40),
    TLineColumn(QStringLiteral("예상단가"), QStringLiteral("ESTI_AMT"), 90).number(QStringLiteral("#,##0.0000")),
    TLineColumn(QStringLiteral("단  가"), QStringLiteral("COST_AMT"), 90).number(QStringLiteral("#,##0.0000")).inGrid(),
    TLineColumn(QStringLiteral("금  액"), QStringLiteral("AMT"), 100).number(QStringLiteral("#,##0")),
    TLineColumn(QStringLiteral("구매사유"), QStringLiteral("REMARK"), 150),
    TLineColumn(QStringLiteral("거래처CD"), QStringLiteral("C_CODE"), 70).hidden(),
    TLineColumn(QStringLiteral("거래처명"), QStringLiteral("C_CODE_NM"), 120),
};

// The request's header shown above the lines: component, caption, field.
struct HeaderField {
    const char* component;
    const char* caption;
    const char* field;
};

// Seven fields laid out four to a row. Each label is named "lbl" plus the component name after its
// three-letter prefix, so edtPURC_DATE gets lblPURC_DATE.
const HeaderField kHeader[] = {
    {"edtPURC_DATE", "의뢰일자", "PURC_DATE"},    {"edtSTRG_CODE_NM", "의뢰창고", "STRG_CODE_NM"},
    {"edtDEPT_CODE_NM", "의뢰부서", "DEPT_CODE_NM"}, {"edtPLAN_DATE", "입고예정", "PLAN_DATE"},
    {"edtCHAR_NAME", "현업담당", "CHAR_NAME"},    {"edtCHAR_TEL", "연 락 처", "CHAR_TEL"},
    {"edtREMARK", "비    고", "REMARK"},
};

} // namespace

TfrmOBI011::TfrmOBI011(QWidget* parent)
    : TfrmZOH010(QStringLiteral("frmOBI011"), parent)
{
    setWindowTitle(QStringLiteral("구매의뢰 내역 조회"));
    resize(980, 560);

    // Search: the month and the request chosen in its lookup.
    medYYMM = new TDateEdit(panSearch);
    medYYMM->setObjectName(QStringLiteral("medYYMM"));
    medYYMM->setMonthMode(true);
    medYYMM->setFixedWidth(70);
    edtS_PURC_NO = NewDisplay(panSearch, QStringLiteral("edtS_PURC_NO"), 120);
    pbtnPURC_NO = new TPopupBtn(panSearch);
    pbtnPURC_NO->setObjectName(QStringLiteral("pbtnPURC_NO"));
    pbtnPURC_NO->setLookup(orders::requestLookup(), edtS_PURC_NO,
                           {QStringLiteral("15"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("20")});
    pbtnPURC_NO->fillOnPick(edtS_PURC_NO);
    connect(pbtnPURC_NO, &TPopupBtn::picked, this, [this] { Run([this] { DoSearch(); }); });
    // Inserting from index 0 puts the month and request controls before whatever the search bar
    // already holds.
    int at = 0;
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblYYMM"), QStringLiteral("의뢰년월")));
    searchLayout->insertWidget(at++, medYYMM);
    searchLayout->insertSpacing(at++, 12);
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblS_PURC_NO"), QStringLiteral("의뢰번호")));
    searchLayout->insertWidget(at++, edtS_PURC_NO);
    searchLayout->insertWidget(at++, pbtnPURC_NO);

    // The request's header over its lines.
    auto* body = new QVBoxLayout(panMain);
    body->setContentsMargins(4, 4, 4, 4);
    auto* header = new QGridLayout;
    int i = 0;
    // The field at index i goes to row i/4, with its label in column (i%4)*2 and its edit one
    // column to the right. CHAR_TEL (i=5) lands in row 1, columns 2 and 3.
    for (const HeaderField& h : kHeader) {
        QLineEdit* e = NewDisplay(panMain, QString::fromLatin1(h.component), 0);
        header->addWidget(NewLabel(panMain, QStringLiteral("lbl") + QString::fromLatin1(h.component).mid(3), QString::fromUtf8(h.caption)),
                          i / 4, (i % 4) * 2);
        header->addWidget(e, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    body->addLayout(header);
    buildGrid();
    // Stretch 1 gives the grid all the height left under the header.
    body->addWidget(rgdPurc, 1);

    bbtExcel = AddBarButton(QStringLiteral("bbtExcel"), QStringLiteral("엑셀"));
    connect(bbtExcel, &QPushButton::clicked, this, &TfrmOBI011::bbtExcelClick);

    // The month starts at the system date's year and month, YYYYMM, with the dashes removed.
    const QString today = GetSystemDate();
    medYYMM->setText(QString(today).remove(QLatin1Char('-')).left(6));
}

void TfrmOBI011::buildGrid()
{
    rgdPurc = gridcolumns::newGrid(panMain, QStringLiteral("rgdPurc"),
                                   QList<TLineColumn>{TLineColumn(QStringLiteral("선택"), kTick, 40).checkBox()} + kColumns);
    rgdPurc->setEditing(true);
    rgdPurc->setRowSelect(false);
    rgdPurc->setFooterCount(0);
    // The EMER_CHK index is taken once. Cells in that column holding "Y" are painted red.
    const int urgent = rgdPurc->ColumnIndex(QStringLiteral("EMER_CHK"));
    rgdPurc->setCellStyler([this, urgent](int col, int row, TCellStyle& style) {
        if (col == urgent && rgdPurc->Cells(col, row) == QStringLiteral("Y"))
            style.background = Qt::red;
    });
    GridSort::attachTitleSort(rgdPurc, GridSort::Variant::AscendingFirst);
    // Editing quantity or unit price, or posting a row, recomputes that row's amount.
    connect(rgdPurc, &TRealGrid::cellEdited, this, [this](int col, int row) {
        if (col == rgdPurc->ColumnIndex(QStringLiteral("QTY")) || col == rgdPurc->ColumnIndex(QStringLiteral("COST_AMT")))
            computeAmount(row);
    });
    connect(rgdPurc, &TRealGrid::rowPosted, this, [this](int row) { computeAmount(row); });
}

// Rows out of range, such as -1, are ignored.
void TfrmOBI011::computeAmount(int row)
{
    if (row < 0 || row >= rgdPurc->RowCount())
        return;
    rgdPurc->setNumber(QStringLiteral("AMT"), row,
                       rgdPurc->Number(QStringLiteral("QTY"), row) * rgdPurc->Number(QStringLiteral("COST_AMT"), row));
}

void TfrmOBI011::SetRequest(const QString& purcNo)
{
    edtS_PURC_NO->setText(purcNo.trimmed());
    Run([this] { DoSearch(); });
}

// The grid's edit is ended before clearing. An empty request number gives an empty header, which
// blanks the header fields and leaves the grid empty. Each line starts unticked ("0"), and
// BeginUpdate/EndUpdate wrap the whole fill.
void TfrmOBI011::DoSearch()
{
    TfrmZOH010::DoSearch();
    rgdPurc->EndEdit();
    rgdPurc->Clear();
    const QString purcNo = edtS_PURC_NO->text().trimmed();
    m_header = purcNo.isEmpty() ? QVariantHash() : orders::requestHeader(db::dbsDB(), purcNo);
    for (const HeaderField& h : kHeader)
        findChild<QLineEdit*>(QString::fromLatin1(h.component))->setText(m_header.value(QString::fromLatin1(h.field)).toString());
    if (m_header.isEmpty())
        return;
    rgdPurc->BeginUpdate();
    for (const QVariantHash& line : orders::requestLines(db::dbsDB(), purcNo)) {
        const int row = rgdPurc->AddRow();
        rgdPurc->setCells(kTick, row, QStringLiteral("0"));
        gridcolumns::fillRow(rgdPurc, row, line);
    }
    rgdPurc->EndUpdate();
}

// EndEdit commits an edit in progress before the rows are read. AMT is recomputed from the row's
// quantity and unit price, so it is right even if the cell amount was not updated.
QList<QVariantHash> TfrmOBI011::TickedRows() const
{
    rgdPurc->EndEdit();
    QList<QVariantHash> rows;
    for (int row = 0; row < rgdPurc->RowCount(); ++row) {
        if (!rgdPurc->Checked(0, row))
            continue;
        QVariantHash values = gridcolumns::rowValues(rgdPurc, row, kColumns);
        values.insert(QStringLiteral("AMT"), values.value(QStringLiteral("QTY")).toDouble()
                                                 * values.value(QStringLiteral("COST_AMT")).toDouble());
        rows << values;
    }
    return rows;
}

void TfrmOBI011::bbtExcelClick()
{
    Run([this] {
        BeginButton(bbtExcel);
        ExportGrid(rgdPurc, QStringLiteral("구매의뢰 내역"));
    });
}

// Entering the month clears the request chosen.
void TfrmOBI011::glOnEnterEvent(QWidget* sender)
{
    TfrmZOH010::glOnEnterEvent(sender);
    if (sender == medYYMM)
        edtS_PURC_NO->clear();
}

// A whole month must be a real one; it narrows the request lookup, which
// runs at once while no request is chosen. A part-way month is cleared.
void TfrmOBI011::glOnExitEvent(QWidget* sender)
{
    // A month that is not six digits (four typed, say) is cleared, and the lookup's PURC_DATE
    // becomes "%".
    TfrmZOH010::glOnExitEvent(sender);
    if (sender != medYYMM)
        return;
    const QString digits = medYYMM->Digits();
    if (digits.size() != 6) {
        medYYMM->clear();
        pbtnPURC_NO->setParam(QStringLiteral("PURC_DATE"), QStringLiteral("%"));
        return;
    }
    // An impossible month, such as 13, is cleared, focus returns to it, and Abort() follows the
    // message.
    if (!medYYMM->isValidDate()) {
        medYYMM->clear();
        medYYMM->setFocus(Qt::OtherFocusReason);
        ShowInfoMsg(QStringLiteral("년월을 정확히 입력하여 주십시오."));
        Abort();
    }
    // YYYYMM becomes YYYY-MM for the lookup. Entering the month clears the chosen request, so
    // typing a month opens the lookup at once.
    pbtnPURC_NO->setParam(QStringLiteral("PURC_DATE"), digits.left(4) + QLatin1Char('-') + digits.mid(4, 2));
    if (edtS_PURC_NO->text().trimmed().isEmpty())
        pbtnPURC_NO->LinkSearch();
}

bool TfrmOBI011::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    // F1 in the month edit opens the request lookup.
    if (event->key() == Qt::Key_F1 && sender == medYYMM) {
        pbtnPURC_NO->click();
        return true;
    }
    return TfrmZOH010::glOnKeyDown(sender, event);
}
