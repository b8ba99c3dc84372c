#include "master/OXI060.h"

#include "common/DataSetQuery.h"
#include "common/PopupBtn.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/support/Errors.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/DataMapper.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The rows of a warehouse's subtree, as the recursive part of a statement:
// SUB holds the codes reached from the rows matching `start` by following
// the parent codes down. UNION keeps a damaged (cyclic) tree finite.
QString subtree(const QString& start)
{
    return QStringLiteral("WITH RECURSIVE SUB (STRG_CODE) AS ("
                          "SELECT STRG_CODE FROM OX060MS WHERE %1 "
                          "UNION "
                          "SELECT C.STRG_CODE FROM OX060MS C JOIN SUB S ON C.PARENT_CODE = S.STRG_CODE) ")
        .arg(start);
}

} // namespace

TfrmOXI060::TfrmOXI060(QWidget* parent)
    : TfrmZOI010(QStringLiteral("frmOXI060"), parent)
{
    setWindowTitle(QStringLiteral("창고코드 등록"));
    buildSearch();
    buildDisplay();
    buildInput();
    panMaster->hide();
    BindList(rdgOX060MS);
    RunAction([this] { DrawTree(); });
    InitialSearch(edtStrg_code);
}

void TfrmOXI060::buildSearch()
{
    edtStrg_code = NewEdit(panSearch, QStringLiteral("edtStrg_code"), 3, 50);
    edtStrg_name = NewEdit(panSearch, QStringLiteral("edtStrg_name"), 40, 160);
    int at = 0;
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblStrg_code"), QStringLiteral("창고코드")));
    searchLayout->insertWidget(at++, edtStrg_code);
    searchLayout->insertSpacing(at++, 12);
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblStrg_name"), QStringLiteral("창 고 명")));
    searchLayout->insertWidget(at++, edtStrg_name);
}

void TfrmOXI060::buildDisplay()
{
    // The tree's buttons share the bar above the list with the record count.
    btnCloseAll = AddRecordBarButton(QStringLiteral("btnCloseAll"), QStringLiteral("전체닫기"));
    btnOpenAll = AddRecordBarButton(QStringLiteral("btnOpenAll"), QStringLiteral("전체열기"));
    btnRedraw = AddRecordBarButton(QStringLiteral("btnRedraw"), QStringLiteral("다시그리기"));

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    trvGubun = new QTreeWidget(panDisplay);
    trvGubun->setObjectName(QStringLiteral("trvGubun"));
    trvGubun->setHeaderHidden(true);
    trvGubun->setColumnCount(1);
    trvGubun->setFixedWidth(176);
    trvGubun->setIndentation(14);
    trvGubun->setUniformRowHeights(true);
    trvGubun->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(trvGubun);

    cdsOX060MS = new TClientDataSet(this);
    cdsOX060MS->setObjectName(QStringLiteral("cdsOX060MS"));
    rdgOX060MS = new TRealDBGrid(panDisplay);
    rdgOX060MS->setObjectName(QStringLiteral("rdgOX060MS"));
    rdgOX060MS->setDataSet(cdsOX060MS);
    rdgOX060MS->setColumns({
        {"STRG_PATH", "위치", 204},
        {"BUSI_GUBUN", "창고구분", 40, false},
        {"BUSI_GUBUN_NM", "창고구분", 98},
        TDBGridColumn("STRG_CODE", "코드", 36).align(Qt::AlignCenter),
        {"STRG_NAME", "창 고 명", 118},
        {"DEPT_CODE", "소속부서", 40, false},
        {"DEPT_CODE_NM", "소속부서", 92},
        {"UPJANG_CODE_NM", "영업장명", 112},
        TDBGridColumn("USE_YN", "사용여부", 56).align(Qt::AlignCenter),
    });
    // Warehouses of the class "99" (storage of disused goods) are drawn on
    // the button face, all others on white.
    rdgOX060MS->setRowColors([this](int row) {
        const bool disused = cdsOX060MS->HasField(QStringLiteral("BUSI_GUBUN"))
            && cdsOX060MS->ValueAt(row, QStringLiteral("BUSI_GUBUN")).toString() == QLatin1String("99");
        return disused ? rdgOX060MS->palette().color(QPalette::Button) : QColor();
    });
    body->addWidget(rdgOX060MS, 1);
    static_cast<QVBoxLayout*>(panDisplay->layout())->addLayout(body, 1);

    connect(btnCloseAll, &QPushButton::clicked, trvGubun, &QTreeWidget::collapseAll);
    connect(btnOpenAll, &QPushButton::clicked, trvGubun, &QTreeWidget::expandAll);
    connect(btnRedraw, &QPushButton::clicked, this, [this] { RunAction([this] { DrawTree(); }); });
    connect(trvGubun, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { RunAction([&] { trvGubunChange(node); }); });
    // Choosing the node the list came from again (after a search) lists it again.
    connect(trvGubun, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (node && node->data(0, Qt::UserRole).toString() != m_listNode)
            RunAction([&] { trvGubunChange(node); });
    });
}

void TfrmOXI060::buildInput()
{
    auto* grid = new QGridLayout(panInput);
    grid->setContentsMargins(10, 12, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, 74);

    dbeSTRG_CODE = NewEdit(panInput, QStringLiteral("dbeSTRG_CODE"), 3, 44);
    dbeSTRG_NAME = NewEdit(panInput, QStringLiteral("dbeSTRG_NAME"), 40);
    dbeDEPT_CODE_NM = NewEdit(panInput, QStringLiteral("dbeDEPT_CODE_NM"), 50);
    pbtnDEPT_CODE = new TPopupBtn(panInput);
    pbtnDEPT_CODE->setObjectName(QStringLiteral("pbtnDEPT_CODE"));
    dbeDEPT_CODE = NewDisplay(panInput, QStringLiteral("dbeDEPT_CODE"), 52);
    dbePARENT_CODE = NewEdit(panInput, QStringLiteral("dbePARENT_CODE"), 3, 44);
    dbeBUSI_GUBUN = NewEdit(panInput, QStringLiteral("dbeBUSI_GUBUN"), 2, 44);
    pbtnBusi_gubun = new TPopupBtn(panInput);
    pbtnBusi_gubun->setObjectName(QStringLiteral("pbtnBusi_gubun"));
    dbeBUSI_GUBUN_NM = NewDisplay(panInput, QStringLiteral("dbeBUSI_GUBUN_NM"));
    dbeUPJANG_CODE_NM = NewEdit(panInput, QStringLiteral("dbeUPJANG_CODE_NM"), 50);
    pbtnUPJANG_CODE = new TPopupBtn(panInput);
    pbtnUPJANG_CODE->setObjectName(QStringLiteral("pbtnUPJANG_CODE"));
    dbeUPJANG_CODE = NewDisplay(panInput, QStringLiteral("dbeUPJANG_CODE"), 52);
    chkUSE_YN = new QCheckBox(QStringLiteral("사용중지"), panInput);
    chkUSE_YN->setObjectName(QStringLiteral("chkUSE_YN"));

    auto row = [&](int r, const QString& label, const QString& caption, std::initializer_list<QWidget*> widgets,
                    bool stretchLast) {
        auto* l = NewLabel(panInput, label, caption);
        grid->addWidget(l, r, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        for (QWidget* w : widgets)
            line->addWidget(w);
        if (!stretchLast)
            line->addStretch(1);
        grid->addLayout(line, r, 1);
        return l;
    };
    QLabel* required1 = row(0, QStringLiteral("lblSTRG_CODE"), QStringLiteral("* 창고코드"), {dbeSTRG_CODE}, false);
    row(1, QStringLiteral("lblSTRG_NAME"), QStringLiteral("창 고 명"), {dbeSTRG_NAME}, true);
    row(2, QStringLiteral("lblDEPT_CODE"), QStringLiteral("소속부서"), {dbeDEPT_CODE_NM, pbtnDEPT_CODE, dbeDEPT_CODE}, true);
    row(3, QStringLiteral("lblPARENT_CODE"), QStringLiteral("상위코드"), {dbePARENT_CODE}, false);
    QLabel* required2 =
        row(4, QStringLiteral("lblBUSI_GUBUN"), QStringLiteral("* 창고구분"), {dbeBUSI_GUBUN, pbtnBusi_gubun, dbeBUSI_GUBUN_NM}, true);
    row(5, QStringLiteral("lblUPJANG_CODE"), QStringLiteral("영 업 장"),
        {dbeUPJANG_CODE_NM, pbtnUPJANG_CODE, dbeUPJANG_CODE}, true);
    grid->addWidget(chkUSE_YN, 6, 1);
    grid->setRowStretch(7, 1);
    for (QLabel* l : {required1, required2}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 0, 128));
        l->setPalette(pal);
    }
    setTabOrder(dbeSTRG_CODE, dbeSTRG_NAME);
    setTabOrder(dbeSTRG_NAME, dbeDEPT_CODE_NM);
    setTabOrder(dbeDEPT_CODE_NM, dbePARENT_CODE);
    setTabOrder(dbePARENT_CODE, dbeBUSI_GUBUN);
    setTabOrder(dbeBUSI_GUBUN, dbeUPJANG_CODE_NM);
    setTabOrder(dbeUPJANG_CODE_NM, chkUSE_YN);

    // Lookups: the class by its code, department and site by their names
    // (the code beside the name is only shown).
    const QStringList widths{QStringLiteral("10"), QStringLiteral("40")};
    pbtnBusi_gubun->setLookup(reference::warehouseClassCode(), dbeBUSI_GUBUN, widths);
    pbtnBusi_gubun->fillOnPick(dbeBUSI_GUBUN, dbeBUSI_GUBUN_NM);
    BindCodeField(dbeBUSI_GUBUN, pbtnBusi_gubun, dbeBUSI_GUBUN_NM);
    pbtnDEPT_CODE->setLookup(reference::department(reference::DepartmentScope::Warehouses), dbeDEPT_CODE_NM, widths);
    pbtnDEPT_CODE->fillOnPick(dbeDEPT_CODE, dbeDEPT_CODE_NM);
    BindNameField(dbeDEPT_CODE_NM, pbtnDEPT_CODE, dbeDEPT_CODE);
    pbtnUPJANG_CODE->setLookup(reference::businessSite(), dbeUPJANG_CODE_NM, widths);
    pbtnUPJANG_CODE->fillOnPick(dbeUPJANG_CODE, dbeUPJANG_CODE_NM);
    BindNameField(dbeUPJANG_CODE_NM, pbtnUPJANG_CODE, dbeUPJANG_CODE);

    m_map = new TDataMapper(cdsOX060MS, this);
    m_map->bind(dbeSTRG_CODE, QStringLiteral("STRG_CODE"));
    m_map->bind(dbeSTRG_NAME, QStringLiteral("STRG_NAME"));
    m_map->bind(dbeDEPT_CODE_NM, QStringLiteral("DEPT_CODE_NM"));
    m_map->bind(dbeDEPT_CODE, QStringLiteral("DEPT_CODE"));
    m_map->bind(dbePARENT_CODE, QStringLiteral("PARENT_CODE"));
    m_map->bind(dbeBUSI_GUBUN, QStringLiteral("BUSI_GUBUN"));
    m_map->bind(dbeBUSI_GUBUN_NM, QStringLiteral("BUSI_GUBUN_NM"));
    m_map->bind(dbeUPJANG_CODE_NM, QStringLiteral("UPJANG_CODE_NM"));
    m_map->bind(dbeUPJANG_CODE, QStringLiteral("UPJANG_CODE"));
    // "사용중지" is the inverse of USE_YN.
    m_map->bindCheckBox(chkUSE_YN, QStringLiteral("USE_YN"), QStringLiteral("N"), QStringLiteral("Y"));
}

// ---- Tree ------------------------------------------------------------------------

void TfrmOXI060::DrawTree()
{
    // The view delivers the rows in tree order, each node after its parent,
    // with one leading tab per level.
    FillTree(trvGubun, db::dbsDB(), QStringLiteral("SELECT STRG_CODE, STRG_TREE FROM OX060MS_VIEW ORDER BY ROWCNT"));
}

QString TfrmOXI060::SelectedTreeCode() const
{
    return TreeCode(trvGubun);
}

void TfrmOXI060::trvGubunChange(QTreeWidgetItem* node)
{
    if (!node || Editing())
        return;
    m_listNode = node->data(0, Qt::UserRole).toString();
    reopenList();
    glEnabledCheck();
}

// ---- List ------------------------------------------------------------------------

void TfrmOXI060::openList(const QString& where, const QVariantHash& params)
{
    const QString select = QStringLiteral("SELECT A.*, ") + reference::decodeDepartment() + QStringLiteral(", ")
        + reference::decodeCommonCode(QStringLiteral("O0002"), QStringLiteral("BUSI_GUBUN")) + QStringLiteral(", ")
        + reference::decodeBusinessSite() + QStringLiteral(" FROM OX060MS_VIEW A ");
    QString sql = select + where + QStringLiteral(" ORDER BY A.STRG_CODE");
    if (!m_listNode.isEmpty())
        sql.prepend(subtree(QStringLiteral("STRG_CODE = :NODE_CODE")));
    OpenDataSet(*cdsOX060MS, db::dbsDB(), sql, params, {QStringLiteral("STRG_CODE")});
    SetRecordCount(cdsOX060MS->RecordCount());
}

void TfrmOXI060::reopenList()
{
    if (!m_listNode.isEmpty()) {
        openList(QStringLiteral("WHERE A.STRG_CODE IN (SELECT STRG_CODE FROM SUB)"),
                 {{QStringLiteral("NODE_CODE"), m_listNode}});
        return;
    }
    openList(QStringLiteral("WHERE ") + PrefixMatch(QStringLiteral("A.STRG_CODE")) + QStringLiteral(" AND ")
                 + PrefixMatch(QStringLiteral("A.STRG_NAME")),
             {{QStringLiteral("STRG_CODE"), edtStrg_code->text().trimmed()},
              {QStringLiteral("STRG_NAME"), edtStrg_name->text().trimmed()}});
}

void TfrmOXI060::glSelect()
{
    TfrmZOI010::glSelect();
    m_listNode.clear();
    reopenList();
}

// ---- Editing ---------------------------------------------------------------------

void TfrmOXI060::setKeyFieldEditable(bool editable)
{
    dbeSTRG_CODE->setReadOnly(!editable);
    QPalette pal = dbeSTRG_CODE->palette();
    pal.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    dbeSTRG_CODE->setPalette(pal);
}

void TfrmOXI060::glInsert()
{
    TfrmZOI010::glInsert();
    cdsOX060MS->Append();
    // A new warehouse goes under the one chosen in the tree.
    cdsOX060MS->setValue(QStringLiteral("PARENT_CODE"), SelectedTreeCode());
    setKeyFieldEditable(true);
    dbeBUSI_GUBUN->setFocus(Qt::OtherFocusReason);
}

void TfrmOXI060::glEdit()
{
    TfrmZOI010::glEdit();
    m_oldStrgCode = cdsOX060MS->AsString(QStringLiteral("STRG_CODE"));
    cdsOX060MS->Edit();
    setKeyFieldEditable(false);
    dbeBUSI_GUBUN->setFocus(Qt::OtherFocusReason);
}

void TfrmOXI060::glCancel()
{
    TfrmZOI010::glCancel();
    cdsOX060MS->Cancel();
    setKeyFieldEditable(true);
}

void TfrmOXI060::checkParent(const QString& code, const QString& parent)
{
    // A warehouse under itself or under one of its own descendants would
    // cut its branch off the tree.
    static const QString message = QStringLiteral("상위코드에 자기 자신이나 하위 창고는 지정할 수 없습니다");
    RequireThat(parent != code, dbePARENT_CODE, message);
    const QString below = subtree(QStringLiteral("PARENT_CODE = :STRG_CODE"))
        + QStringLiteral("SELECT COUNT(*) FROM SUB WHERE STRG_CODE = :PARENT_CODE");
    RequireThat(db::scalar(db::dbsDB(), below, {{QStringLiteral("STRG_CODE"), code}, {QStringLiteral("PARENT_CODE"), parent}})
                        .toInt()
                    == 0,
                dbePARENT_CODE, message);
    RequireThat(db::scalar(db::dbsDB(), QStringLiteral("SELECT COUNT(*) FROM OX060MS WHERE STRG_CODE = :PARENT_CODE"),
                           {{QStringLiteral("PARENT_CODE"), parent}})
                        .toInt()
                    > 0,
                dbePARENT_CODE, QStringLiteral("상위코드를 정확히 입력하세요"));
}

void TfrmOXI060::glSave()
{
    TfrmZOI010::glSave();
    m_map->submit();
    const QString code = dbeSTRG_CODE->text().trimmed();
    RequireThat(code.size() == 3, dbeSTRG_CODE, QStringLiteral("창고코드[길이:3]를 정확히 입력하세요"));
    const QString busi = dbeBUSI_GUBUN->text().trimmed();
    const QString busiMessage = QStringLiteral("창고구분을 정확히 입력하세요");
    RequireThat(!busi.isEmpty(), dbeBUSI_GUBUN, busiMessage);
    // A class typed over and never resolved is no class of the group.
    RequireThat(db::scalar(db::dbsDB(),
                           QStringLiteral("SELECT COUNT(*) FROM ZX010MS WHERE HEAD = 'O0002' AND DETAIL <> ' ' "
                                          "AND DETAIL = :BUSI_GUBUN"),
                           {{QStringLiteral("BUSI_GUBUN"), busi}})
                        .toInt()
                    > 0,
                dbeBUSI_GUBUN, busiMessage);
    const QString parent = dbePARENT_CODE->text().trimmed();
    if (!parent.isEmpty())
        checkParent(code, parent);

    QVariantHash values = AuditValues(db::dbsDB());
    values.insert(QStringLiteral("STRG_CODE"), code);
    values.insert(QStringLiteral("STRG_NAME"), dbeSTRG_NAME->text().trimmed());
    values.insert(QStringLiteral("DEPT_CODE"), dbeDEPT_CODE->text().trimmed());
    values.insert(QStringLiteral("PARENT_CODE"), parent);
    values.insert(QStringLiteral("BUSI_GUBUN"), busi);
    values.insert(QStringLiteral("UPJANG_CODE"), dbeUPJANG_CODE->text().trimmed());
    values.insert(QStringLiteral("USE_YN"), chkUSE_YN->isChecked() ? QStringLiteral("N") : QStringLiteral("Y"));

    db::TransactionGuard tx(db::dbsDB());
    if (EditState == esInsert) {
        db::Query(db::dbsDB(),
                  QStringLiteral("INSERT INTO OX060MS (STRG_CODE, STRG_NAME, DEPT_CODE, PARENT_CODE, BUSI_GUBUN, "
                                 "UPJANG_CODE, USE_YN, U_EMP_NO, U_DATE, U_IP) VALUES (:STRG_CODE, :STRG_NAME, "
                                 ":DEPT_CODE, :PARENT_CODE, :BUSI_GUBUN, :UPJANG_CODE, :USE_YN, :U_EMP_NO, :U_DATE, :U_IP)"))
            .bindAll(values)
            .exec();
    } else {
        values.insert(QStringLiteral("OLD_STRG_CODE"), m_oldStrgCode);
        db::Query(db::dbsDB(),
                  QStringLiteral("UPDATE OX060MS SET STRG_NAME = :STRG_NAME, DEPT_CODE = :DEPT_CODE, "
                                 "PARENT_CODE = :PARENT_CODE, BUSI_GUBUN = :BUSI_GUBUN, UPJANG_CODE = :UPJANG_CODE, "
                                 "USE_YN = :USE_YN, U_EMP_NO = :U_EMP_NO, U_DATE = :U_DATE, U_IP = :U_IP "
                                 "WHERE STRG_CODE = :OLD_STRG_CODE"))
            .bindAll(values)
            .exec();
    }
    // The list reads the saved warehouse back (with its position in the
    // tree) and stays on it.
    cdsOX060MS->setValue(QStringLiteral("STRG_CODE"), code);
    reopenList();
    tx.commit();
    DrawTree();
    setKeyFieldEditable(true);
}

void TfrmOXI060::checkDeletable(const QString& code)
{
    // What still refers to the warehouse keeps it: its branch of the tree,
    // its stock, its documents, its approvers and its own settings.
    struct Use {
        const char* table;
        const char* column;
        const char* message;
    };
    static const Use uses[] = {
        {"OX060MS", "PARENT_CODE", "하위 창고가 있는 창고는 삭제할 수 없습니다"},
        {"OZ010MS", "STRG_CODE", "재고 수불 자료가 있는 창고는 삭제할 수 없습니다"},
        {"OZ020MS", "STRG_CODE", "재고 수불 자료가 있는 창고는 삭제할 수 없습니다"},
        {"OA010MS", "STRG_CODE", "전표(구매의뢰, 입고, 출고, 이동, 반품)가 있는 창고는 삭제할 수 없습니다"},
        {"OC010MS", "STRG_CODE", "전표(구매의뢰, 입고, 출고, 이동, 반품)가 있는 창고는 삭제할 수 없습니다"},
        {"OD010MS", "STRG_CODE", "전표(구매의뢰, 입고, 출고, 이동, 반품)가 있는 창고는 삭제할 수 없습니다"},
        {"OD020MS", "FROM_STRG_CODE", "전표(구매의뢰, 입고, 출고, 이동, 반품)가 있는 창고는 삭제할 수 없습니다"},
        {"OD020MS", "TO_STRG_CODE", "전표(구매의뢰, 입고, 출고, 이동, 반품)가 있는 창고는 삭제할 수 없습니다"},
        {"OD030MS", "STRG_CODE", "전표(구매의뢰, 입고, 출고, 이동, 반품)가 있는 창고는 삭제할 수 없습니다"},
        {"OP040MS", "STRG_CODE", "전표(구매의뢰, 입고, 출고, 이동, 반품)가 있는 창고는 삭제할 수 없습니다"},
        {"OX070MS", "STRG_CODE", "승인권자가 등록된 창고는 삭제할 수 없습니다"},
        {"OX050MS", "STRG_CODE", "적정재고나 타계정이 등록된 창고는 삭제할 수 없습니다"},
        {"OX040MS", "STRG_CODE", "적정재고나 타계정이 등록된 창고는 삭제할 수 없습니다"},
    };
    for (const Use& use : uses) {
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :STRG_CODE LIMIT 1")
                                .arg(QLatin1String(use.table), QLatin1String(use.column));
        if (db::scalar(db::dbsDB(), sql, {{QStringLiteral("STRG_CODE"), code}}).isValid())
            Refuse(QString::fromUtf8(use.message));
    }
}

void TfrmOXI060::glDelete()
{
    TfrmZOI010::glDelete();
    const QString code = cdsOX060MS->AsString(QStringLiteral("STRG_CODE"));
    checkDeletable(code);
    if (!AskDelete()) {
        DrawTree();
        Abort();
    }
    DeleteRows(QStringLiteral("DELETE FROM OX060MS WHERE STRG_CODE = :STRG_CODE"), {{QStringLiteral("STRG_CODE"), code}},
               cdsOX060MS);
    DrawTree();
}
