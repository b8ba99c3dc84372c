/*
 * Keeps the account of each warehouse and item as an entry screen made only of declaration:
 * declaration() lists the search fields, grid columns and three looked-up code inputs, and
 * TEntryScreen does the searching, editing and saving. Warehouse and item are fixedOnEdit, and
 * each input carries the message shown when it is left empty.
 */
#include "master/OXI040.h"

#include "master/sql/ItemAccounts.h"

using namespace decl;

namespace {

TEntryDecl declaration()
{
    TEntryDecl d;
    d.caption = QStringLiteral("품목 타계정 등록");
    d.table = QStringLiteral("OX040MS");
    d.dataSet = QStringLiteral("cdsOX040MS");
    d.grid = QStringLiteral("rdgOX040MS");
    // The search fields cap their text at 3 and 8 characters, the lengths of the warehouse and
    // item codes.
    d.search = {
        Text(QStringLiteral("edtStrg_code"), QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 50).length(3),
        Text(QStringLiteral("edtItem_code"), QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 80).length(8),
    };
    d.columns = {
        TDBGridColumn("STRG_CODE", "창고코드", 64).align(Qt::AlignCenter),
        {"STRG_CODE_NM", "창 고 명", 150},
        TDBGridColumn("ITEM_CODE", "품목코드", 76).align(Qt::AlignCenter),
        {"ITEM_CODE_NM", "품 목 명", 220},
        TDBGridColumn("ACCT_CODE", "계정코드", 70).align(Qt::AlignCenter),
        {"ACCT_CODE_NM", "계정과목", 160},
    };
    // Only the item lookup gives its own result column widths; the warehouse and account lookups
    // use their defaults.
    d.input = {
        Code(QStringLiteral("dbeSTRG_CODE"), QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 44)
            .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE"))
            .name(QStringLiteral("dbeSTRG_CODE_NM"), QStringLiteral("STRG_CODE_NM"))
            .fixedOnEdit()
            .required(QStringLiteral("창고코드는 반드시 입력하세요")),
        Code(QStringLiteral("dbeITEM_CODE"), QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 76)
            .lookup(itemaccounts::itemLookup, QStringLiteral("pbtnITEM_CODE"),
                    {QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30")})
            .name(QStringLiteral("dbeITEM_CODE_NM"), QStringLiteral("ITEM_CODE_NM"))
            .fixedOnEdit()
            .required(QStringLiteral("품목코드는 반드시 입력하세요")),
        Code(QStringLiteral("dbeACCT_CODE"), QStringLiteral("계정과목"), QStringLiteral("ACCT_CODE"), 68)
            .lookup(reference::account, QStringLiteral("pbtnACCT_CODE"))
            .name(QStringLiteral("dbeACCT_CODE_NM"), QStringLiteral("ACCT_CODE_NM"))
            .required(QStringLiteral("계정과목은 반드시 입력하세요")),
    };
    // Rows are read through itemaccounts::openList using the search field values.
    d.list = itemaccounts::openList;
    return d;
}

} // namespace

TfrmOXI040::TfrmOXI040(QWidget* parent)
    : TEntryScreen(QStringLiteral("frmOXI040"), declaration(), parent)
{
    // The screen adds no hooks, so Start is all the constructor needs.
    Start();
}
