/*
 * Builds the item master screen for OX010MS from a declaration and extends it with a class filter
 * in the search bar, a recent-receipts grid under the list and item codes drawn at the insert. The
 * generic entry screen does the listing, editing and writing; the overridden hooks adjust it. The
 * history grid is reloaded on every scroll, on a new record and after a cancel. A save first
 * checks that the class is an existing minor class in glSave, then hands over to the base save,
 * whose write hooks zero the price fields and, on insert, draw the code.
 */
#include "master/OXI010.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "framework/support/ClassFilter.h"
#include "framework/support/Errors.h"
#include "framework/support/ScreenFields.h"
#include "master/sql/Items.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumEdit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace decl;

namespace {

// A code field with its lookup button and name field beside it: for "GUMAE_UNIT" the widgets are
// edtGUMAE_UNIT, pbtnGUMAE_UNIT and edtGUMAE_UNIT_NM, the last bound to GUMAE_UNIT_NM; `widths`
// goes to the lookup unchanged.
Field codeField(const QString& column, const QString& caption, int width, LookupFactory lookup,
                const QStringList& widths = {QStringLiteral("8"), QStringLiteral("20")})
{
    return Code(QStringLiteral("edt") + column, caption, column, width)
        .lookup(std::move(lookup), QStringLiteral("pbtn") + column, widths)
        .name(QStringLiteral("edt") + column + QStringLiteral("_NM"), column + QStringLiteral("_NM"));
}

// The whole screen as data: caption, table, list query, search fields, list columns and input
// fields.
TEntryDecl declaration()
{
    TEntryDecl d;
    d.caption = QStringLiteral("품목코드등록");
    d.table = QStringLiteral("OX010MS");
    d.list = items::openList;
    // A save does not search again: the saved item stays listed and current,
    // and the user sees the code a new item got.
    d.postSaved = true;
    d.dataSet = QStringLiteral("cdsOX010MS");
    d.grid = QStringLiteral("RealDBGrid");
    d.labelWidth = 0; // the captions' own width
    // The search field lengths cap what the user can type: 8 for the code, 40 for the name, 20 for
    // the index.
    d.search = {
        Text(QStringLiteral("edtItem_code"), QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 72).length(8),
        Text(QStringLiteral("edtItem_name"), QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 130).length(40),
        Text(QStringLiteral("edtItem_index"), QStringLiteral("품목색인"), QStringLiteral("ITEM_INDEX"), 80).length(20),
    };
    d.columns = {
        TDBGridColumn("DIVIDE_CODE_NM", "유형분류", 96).footerCount(),
        {"DIVIDE_PATH", "유형위치", 190},
        TDBGridColumn("ITEM_CODE", "품목코드", 70).align(Qt::AlignCenter),
        {"ITEM_NAME", "품  목  명", 170},
        {"ITEM_STANDARD1", "규    격", 120},
        {"ITEM_INDEX", "품목색인", 80},
        TDBGridColumn("GUMAE_UNIT_NM", "구매단위", 60).align(Qt::AlignCenter),
        TDBGridColumn("SOOBUL_UNIT_NM", "수불단위", 60).align(Qt::AlignCenter),
        TDBGridColumn("CHANGE_QTY", "환산수량", 64).format("#,##0.##"),
        {"ITEM_TYPE_NM", "품목분류", 90},
        {"ORG_NATION_NM", "국  가", 70},
        // The stored code ("1" regular ordering, "2" proper stock); the
        // input panel shows it as the radio pair.
        TDBGridColumn("FIXED_PRU_GUBUN", "품목구매유형", 90).align(Qt::AlignCenter),
        TDBGridColumn("SOOBUL_YN", "재고관리", 60).align(Qt::AlignCenter),
        TDBGridColumn("USE_YN", "사용여부", 60).align(Qt::AlignCenter),
    };
    // CHANGE_QTY starts at 1 and LEAD_TIME at 0, the same values fixNumber gives them when left
    // empty, and at or above the floors it enforces.
    d.input = {
        // Drawn from the class at the first save; until then the class
        // stands in for it.
        Display(QStringLiteral("edtITEM_CODE"), QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 90).fixedOnEdit(),
        // An item never changes class: its code begins with the class.
        codeField(QStringLiteral("DIVIDE_CODE"), QStringLiteral("유형분류"), 56, reference::minorItemClass,
                  {QStringLiteral("8"), QStringLiteral("24")})
            .fixedOnEdit()
            .required(QStringLiteral("유형분류를 정확히 입력하세요")),
        // A nameless item would drop out of every list and lookup.
        Text(QStringLiteral("edtITEM_NAME"), QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"))
            .required(QStringLiteral("품목명은 반드시 입력하세요")),
        Text(QStringLiteral("edtITEM_SNAME"), QStringLiteral("품목약어"), QStringLiteral("ITEM_SNAME")),
        Text(QStringLiteral("edtITEM_INDEX"), QStringLiteral("품목색인"), QStringLiteral("ITEM_INDEX")),
        Text(QStringLiteral("edtITEM_STANDARD1"), QStringLiteral("규 격 1"), QStringLiteral("ITEM_STANDARD1")),
        Text(QStringLiteral("edtITEM_STANDARD2"), QStringLiteral("규 격 2"), QStringLiteral("ITEM_STANDARD2")),
        codeField(QStringLiteral("GUMAE_UNIT"), QStringLiteral("구매단위"), 40, reference::unitCode)
            .required(QStringLiteral("구매단위는 반드시 입력하세요")),
        codeField(QStringLiteral("SOOBUL_UNIT"), QStringLiteral("수불단위"), 40, reference::unitCode)
            .required(QStringLiteral("수불단위는 반드시 입력하세요")),
        // Below their floors they are refused on leaving, with a message.
        Number(QStringLiteral("edtCHANGE_QTY"), QStringLiteral("환산수량"), QStringLiteral("CHANGE_QTY"), 90)
            .scale(2)
            .allowNegative()
            .startsAs(1.0),
        Number(QStringLiteral("edtLEAD_TIME"), QStringLiteral("구입기간"), QStringLiteral("LEAD_TIME"), 90)
            .allowNegative()
            .startsAs(0.0),
        codeField(QStringLiteral("ORG_NATION"), QStringLiteral("원 산 지"), 40, reference::countryCode),
        codeField(QStringLiteral("ITEM_TYPE"), QStringLiteral("품목분류"), 40, reference::itemTypeCode),
        Radio(QStringLiteral("FIXED_PRU_GUBUN"), QStringLiteral("구매유형"),
              {{QStringLiteral("rdoFIXED_PRU_GUBUN1"), QStringLiteral("정기발주"), QStringLiteral("1")},
               {QStringLiteral("rdoFIXED_PRU_GUBUN2"), QStringLiteral("적정재고유지"), QStringLiteral("2")}})
            .startsAs(QStringLiteral("1")),
        Check(QStringLiteral("chkSOOBUL_YN"), QStringLiteral("재고관리"), QStringLiteral("SOOBUL_YN"))
            .startsAs(QStringLiteral("Y")),
        Check(QStringLiteral("chkPROD_ITEM"), QStringLiteral("자체생산품"), QStringLiteral("PROD_ITEM"))
            .values(QStringLiteral("1"), QStringLiteral("0"))
            .beside(),
        // Ticked means use stopped.
        Check(QStringLiteral("chkUSE_YN"), QStringLiteral("사용중지"), QStringLiteral("USE_YN"))
            .values(QStringLiteral("N"), QStringLiteral("Y"))
            .beside(),
        // Tax kind, consumable fixture and ABC grade are kept in the record,
        // not shown; consignment is set once, at the insert.
        Radio(QStringLiteral("TAX_GUBUN"), {},
              {{QStringLiteral("rdoTAX_GUBUN1"), QStringLiteral("과세"), QStringLiteral("1")},
               {QStringLiteral("rdoTAX_GUBUN2"), QStringLiteral("비과세"), QStringLiteral("2")}})
            .keep()
            .startsAs(QStringLiteral("1")),
        Check(QStringLiteral("chkSOMO_JAEGO_YN"), QStringLiteral("소모성비품"), QStringLiteral("SOMO_JAEGO_YN")).keep(),
        Radio(QStringLiteral("ABC_GUBUN"), {},
              {{QStringLiteral("rdoABC_GUBUNA"), QStringLiteral("A"), QStringLiteral("A")},
               {QStringLiteral("rdoABC_GUBUNB"), QStringLiteral("B"), QStringLiteral("B")},
               {QStringLiteral("rdoABC_GUBUNC"), QStringLiteral("C"), QStringLiteral("C")}})
            .keep()
            .startsAs(QStringLiteral("B")),
        Text(QStringLiteral("edtSUTAK_YN"), {}, QStringLiteral("SUTAK_YN")).keep().startsAs(QStringLiteral("N")).fixedOnEdit(),
    };
    // The same 6 as the spacing the constructor puts before the class filter.
    d.searchGap = 6;
    return d;
}

} // namespace

// Start comes last, after the class filter, the history grid and every handler exist, so m_history
// is in place by the time a scroll hook calls loadHistory.
TfrmOXI010::TfrmOXI010(QWidget* parent)
    : TEntryScreen(QStringLiteral("frmOXI010"), declaration(), parent)
{
    // The class filter follows the search fields.
    m_classes = new TClassFilter(panSearch);
    // The slot right after the item-index search field: if that field sits at index 5, the spacing
    // goes in at 6 and the filter at 7.
    const int at = searchLayout->indexOf(Control(QStringLiteral("edtItem_index"))) + 1;
    searchLayout->insertSpacing(at, 6);
    m_classes->insertInto(searchLayout, at + 1);

    ListGrid()->enableTitleSort();
    buildHistory();

    // The class also stands in for the item code until the save draws it.
    Control<TPopupBtn>(QStringLiteral("pbtnDIVIDE_CODE"))->onPicked([this](const QStringList& v) {
        // The first picked value is the class code; an empty pick leaves the code field empty.
        Control<QLineEdit>(QStringLiteral("edtITEM_CODE"))->setText(v.value(0).trimmed());
    });

    bbtExcel->show();
    connect(bbtExcel, &QPushButton::clicked, this, [this] {
        // The export runs inside Run, with BeginButton called on the button before the list grid
        // is exported under the title 품목 리스트.
        Run([this] {
            BeginButton(bbtExcel);
            ExportGrid(ListGrid(), QStringLiteral("품목 리스트"));
        });
    });
    Start();
}

// The grid is bound to its own client data set, kept apart from the list's, so loading history
// never moves the list.
void TfrmOXI010::buildHistory()
{
    m_history = new TClientDataSet(this);
    m_history->setObjectName(QStringLiteral("cdsHistory"));
    auto* grid = new TRealDBGrid(panDisplay);
    grid->setObjectName(QStringLiteral("rdgHistory"));
    grid->setDataSet(m_history);
    grid->setColumns({
        TDBGridColumn("INSP_DATE", "입고일자", 84).align(Qt::AlignCenter),
        {"C_CODE", "거래처코드", 70, false},
        {"C_NAME", "거래처명", 200},
        TDBGridColumn("COST_AMT", "입고단가", 100).format("#,##0.##"),
    });
    grid->setFocusPolicy(Qt::NoFocus);
    // Five rows high: with a 24-pixel header and 22-pixel rows, 24 + 5 × 22 + 4 gives 138.
    grid->setFixedHeight(grid->horizontalHeader()->sizeHint().height() + 5 * grid->verticalHeader()->defaultSectionSize()
                         + 4);
    // The grid keeps its natural width: its columns plus the frame.
    grid->setFixedWidth(84 + 200 + 100 + 2 * grid->frameWidth() + 18);
    auto* title = NewLabel(panDisplay, QStringLiteral("lblHistory"), QStringLiteral("최근 입고 내역"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(6, 4, 0, 0);
    line->setSpacing(8);
    line->addWidget(title, 0, Qt::AlignTop);
    line->addWidget(grid);
    line->addStretch(1);
    // panDisplay must already carry a QVBoxLayout; the static_cast does not check it.
    static_cast<QVBoxLayout*>(panDisplay->layout())->addLayout(line);
}

void TfrmOXI010::loadHistory()
{
    // While inserting, the record has no code of its own yet, so an empty code is passed rather
    // than whatever the class put in ITEM_CODE.
    const QString item = List()->State() == dsInsert ? QString() : Value(QStringLiteral("ITEM_CODE")).toString();
    items::openRecentReceipts(*m_history, Db(), item);
}

void TfrmOXI010::OnAfterScroll()
{
    loadHistory();
}

void TfrmOXI010::OnSearchValues(QVariantHash& values)
{
    // Whatever the filter holds is sent under DIVIDE_CODE, also when it is empty.
    values.insert(QStringLiteral("DIVIDE_CODE"), m_classes->chosenClass());
}

void TfrmOXI010::OnNewRecord()
{
    // A new item starts in the minor class chosen in the filter.
    const QComboBox* minor = m_classes->ComboBox3;
    // The combo's data is the class code and its text "code : name"; with no minor class chosen
    // the data is empty and nothing is preset.
    const QString divide = minor->currentData().toString();
    if (!divide.isEmpty()) {
        SetValue(QStringLiteral("DIVIDE_CODE"), divide);
        // The name is everything after the first " : ": "A0101 : Bolts" gives "Bolts", and a name
        // that itself holds " : " stays whole.
        SetValue(QStringLiteral("DIVIDE_CODE_NM"), minor->currentText().section(QStringLiteral(" : "), 1, -1));
    }
    loadHistory();
}

void TfrmOXI010::glEdit()
{
    TEntryScreen::glEdit();
    // Focus skips the class and code, which an existing item keeps.
    Control(QStringLiteral("edtITEM_NAME"))->setFocus();
}

void TfrmOXI010::glSave()
{
    // The class comes first: items go into existing minor classes only.
    RequireThat(items::isMinorClass(Db(), Control<QLineEdit>(QStringLiteral("edtDIVIDE_CODE"))->text().trimmed()),
                Control(QStringLiteral("edtDIVIDE_CODE")), QStringLiteral("유형분류를 정확히 입력하세요"));
    TEntryScreen::glSave();
    // The lower-case name is the search field, not the input field.
    Control(QStringLiteral("edtItem_name"))->setFocus();
}

void TfrmOXI010::OnValidate()
{
    // F2 may come while a number is still being typed.
    if (!fixNumber(QStringLiteral("edtLEAD_TIME"), 0, 0) || !fixNumber(QStringLiteral("edtCHANGE_QTY"), 1, 1))
        Abort();
}

// Runs for inserts and updates alike; only an insert reaches the code drawing.
void TfrmOXI010::OnBeforeWrite(QVariantHash& row, bool inserting)
{
    // Price and proper stock live elsewhere; here they are always 0.
    row.insert(QStringLiteral("COST_AMT"), 0.0);
    row.insert(QStringLiteral("LIMIT_STOCK"), 0.0);
    if (!inserting)
        return;
    const QString divide = row.value(QStringLiteral("DIVIDE_CODE")).toString();
    const int number = items::nextNumber(Db(), divide);
    // Numbers above 999 are refused before any code is built from them; 999 itself still fits.
    RequireThat(number <= 999, Control(QStringLiteral("edtDIVIDE_CODE")),
                QStringLiteral("유형분류 %1에는 더 이상 품목을 등록할 수 없습니다. "
                               "한 유형분류의 품목코드는 999번까지입니다.")
                    .arg(divide));
    row.insert(QStringLiteral("ITEM_CODE"), items::itemCode(divide, number));
}

void TfrmOXI010::OnAfterWrite(const QVariantHash&, bool)
{
    // Where the class sits, for the list's "유형위치".
    SetValue(QStringLiteral("DIVIDE_PATH"), items::classPath(Db(), Value(QStringLiteral("DIVIDE_CODE")).toString()));
}

void TfrmOXI010::glCancel()
{
    TEntryScreen::glCancel();
    // The history follows whichever row is current once the edit is dropped.
    loadHistory();
    Control(QStringLiteral("edtItem_name"))->setFocus();
}

bool TfrmOXI010::fixNumber(const QString& component, double floor, double whenEmpty)
{
    auto* edit = Control<TwNumEdit>(component);
    if (edit->isEmpty()) {
        edit->setValue(whenEmpty);
        return true;
    }
    if (edit->Value() >= floor)
        return true;
    ShowErrorMsg(QStringLiteral("입력 값은 %1 보다 작을 수 없습니다.").arg(floor));
    edit->setValue(floor);
    return false;
}

void TfrmOXI010::glOnExitEvent(QWidget* sender)
{
    // The base handling runs first; the fixes below apply only while a record is being edited.
    TEntryScreen::glOnExitEvent(sender);
    if (!Editing())
        return;
    auto* divide = Control<QLineEdit>(QStringLiteral("edtDIVIDE_CODE"));
    if (sender == Control(QStringLiteral("edtLEAD_TIME")))
        fixNumber(QStringLiteral("edtLEAD_TIME"), 0, 0);
    else if (sender == Control(QStringLiteral("edtCHANGE_QTY")))
        fixNumber(QStringLiteral("edtCHANGE_QTY"), 1, 1);
    else if (sender == divide && divide->text().isEmpty() && !divide->isReadOnly())
        Control<QLineEdit>(QStringLiteral("edtITEM_CODE"))->clear();
}
