#include "master/OXI060.h"

#include "common/DataSetQuery.h"
#include "framework/support/Errors.h"
#include "master/sql/Warehouses.h"
#include "toolkit/ClientDataSet.h"

#include <QTreeWidget>

using namespace decl;

namespace {

const QString kClassMessage = QStringLiteral("창고구분을 정확히 입력하세요");

reference::Lookup departments()
{
    return reference::department(reference::DepartmentScope::Warehouses);
}

TEntryDecl declaration()
{
    TEntryDecl d;
    d.caption = QStringLiteral("창고코드 등록");
    d.table = QStringLiteral("OX060MS");
    d.list = warehouses::openList; // by the search fields or by a tree node
    d.search = {
        Text(QStringLiteral("edtStrg_code"), QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 50).length(3),
        Text(QStringLiteral("edtStrg_name"), QStringLiteral("창 고 명"), QStringLiteral("STRG_NAME"), 160).length(40),
    };
    d.dataSet = QStringLiteral("cdsOX060MS");
    d.grid = QStringLiteral("rdgOX060MS");
    d.columns = {
        {"STRG_PATH", "위치", 204},
        {"BUSI_GUBUN", "창고구분", 40, false},
        {"BUSI_GUBUN_NM", "창고구분", 98},
        TDBGridColumn("STRG_CODE", "코드", 36).align(Qt::AlignCenter),
        {"STRG_NAME", "창 고 명", 118},
        {"DEPT_CODE", "소속부서", 40, false},
        {"DEPT_CODE_NM", "소속부서", 92},
        {"UPJANG_CODE_NM", "영업장명", 112},
        TDBGridColumn("USE_YN", "사용여부", 56).align(Qt::AlignCenter),
    };
    // Department and site are chosen by their names; the code beside each
    // name is only shown.
    d.input = {
        Text(QStringLiteral("dbeSTRG_CODE"), QStringLiteral("* 창고코드"), QStringLiteral("STRG_CODE"), 44)
            .exactLength(3)
            .fixedOnEdit()
            .required(QStringLiteral("창고코드[길이:3]를 정확히 입력하세요")),
        Text(QStringLiteral("dbeSTRG_NAME"), QStringLiteral("창 고 명"), QStringLiteral("STRG_NAME")),
        Name(QStringLiteral("dbeDEPT_CODE_NM"), QStringLiteral("소속부서"), QStringLiteral("DEPT_CODE_NM"))
            .length(50)
            .lookup(departments, QStringLiteral("pbtnDEPT_CODE"))
            .code(QStringLiteral("dbeDEPT_CODE"), QStringLiteral("DEPT_CODE"), 52)
            .label(QStringLiteral("lblDEPT_CODE")),
        Text(QStringLiteral("dbePARENT_CODE"), QStringLiteral("상위코드"), QStringLiteral("PARENT_CODE"), 44),
        Code(QStringLiteral("dbeBUSI_GUBUN"), QStringLiteral("* 창고구분"), QStringLiteral("BUSI_GUBUN"), 44)
            .lookup(reference::warehouseClassCode, QStringLiteral("pbtnBusi_gubun"))
            .name(QStringLiteral("dbeBUSI_GUBUN_NM"), QStringLiteral("BUSI_GUBUN_NM"))
            .required(kClassMessage),
        Name(QStringLiteral("dbeUPJANG_CODE_NM"), QStringLiteral("영 업 장"), QStringLiteral("UPJANG_CODE_NM"))
            .length(50)
            .lookup(reference::businessSite, QStringLiteral("pbtnUPJANG_CODE"))
            .code(QStringLiteral("dbeUPJANG_CODE"), QStringLiteral("UPJANG_CODE"), 52)
            .label(QStringLiteral("lblUPJANG_CODE")),
        // "사용중지" is the inverse of USE_YN.
        Check(QStringLiteral("chkUSE_YN"), QStringLiteral("사용중지"), QStringLiteral("USE_YN")).values("N", "Y"),
    };
    d.labelWidth = 74;
    d.entryFocus = QStringLiteral("dbeBUSI_GUBUN");
    return d;
}

} // namespace

TfrmOXI060::TfrmOXI060(QWidget* parent)
    : TEntryScreen(QStringLiteral("frmOXI060"), declaration(), parent)
{
    buildTree();
    // Warehouses of the class "99" (storage of disused goods) are drawn on
    // the button face, all others on white.
    ListGrid()->setRowColors([this](int row) {
        const bool disused = List()->HasField(QStringLiteral("BUSI_GUBUN"))
            && List()->ValueAt(row, QStringLiteral("BUSI_GUBUN")).toString() == QLatin1String("99");
        return disused ? ListGrid()->palette().color(QPalette::Button) : QColor();
    });
    RunAction([this] { drawTree(); });
    Start();
}

void TfrmOXI060::buildTree()
{
    // The tree stands at the left of the list; its buttons share the bar
    // above with the record count.
    auto* tree = AddListTree(QStringLiteral("trvGubun"), 176, 14);
    AddTreeButtons(tree, {QStringLiteral("btnCloseAll"), QStringLiteral("btnOpenAll"), QStringLiteral("btnRedraw")},
                   [this] { drawTree(); });
    connect(tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
        if (node)
            RunAction([&] { listNode(node->data(0, Qt::UserRole).toString()); });
    });
    // Choosing the node the list came from again (after a search) lists it again.
    connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (node && node->data(0, Qt::UserRole).toString() != m_listNode)
            RunAction([&] { listNode(node->data(0, Qt::UserRole).toString()); });
    });
}

QTreeWidget* TfrmOXI060::tree() const
{
    return Control<QTreeWidget>(QStringLiteral("trvGubun"));
}

void TfrmOXI060::drawTree()
{
    warehouses::drawTree(tree(), Db());
}

QString TfrmOXI060::SelectedTreeCode() const
{
    return TreeCode(tree());
}

void TfrmOXI060::listNode(const QString& code)
{
    if (Editing())
        return;
    m_listNode = code;
    ReopenList();
    glEnabledCheck();
}

void TfrmOXI060::OnSearchValues(QVariantHash& values)
{
    if (!m_listNode.isEmpty())
        values.insert(QStringLiteral("NODE_CODE"), m_listNode);
}

void TfrmOXI060::glSelect()
{
    // A search lists by the search fields, not by the tree.
    m_listNode.clear();
    TEntryScreen::glSelect();
}

void TfrmOXI060::OnNewRecord()
{
    // A new warehouse goes under the one chosen in the tree.
    SetValue(QStringLiteral("PARENT_CODE"), SelectedTreeCode());
}

void TfrmOXI060::OnValidate()
{
    auto text = [this](const char* column) { return Value(QString::fromLatin1(column)).toString().trimmed(); };
    // A class typed over and never resolved is no class of the group.
    RequireThat(warehouses::isClass(Db(), text("BUSI_GUBUN")), Control(QStringLiteral("dbeBUSI_GUBUN")), kClassMessage);
    const QString parent = text("PARENT_CODE");
    if (parent.isEmpty())
        return;
    QWidget* parentField = Control(QStringLiteral("dbePARENT_CODE"));
    RequireThat(!warehouses::wouldCloseCycle(Db(), text("STRG_CODE"), parent), parentField,
                QStringLiteral("상위코드에 자기 자신이나 하위 창고는 지정할 수 없습니다"));
    RequireThat(warehouses::exists(Db(), parent), parentField, QStringLiteral("상위코드를 정확히 입력하세요"));
}

void TfrmOXI060::glSave()
{
    TEntryScreen::glSave();
    // The tree shows the saved warehouse in its place.
    drawTree();
}

void TfrmOXI060::OnBeforeDelete()
{
    const QString refusal = warehouses::deleteRefusal(Db(), Value(QStringLiteral("STRG_CODE")).toString());
    if (!refusal.isEmpty())
        Refuse(refusal);
}

void TfrmOXI060::glDelete()
{
    // The tree is drawn again however the delete ends, answered no included.
    try {
        TEntryScreen::glDelete();
    } catch (...) {
        drawTree();
        throw;
    }
    drawTree();
}
