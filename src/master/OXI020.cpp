#include "master/OXI020.h"

#include "common/DataSetQuery.h"
#include "framework/support/Errors.h"
#include "master/sql/ItemClasses.h"
#include "toolkit/ClientDataSet.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace decl;

namespace {

// Code length of each level: major 1, middle 3, minor 5.
int codeLength(int level)
{
    return level >= 1 && level <= 3 ? 2 * level - 1 : 0;
}

QString lengthHint(int level)
{
    const int n = codeLength(level);
    return n ? QStringLiteral("길이 : %1 (%2)").arg(QString(n, QLatin1Char('X'))).arg(n) : QString();
}

// The longest code a class field takes outside the level rules.
constexpr int kLongestCode = 5;

const QString kLevel = QStringLiteral("cboGubun");
const QString kCode = QStringLiteral("edtDIVIDE_CODE");
const QString kName = QStringLiteral("edtDIVIDE_NAME");
const QString kParent = QStringLiteral("edtPARENT_CODE");
const QString kSortOrder = QStringLiteral("edtDIVIDE_NO");

TEntryDecl declaration()
{
    TEntryDecl d;
    d.caption = QStringLiteral("품목분류코드 등록");
    d.table = QStringLiteral("OX030MS");
    d.dataSet = QStringLiteral("cdsOX030MS");
    d.grid = QStringLiteral("RealDBGrid");
    d.search = {
        Text(QStringLiteral("edtDivide_code"), QStringLiteral("유형코드"), QStringLiteral("DIVIDE_CODE"), 70).length(5),
        Text(QStringLiteral("edtDivide_name"), QStringLiteral("유 형 명"), QStringLiteral("DIVIDE_NAME"), 160).length(50),
    };
    d.columns = {
        TDBGridColumn("DIVIDE_PATH", "위치", 250).footerCount(),
        TDBGridColumn("DIVIDE_CODE", "유형코드", 64).align(Qt::AlignCenter),
        {"DIVIDE_NAME", "유 형 명", 150},
        TDBGridColumn("PARENT_CODE", "상위유형", 64).align(Qt::AlignCenter),
        TDBGridColumn("DIVIDE_NO", "정렬순서", 64).align(Qt::AlignCenter),
    };
    d.input = {
        Combo(kLevel, QStringLiteral("분류항목"), QStringLiteral("DIVIDE_LEVEL"),
              {{{}, QStringLiteral("대분류"), 1}, {{}, QStringLiteral("중분류"), 2}, {{}, QStringLiteral("소분류"), 3}}, 100),
        Text(kCode, QStringLiteral("* 유형코드"), QStringLiteral("DIVIDE_CODE"), 70).note(QStringLiteral("lblLength")).fixedOnEdit(),
        Text(kName, QStringLiteral("유 형 명"), QStringLiteral("DIVIDE_NAME")),
        Text(kParent, QStringLiteral("상위유형"), QStringLiteral("PARENT_CODE"), 70),
        Text(kSortOrder, QStringLiteral("정렬순서"), QStringLiteral("DIVIDE_NO"), 70),
    };
    d.list = itemclasses::openList;
    d.duplicateMessage = QStringLiteral("이미 등록된 유형코드입니다");
    return d;
}

} // namespace

TfrmOXI020::TfrmOXI020(QWidget* parent)
    : TEntryScreen(QStringLiteral("frmOXI020"), declaration(), parent)
{
    placeTree();
    // Rows in the colour of their level: majors grey, middles in the button
    // face, minors white.
    ListGrid()->setRowColors([this](int row) {
        const int field = List()->FieldIndex(QStringLiteral("DIVIDE_LEVEL"));
        const int level = field < 0 ? 0 : List()->ValueAt(row, field).toInt();
        if (level == 1)
            return QColor(128, 128, 128);
        return level == 2 ? ListGrid()->palette().color(QPalette::Button) : QColor(Qt::white);
    });
    ListGrid()->enableTitleSort();
    connect(Control<QComboBox>(kLevel), &QComboBox::currentIndexChanged, this, &TfrmOXI020::SetLengthHint);
    DrawTree();
    Start();
}

void TfrmOXI020::placeTree()
{
    m_tree = AddListTree(QStringLiteral("trvGubun"), 220, 16);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { RunAction([this] { listNode(); }); });
    AddTreeButtons(m_tree, {QStringLiteral("btnCollapseAll"), QStringLiteral("btnExpandAll"), QStringLiteral("btnRedraw")},
                   [this] { DrawTree(); });
}

void TfrmOXI020::DrawTree()
{
    itemclasses::fillTree(*m_tree, Db());
}

// The class chosen in the tree and everything below it, from the first.
void TfrmOXI020::listNode()
{
    const QString code = TreeCode(m_tree);
    if (code.isEmpty())
        return;
    m_node = code;
    TEntryScreen::glSelect();
    glEnabledCheck();
}

void TfrmOXI020::glSelect()
{
    m_node.clear();
    TEntryScreen::glSelect();
}

void TfrmOXI020::OnSearchValues(QVariantHash& values)
{
    if (!m_node.isEmpty())
        values.insert(QLatin1String(itemclasses::kNode), m_node);
}

int TfrmOXI020::level() const
{
    return Control<QComboBox>(kLevel)->currentIndex() + 1;
}

void TfrmOXI020::SetLengthHint()
{
    Control<QLabel>(QStringLiteral("lblLength"))->setText(lengthHint(level()));
}

void TfrmOXI020::SetLengthRules()
{
    // A major class has no parent; the others sit under a class one level up.
    const int code = codeLength(level());
    auto* codeField = Control<QLineEdit>(kCode);
    // While editing the code is the record's key and stays as it is.
    if (!codeField->isReadOnly())
        codeField->setMaxLength(code ? code : kLongestCode);
    Control<QLineEdit>(kParent)->setMaxLength(level() == 1 ? 0 : code ? codeLength(level() - 1) : kLongestCode);
    SetLengthHint();
}

void TfrmOXI020::ClearLengthRules()
{
    Control<QLineEdit>(kCode)->setMaxLength(kLongestCode);
    Control<QLineEdit>(kParent)->setMaxLength(kLongestCode);
}

void TfrmOXI020::glOnExitEvent(QWidget* sender)
{
    TEntryScreen::glOnExitEvent(sender);
    if (!Editing())
        return;
    if (sender == Control(kLevel) && level() > 0)
        SetLengthRules();
    auto* sortOrder = Control<QLineEdit>(kSortOrder);
    if (sender == Control(kCode) && sortOrder->text().isEmpty())
        sortOrder->setText(Control<QLineEdit>(kCode)->text().trimmed());
}

void TfrmOXI020::OnNewRecord()
{
    ClearLengthRules();
    // The user extends the selected class's code.
    const QString node = TreeCode(m_tree);
    SetValue(QStringLiteral("PARENT_CODE"), node);
    SetValue(QStringLiteral("DIVIDE_CODE"), node);
}

void TfrmOXI020::glEdit()
{
    TEntryScreen::glEdit();
    Control(kName)->setFocus();
}

void TfrmOXI020::OnValidate()
{
    // The required fields: checked here, not declared, since this screen
    // marks its key caption with "*" instead of colouring the captions.
    RequireThat(level() > 0, Control(kLevel), QStringLiteral("분류항목을 선택하십시오"));
    Require(Control(kCode), QStringLiteral("유형코드는 반드시 입력하세요"));
    Require(Control(kName), QStringLiteral("유형명은 반드시 입력하세요"));
    // The tree, the item codes and the class filters of the item screens all
    // rest on the code convention: a code as long as its level says, under
    // a parent one level up whose code it begins with.
    const int lvl = level();
    const QString code = Value(QStringLiteral("DIVIDE_CODE")).toString().trimmed();
    const QString parent = Value(QStringLiteral("PARENT_CODE")).toString().trimmed();
    RequireThat(code.size() == codeLength(lvl), Control(kCode),
                QStringLiteral("유형코드를 정확히 입력하세요 (%1)").arg(lengthHint(lvl)));
    const QString parentCode = code.left(codeLength(lvl - 1));
    const bool parentFits = lvl == 1 ? parent.isEmpty()
                                     : parent == parentCode && itemclasses::isClassAtLevel(Db(), parent, lvl - 1);
    RequireThat(parentFits, Control(kParent),
                lvl == 1 ? QStringLiteral("대분류에는 상위유형을 입력하지 않습니다")
                         : QStringLiteral("상위유형을 정확히 입력하세요 (%1)").arg(parentCode));
    // The sort order defaults to the code, also when F2 comes before the
    // code field was left.
    auto* sortOrder = Control<QLineEdit>(kSortOrder);
    if (sortOrder->text().trimmed().isEmpty())
        sortOrder->setText(code);
}

void TfrmOXI020::OnAfterWrite(const QVariantHash& row, bool inserting)
{
    Q_UNUSED(row);
    Q_UNUSED(inserting);
    // Before the list shows records again: the limits would cut their codes.
    ClearLengthRules();
}

void TfrmOXI020::glSave()
{
    TEntryScreen::glSave();
    // New and renamed classes show in the tree at once.
    DrawTree();
}

void TfrmOXI020::glCancel()
{
    ClearLengthRules(); // before the record's own values come back
    TEntryScreen::glCancel();
    SetLengthHint();
}

void TfrmOXI020::OnBeforeDelete()
{
    // A class goes only when nothing hangs on it: the children would drop
    // out of the tree, the items out of every item list.
    const QString code = Value(QStringLiteral("DIVIDE_CODE")).toString();
    if (const int children = itemclasses::childCount(Db(), code); children > 0)
        Refuse(QStringLiteral("하위 유형이 %1개 있어 삭제할 수 없습니다. 하위 유형을 먼저 삭제하십시오.").arg(children));
    if (const int items = itemclasses::itemCount(Db(), code); items > 0)
        Refuse(QStringLiteral("이 유형에 등록된 품목이 %1개 있어 삭제할 수 없습니다.").arg(items));
}

void TfrmOXI020::glDelete()
{
    TEntryScreen::glDelete();
    DrawTree();
}
