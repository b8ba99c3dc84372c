/*
 * Registers the price agreed with a vendor for an item as a declarative entry screen:
 * declaration() describes the search fields, list columns and input fields that TEntryScreen
 * builds, and the class adds behaviour around them. The constructor defaults the search period to
 * today, makes the item lookup fill the standard, registers the danga.mrd report and adds a print
 * button before calling Start. During entry, OnNewRecord dates a new price today and OnValidate
 * checks the item, the date and duplicates. OnBeforeWrite stamps the registration date on inserts
 * only, and DoSave can go straight on to the next insert.
 */
#include "master/OXI030.h"

#include "common/PopupBtn.h"
#include "framework/reports/ReportViewer.h"
#include "master/OXP030.h"
#include "master/sql/Prices.h"
#include "toolkit/DateEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace decl;

namespace {

// Column widths of the vendor lookup's result list, shared by the search field and the input
// field.
const QStringList kVendorWidths{QStringLiteral("12"), QStringLiteral("40"), QStringLiteral("15"), QStringLiteral("10")};
// Widths of the item lookup's four result columns; the standard is taken from the fourth value of
// a picked row.
const QStringList kItemWidths{QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("40")};

TEntryDecl declaration()
{
    TEntryDecl d;
    d.caption = QStringLiteral("거래처별 품목 확정단가 등록");
    d.table = QStringLiteral("OX020MS");
    d.dataSet = QStringLiteral("cdsOX020MS");
    d.grid = QStringLiteral("rdgOX020MS");
    // Each code field sits beside its name field; the item lookup is called with false here and
    // with true in the input, so the two lists may differ.
    d.search = {
        Name(QStringLiteral("edtC_CODE_NM"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 140)
            .lookup(reference::allVendors, QStringLiteral("pbtnC_CODE_S"), kVendorWidths)
            .code(QStringLiteral("edtC_CODE"), QStringLiteral("C_CODE"), 64),
        Name(QStringLiteral("edtITEM_NAME"), QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 150)
            .lookup([] { return prices::itemLookup(false); }, QStringLiteral("pbtnITEM_CODE_S"), kItemWidths)
            .code(QStringLiteral("edtITEM_CODE"), QStringLiteral("ITEM_CODE"), 64),
        Date(QStringLiteral("edtDATE_S"), QStringLiteral("등록기간"), QStringLiteral("DATE_S"), 80),
        Date(QStringLiteral("edtDATE_E"), QStringLiteral("~"), QStringLiteral("DATE_E"), 80).beside(),
    };
    // COST_AMT is shown with up to five decimals, while the input edits it with a scale of two.
    d.columns = {
        TDBGridColumn("ADD_DATE", "등록일자", 80).align(Qt::AlignCenter),
        TDBGridColumn("ITEM_CODE", "품목코드", 70).align(Qt::AlignCenter),
        {"ITEM_NAME", "품목명", 180},
        {"ITEM_STANDARD", "규    격", 150},
        TDBGridColumn("USE_DATE", "적용일자", 80).align(Qt::AlignCenter),
        TDBGridColumn("C_CODE", "거래처코드", 76).align(Qt::AlignCenter),
        {"C_CODE_NM", "거래처명", 160},
        TDBGridColumn("COST_AMT", "확정단가", 96).format(QStringLiteral("#,##0.#####")),
    };
    // fixedOnEdit locks the item once a saved price is edited, which is why glEdit moves focus to
    // the date.
    d.input = {
        Name(QStringLiteral("dbeC_CODE_NM"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 160)
            .lookup(reference::allVendors, QStringLiteral("pbtnC_CODE"), kVendorWidths)
            .code(QStringLiteral("dbeC_CODE"), QStringLiteral("C_CODE"), 76),
        Name(QStringLiteral("dbeItem_name"), QStringLiteral("* 품 목 명"), QStringLiteral("ITEM_NAME"), 160)
            .lookup([] { return prices::itemLookup(true); }, QStringLiteral("pbtnItem_code"), kItemWidths)
            .code(QStringLiteral("dbeItem_code"), QStringLiteral("ITEM_CODE"), 76)
            .fixedOnEdit(),
        Display(QStringLiteral("dbeITEM_STANDARD"), QString(), QStringLiteral("ITEM_STANDARD")),
        Date(QStringLiteral("dbeUSE_DATE"), QStringLiteral("적용일자"), QStringLiteral("USE_DATE"), 90),
        Number(QStringLiteral("dbeCOST_AMT"), QStringLiteral("확정단가"), QStringLiteral("COST_AMT"), 120).scale(2),
        Check(QStringLiteral("chkContinue"), QStringLiteral("연속입력"), QString()).beside(),
    };
    d.labelWidth = 70;
    d.entryFocus = QStringLiteral("dbeItem_name");
    // The list is filled by prices::openList, the same function the report calls with its own
    // arguments.
    d.list = prices::openList;
    return d;
}

} // namespace

TfrmOXI030::TfrmOXI030(QWidget* parent)
    : TEntryScreen(QStringLiteral("frmOXI030"), declaration(), parent)
{
    // GetSystemDate is parsed as an ISO date; text in any other form gives an invalid QDate.
    const QDate today = QDate::fromString(GetSystemDate(), Qt::ISODate);
    for (const char* name : {"edtDATE_S", "edtDATE_E"})
        Control<TDateEdit>(QString::fromLatin1(name))->setDate(today);
    // The standard comes with the item the lookup finds.
    auto* standard = Control<QLineEdit>(QStringLiteral("dbeITEM_STANDARD"));
    // values.value(3) yields an empty string when the picked row has fewer than four values, so
    // the standard is then cleared.
    connect(Control<TPopupBtn>(QStringLiteral("pbtnItem_code")), &TPopupBtn::picked, standard,
            [standard](const QStringList& values) { standard->setText(values.value(3).trimmed()); });
    // The report is registered before the print button exists, so danga.mrd is known by the time
    // openReport opens a viewer for it.
    oxp030::registerReport();
    connect(AddRecordBarButton(QStringLiteral("btnPrint"), QStringLiteral("출  력")), &QPushButton::clicked, this,
            [this] { Run([this] { openReport(); }); });
    // Start runs last, after the controls the declaration created have been set up and connected.
    Start();
}

// The contract prices of the searched item and vendor in the period.
void TfrmOXI030::openReport()
{
    // Both helpers find controls by object name, so the names must match the search fields in
    // declaration().
    const auto text = [this](const char* name) { return Control<QLineEdit>(QString::fromLatin1(name))->text().trimmed(); };
    const auto digits = [this](const char* name) { return Control<TDateEdit>(QString::fromLatin1(name))->Digits(); };
    // The viewer has no parent and deletes itself on close, so each print opens a separate window.
    auto* viewer = new TfrmReportViewer(QStringLiteral("frmOXP030"), QStringLiteral("계약단가"), QStringLiteral("danga.mrd"));
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // Builds "/rp [item][vendor][start][end]" from the search fields. registerReport reads the
    // four values by position 0 to 3, so this order must match it. An empty search field gives an
    // empty pair of brackets.
    viewer->SetArgumentText(QStringLiteral("/rp [") + text("edtITEM_CODE") + QStringLiteral("][") + text("edtC_CODE")
                            + QStringLiteral("][") + digits("edtDATE_S") + QStringLiteral("][") + digits("edtDATE_E")
                            + QStringLiteral("]"));
    viewer->show();
}

// The item of a saved price stays; its date and price are what changes.
void TfrmOXI030::glEdit()
{
    // The base switches the screen into editing first; setting focus before that could land on a
    // field that is still disabled.
    TEntryScreen::glEdit();
    Control(QStringLiteral("dbeUSE_DATE"))->setFocus(Qt::OtherFocusReason);
}

void TfrmOXI030::OnNewRecord()
{
    Control<TDateEdit>(QStringLiteral("dbeUSE_DATE"))->setDate(QDate::fromString(GetSystemDate(), Qt::ISODate));
}

void TfrmOXI030::OnValidate()
{
    const QString item = Control<QLineEdit>(QStringLiteral("dbeItem_code"))->text().trimmed();
    // A missing code sets focus on the item name field, because the code beside it is filled by
    // the lookup.
    RequireThat(!item.isEmpty(), Control(QStringLiteral("dbeItem_name")), QStringLiteral("품목코드는 반드시 입력하세요"));
    auto* date = Control<TDateEdit>(QStringLiteral("dbeUSE_DATE"));
    RequireThat(date->isValidDate(), date, QStringLiteral("적용일자는 반드시 입력하세요"));
    // One registration per item and day, whatever the vendor.
    if (EditState == esInsert)
        RequireThat(!prices::isRegistered(Db(), GetSystemDate(), item), date, Declaration().duplicateMessage);
}

void TfrmOXI030::OnBeforeWrite(QVariantHash& row, bool inserting)
{
    // Only inserts get ADD_DATE, so editing a price keeps the day it was first registered.
    if (inserting)
        row.insert(QStringLiteral("ADD_DATE"), GetSystemDate());
}

// With "연속입력" ticked a saved price is followed at once by a new one.
void TfrmOXI030::DoSave()
{
    // After the save, focus returns to the vendor search field.
    TEntryScreen::DoSave();
    Control(QStringLiteral("edtC_CODE_NM"))->setFocus(Qt::OtherFocusReason);
    if (Control<QCheckBox>(QStringLiteral("chkContinue"))->isChecked()) {
        // EditState is set before glEnabledCheck so the buttons are enabled for an insert;
        // glInsert then starts a new record, which OnNewRecord dates today.
        EditState = esInsert;
        glEnabledCheck();
        glInsert();
    }
}
