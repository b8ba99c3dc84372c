/*
 * Builds the item picker into its parent: a tab page of search fields and class combos, a tick-box
 * grid of the items found, and select-all and cancel buttons. The page's search button runs search
 * through m_run. search reads the three edits by object name and the class filter, passes them to
 * the replaceable searchItems function, and fill writes the answer into the grid. The cell styler
 * and tickAll find their columns by index, so they rely on the grid's column order: tick, code,
 * name, standard, stock flag, extras, unit.
 */
#include "framework/support/ItemPicker.h"

#include "framework/support/ClassFilter.h"
#include "framework/support/LineEditor.h"
#include "framework/support/LineItems.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/RealGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton* newButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

TItemPicker::TItemPicker(QWidget* parent, db::Database& db, std::function<void(const std::function<void()>&)> run,
                         const QList<TLineColumn>& extra)
    : QObject(parent), m_db(db), m_run(std::move(run))
{
    // The default search uses the database given here; a screen may replace searchItems after
    // construction, because search calls it anew each time.
    searchItems = [this](const lineitems::PickerFilter& filter) { return lineitems::pickerItems(m_db, filter); };
    auto* v = new QVBoxLayout(parent);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    m_pages = new QTabWidget(parent);
    m_pages->setObjectName(QStringLiteral("pgcItem"));
    m_pages->addTab(searchPage(m_pages), QStringLiteral("품목조회"));
    m_pages->setFixedHeight(236);
    v->addWidget(m_pages);

    m_grid = new TRealGrid(parent);
    m_grid->setObjectName(QStringLiteral("rgdItem"));
    m_grid->AddCheckColumn(QStringLiteral("선택"), QStringLiteral("CHK"), 34);
    m_grid->AddColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).setVisible(false);
    m_grid->AddColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), 100).setReadOnly(true);
    m_grid->AddColumn(QStringLiteral("규  격"), QStringLiteral("ITEM_STANDARD1"), 62).setReadOnly(true);
    m_grid->AddColumn(QStringLiteral("재고관리"), QStringLiteral("SOOBUL_YN"), 56).setReadOnly(true)
        .setAlignment(Qt::AlignCenter);
    // Extra columns are added after SOOBUL_YN, so it stays at index 4 for the styler below; fill
    // writes them as numbers.
    for (const TLineColumn& c : extra) {
        m_grid->AddColumn(c.title, c.field, c.width).setReadOnly(true).setDisplayFormat(c.format);
        m_extra << c.field;
    }
    m_grid->AddColumn(QStringLiteral("단위"), QStringLiteral("SOOBUL_UNIT_NM"), 40).setReadOnly(true);
    m_grid->setEditing(true);
    m_grid->setRowSelect(true);
    m_grid->setFooterCount(0);
    // Index 4 is SOOBUL_YN, after CHK, ITEM_CODE, ITEM_NAME and ITEM_STANDARD1; an "N" there is
    // drawn in red.
    m_grid->setCellStyler([this](int col, int row, TCellStyle& s) {
        if (col == 4 && m_grid->Cells(4, row) == QStringLiteral("N"))
            s.font = Qt::red;
    });
    v->addWidget(m_grid, 1);

    auto* buttons = new QHBoxLayout;
    auto* all = newButton(parent, QStringLiteral("bbtSelectAll"), QStringLiteral("전체선택"));
    auto* none = newButton(parent, QStringLiteral("bbtSelectCancel"), QStringLiteral("선택취소"));
    buttons->addWidget(all);
    buttons->addWidget(none);
    v->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
}

QWidget* TItemPicker::searchPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("tabItem"));
    auto* form = new QGridLayout(page);
    form->setContentsMargins(4, 6, 4, 4);
    auto row = [&](int r, const QString& caption, QWidget* w) {
        form->addWidget(new QLabel(caption, page), r, 0);
        form->addWidget(w, r, 1);
    };
    row(0, QStringLiteral("품목코드"), NewEdit(page, QStringLiteral("edtItem_code_s"), 8, 90));
    row(1, QStringLiteral("품 목 명"), NewEdit(page, QStringLiteral("edtItem_name_s"), 40, 0));
    row(2, QStringLiteral("품목색인"), NewEdit(page, QStringLiteral("edtItem_index"), 20, 0));
    // The class levels one under the other: the picker is narrow.
    m_classes = new TClassFilter(page);
    // The three class levels go in rows 3 to 5, leaving row 6 for the search button and row 7 to
    // stretch so the fields keep to the top.
    const QList<QPair<QLabel*, QComboBox*>> levels{{m_classes->lblComboBox1, m_classes->ComboBox1},
                                                   {m_classes->lblComboBox2, m_classes->ComboBox2},
                                                   {m_classes->lblComboBox3, m_classes->ComboBox3}};
    for (int i = 0; i < levels.size(); ++i) {
        form->addWidget(levels.at(i).first, 3 + i, 0);
        form->addWidget(levels.at(i).second, 3 + i, 1);
    }
    auto* find = newButton(page, QStringLiteral("bbtItemSelect"), QStringLiteral("품목조회"));
    form->addWidget(find, 6, 1, Qt::AlignRight);
    form->setRowStretch(7, 1);
    // The search runs through m_run, so it is handled the way the screen handles its other user
    // actions.
    connect(find, &QPushButton::clicked, this, [this] { m_run([this] { search(); }); });
    return page;
}

void TItemPicker::fill(const QList<QVariantHash>& rows)
{
    m_grid->BeginUpdate();
    // Each fill replaces all rows; CHK is never written here, so new rows start unticked.
    m_grid->Clear();
    for (const QVariantHash& r : rows) {
        const int row = m_grid->AddRow();
        for (const char* f : {"ITEM_CODE", "ITEM_NAME", "ITEM_STANDARD1", "SOOBUL_UNIT_NM", "SOOBUL_YN"})
            m_grid->setCells(QString::fromLatin1(f), row, r.value(QString::fromLatin1(f)).toString());
        for (const QString& f : std::as_const(m_extra))
            m_grid->setNumber(f, row, r.value(f).toDouble());
    }
    m_grid->EndUpdate();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void TItemPicker::search()
{
    auto text = [this](const char* name) {
        // The edits are found by object name among the tab widget's children, so they must stay on
        // a page under m_pages with these names.
        return m_pages->findChild<QLineEdit*>(QString::fromLatin1(name))->text().trimmed();
    };
    lineitems::PickerFilter filter;
    filter.itemCode = text("edtItem_code_s");
    filter.itemName = text("edtItem_name_s");
    filter.itemIndex = text("edtItem_index");
    // An empty class means all classes.
    filter.divideCode = m_classes->chosenClass();
    fill(searchItems(filter));
}

QString TItemPicker::chosenClass() const
{
    return m_classes->chosenClass();
}

// Gives the first level's text as displayed, not a code.
QString TItemPicker::majorText() const
{
    return m_classes->ComboBox1->currentText();
}

void TItemPicker::tickAll(bool ticked)
{
    // Column 0 is the CHK tick column.
    for (int r = 0; r < m_grid->RowCount(); ++r)
        m_grid->setChecked(0, r, ticked);
}
