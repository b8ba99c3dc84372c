/*
 * Declares and drives the 불출 반입 등록 screen. header(), lines() and declaration() build a
 * TDocumentDecl that the TDocumentScreen base uses for the search, the entry fields, the line
 * strip and the line reads and writes through the returnsin functions. The constructor presets the
 * search period, installs the strip validator and only then calls Start(). For an insert,
 * OnValidateDocument fetches the new DELI_NO into m_newNumber and OnBeforeWriteDocument later
 * stamps it onto the row, so the first must run before the second. Deletion adds DELI_NO to the
 * key condition.
 */
#include "receiving/OCI030.h"

#include "common/StockChecks.h"
#include "database/procedures/Procedures.h"
#include "framework/support/Errors.h"
#include "receiving/sql/ReturnsIn.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"

#include <QKeyEvent>

using namespace decl;

namespace {

// Shared by the search field and the entry field, so both warehouse lookups open with the same
// column widths.
const QStringList kWarehouseWidths{QStringLiteral("8"), QStringLiteral("30")};

TEntryDecl header()
{
    TEntryDecl d;
    d.caption = QStringLiteral("불출 반입 등록");
    d.table = QStringLiteral("OD010MS");
    // Changes are watched on APPR_GUBUN and APPR_DATE, and the record is named by its DELI_NO
    // under the caption 관리번호.
    d.guard = changeguard::on({QStringLiteral("APPR_GUBUN"), QStringLiteral("APPR_DATE")}, QStringLiteral("관리번호"), QStringLiteral("DELI_NO"));
    d.dataSet = QStringLiteral("cdsOD010MS");
    d.grid = QStringLiteral("rgdOD010MS");
    d.search = {
        Date(QStringLiteral("medDELI_DATE_S"), QStringLiteral("반입기간"), QStringLiteral("DELI_DATE_S"), 84),
        Date(QStringLiteral("medDELI_DATE_E"), QStringLiteral("~"), QStringLiteral("DELI_DATE_E"), 84).beside(),
        Code(QStringLiteral("edtSTRG_CODE_S"), QStringLiteral("반입창고"), QStringLiteral("STRG_CODE"), 44)
            .length(3)
            .upperCase()
            .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE_S"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_CODE_NM_S"), QStringLiteral("STRG_CODE_NM"), 120),
    };
    d.openEmptyBy = QStringLiteral("edtSTRG_CODE_S");
    d.columns = {
        TDBGridColumn("DELI_DATE", "반입일자", 80).align(Qt::AlignCenter).footerCount(),
        TDBGridColumn("STRG_CODE", "반입창고", 60).align(Qt::AlignCenter),
        {"STRG_CODE_NM", "반입창고명", 130},
        TDBGridColumn("DELI_NUM", "반입번호", 60).align(Qt::AlignCenter),
        TDBGridColumn("DELI_NO", "관리번호", 110).align(Qt::AlignCenter),
        TDBGridColumn("DELI_GUBUN", "반입구분", 40).hide(),
        {"DELI_GUBUN_NM", "반입구분", 80},
    };
    // Date and warehouse are fixedOnEdit, so an existing return keeps both. DELI_NO is display
    // only and gets its value at insert.
    d.input = {
        Date(QStringLiteral("medDELI_DATE"), QStringLiteral("반입일자"), QStringLiteral("DELI_DATE"), 84)
            .fixedOnEdit()
            .required(QStringLiteral("반입일자는 반드시 입력하세요")),
        Code(QStringLiteral("edtSTRG_CODE"), QStringLiteral("반입창고"), QStringLiteral("STRG_CODE"), 44)
            .length(3)
            .upperCase()
            .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE"), kWarehouseWidths)
            .name(QStringLiteral("edtSTRG_CODE_NM"), QStringLiteral("STRG_CODE_NM"), 120)
            .fixedOnEdit()
            .required(QStringLiteral("반입창고는 반드시 입력하세요"))
            .beside(),
        Display(QStringLiteral("edtDELI_NO"), QStringLiteral("관리번호"), QStringLiteral("DELI_NO"), 110).fixedOnEdit().beside(),
    };
    d.entryFocus = QStringLiteral("medDELI_DATE");
    d.list = returnsin::openList;
    return d;
}

// The grid shows the quantity with one decimal and the strip takes it at scale 1, so what is typed
// and what is shown agree.
TLineEditorDecl lines()
{
    TLineEditorDecl d;
    d.grid = QStringLiteral("rgdOD010DT");
    d.columns = {
        TLineColumn(QStringLiteral("순번"), QStringLiteral("DELI_SEQ"), 40).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 180),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 130),
        TLineColumn(QStringLiteral("입고수량"), QStringLiteral("QTY"), 80).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("GUMAE_UNIT_NM"), 40),
        TLineColumn(QStringLiteral("비    고"), QStringLiteral("REMARK"), 180),
    };
    d.stripCaption = QStringLiteral("[ 반입 품목 ]");
    d.strip = {
        Code(QStringLiteral("edtITEM_CODE"), QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70)
            .length(8)
            .upperCase()
            .lookup(returnsin::itemLookup, QStringLiteral("pbtnITEM_CODE"),
                    {QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("6")})
            .name(QStringLiteral("edtITEM_NAME"), QStringLiteral("ITEM_NAME"), 0),
        Display(QStringLiteral("edtITEM_STANDARD1"), QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 0),
        Number(QStringLiteral("edtQTY"), QStringLiteral("이동수량"), QStringLiteral("QTY"), 90).scale(1),
        Display(QStringLiteral("edtGUMAE_UNIT_NM"), QString(), QStringLiteral("GUMAE_UNIT_NM"), 40).beside(),
        Text(QStringLiteral("edtREMARK"), QStringLiteral("비    고"), QStringLiteral("REMARK"), 0).length(40),
    };
    // The item lookup also fills the standard and the unit into the strip, besides the code and
    // name.
    d.pickedColumns = {QStringLiteral("ITEM_STANDARD1"), QStringLiteral("GUMAE_UNIT_NM")};
    d.replaceChosen = true;
    d.mergeRepeated = false;
    d.countColumn = QStringLiteral("ITEM_NAME");
    d.stripAsForm = true;
    return d;
}

// Line reading, replacing and deleting all go through returnsin, so the header table and the line
// table are kept together.
TDocumentDecl declaration()
{
    TDocumentDecl d;
    d.header = header();
    d.lines = lines();
    d.linePanelWidth = 320;
    d.readLines = returnsin::lines;
    d.writeLines = returnsin::replaceLines;
    d.deleteLines = returnsin::deleteLines;
    d.noLinesMessage = QStringLiteral("반입 품목을 입력하세요");
    return d;
}

} // namespace

TfrmOCI030::TfrmOCI030(QWidget* parent)
    : TDocumentScreen(QStringLiteral("frmOCI030"), declaration(), parent)
{
    // Both ends of the search period get the system date, so the screen opens on today's returns
    // only.
    const QString today = GetSystemDate();
    for (const char* name : {"medDELI_DATE_S", "medDELI_DATE_E"})
        Control<TDateEdit>(QString::fromLatin1(name))->setText(today);
    // Refuses a strip line whose quantity is zero or negative. Text that is not a number converts
    // to 0 and is refused as well: "" or "0.0" fails, while "2.5" passes.
    LineEditor()->validate = [this] {
        if (LineEditor()->strip(QStringLiteral("QTY")).toDouble() <= 0)
            Refuse(QStringLiteral("수량을 반드시 입력하세요"), Control(QStringLiteral("edtQTY")));
    };
    // Called last, after the search dates and the validator are in place.
    Start();
}

void TfrmOCI030::OnNewRecord()
{
    // A new return starts on the system date, with focus on the date field.
    SetValue(QStringLiteral("DELI_DATE"), GetSystemDate());
    Control(QStringLiteral("medDELI_DATE"))->setFocus(Qt::OtherFocusReason);
}

void TfrmOCI030::glEdit()
{
    // The base switches to editing first, so the focus move is not undone by it.
    TDocumentScreen::glEdit();
    Control(QStringLiteral("edtSTRG_CODE"))->setFocus(Qt::OtherFocusReason);
}

// Nothing is posted on a closed day.
void TfrmOCI030::OnValidateHeader()
{
    QString message;
    // CheckDayClose fills message; a result of 1 refuses the header with that text and puts focus
    // on the date.
    if (CheckDayClose(Db(), Value(QStringLiteral("DELI_DATE")).toString(), message) == 1)
        Refuse(message, Control(QStringLiteral("medDELI_DATE")));
}

// A new return's number, before the transaction.
void TfrmOCI030::OnValidateDocument()
{
    // Only an insert needs a number; an update keeps its DELI_NO.
    if (EditState != esInsert)
        return;
    const QString date = Value(QStringLiteral("DELI_DATE")).toString();
    // The period key is the date without dashes, cut to six characters: YYYY-MM-DD becomes
    // YYYYMMDD and then YYYYMM.
    const QString number = db::procedures::getAdminNo(Db(), QStringLiteral("DE"), QString(date).remove(QLatin1Char('-')).left(6));
    // A result starting with "ERR" is the procedure's error text and is shown as the refusal.
    if (number.startsWith(QStringLiteral("ERR")))
        Refuse(number);
    // Kept for OnBeforeWriteDocument, which writes it into the inserted row.
    m_newNumber = number.trimmed();
}

void TfrmOCI030::OnBeforeWriteDocument(QVariantHash& row, bool inserting)
{
    // An update leaves number, DELI_NUM and kind as stored.
    if (!inserting)
        return;
    const QString date = row.value(QStringLiteral("DELI_DATE")).toString();
    const QString strg = row.value(QStringLiteral("STRG_CODE")).toString().trimmed();
    // DELI_NUM is taken per date and per trimmed warehouse code.
    const int num = returnsin::nextNumber(Db(), date, strg);
    const QVariantHash values{{QStringLiteral("DELI_NUM"), num},
                              {QStringLiteral("DELI_NO"), m_newNumber},
                              {QStringLiteral("DELI_GUBUN"), returnsin::Kind}};
    // Each value goes into the row being written and onto the screen record, so the grid shows it
    // without a re-read.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        row.insert(it.key(), it.value());
        SetValue(it.key(), it.value());
    }
    // The kind's name is only set on screen; it is not added to the written row.
    SetValue(QStringLiteral("DELI_GUBUN_NM"), QStringLiteral("불출반입"));
}

// The number goes with the key: the posting is taken back by it.
QVariantHash TfrmOCI030::DeleteCondition() const
{
    // The trimmed DELI_NO is added on top of the base key.
    QVariantHash condition = TDocumentScreen::DeleteCondition();
    condition.insert(QStringLiteral("DELI_NO"), Value(QStringLiteral("DELI_NO")).toString().trimmed());
    return condition;
}

bool TfrmOCI030::glOnKeyDown(QWidget* sender, QKeyEvent* event)
{
    // Both the main Return key and the keypad Enter count.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter in the remark field, the strip's last field, adds the line and consumes the key. Any
    // other key or field falls through to the base.
    if (enter && Editing() && sender == Control(QStringLiteral("edtREMARK"))) {
        LineEditor()->addLine();
        return true;
    }
    return TDocumentScreen::glOnKeyDown(sender, event);
}
