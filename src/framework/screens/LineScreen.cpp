#include "framework/screens/LineScreen.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "framework/support/ItemPicker.h"
#include "framework/support/Errors.h"
#include "framework/support/LineItems.h"
#include "framework/support/LookupFields.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/NumEdit.h"
#include "toolkit/NumberFormat.h"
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

const QString kLoaded = QStringLiteral("LOADED");
const QString kItemCode = QStringLiteral("ITEM_CODE");
const QStringList kItemFields{QStringLiteral("ITEM_CODE"), QStringLiteral("ITEM_NAME"),
                              QStringLiteral("ITEM_STANDARD1"), QStringLiteral("SOOBUL_UNIT_NM")};

QPushButton* newButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

namespace linedecl {

decl::Field warehouse(const QString& caption)
{
    return decl::Code(QStringLiteral("edtSTRG_CODE_S"), caption, QStringLiteral("STRG_CODE"), 44)
        .length(3)
        .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE_S"))
        .name(QStringLiteral("edtSTRG_CODE_NM_S"), QStringLiteral("STRG_CODE_NM"), 160);
}

QList<decl::Field> item()
{
    return {
        decl::Name(QStringLiteral("edtITEM_NAME"), QStringLiteral("품목코드"), QStringLiteral("ITEM_NAME"), 150)
            .length(40)
            .lookup(lineitems::itemLookup, QStringLiteral("pbtnITEM_CODE"),
                    {QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("30"), QStringLiteral("6")})
            .code(QStringLiteral("edtITEM_CODE"), QStringLiteral("ITEM_CODE"), 70),
        decl::Display(QStringLiteral("edtITEM_STANDARD1"), QString(), QStringLiteral("ITEM_STANDARD1"), 110).beside(),
        decl::Display(QStringLiteral("edtSOOBUL_UNIT_NM"), QString(), QStringLiteral("SOOBUL_UNIT_NM"), 40).beside(),
    };
}

QList<TLineColumn> itemColumns(int nameWidth, int standardWidth)
{
    return {
        TLineColumn(QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 50).hidden(),
        TLineColumn(QStringLiteral("창 고 명"), QStringLiteral("STRG_CODE_NM"), 100).hidden(),
        TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70).hidden(),
        TLineColumn(QStringLiteral("품 목 명"), QStringLiteral("ITEM_NAME"), nameWidth),
        TLineColumn(QStringLiteral("규    격"), QStringLiteral("ITEM_STANDARD1"), standardWidth),
    };
}

} // namespace linedecl

TLineScreen::TLineScreen(const QString& formName, TLineDecl declaration, QWidget* parent)
    : TfrmZOI010(formName, parent), m_decl(std::move(declaration))
{
    setWindowTitle(m_decl.caption);
    build();
}

void TLineScreen::build()
{
    m_search.build(panSearch, m_decl.search);
    m_search.layoutStrip(searchLayout, 0);
    m_strip.build(panInput, m_decl.strip);
    for (TFieldSet* set : {&m_search, &m_strip}) {
        for (const TBuiltField& f : set->fields()) {
            auto* edit = qobject_cast<QLineEdit*>(f.control);
            if (!f.button || !edit)
                continue;
            if (f.decl.kind == decl::Kind::Code)
                lookupfields::bindCode(edit, f.button, f.partner);
            else
                lookupfields::bindName(edit, f.button, f.partner);
        }
    }
    // The item lookup fills the whole item; a cleared item clears it all.
    if (auto* button = findChild<TPopupBtn*>(QStringLiteral("pbtnITEM_CODE"))) {
        connect(button, &TPopupBtn::picked, this, [this](const QStringList& values) {
            SetStrip(QStringLiteral("ITEM_STANDARD1"), values.value(2));
            SetStrip(QStringLiteral("SOOBUL_UNIT_NM"), values.value(3));
            RunAction([this] { OnItemPicked(); });
        });
    }
    if (const TBuiltField* code = m_strip.byColumn(kItemCode); code && code->partner) {
        connect(code->partner, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (!text.isEmpty())
                return;
            SetStrip(QStringLiteral("ITEM_STANDARD1"), QString());
            SetStrip(QStringLiteral("SOOBUL_UNIT_NM"), QString());
            OnItemCleared();
        });
    }

    // The picker at the left, the strip over the lines.
    auto* mainBox = static_cast<QHBoxLayout*>(panMain->layout());
    mainBox->removeWidget(panDisplay);
    mainBox->removeWidget(panInput);
    layout()->removeWidget(panMaster);
    panMaster->setParent(panMain);
    panMaster->setMinimumHeight(0);
    panMaster->setMaximumHeight(QWIDGETSIZE_MAX);
    panMaster->setFixedWidth(300);
    mainBox->addWidget(panMaster);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    panInput->setMinimumWidth(0);
    panInput->setMaximumWidth(QWIDGETSIZE_MAX);
    column->addWidget(panInput);
    column->addWidget(panDisplay, 1);
    mainBox->addLayout(column, 1);
    panMaster->show();

    auto* inputBox = new QVBoxLayout(panInput);
    inputBox->setContentsMargins(8, 4, 8, 6);
    inputBox->setSpacing(4);
    inputBox->addWidget(NewLabel(panInput, QStringLiteral("lblInputCaption"), m_decl.stripCaption));
    auto* strip = new QHBoxLayout;
    strip->setSpacing(2);
    const int at = m_strip.layoutStrip(strip, 0, 10);
    strip->insertStretch(at, 1);
    auto* append = newButton(panInput, QStringLiteral("btnLineAppend"), QStringLiteral("추가"));
    auto* remove = newButton(panInput, QStringLiteral("btnLineDelete"), QStringLiteral("삭제"));
    strip->addWidget(append);
    strip->addWidget(remove);
    inputBox->addLayout(strip);
    connect(append, &QPushButton::clicked, this, [this] { RunAction([this] { addLine(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { RunAction([this] { removeLine(); }); });

    m_lines = new TRealGrid(panDisplay);
    m_lines->setObjectName(m_decl.grid);
    bool inPlace = false;
    for (const TLineColumn& c : m_decl.columns) {
        TRealColumn col = m_lines->AddColumn(c.title, c.field, c.width).setVisible(c.shown).setReadOnly(!c.editable);
        if (!c.format.isEmpty())
            col.setDisplayFormat(c.format);
        if (c.entered)
            col.setColor(QColor(255, 255, 128));
        inPlace = inPlace || c.editable;
    }
    m_lines->AddColumn(QStringLiteral("확인"), kLoaded, 30).setVisible(false).setReadOnly(true);
    m_lines->setRowSelect(!inPlace);
    m_lines->setEnterMovesToNextCell(inPlace);
    m_lines->setFooterTitle(QStringLiteral("갯수"));
    panDisplay->layout()->addWidget(m_lines);
    connect(m_lines, &TRealGrid::rowChanged, this, [this](int row, int) {
        if (row >= 0)
            lineToStrip(row);
    });

    auto* takeOverButton = AddRecordBarButton(m_decl.takeOverButton, QStringLiteral("품목조회 자료 가져오기"));
    takeOverButton->setMinimumWidth(170);
    connect(takeOverButton, &QPushButton::clicked, this, [this] { RunAction([this] { takeOver(); }); });
    panRecordCnt->hide();
    panRecordCount->setEnabled(false);

    m_picker = new TItemPicker(panMaster, Db(), [this](const std::function<void()>& action) { RunAction(action); });

    if (m_decl.titleSort) {
        GridSort::attachTitleSort(m_lines, GridSort::Variant::DescendingFirst);
        GridSort::attachTitleSort(m_picker->grid(), GridSort::Variant::DescendingFirst);
        m_lines->setSortMark(m_lines->ColumnIndex(QStringLiteral("ITEM_NAME")), GridSort::Mark::Ascending);
    }
}

void TLineScreen::Start()
{
    if (auto* key = qobject_cast<QLineEdit*>(m_search.control(m_decl.keyField)))
        InitialSearch(key);
}

QWidget* TLineScreen::control(const QString& component) const
{
    if (QWidget* w = m_strip.control(component))
        return w;
    if (QWidget* w = m_search.control(component))
        return w;
    return findChild<QWidget*>(component);
}

QVariantHash TLineScreen::SearchKey() const
{
    return m_search.values();
}

void TLineScreen::SetStrip(const QString& column, const QVariant& value)
{
    for (const TBuiltField& f : m_strip.fields()) {
        if (f.partner && f.decl.partnerColumn == column)
            f.partner->setText(value.toString());
        if (f.decl.column != column)
            continue;
        if (auto* num = qobject_cast<TwNumEdit*>(f.control))
            num->setValue(value.toDouble());
        else if (auto* edit = qobject_cast<QLineEdit*>(f.control))
            edit->setText(value.toString());
    }
}

QVariant TLineScreen::Strip(const QString& column) const
{
    const QVariantHash values = m_strip.values();
    return values.value(column);
}

// ---- The lines

void TLineScreen::emptyLines()
{
    m_lines->Clear();
    m_lines->AddRow();
}

void TLineScreen::ensureEntryRow()
{
    const int last = m_lines->RowCount() - 1;
    if (last < 0 || !m_lines->Cells(kItemCode, last).trimmed().isEmpty())
        m_lines->AddRow();
}

void TLineScreen::showCount()
{
    SetRecordCount(m_lines->RowCount());
    const int nameCol = m_lines->ColumnIndex(QStringLiteral("ITEM_NAME"));
    if (nameCol >= 0)
        m_lines->setFooterText(nameCol, NumberFormat::format(RecordCount, QStringLiteral("#,##0")));
}

void TLineScreen::lockKey(bool locked)
{
    for (const TBuiltField& f : m_search.fields()) {
        if (auto* edit = qobject_cast<QLineEdit*>(f.control))
            edit->setReadOnly(locked);
        if (f.button)
            f.button->setEnabled(!locked);
    }
}

void TLineScreen::lineToStrip(int row)
{
    for (const TBuiltField& f : m_strip.fields()) {
        for (const QString& column : {f.decl.column, f.decl.partnerColumn}) {
            if (column.isEmpty() || m_lines->ColumnIndex(column) < 0)
                continue;
            const TLineColumn* c = nullptr;
            for (const TLineColumn& lc : m_decl.columns) {
                if (lc.field == column)
                    c = &lc;
            }
            SetStrip(column, c && !c->format.isEmpty() ? QVariant(m_lines->Number(column, row))
                                                       : QVariant(m_lines->Cells(column, row)));
        }
    }
}

void TLineScreen::writeLine(int row)
{
    const QVariantHash values = m_strip.values();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (m_lines->ColumnIndex(it.key()) < 0)
            continue;
        if (it.value().typeId() == QMetaType::Double)
            m_lines->setNumber(it.key(), row, it.value().toDouble());
        else
            m_lines->setCells(it.key(), row, it.value().toString());
    }
    // The key's warehouse, whatever the strip says.
    for (const QString& c : {QStringLiteral("STRG_CODE"), QStringLiteral("STRG_CODE_NM")}) {
        if (m_lines->ColumnIndex(c) >= 0)
            m_lines->setCells(c, row, m_key.value(c).toString());
    }
}

int TLineScreen::lineOfItem(const QString& itemCode) const
{
    for (int r = m_lines->RowCount() - 1; r >= 0; --r) {
        if (m_lines->Cells(kItemCode, r).trimmed() == itemCode)
            return r;
    }
    return -1;
}

void TLineScreen::addLine()
{
    if (!Editing())
        return;
    const TBuiltField* code = m_strip.byColumn(kItemCode);
    QWidget* codeField = code ? static_cast<QWidget*>(code->partner) : nullptr;
    const QString itemCode = Strip(kItemCode).toString().trimmed();
    if (itemCode.size() != 8)
        Refuse(QStringLiteral("품목코드는 반드시 입력하세요"), codeField);
    int row = m_lines->Row();
    const bool chosenLoaded = row >= 0 && m_lines->Cells(kLoaded, row) == QStringLiteral("1");
    if (!chosenLoaded) {
        row = lineOfItem(itemCode);
        if (row < 0) {
            ensureEntryRow();
            row = m_lines->RowCount() - 1;
            m_lines->AddRow();
        }
    }
    writeLine(row);
    m_lines->setRow(m_lines->RowCount() - 1);
    showCount();
    if (const TBuiltField* name = m_strip.byColumn(QStringLiteral("ITEM_NAME")))
        name->control->setFocus(Qt::OtherFocusReason);
}

void TLineScreen::removeLine()
{
    if (!Editing())
        return;
    const int row = m_lines->Row();
    if (row < 0 || m_lines->Cells(kItemCode, row).trimmed().isEmpty())
        return;
    m_lines->DeleteRow(row);
    showCount();
    if (m_lines->Row() >= 0)
        lineToStrip(m_lines->Row());
}

void TLineScreen::takeOver()
{
    if (!Editing())
        return;
    ensureEntryRow();
    for (int p = 0; p < m_picker->grid()->RowCount(); ++p) {
        const QString itemCode = m_picker->grid()->Cells(QStringLiteral("ITEM_CODE"), p).trimmed();
        if (!m_picker->grid()->Checked(0, p) || m_picker->grid()->Cells(QStringLiteral("SOOBUL_YN"), p) != QStringLiteral("Y")
            || lineOfItem(itemCode) >= 0)
            continue;
        const int row = m_lines->RowCount() - 1;
        for (const TLineColumn& c : m_decl.columns) {
            if (kItemFields.contains(c.field))
                m_lines->setCells(c.field, row, m_picker->grid()->Cells(c.field, p));
            else if (c.field == QStringLiteral("STRG_CODE") || c.field == QStringLiteral("STRG_CODE_NM"))
                m_lines->setCells(c.field, row, m_key.value(c.field).toString());
            else if (!c.format.isEmpty())
                m_lines->setNumber(c.field, row, 0);
        }
        m_lines->AddRow();
    }
    showCount();
}

void TLineScreen::FillPicker(const QList<QVariantHash>& rows)
{
    m_picker->fill(rows);
}

QList<QVariantHash> TLineScreen::lineValues() const
{
    QList<QVariantHash> lines;
    for (int r = 0; r < m_lines->RowCount(); ++r) {
        if (m_lines->Cells(kItemCode, r).trimmed().isEmpty())
            continue;
        QVariantHash line;
        for (const TLineColumn& c : m_decl.columns)
            line.insert(c.field, c.format.isEmpty() ? QVariant(m_lines->Cells(c.field, r).trimmed())
                                                    : QVariant(m_lines->Number(c.field, r)));
        lines << line;
    }
    return lines;
}

// ---- The entry cycle

void TLineScreen::glOnExitEvent(QWidget* sender)
{
    TfrmZOI010::glOnExitEvent(sender);
    if (!Editing() && sender && m_search.control(sender->objectName()) == sender)
        lookupfields::leave(sender, true);
}

void TLineScreen::glSelect()
{
    TfrmZOI010::glSelect();
    QWidget* keyField = m_search.control(m_decl.keyField);
    const QVariantHash key = SearchKey();
    if (m_search.fields().isEmpty() || qobject_cast<QLineEdit*>(keyField)->text().trimmed().size() != 3)
        Refuse(QStringLiteral("창고를 선택하고 조회하세요."), keyField);
    const QList<QVariantHash> rows = m_decl.read(Db(), key);
    m_key = key;
    m_lines->BeginUpdate();
    emptyLines();
    for (const QVariantHash& r : rows) {
        const int row = m_lines->RowCount() - 1;
        for (const TLineColumn& c : m_decl.columns) {
            if (!c.format.isEmpty())
                m_lines->setNumber(c.field, row, r.value(c.field).toDouble());
            else
                m_lines->setCells(c.field, row, r.value(c.field).toString());
        }
        m_lines->setCells(kLoaded, row, QStringLiteral("1"));
        m_lines->AddRow();
    }
    m_lines->EndUpdate();
    showCount();
}

void TLineScreen::glInsert()
{
    TfrmZOI010::glInsert();
    m_key = SearchKey();
    emptyLines();
    panDisplay->setEnabled(true);
    panRecordCount->setEnabled(true);
    m_lines->setEditing(true);
    // A key not given yet is taken from the search fields at the save.
    lockKey(keyComplete());
    m_strip.clear();
    SetStrip(QStringLiteral("STRG_CODE"), m_key.value(QStringLiteral("STRG_CODE")));
    SetStrip(QStringLiteral("STRG_CODE_NM"), m_key.value(QStringLiteral("STRG_CODE_NM")));
    showCount();
    if (const TBuiltField* name = m_strip.byColumn(QStringLiteral("ITEM_NAME")))
        name->control->setFocus(Qt::OtherFocusReason);
}

void TLineScreen::glEdit()
{
    TfrmZOI010::glEdit();
    // Adding starts on the entry row: never over a line the user did not choose.
    ensureEntryRow();
    m_lines->setRow(m_lines->RowCount() - 1);
    panDisplay->setEnabled(true);
    panRecordCount->setEnabled(true);
    m_lines->setEditing(true);
    lockKey(true);
    showCount();
}

void TLineScreen::glCancel()
{
    TfrmZOI010::glCancel();
    m_lines->EndEdit();
    m_lines->setEditing(false);
    panRecordCount->setEnabled(false);
    emptyLines();
    showCount();
    lockKey(false);
}

void TLineScreen::glSave()
{
    TfrmZOI010::glSave();
    m_lines->EndEdit();
    const QList<QVariantHash> lines = lineValues();
    QWidget* nameField = m_strip.byColumn(QStringLiteral("ITEM_NAME")) ? m_strip.byColumn(QStringLiteral("ITEM_NAME"))->control
                                                                       : nullptr;
    if (lines.isEmpty())
        Refuse(QStringLiteral("품목을 입력하세요"), nameField);
    QWidget* keyField = m_search.control(m_decl.keyField);
    if (EditState == esInsert && !keyComplete())
        m_key = SearchKey();
    if (!keyComplete())
        Refuse(QStringLiteral("창고를 선택하고 조회하세요."), keyField);
    OnValidate();
    if (EditState == esInsert && m_decl.exists(Db(), m_key))
        Refuse(QStringLiteral("이미 등록된 자료 입니다. 확인 하시고 등록 하십시오."), keyField);
    try {
        db::TransactionGuard tx(Db());
        if (const QString refused = m_decl.replace(Db(), m_key, lines); !refused.isEmpty())
            Refuse(refused);
        tx.commit();
    } catch (const db::DbError&) {
        ShowErrorMsg(FailureText(std::current_exception()));
        Abort();
    }
    // The grid keeps the saved lines, without the entry row.
    for (int r = m_lines->RowCount() - 1; r >= 0; --r) {
        if (m_lines->Cells(kItemCode, r).trimmed().isEmpty())
            m_lines->DeleteRow(r);
    }
    showCount();
    m_lines->setEditing(false);
    panRecordCount->setEnabled(false);
    lockKey(false);
}

bool TLineScreen::keyComplete() const
{
    return m_key.value(QStringLiteral("STRG_CODE")).toString().trimmed().size() == 3;
}

void TLineScreen::glDelete()
{
    TfrmZOI010::glDelete();
    OnBeforeDelete();
    ConfirmDelete();
    try {
        db::TransactionGuard tx(Db());
        if (const QString refused = m_decl.erase(Db(), m_key); !refused.isEmpty())
            Refuse(refused);
        tx.commit();
    } catch (const db::DbError&) {
        ShowErrorMsg(FailureText(std::current_exception()));
        Abort();
    }
    emptyLines();
    m_strip.clear();
    showCount();
}

TRealGrid* TLineScreen::Picker() const
{
    return m_picker->grid();
}

QTabWidget* TLineScreen::PickerPages() const
{
    return m_picker->pages();
}
