/*
 * Describes one warehouse's count on one day as a header key plus item lines, and keeps each
 * line's adjustment in step with its counted and book quantities. The constructor connects edits
 * in the strip and the grid to stripAdjustment and lineAdjustment, which both use
 * stocktaking::adjustment. Picking an item fills its book stock and unit cost from the key's
 * warehouse and date. OnValidate and OnBeforeDelete guard the save and the delete. ReplaceLines
 * and EraseLines pass the picker's division code to the stocktaking statements, which do the
 * writing and posting.
 */
#include "inventory/OEI010.h"

#include "common/Messages.h"
#include "common/StockChecks.h"
#include "database/DbError.h"
#include "framework/support/Errors.h"
#include "inventory/sql/StockTaking.h"
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"
#include "toolkit/RealGrid.h"

using namespace decl;

namespace {

// These field names are shared by the declaration, the strip and the grid; STOC_QTY and GG_QTY are
// the aliases that stocktaking::lines gives to the stored book stock and adjustment.
const QString kDate = QStringLiteral("SILS_DATE");
const QString kStrg = QStringLiteral("STRG_CODE");
const QString kCounted = QStringLiteral("SILS_QTY");
const QString kBook = QStringLiteral("STOC_QTY");
const QString kCost = QStringLiteral("STOCK_COST");
const QString kAdjust = QStringLiteral("GG_QTY");
const QString kIssues = QStringLiteral("CURR_DELI_QTY");

// The search key is the warehouse and date. The strip edits one item's counted quantity and shows
// its book stock, adjustment and cost read-only; reading and existence checks go to
// stocktaking::lines and stocktaking::exists.
TLineDecl declaration()
{
    TLineDecl d;
    d.caption = QStringLiteral("재고 실사 조정");
    d.search = {
        linedecl::warehouse(QStringLiteral("창고코드")),
        Date(QStringLiteral("medSILS_DATE_S"), QStringLiteral("실사일자"), kDate, 90),
    };
    d.keyField = QStringLiteral("edtSTRG_CODE_S");
    d.stripCaption = QStringLiteral("[ 실사품목 ]");
    d.strip = linedecl::item();
    d.strip += QList<decl::Field>{
        Number(QStringLiteral("edtSils_Qty"), QStringLiteral("실사수량"), kCounted, 70).scale(1),
        Display(QStringLiteral("edtStoc_Qty"), QStringLiteral("현 재 고"), kBook, 70),
        Display(QStringLiteral("edtGG_QTY"), QStringLiteral("조정수량"), kAdjust, 70),
        Display(QStringLiteral("edtStoc_Cost"), QStringLiteral("단    가"), kCost, 80),
        // Every line is of the search warehouse.
        Code(QStringLiteral("edtSTRG_CODE"), QString(), kStrg, 44)
            .length(3)
            .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE"))
            .name(QStringLiteral("edtSTRG_CODE_NM"), QStringLiteral("STRG_CODE_NM"))
            .keep(),
    };
    // Only the counted quantity is typed into the grid; the adjustment column is recomputed from
    // it by lineAdjustment.
    d.columns = {
        TLineColumn(QStringLiteral("창고코드"), kStrg, 50),
        TLineColumn(QStringLiteral("창 고 명"), QStringLiteral("STRG_CODE_NM"), 90),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 160),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), 110),
        TLineColumn(QStringLiteral("출고"), kIssues, 70).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("실사수량"), kCounted, 70).number(QStringLiteral("#,##0.0")).entry().inGrid(),
        TLineColumn(QStringLiteral("현재고"), kBook, 70).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("단  가"), kCost, 80).number(QStringLiteral("#,##0.0000")),
        TLineColumn(QStringLiteral("조정수량"), kAdjust, 70).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 44),
    };
    // These columns show the picker's book stock and issues; pickerItems only offers items where
    // one of them is above zero.
    d.pickerColumns = {
        TLineColumn(QStringLiteral("현재고"), kBook, 60).number(QStringLiteral("#,##0.0")),
        TLineColumn(QStringLiteral("출고"), kIssues, 60).number(QStringLiteral("#,##0.0")),
    };
    d.takeOverButton = QStringLiteral("bbtMove");
    d.read = stocktaking::lines;
    d.exists = stocktaking::exists;
    return d;
}

} // namespace

TfrmOEI010::TfrmOEI010(QWidget* parent)
    : TLineScreen(QStringLiteral("frmOEI010"), declaration(), parent)
{
    Control<QLineEdit>(QStringLiteral("medSILS_DATE_S"))->setText(GetSystemDate());
    // The stock page lists the search warehouse's ledger rows for the chosen month and class;
    // searchWarehouse refuses when no warehouse is given.
    AddStockPage([this](const QString& yymm, const QString& divideCode) {
        return stocktaking::stockItems(Db(), yymm, searchWarehouse(), divideCode);
    });
    // Any change to the strip's counted quantity recomputes the strip's adjustment at once.
    connect(Control<TwNumEdit>(QStringLiteral("edtSils_Qty")), &TwNumEdit::valueChanged, this, [this] { stripAdjustment(); });
    // Both a cell edit and a posted row recompute that row's adjustment, so the grid never shows a
    // stale difference.
    connect(Lines(), &TRealGrid::cellEdited, this, [this](int, int row) { lineAdjustment(row); });
    connect(Lines(), &TRealGrid::rowPosted, this, [this](int row) { lineAdjustment(row); });
    Start();
}

QString TfrmOEI010::DivisionCode() const
{
    const QString major = PickerMajorText();
    // For example, the major entry "전체" gives "", and any other entry gives its first character,
    // such as "M" for an entry starting with M.
    return major == QStringLiteral("전체") ? QString() : major.left(1);
}

QString TfrmOEI010::searchWarehouse()
{
    const QString strg = SearchKey().value(kStrg).toString().trimmed();
    // The trimmed code must be exactly three characters, the length of edtSTRG_CODE; anything else
    // is refused and focus goes to the search field.
    if (strg.size() != 3)
        Refuse(QStringLiteral("창고를 선택하고 조회하세요."), Control(QStringLiteral("edtSTRG_CODE_S")));
    return strg;
}

QString TfrmOEI010::searchDate()
{
    auto* date = Control<TDateEdit>(QStringLiteral("medSILS_DATE_S"));
    if (!date->isValidDate())
        Refuse(QStringLiteral("일자를 정확히 입력하여 주십시오."), date);
    return date->Text();
}

void TfrmOEI010::stripAdjustment()
{
    // For example, counted 12.5 against book 10 puts 2.5 into the strip's adjustment.
    SetStrip(kAdjust, stocktaking::adjustment(Strip(kCounted).toDouble(), Strip(kBook).toDouble()));
}

void TfrmOEI010::lineAdjustment(int row)
{
    // Rows out of range and rows without an item code, such as a blank new row, are left as they
    // are.
    if (row < 0 || row >= Lines()->RowCount() || Lines()->Cells(QStringLiteral("ITEM_CODE"), row).trimmed().isEmpty())
        return;
    Lines()->setNumber(kAdjust, row, stocktaking::adjustment(Lines()->Number(kCounted, row), Lines()->Number(kBook, row)));
}

// The lines belong to one warehouse and day from the start: both are
// given before the first line and stay locked while the lines are edited.
void TfrmOEI010::glInsert()
{
    // Warehouse and date are checked before the base insert starts. On a refusal the screen goes
    // back to browse and its buttons are re-enabled before the abort goes on, so it is not left in
    // insert mode.
    try {
        searchWarehouse();
        searchDate();
    } catch (const EAbort&) {
        EditState = esBrowse;
        glEnabledCheck();
        throw;
    }
    TLineScreen::glInsert();
}

void TfrmOEI010::OnItemPicked()
{
    const QString item = Strip(QStringLiteral("ITEM_CODE")).toString();
    // The locked key is read here, not the search fields, so book stock and cost belong to the
    // header's warehouse and day.
    const QString date = Key().value(kDate).toString();
    SetStrip(kBook, GetStockQty(Db(), Key().value(kStrg).toString(), item, date));
    double cost = 0;
    // The unit-cost lookup is wrapped on its own, so a database error there does not stop the book
    // stock and adjustment from being filled.
    try {
        cost = stock::unitCostOnDay(Db(), item, date);
    } catch (const db::DbError&) {
        // A missing unit cost reads as 0: neither book nor adjustment needs it.
    }
    SetStrip(kCost, cost);
    // The adjustment is recomputed last, against the book stock just set.
    stripAdjustment();
}

void TfrmOEI010::OnItemCleared()
{
    // All three derived values go to zero, so no values from the previous item remain in the
    // strip.
    SetStrip(kBook, 0);
    SetStrip(kCost, 0);
    SetStrip(kAdjust, 0);
}

QList<QVariantHash> TfrmOEI010::PickerItems(const lineitems::PickerFilter& filter)
{
    // The picker depends on the search warehouse and date, so an empty or invalid search is
    // refused here too.
    return stocktaking::pickerItems(Db(), filter, searchWarehouse(), searchDate());
}

void TfrmOEI010::refuseClosedDay(const QString& date)
{
    QString message;
    // A result of 1 refuses with the message that CheckDayClose filled in and puts focus on the
    // date; any other result lets the call go on.
    if (CheckDayClose(Db(), date, message) == 1)
        Refuse(message, Control(QStringLiteral("medSILS_DATE_S")));
}

void TfrmOEI010::OnValidate()
{
    const QString date = Key().value(kDate).toString();
    // Ten characters is the "yyyy-mm-dd" form that the key holds.
    if (date.size() != 10)
        Refuse(QStringLiteral("일자를 정확히 입력하여 주십시오."), Control(QStringLiteral("medSILS_DATE_S")));
    // The question shows the date without dashes, so "yyyy-mm-dd" appears as "yyyymmdd".
    if (!AskYesNo(QStringLiteral("해당일 [") + QString(date).remove(QLatin1Char('-'))
                  + QStringLiteral("] 실사 조정일이 맞는지 확인하세요?"))) {
        ShowInfoMsg(QStringLiteral("실자조정 작업을 취소합니다"));
        // If the user says no, a note is shown and the save is aborted before the closed-day
        // check.
        Abort();
    }
    refuseClosedDay(date);
}

void TfrmOEI010::OnBeforeDelete()
{
    // A delete is refused in the same way when the key's day is closed.
    refuseClosedDay(Key().value(kDate).toString());
}

QString TfrmOEI010::ReplaceLines(const QVariantHash& key, const QList<QVariantHash>& lines)
{
    return stocktaking::replace(Db(), key, lines, DivisionCode());
}

QString TfrmOEI010::EraseLines(const QVariantHash& key)
{
    return stocktaking::erase(Db(), key, DivisionCode());
}
