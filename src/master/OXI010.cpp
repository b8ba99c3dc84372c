#include "master/OXI010.h"

#include "common/DataSetQuery.h"
#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/support/Errors.h"
#include "framework/support/ScreenFields.h"
#include "master/sql/Items.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/DataMapper.h"
#include "toolkit/NumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The item columns the screen writes, in the table's order. ITEM_CODE,
// SUTAK_YN and DIVIDE_CODE are set once, at the insert.
const QStringList& itemColumns()
{
    static const QStringList columns = {
        QStringLiteral("ITEM_CODE"),     QStringLiteral("ITEM_NAME"),       QStringLiteral("ITEM_SNAME"),
        QStringLiteral("ITEM_INDEX"),    QStringLiteral("ITEM_STANDARD1"),  QStringLiteral("ITEM_STANDARD2"),
        QStringLiteral("COST_AMT"),      QStringLiteral("C_CODE"),          QStringLiteral("LEAD_TIME"),
        QStringLiteral("LIMIT_STOCK"),   QStringLiteral("GUMAE_UNIT"),      QStringLiteral("SOOBUL_UNIT"),
        QStringLiteral("CHANGE_QTY"),    QStringLiteral("ORG_NATION"),      QStringLiteral("ACCT_CODE"),
        QStringLiteral("SUTAK_YN"),      QStringLiteral("TAX_GUBUN"),       QStringLiteral("SOOBUL_YN"),
        QStringLiteral("SOMO_JAEGO_YN"), QStringLiteral("ABC_GUBUN"),       QStringLiteral("ITEM_TYPE"),
        QStringLiteral("DIVIDE_CODE"),   QStringLiteral("FIXED_PRU_GUBUN"), QStringLiteral("USE_YN"),
        QStringLiteral("PROD_ITEM"),
    };
    return columns;
}

QString insertItemSql()
{
    const QStringList& c = itemColumns();
    return QStringLiteral("INSERT INTO OX010MS (%1, U_EMP_NO, U_DATE, U_IP) VALUES (:%2, :U_EMP_NO, :U_DATE, :U_IP)")
        .arg(c.join(QStringLiteral(", ")), c.join(QStringLiteral(", :")));
}

QString updateItemSql()
{
    QStringList sets;
    for (const QString& c : itemColumns())
        if (c != QLatin1String("ITEM_CODE") && c != QLatin1String("SUTAK_YN") && c != QLatin1String("DIVIDE_CODE"))
            sets << QStringLiteral("%1 = :%1").arg(c);
    sets << QStringLiteral("U_EMP_NO = :U_EMP_NO") << QStringLiteral("U_DATE = :U_DATE") << QStringLiteral("U_IP = :U_IP");
    return QStringLiteral("UPDATE OX010MS SET %1 WHERE ITEM_CODE = :OLD_ITEM_CODE").arg(sets.join(QStringLiteral(", ")));
}

const QString kAll = QStringLiteral("전체");

// Fills a class filter box: "전체", then "code : name" with the code as the
// entry's data.
void fillClasses(QComboBox* box, const QString& sql, const QVariantHash& params = {})
{
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(kAll, QString());
    if (!sql.isEmpty()) {
        db::Query q(db::dbsDB(), sql);
        q.bindAll(params).exec();
        while (q.next()) {
            const QString code = q.text(QStringLiteral("DIVIDE_CODE"));
            box->addItem(code + QStringLiteral(" : ") + q.text(QStringLiteral("DIVIDE_NAME")), code);
        }
    }
    box->setCurrentIndex(0);
}

QString chosenClass(const QComboBox* box)
{
    return box->currentData().toString();
}

// A name shown beside its code: never typed into, never a tab stop.
QLineEdit* nameEdit(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

TfrmOXI010::TfrmOXI010(QWidget* parent)
    : TfrmZOI010(QStringLiteral("frmOXI010"), parent)
{
    setWindowTitle(QStringLiteral("품목코드등록"));
    buildSearch();
    buildLists();
    buildInput();

    bbtExcel->show();
    connect(bbtExcel, &QPushButton::clicked, this, &TfrmOXI010::bbtExcelClick);
    panMaster->hide();

    // The class filter: the major classes now, the others as they are chosen.
    fillClasses(ComboBox1,
                QStringLiteral("SELECT DIVIDE_CODE, DIVIDE_NAME FROM OX030MS WHERE DIVIDE_LEVEL = 1 ORDER BY DIVIDE_CODE"));
    fillClasses(ComboBox2, {});
    fillClasses(ComboBox3, {});
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { RunAction([this] { ComboBox1Change(); }); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { RunAction([this] { ComboBox2Change(); }); });

    BindList(RealDBGrid);
    InitialSearch(edtItem_code);
}

void TfrmOXI010::buildSearch()
{
    edtItem_code = NewEdit(panSearch, QStringLiteral("edtItem_code"), 8, 72);
    edtItem_name = NewEdit(panSearch, QStringLiteral("edtItem_name"), 40, 130);
    edtItem_index = NewEdit(panSearch, QStringLiteral("edtItem_index"), 20, 80);
    ComboBox1 = new QComboBox(panSearch);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(panSearch);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox3 = new QComboBox(panSearch);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox3}) {
        box->setMinimumWidth(box == ComboBox1 ? 110 : 140);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
        box->setMaxVisibleItems(20);
    }
    const QList<QPair<QString, QWidget*>> row = {
        {QStringLiteral("품목코드"), edtItem_code}, {QStringLiteral("품 목 명"), edtItem_name},
        {QStringLiteral("품목색인"), edtItem_index}, {QStringLiteral("유형 [대]"), ComboBox1},
        {QStringLiteral("[중]"), ComboBox2},        {QStringLiteral("[소]"), ComboBox3},
    };
    int at = 0;
    for (const auto& [text, field] : row) {
        const QString name = field->objectName();
        const QString label = QStringLiteral("lbl") + (name.startsWith(QLatin1String("edt")) ? name.mid(3) : name);
        searchLayout->insertWidget(at++, NewLabel(panSearch, label, text));
        searchLayout->insertWidget(at++, field);
        if (at < 2 * int(row.size()))
            searchLayout->insertSpacing(at++, 6);
    }
}

void TfrmOXI010::buildLists()
{
    cdsOX010MS = new TClientDataSet(this);
    cdsOX010MS->setObjectName(QStringLiteral("cdsOX010MS"));
    RealDBGrid = new TRealDBGrid(panDisplay);
    RealDBGrid->setObjectName(QStringLiteral("RealDBGrid"));
    RealDBGrid->setDataSet(cdsOX010MS);
    RealDBGrid->setColumns({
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
    });
    RealDBGrid->enableTitleSort();
    panDisplay->layout()->addWidget(RealDBGrid);
    connect(cdsOX010MS, &TClientDataSet::afterScroll, this, [this] { RunAction([this] { cdsOX010MSAfterScroll(); }); });

    // The last five receipts of the current item, under the list.
    cdsHistory = new TClientDataSet(this);
    cdsHistory->setObjectName(QStringLiteral("cdsHistory"));
    rdgHistory = new TRealDBGrid(panDisplay);
    rdgHistory->setObjectName(QStringLiteral("rdgHistory"));
    rdgHistory->setDataSet(cdsHistory);
    rdgHistory->setColumns({
        TDBGridColumn("INSP_DATE", "입고일자", 84).align(Qt::AlignCenter),
        {"C_CODE", "거래처코드", 70, false},
        {"C_NAME", "거래처명", 200},
        TDBGridColumn("COST_AMT", "입고단가", 100).format("#,##0.##"),
    });
    rdgHistory->setFocusPolicy(Qt::NoFocus);
    rdgHistory->setFixedHeight(rdgHistory->horizontalHeader()->sizeHint().height()
                               + 5 * rdgHistory->verticalHeader()->defaultSectionSize() + 4);
    auto* history = new QHBoxLayout;
    history->setContentsMargins(6, 4, 0, 0);
    history->setSpacing(8);
    auto* title = NewLabel(panDisplay, QStringLiteral("lblHistory"), QStringLiteral("최근 입고 내역"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    history->addWidget(title, 0, Qt::AlignTop);
    history->addWidget(rdgHistory);
    history->addStretch(1);
    static_cast<QVBoxLayout*>(panDisplay->layout())->addLayout(history);
    // The history grid keeps its natural width: its columns plus the frame.
    rdgHistory->setFixedWidth(84 + 200 + 100 + 2 * rdgHistory->frameWidth() + 18);
}

void TfrmOXI010::buildInput()
{
    auto* grid = new QGridLayout(panInput);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto addRow = [&](const QString& text, QWidget* field) {
        grid->addWidget(NewLabel(panInput, QStringLiteral("lbl") + field->objectName().mid(3), text), row, 0);
        grid->addWidget(field, row++, 1);
    };
    // A code, its lookup button and its name on one line.
    auto codeRow = [&](const QString& text, QLineEdit*& code, TPopupBtn*& button, QLineEdit*& name,
                       const QString& field, int maxLength) {
        auto* line = new QWidget(panInput);
        line->setObjectName(QStringLiteral("pan") + field);
        auto* box = new QHBoxLayout(line);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(2);
        code = NewEdit(line, QStringLiteral("edt") + field, maxLength, maxLength > 2 ? 56 : 40);
        button = new TPopupBtn(line);
        button->setObjectName(QStringLiteral("pbtn") + field);
        name = nameEdit(line, QStringLiteral("edt") + field + QStringLiteral("_NM"));
        box->addWidget(code);
        box->addWidget(button);
        box->addWidget(name, 1);
        addRow(text, line);
    };

    edtITEM_CODE = nameEdit(panInput, QStringLiteral("edtITEM_CODE"));
    edtITEM_CODE->setFixedWidth(90);
    addRow(QStringLiteral("품목코드"), edtITEM_CODE);
    codeRow(QStringLiteral("유형분류"), edtDIVIDE_CODE, pbtnDIVIDE_CODE, edtDIVIDE_CODE_NM, QStringLiteral("DIVIDE_CODE"), 5);
    edtITEM_NAME = NewEdit(panInput, QStringLiteral("edtITEM_NAME"), 40);
    addRow(QStringLiteral("품 목 명"), edtITEM_NAME);
    edtITEM_SNAME = NewEdit(panInput, QStringLiteral("edtITEM_SNAME"), 20);
    addRow(QStringLiteral("품목약어"), edtITEM_SNAME);
    edtITEM_INDEX = NewEdit(panInput, QStringLiteral("edtITEM_INDEX"), 20);
    addRow(QStringLiteral("품목색인"), edtITEM_INDEX);
    edtITEM_STANDARD1 = NewEdit(panInput, QStringLiteral("edtITEM_STANDARD1"), 30);
    addRow(QStringLiteral("규 격 1"), edtITEM_STANDARD1);
    edtITEM_STANDARD2 = NewEdit(panInput, QStringLiteral("edtITEM_STANDARD2"), 20);
    addRow(QStringLiteral("규 격 2"), edtITEM_STANDARD2);
    codeRow(QStringLiteral("구매단위"), edtGUMAE_UNIT, pbtnGUMAE_UNIT, edtGUMAE_UNIT_NM, QStringLiteral("GUMAE_UNIT"), 2);
    codeRow(QStringLiteral("수불단위"), edtSOOBUL_UNIT, pbtnSOOBUL_UNIT, edtSOOBUL_UNIT_NM, QStringLiteral("SOOBUL_UNIT"), 2);

    edtCHANGE_QTY = new TwNumEdit(panInput);
    edtCHANGE_QTY->setObjectName(QStringLiteral("edtCHANGE_QTY"));
    edtCHANGE_QTY->setDecimals(2);
    edtCHANGE_QTY->setAllowNegative(true); // refused on leaving, with its message
    edtCHANGE_QTY->setFixedWidth(90);
    addRow(QStringLiteral("환산수량"), edtCHANGE_QTY);
    edtLEAD_TIME = new TwNumEdit(panInput);
    edtLEAD_TIME->setObjectName(QStringLiteral("edtLEAD_TIME"));
    edtLEAD_TIME->setAllowNegative(true);
    edtLEAD_TIME->setFixedWidth(90);
    addRow(QStringLiteral("구입기간"), edtLEAD_TIME);
    codeRow(QStringLiteral("원 산 지"), edtORG_NATION, pbtnORG_NATION, edtORG_NATION_NM, QStringLiteral("ORG_NATION"), 2);
    codeRow(QStringLiteral("품목분류"), edtITEM_TYPE, pbtnITEM_TYPE, edtITEM_TYPE_NM, QStringLiteral("ITEM_TYPE"), 2);

    // Purchase type: a radio pair in its own frame.
    auto* fixed = new QFrame(panInput);
    fixed->setObjectName(QStringLiteral("panFIXED_PRU_GUBUN"));
    fixed->setFrameShape(QFrame::StyledPanel);
    auto* fixedBox = new QHBoxLayout(fixed);
    fixedBox->setContentsMargins(6, 2, 6, 2);
    rdoFIXED_PRU_GUBUN1 = new QRadioButton(QStringLiteral("정기발주"), fixed);
    rdoFIXED_PRU_GUBUN1->setObjectName(QStringLiteral("rdoFIXED_PRU_GUBUN1"));
    rdoFIXED_PRU_GUBUN2 = new QRadioButton(QStringLiteral("적정재고유지"), fixed);
    rdoFIXED_PRU_GUBUN2->setObjectName(QStringLiteral("rdoFIXED_PRU_GUBUN2"));
    fixedBox->addWidget(rdoFIXED_PRU_GUBUN1);
    fixedBox->addWidget(rdoFIXED_PRU_GUBUN2);
    fixedBox->addStretch(1);
    addRow(QStringLiteral("구매유형"), fixed);

    auto* checks = new QFrame(panInput);
    checks->setObjectName(QStringLiteral("panChecks"));
    auto* checkBox = new QHBoxLayout(checks);
    checkBox->setContentsMargins(0, 2, 0, 2);
    chkSOOBUL_YN = new QCheckBox(QStringLiteral("재고관리"), checks);
    chkSOOBUL_YN->setObjectName(QStringLiteral("chkSOOBUL_YN"));
    chkPROD_ITEM = new QCheckBox(QStringLiteral("자체생산품"), checks);
    chkPROD_ITEM->setObjectName(QStringLiteral("chkPROD_ITEM"));
    chkUSE_YN = new QCheckBox(QStringLiteral("사용중지"), checks);
    chkUSE_YN->setObjectName(QStringLiteral("chkUSE_YN"));
    checkBox->addWidget(chkSOOBUL_YN);
    checkBox->addWidget(chkPROD_ITEM);
    checkBox->addWidget(chkUSE_YN);
    checkBox->addStretch(1);
    grid->addWidget(checks, row++, 1);

    // Tax kind, consumable fixture and ABC grade are kept in the record and
    // on the screen, but not shown.
    auto* hidden = new QFrame(panInput);
    hidden->setObjectName(QStringLiteral("panHidden"));
    auto* hiddenBox = new QHBoxLayout(hidden);
    rdoTAX_GUBUN1 = new QRadioButton(QStringLiteral("과세"), hidden);
    rdoTAX_GUBUN1->setObjectName(QStringLiteral("rdoTAX_GUBUN1"));
    rdoTAX_GUBUN2 = new QRadioButton(QStringLiteral("비과세"), hidden);
    rdoTAX_GUBUN2->setObjectName(QStringLiteral("rdoTAX_GUBUN2"));
    chkSOMO_JAEGO_YN = new QCheckBox(QStringLiteral("소모성비품"), hidden);
    chkSOMO_JAEGO_YN->setObjectName(QStringLiteral("chkSOMO_JAEGO_YN"));
    rdoABC_GUBUNA = new QRadioButton(QStringLiteral("A"), hidden);
    rdoABC_GUBUNA->setObjectName(QStringLiteral("rdoABC_GUBUNA"));
    rdoABC_GUBUNB = new QRadioButton(QStringLiteral("B"), hidden);
    rdoABC_GUBUNB->setObjectName(QStringLiteral("rdoABC_GUBUNB"));
    rdoABC_GUBUNC = new QRadioButton(QStringLiteral("C"), hidden);
    rdoABC_GUBUNC->setObjectName(QStringLiteral("rdoABC_GUBUNC"));
    for (QWidget* w : std::initializer_list<QWidget*>{rdoTAX_GUBUN1, rdoTAX_GUBUN2, chkSOMO_JAEGO_YN, rdoABC_GUBUNA,
                                                      rdoABC_GUBUNB, rdoABC_GUBUNC})
        hiddenBox->addWidget(w);
    grid->addWidget(hidden, row++, 1);
    hidden->hide();
    grid->setRowStretch(row, 1);

    m_map = new TDataMapper(cdsOX010MS, this);
    for (QLineEdit* e : {edtITEM_CODE, edtDIVIDE_CODE, edtDIVIDE_CODE_NM, edtITEM_NAME, edtITEM_SNAME, edtITEM_INDEX,
                         edtITEM_STANDARD1, edtITEM_STANDARD2, edtGUMAE_UNIT, edtGUMAE_UNIT_NM, edtSOOBUL_UNIT,
                         edtSOOBUL_UNIT_NM, edtORG_NATION, edtORG_NATION_NM, edtITEM_TYPE, edtITEM_TYPE_NM})
        m_map->bind(e, e->objectName().mid(3));
    m_map->bind(edtCHANGE_QTY, QStringLiteral("CHANGE_QTY"));
    m_map->bind(edtLEAD_TIME, QStringLiteral("LEAD_TIME"));
    m_map->bindRadioGroup(QStringLiteral("FIXED_PRU_GUBUN"),
                          {{rdoFIXED_PRU_GUBUN1, QStringLiteral("1")}, {rdoFIXED_PRU_GUBUN2, QStringLiteral("2")}});
    m_map->bindRadioGroup(QStringLiteral("TAX_GUBUN"),
                          {{rdoTAX_GUBUN1, QStringLiteral("1")}, {rdoTAX_GUBUN2, QStringLiteral("2")}});
    m_map->bindRadioGroup(QStringLiteral("ABC_GUBUN"), {{rdoABC_GUBUNA, QStringLiteral("A")},
                                                        {rdoABC_GUBUNB, QStringLiteral("B")},
                                                        {rdoABC_GUBUNC, QStringLiteral("C")}});
    m_map->bindCheckBox(chkSOOBUL_YN, QStringLiteral("SOOBUL_YN"));
    m_map->bindCheckBox(chkSOMO_JAEGO_YN, QStringLiteral("SOMO_JAEGO_YN"));
    // Ticked means use stopped.
    m_map->bindCheckBox(chkUSE_YN, QStringLiteral("USE_YN"), QStringLiteral("N"), QStringLiteral("Y"));
    m_map->bindCheckBox(chkPROD_ITEM, QStringLiteral("PROD_ITEM"), QStringLiteral("1"), QStringLiteral("0"));

    const QStringList codeWidths = {QStringLiteral("8"), QStringLiteral("20")};
    pbtnDIVIDE_CODE->setLookup(reference::minorItemClass(), edtDIVIDE_CODE, {QStringLiteral("8"), QStringLiteral("24")});
    pbtnGUMAE_UNIT->setLookup(reference::unitCode(), edtGUMAE_UNIT, codeWidths);
    pbtnSOOBUL_UNIT->setLookup(reference::unitCode(), edtSOOBUL_UNIT, codeWidths);
    pbtnORG_NATION->setLookup(reference::countryCode(), edtORG_NATION, codeWidths);
    pbtnITEM_TYPE->setLookup(reference::itemTypeCode(), edtITEM_TYPE, codeWidths);
    const QList<std::tuple<QLineEdit*, TPopupBtn*, QLineEdit*>> codes = {
        {edtDIVIDE_CODE, pbtnDIVIDE_CODE, edtDIVIDE_CODE_NM}, {edtGUMAE_UNIT, pbtnGUMAE_UNIT, edtGUMAE_UNIT_NM},
        {edtSOOBUL_UNIT, pbtnSOOBUL_UNIT, edtSOOBUL_UNIT_NM}, {edtORG_NATION, pbtnORG_NATION, edtORG_NATION_NM},
        {edtITEM_TYPE, pbtnITEM_TYPE, edtITEM_TYPE_NM},
    };
    for (const auto& [code, button, name] : codes) {
        button->fillOnPick(code, name);
        BindCodeField(code, button, name);
    }
    // The class also stands in for the item code until the save draws it.
    pbtnDIVIDE_CODE->onPicked([this](const QStringList& v) { edtITEM_CODE->setText(v.value(0).trimmed()); });
}

void TfrmOXI010::ComboBox1Change()
{
    const QString major = chosenClass(ComboBox1);
    fillClasses(ComboBox2,
                major.isEmpty() ? QString()
                                : QStringLiteral("SELECT DIVIDE_CODE, DIVIDE_NAME FROM OX030MS "
                                                 "WHERE PARENT_CODE = :PARENT_CODE ORDER BY DIVIDE_CODE"),
                {{QStringLiteral("PARENT_CODE"), major}});
    fillClasses(ComboBox3, {});
}

void TfrmOXI010::ComboBox2Change()
{
    const QString middle = chosenClass(ComboBox2);
    fillClasses(ComboBox3,
                middle.isEmpty() ? QString()
                                 : QStringLiteral("SELECT DIVIDE_CODE, DIVIDE_NAME FROM OX030MS "
                                                  "WHERE PARENT_CODE = :PARENT_CODE ORDER BY DIVIDE_CODE"),
                {{QStringLiteral("PARENT_CODE"), middle}});
}

void TfrmOXI010::glSelect()
{
    TfrmZOI010::glSelect();
    QString sql = QStringLiteral("SELECT A.*, ") + reference::decodeVendor() + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("Z0025"), QStringLiteral("GUMAE_UNIT")) + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("Z0025"), QStringLiteral("SOOBUL_UNIT")) + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("Z0001"), QStringLiteral("ORG_NATION")) + QStringLiteral(", ")
        + reference::decodeAccount() + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("O0001"), QStringLiteral("ITEM_TYPE"))
        + QStringLiteral(", B.DIVIDE_NAME DIVIDE_CODE_NM, B.DIVIDE_PATH"
                         " FROM OX010MS A LEFT JOIN OX030MS_VIEW B ON B.DIVIDE_CODE = A.DIVIDE_CODE WHERE ")
        + PrefixMatch(QStringLiteral("A.ITEM_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("A.ITEM_NAME"));
    QVariantHash params{{QStringLiteral("ITEM_CODE"), edtItem_code->text()},
                        {QStringLiteral("ITEM_NAME"), edtItem_name->text()}};
    if (!edtItem_index->text().isEmpty()) {
        sql += QStringLiteral(" AND ") + PrefixMatch(QStringLiteral("A.ITEM_INDEX"));
        params.insert(QStringLiteral("ITEM_INDEX"), edtItem_index->text());
    }
    // The most specific class chosen in the filter.
    QString divide = chosenClass(ComboBox3);
    if (divide.isEmpty())
        divide = chosenClass(ComboBox2);
    if (divide.isEmpty())
        divide = chosenClass(ComboBox1);
    if (!divide.isEmpty()) {
        sql += QStringLiteral(" AND A.DIVIDE_CODE LIKE :DIVIDE_CODE || '%'");
        params.insert(QStringLiteral("DIVIDE_CODE"), divide);
    }
    sql += QStringLiteral(" ORDER BY A.ITEM_NAME, A.ITEM_CODE");
    OpenDataSet(*cdsOX010MS, db::dbsDB(), sql, params, {QStringLiteral("ITEM_CODE")});
    SetRecordCount(cdsOX010MS->RecordCount());
    glEnabledCheck();
}

void TfrmOXI010::cdsOX010MSAfterScroll()
{
    LoadHistory();
}

void TfrmOXI010::LoadHistory()
{
    const QString item = cdsOX010MS->State() == dsInsert ? QString() : cdsOX010MS->AsString(QStringLiteral("ITEM_CODE"));
    items::openRecentReceipts(*cdsHistory, db::dbsDB(), item);
}

void TfrmOXI010::glInsert()
{
    TfrmZOI010::glInsert();
    cdsOX010MS->Append();
    const QString divide = chosenClass(ComboBox3);
    const QVariantHash defaults = {
        {QStringLiteral("TAX_GUBUN"), QStringLiteral("1")},       {QStringLiteral("SOOBUL_YN"), QStringLiteral("Y")},
        {QStringLiteral("FIXED_PRU_GUBUN"), QStringLiteral("1")}, {QStringLiteral("ABC_GUBUN"), QStringLiteral("B")},
        {QStringLiteral("CHANGE_QTY"), 1.0},                      {QStringLiteral("LEAD_TIME"), 0.0},
        {QStringLiteral("DIVIDE_CODE"), divide},
        {QStringLiteral("DIVIDE_CODE_NM"), ComboBox3->currentText().section(QStringLiteral(" : "), 1, -1)},
    };
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        if (!divide.isEmpty() || !it.key().startsWith(QLatin1String("DIVIDE")))
            cdsOX010MS->setValue(it.key(), it.value());
    LoadHistory();
    edtDIVIDE_CODE->setFocus();
}

void TfrmOXI010::glEdit()
{
    TfrmZOI010::glEdit();
    m_oldItemCode = cdsOX010MS->AsString(QStringLiteral("ITEM_CODE"));
    cdsOX010MS->Edit();
    // An item never changes class: its code begins with the class.
    SetClassEditable(false);
    edtITEM_NAME->setFocus();
}

void TfrmOXI010::SetClassEditable(bool editable)
{
    edtDIVIDE_CODE->setReadOnly(!editable);
    pbtnDIVIDE_CODE->setEnabled(editable);
}

bool TfrmOXI010::FixNumber(TwNumEdit* edit, double floor, double whenEmpty)
{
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
    TfrmZOI010::glOnExitEvent(sender);
    if (!Editing())
        return;
    if (sender == edtLEAD_TIME)
        FixNumber(edtLEAD_TIME, 0, 0);
    else if (sender == edtCHANGE_QTY)
        FixNumber(edtCHANGE_QTY, 1, 1);
    else if (sender == edtDIVIDE_CODE && edtDIVIDE_CODE->text().isEmpty() && !edtDIVIDE_CODE->isReadOnly())
        edtITEM_CODE->clear();
}

QString TfrmOXI010::NextItemCode(const QString& divideCode)
{
    // The highest running number of the class decides, not the gaps.
    const QString highest = db::scalar(db::dbsDB(),
                                       QStringLiteral("SELECT MAX(ITEM_CODE) FROM OX010MS "
                                                      "WHERE SUBSTR(ITEM_CODE, 1, 5) = :DIVIDE_CODE"),
                                       {{QStringLiteral("DIVIDE_CODE"), divideCode}})
                                .toString();
    const int next = highest.mid(5, 3).toInt() + 1;
    RequireThat(next <= 999, edtDIVIDE_CODE,
                QStringLiteral("유형분류 %1에는 더 이상 품목을 등록할 수 없습니다. "
                               "한 유형분류의 품목코드는 999번까지입니다.")
                    .arg(divideCode));
    return divideCode + QString::number(next).rightJustified(3, QLatin1Char('0'));
}

void TfrmOXI010::glSave()
{
    TfrmZOI010::glSave();
    db::Database& db = db::dbsDB();
    const QString divide = edtDIVIDE_CODE->text().trimmed();
    // Items go into existing minor classes only.
    RequireThat(divide.size() > 4 && reference::isMinorItemClass(db, divide), edtDIVIDE_CODE,
                QStringLiteral("유형분류를 정확히 입력하세요"));
    Require(edtGUMAE_UNIT, QStringLiteral("구매단위는 반드시 입력하세요"));
    Require(edtSOOBUL_UNIT, QStringLiteral("수불단위는 반드시 입력하세요"));
    // A nameless item would drop out of every list and lookup.
    Require(edtITEM_NAME, QStringLiteral("품목명은 반드시 입력하세요"));
    // F2 may come while a number is still being typed.
    if (!FixNumber(edtLEAD_TIME, 0, 0) || !FixNumber(edtCHANGE_QTY, 1, 1))
        Abort();

    // Where the class sits, for the list's "유형위치".
    const QVariant classPath = items::classPath(db, divide);

    db::TransactionGuard tx(db);
    m_map->submit();
    cdsOX010MS->setValue(QStringLiteral("COST_AMT"), 0.0);
    cdsOX010MS->setValue(QStringLiteral("LIMIT_STOCK"), 0.0);
    QVariantHash values = AuditValues(db);
    for (const QString& c : itemColumns())
        values.insert(c, cdsOX010MS->Value(c));
    values.insert(QStringLiteral("CHANGE_QTY"), db::roundScale(cdsOX010MS->AsFloat(QStringLiteral("CHANGE_QTY")), 5));
    values.insert(QStringLiteral("LEAD_TIME"), db::roundScale(cdsOX010MS->AsFloat(QStringLiteral("LEAD_TIME")), 0));
    QString itemCode = m_oldItemCode;
    if (EditState == esInsert) {
        itemCode = NextItemCode(divide);
        values.insert(QStringLiteral("ITEM_CODE"), itemCode);
        values.insert(QStringLiteral("DIVIDE_CODE"), divide);
        values.insert(QStringLiteral("SUTAK_YN"), QStringLiteral("N"));
        db::Query(db, insertItemSql()).bindAll(values).exec();
    } else {
        values.insert(QStringLiteral("OLD_ITEM_CODE"), m_oldItemCode);
        db::Query(db, updateItemSql()).bindAll(values).exec();
    }
    tx.commit();

    // The list keeps the saved record, current, whatever the search
    // conditions say: the user sees the code a new item got. Its names came
    // with the lookups, the class position was read above.
    cdsOX010MS->setValue(QStringLiteral("ITEM_CODE"), itemCode);
    cdsOX010MS->setValue(QStringLiteral("DIVIDE_PATH"), classPath);
    cdsOX010MS->Post();
    SetRecordCount(cdsOX010MS->RecordCount());
    SetClassEditable(true);
    edtItem_name->setFocus();
}

void TfrmOXI010::glCancel()
{
    TfrmZOI010::glCancel();
    cdsOX010MS->Cancel();
    SetClassEditable(true);
    LoadHistory();
    edtItem_name->setFocus();
}

void TfrmOXI010::glDelete()
{
    TfrmZOI010::glDelete();
    ConfirmDelete();
    DeleteRows(QStringLiteral("DELETE FROM OX010MS WHERE ITEM_CODE = :OLD_ITEM_CODE"),
               {{QStringLiteral("OLD_ITEM_CODE"), cdsOX010MS->AsString(QStringLiteral("ITEM_CODE"))}}, cdsOX010MS);
}

void TfrmOXI010::bbtExcelClick()
{
    Run([this] {
        BeginButton(bbtExcel);
        ExportGrid(RealDBGrid, QStringLiteral("품목 리스트"));
    });
}
