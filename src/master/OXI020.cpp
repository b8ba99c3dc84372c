#include "master/OXI020.h"

#include "common/DataSetQuery.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/support/Errors.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/DataMapper.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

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

int count(const QString& sql, const QString& code)
{
    return db::scalar(db::dbsDB(), sql, {{QStringLiteral("DIVIDE_CODE"), code}}).toInt();
}

} // namespace

TfrmOXI020::TfrmOXI020(QWidget* parent)
    : TfrmZOI010(QStringLiteral("frmOXI020"), parent)
{
    setWindowTitle(QStringLiteral("품목분류코드 등록"));
    buildSearch();
    buildDisplay();
    buildInput();
    panMaster->hide();

    BindList(RealDBGrid);
    DrawTree();
    InitialSearch(edtDivide_code);
}

void TfrmOXI020::buildSearch()
{
    edtDivide_code = NewEdit(panSearch, QStringLiteral("edtDivide_code"), 5, 70);
    edtDivide_name = NewEdit(panSearch, QStringLiteral("edtDivide_name"), 50, 160);
    searchLayout->insertWidget(0, NewLabel(panSearch, QStringLiteral("lblDivide_code"), QStringLiteral("유형코드")));
    searchLayout->insertWidget(1, edtDivide_code);
    searchLayout->insertSpacing(2, 12);
    searchLayout->insertWidget(3, NewLabel(panSearch, QStringLiteral("lblDivide_name"), QStringLiteral("유 형 명")));
    searchLayout->insertWidget(4, edtDivide_name);
}

void TfrmOXI020::buildDisplay()
{
    // The tree's three buttons sit at the left of the record-count bar.
    btnCollapseAll = AddRecordBarButton(QStringLiteral("btnCollapseAll"), QStringLiteral("전체닫기"));
    btnExpandAll = AddRecordBarButton(QStringLiteral("btnExpandAll"), QStringLiteral("전체열기"));
    btnRedraw = AddRecordBarButton(QStringLiteral("btnRedraw"), QStringLiteral("다시그리기"));
    connect(btnCollapseAll, &QPushButton::clicked, this, [this] { trvGubun->collapseAll(); });
    connect(btnExpandAll, &QPushButton::clicked, this, [this] { trvGubun->expandAll(); });
    connect(btnRedraw, &QPushButton::clicked, this, [this] { RunAction([this] { DrawTree(); }); });

    auto* body = new QHBoxLayout;
    body->setSpacing(2);
    trvGubun = new QTreeWidget(panDisplay);
    trvGubun->setObjectName(QStringLiteral("trvGubun"));
    trvGubun->setHeaderHidden(true);
    trvGubun->setColumnCount(1);
    trvGubun->setIndentation(16);
    trvGubun->setFixedWidth(220);
    connect(trvGubun, &QTreeWidget::currentItemChanged, this, [this] { RunAction([this] { trvGubunChange(); }); });
    body->addWidget(trvGubun);

    cdsOX030MS = new TClientDataSet(this);
    cdsOX030MS->setObjectName(QStringLiteral("cdsOX030MS"));
    RealDBGrid = new TRealDBGrid(panDisplay);
    RealDBGrid->setObjectName(QStringLiteral("RealDBGrid"));
    RealDBGrid->setDataSet(cdsOX030MS);
    RealDBGrid->setColumns({
        TDBGridColumn("DIVIDE_PATH", "위치", 250).footerCount(),
        TDBGridColumn("DIVIDE_CODE", "유형코드", 64).align(Qt::AlignCenter),
        {"DIVIDE_NAME", "유 형 명", 150},
        TDBGridColumn("PARENT_CODE", "상위유형", 64).align(Qt::AlignCenter),
        TDBGridColumn("DIVIDE_NO", "정렬순서", 64).align(Qt::AlignCenter),
    });
    // Rows in the colour of their level: majors grey, middles in the button
    // face, minors white.
    RealDBGrid->setRowColors([this](int row) {
        const int field = cdsOX030MS->FieldIndex(QStringLiteral("DIVIDE_LEVEL"));
        const int level = field < 0 ? 0 : cdsOX030MS->ValueAt(row, field).toInt();
        if (level == 1)
            return QColor(128, 128, 128);
        return level == 2 ? RealDBGrid->palette().color(QPalette::Button) : QColor(Qt::white);
    });
    RealDBGrid->enableTitleSort();
    body->addWidget(RealDBGrid, 1);
    static_cast<QVBoxLayout*>(panDisplay->layout())->addLayout(body);
}

void TfrmOXI020::buildInput()
{
    auto* grid = new QGridLayout(panInput);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(2, 1);

    cboGubun = new QComboBox(panInput);
    cboGubun->setObjectName(QStringLiteral("cboGubun"));
    cboGubun->addItem(QStringLiteral("대분류"), 1);
    cboGubun->addItem(QStringLiteral("중분류"), 2);
    cboGubun->addItem(QStringLiteral("소분류"), 3);
    cboGubun->setFixedWidth(100);
    edtDIVIDE_CODE = NewEdit(panInput, QStringLiteral("edtDIVIDE_CODE"), 5, 70);
    lblLength = NewLabel(panInput, QStringLiteral("lblLength"), QString());
    edtDIVIDE_NAME = NewEdit(panInput, QStringLiteral("edtDIVIDE_NAME"), 50);
    edtPARENT_CODE = NewEdit(panInput, QStringLiteral("edtPARENT_CODE"), 5, 70);
    edtDIVIDE_NO = NewEdit(panInput, QStringLiteral("edtDIVIDE_NO"), 6, 70);

    grid->addWidget(NewLabel(panInput, QStringLiteral("lblGubun"), QStringLiteral("분류항목")), 0, 0);
    grid->addWidget(cboGubun, 0, 1, 1, 2, Qt::AlignLeft);
    grid->addWidget(NewLabel(panInput, QStringLiteral("lblDIVIDE_CODE"), QStringLiteral("* 유형코드")), 1, 0);
    grid->addWidget(edtDIVIDE_CODE, 1, 1);
    grid->addWidget(lblLength, 1, 2);
    grid->addWidget(NewLabel(panInput, QStringLiteral("lblDIVIDE_NAME"), QStringLiteral("유 형 명")), 2, 0);
    grid->addWidget(edtDIVIDE_NAME, 2, 1, 1, 2);
    grid->addWidget(NewLabel(panInput, QStringLiteral("lblPARENT_CODE"), QStringLiteral("상위유형")), 3, 0);
    grid->addWidget(edtPARENT_CODE, 3, 1);
    grid->addWidget(NewLabel(panInput, QStringLiteral("lblDIVIDE_NO"), QStringLiteral("정렬순서")), 4, 0);
    grid->addWidget(edtDIVIDE_NO, 4, 1);
    grid->setRowStretch(5, 1);

    m_map = new TDataMapper(cdsOX030MS, this);
    m_map->bindComboBox(cboGubun, QStringLiteral("DIVIDE_LEVEL"), TDataMapper::ItemData);
    for (QLineEdit* e : {edtDIVIDE_CODE, edtDIVIDE_NAME, edtPARENT_CODE, edtDIVIDE_NO})
        m_map->bind(e, e->objectName().mid(3));
    connect(cboGubun, &QComboBox::currentIndexChanged, this, &TfrmOXI020::SetLengthHint);
}

void TfrmOXI020::SetLengthHint()
{
    lblLength->setText(lengthHint(cboGubun->currentIndex() + 1));
}

void TfrmOXI020::SetLengthRules()
{
    // A major class has no parent; the others sit under a class one level up.
    const int level = cboGubun->currentIndex() + 1;
    const int code = codeLength(level);
    // While editing the code is the record's key and stays as it is.
    if (!edtDIVIDE_CODE->isReadOnly())
        edtDIVIDE_CODE->setMaxLength(code ? code : kLongestCode);
    edtPARENT_CODE->setMaxLength(level == 1 ? 0 : code ? codeLength(level - 1) : kLongestCode);
    SetLengthHint();
}

void TfrmOXI020::ClearLengthRules()
{
    edtDIVIDE_CODE->setMaxLength(kLongestCode);
    edtPARENT_CODE->setMaxLength(kLongestCode);
}

void TfrmOXI020::DrawTree()
{
    // The view delivers the classes in tree order, each node text indented
    // by one tab per level below the top.
    FillTree(trvGubun, db::dbsDB(), QStringLiteral("SELECT DIVIDE_CODE, DIVIDE_TREE FROM OX030MS_VIEW ORDER BY ROWCNT"));
}

void TfrmOXI020::trvGubunChange()
{
    const QString code = TreeCode(trvGubun);
    if (code.isEmpty())
        return;
    // The class and everything below it.
    ListClasses(QStringLiteral("WITH RECURSIVE SUB (DIVIDE_CODE) AS ("
                               " SELECT DIVIDE_CODE FROM OX030MS WHERE DIVIDE_CODE = :DIVIDE_CODE"
                               " UNION"
                               " SELECT C.DIVIDE_CODE FROM OX030MS C JOIN SUB S ON C.PARENT_CODE = S.DIVIDE_CODE)"
                               " SELECT V.* FROM OX030MS_VIEW V WHERE V.DIVIDE_CODE IN (SELECT DIVIDE_CODE FROM SUB)"
                               " ORDER BY COALESCE(V.DIVIDE_NO, V.DIVIDE_CODE), V.DIVIDE_CODE"),
                {{QStringLiteral("DIVIDE_CODE"), code}});
}

void TfrmOXI020::glSelect()
{
    TfrmZOI010::glSelect();
    ListClasses(QStringLiteral("SELECT * FROM OX030MS_VIEW WHERE ")
                    + PrefixMatch(QStringLiteral("DIVIDE_CODE")) + QStringLiteral(" AND ")
                    + PrefixMatch(QStringLiteral("DIVIDE_NAME"))
                    + QStringLiteral(" ORDER BY COALESCE(DIVIDE_NO, DIVIDE_CODE), DIVIDE_CODE"),
                {{QStringLiteral("DIVIDE_CODE"), edtDivide_code->text()},
                 {QStringLiteral("DIVIDE_NAME"), edtDivide_name->text()}});
}

void TfrmOXI020::ListClasses(const QString& sql, const QVariantHash& params, bool keepCurrent)
{
    m_listSql = sql;
    m_listParams = params;
    OpenDataSet(*cdsOX030MS, db::dbsDB(), sql, params,
                keepCurrent ? QStringList{QStringLiteral("DIVIDE_CODE")} : QStringList());
    SetRecordCount(cdsOX030MS->RecordCount());
    glEnabledCheck();
}

void TfrmOXI020::glInsert()
{
    TfrmZOI010::glInsert();
    ClearLengthRules();
    cdsOX030MS->Append();
    // The user extends the selected class's code.
    const QString node = TreeCode(trvGubun);
    cdsOX030MS->setValue(QStringLiteral("PARENT_CODE"), node);
    cdsOX030MS->setValue(QStringLiteral("DIVIDE_CODE"), node);
    edtDIVIDE_CODE->setReadOnly(false);
    cboGubun->setFocus();
}

void TfrmOXI020::glEdit()
{
    TfrmZOI010::glEdit();
    m_oldDivideCode = cdsOX030MS->AsString(QStringLiteral("DIVIDE_CODE"));
    cdsOX030MS->Edit();
    edtDIVIDE_CODE->setReadOnly(true);
    edtDIVIDE_NAME->setFocus();
}

void TfrmOXI020::glOnExitEvent(QWidget* sender)
{
    TfrmZOI010::glOnExitEvent(sender);
    if (Editing() && sender == cboGubun && cboGubun->currentIndex() >= 0)
        SetLengthRules();
    if (Editing() && sender == edtDIVIDE_CODE && edtDIVIDE_NO->text().isEmpty())
        edtDIVIDE_NO->setText(edtDIVIDE_CODE->text().trimmed());
}

void TfrmOXI020::glSave()
{
    TfrmZOI010::glSave();
    db::Database& db = db::dbsDB();
    RequireThat(cboGubun->currentIndex() >= 0, cboGubun, QStringLiteral("분류항목을 선택하십시오"));
    Require(edtDIVIDE_CODE, QStringLiteral("유형코드는 반드시 입력하세요"));
    Require(edtDIVIDE_NAME, QStringLiteral("유형명은 반드시 입력하세요"));

    // The tree, the item codes and the class filters of the item screens all
    // rest on the code convention: a code as long as its level says, under
    // a parent one level up whose code it begins with.
    const int level = cboGubun->currentIndex() + 1;
    const QString code = edtDIVIDE_CODE->text().trimmed();
    const QString parent = edtPARENT_CODE->text().trimmed();
    RequireThat(code.size() == codeLength(level), edtDIVIDE_CODE,
                QStringLiteral("유형코드를 정확히 입력하세요 (%1)").arg(lengthHint(level)));
    const bool parentFits = level == 1
        ? parent.isEmpty()
        : parent == code.left(codeLength(level - 1))
            && db::scalar(db,
                          QStringLiteral("SELECT COUNT(*) FROM OX030MS WHERE DIVIDE_CODE = :DIVIDE_CODE"
                                         " AND DIVIDE_LEVEL = :DIVIDE_LEVEL"),
                          {{QStringLiteral("DIVIDE_CODE"), parent}, {QStringLiteral("DIVIDE_LEVEL"), level - 1}})
                       .toInt()
                > 0;
    RequireThat(parentFits, edtPARENT_CODE,
                level == 1 ? QStringLiteral("대분류에는 상위유형을 입력하지 않습니다")
                           : QStringLiteral("상위유형을 정확히 입력하세요 (%1)").arg(code.left(codeLength(level - 1))));
    if (EditState == esInsert)
        RequireThat(count(QStringLiteral("SELECT COUNT(*) FROM OX030MS WHERE DIVIDE_CODE = :DIVIDE_CODE"), code) == 0,
                    edtDIVIDE_CODE, QStringLiteral("이미 등록된 유형코드입니다"));
    // The sort order defaults to the code, also when F2 comes before the
    // code field was left.
    if (edtDIVIDE_NO->text().trimmed().isEmpty())
        edtDIVIDE_NO->setText(code);

    db::TransactionGuard tx(db);
    QVariantHash values = AuditValues(db);
    values.insert(QStringLiteral("DIVIDE_CODE"), code);
    values.insert(QStringLiteral("DIVIDE_NAME"), edtDIVIDE_NAME->text().trimmed());
    values.insert(QStringLiteral("PARENT_CODE"), parent);
    values.insert(QStringLiteral("DIVIDE_LEVEL"), level);
    values.insert(QStringLiteral("DIVIDE_NO"), edtDIVIDE_NO->text().trimmed());
    if (EditState == esInsert) {
        db::Query(db, QStringLiteral("INSERT INTO OX030MS (DIVIDE_CODE, DIVIDE_NAME, PARENT_CODE, DIVIDE_LEVEL, DIVIDE_NO,"
                                     " U_EMP_NO, U_DATE, U_IP) VALUES (:DIVIDE_CODE, :DIVIDE_NAME, :PARENT_CODE,"
                                     " :DIVIDE_LEVEL, :DIVIDE_NO, :U_EMP_NO, :U_DATE, :U_IP)"))
            .bindAll(values)
            .exec();
    } else {
        values.insert(QStringLiteral("OLD_DIVIDE_CODE"), m_oldDivideCode);
        db::Query(db, QStringLiteral("UPDATE OX030MS SET DIVIDE_NAME = :DIVIDE_NAME, PARENT_CODE = :PARENT_CODE,"
                                     " DIVIDE_NO = :DIVIDE_NO, DIVIDE_LEVEL = :DIVIDE_LEVEL, U_EMP_NO = :U_EMP_NO,"
                                     " U_DATE = :U_DATE, U_IP = :U_IP WHERE DIVIDE_CODE = :OLD_DIVIDE_CODE"))
            .bindAll(values)
            .exec();
    }
    tx.commit();

    // Before the list shows records again: the limits would cut their codes.
    ClearLengthRules();
    cdsOX030MS->Post();
    // New and renamed classes show in the tree at once.
    DrawTree();
    ListClasses(m_listSql, m_listParams, true);
    edtDIVIDE_CODE->setReadOnly(false);
}

void TfrmOXI020::glCancel()
{
    TfrmZOI010::glCancel();
    ClearLengthRules(); // before the record's own values come back
    cdsOX030MS->Cancel();
    edtDIVIDE_CODE->setReadOnly(false);
    SetLengthHint();
}

void TfrmOXI020::glDelete()
{
    TfrmZOI010::glDelete();
    const QString code = cdsOX030MS->AsString(QStringLiteral("DIVIDE_CODE"));
    // A class goes only when nothing hangs on it: the children would drop
    // out of the tree, the items out of every item list.
    const int children = count(QStringLiteral("SELECT COUNT(*) FROM OX030MS WHERE PARENT_CODE = :DIVIDE_CODE"), code);
    if (children > 0)
        Refuse(QStringLiteral("하위 유형이 %1개 있어 삭제할 수 없습니다. 하위 유형을 먼저 삭제하십시오.").arg(children));
    const int items = count(QStringLiteral("SELECT COUNT(*) FROM OX010MS WHERE DIVIDE_CODE = :DIVIDE_CODE"), code);
    if (items > 0)
        Refuse(QStringLiteral("이 유형에 등록된 품목이 %1개 있어 삭제할 수 없습니다.").arg(items));
    if (!AskDelete()) {
        DrawTree();
        Abort();
    }
    DeleteRows(QStringLiteral("DELETE FROM OX030MS WHERE DIVIDE_CODE = :OLD_DIVIDE_CODE"),
               {{QStringLiteral("OLD_DIVIDE_CODE"), code}}, cdsOX030MS);
    DrawTree();
}
