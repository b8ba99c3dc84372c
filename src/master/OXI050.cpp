/*
 * Edits the stock each item should have in a warehouse, as a line screen. The warehouse search
 * field is the key. A strip holds one item's target and current stock, and the grid lists the
 * items, with properstock supplying read, exists, replace and erase. The constructor adds a picker
 * page of items drawn from stock, and the two item hooks keep the current stock shown in the strip
 * up to date.
 */
#include "master/OXI050.h"

#include "common/StockChecks.h"
#include "framework/support/Errors.h"
#include "framework/support/ScreenFields.h"
#include "master/sql/ProperStock.h"

using namespace decl;

namespace {

TLineDecl declaration()
{
    TLineDecl d;
    d.caption = QStringLiteral("창고별 적정재고 등록");
    d.search = {
        linedecl::warehouse(QStringLiteral("창    고")),
    };
    d.keyField = QStringLiteral("edtSTRG_CODE_S");
    d.stripCaption = QStringLiteral("[ 적정재고 ]");
    d.strip = linedecl::item();
    d.strip += QList<decl::Field>{
        Number(QStringLiteral("edtQTY"), QStringLiteral("적정재고"), QStringLiteral("LIMI_STOCK"), 70),
        Display(QStringLiteral("edtStoc_Qty"), QStringLiteral("현 재 고"), QStringLiteral("STOC_QTY"), 70),
        Code(QStringLiteral("edtSTRG_CODE"), QString(), QStringLiteral("STRG_CODE"), 44)
            .length(3)
            .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE"))
            .name(QStringLiteral("edtSTRG_CODE_NM"), QStringLiteral("STRG_CODE_NM"))
            .keep(),
    };
    // The shared item columns come first, then target stock (the column entered from the strip),
    // current stock and unit.
    d.columns = linedecl::itemColumns(200, 140);
    d.columns += QList<TLineColumn>{
        TLineColumn(QStringLiteral("적정재고"), QStringLiteral("LIMI_STOCK"), 80).number(QStringLiteral("#,##0")).entry(),
        TLineColumn(QStringLiteral("현재고"), QStringLiteral("STOC_QTY"), 80).number(QStringLiteral("#,##0")),
        TLineColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 50),
    };
    d.takeOverButton = QStringLiteral("BitBtn2");
    d.read = properstock::lines;
    d.exists = properstock::exists;
    d.replace = properstock::replace;
    d.erase = properstock::erase;
    return d;
}

} // namespace

TfrmOXI050::TfrmOXI050(QWidget* parent)
    : TLineScreen(QStringLiteral("frmOXI050"), declaration(), parent)
{
    // The page's second argument is ignored; the warehouse comes from the current search key, not
    // from the strip.
    AddStockPage([this](const QString& yymm, const QString&) {
        return properstock::stockItems(Db(), yymm, SearchKey().value(QStringLiteral("STRG_CODE")).toString());
    });
    Start();
}

void TfrmOXI050::OnItemPicked()
{
    // Current stock is read for the strip's warehouse and item at the system date, each time an
    // item is picked.
    SetStrip(QStringLiteral("STOC_QTY"),
             GetStockQty(Db(), Strip(QStringLiteral("STRG_CODE")).toString(), Strip(QStringLiteral("ITEM_CODE")).toString(),
                         GetSystemDate()));
}

void TfrmOXI050::OnItemCleared()
{
    // With no item picked the strip shows zero instead of the last item's stock.
    SetStrip(QStringLiteral("STOC_QTY"), 0);
}
