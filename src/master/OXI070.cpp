#include "master/OXI070.h"

#include "common/DataSetQuery.h"
#include "common/PopupBtn.h"
#include "common/Reference.h"
#include "common/ScreenSql.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/support/ScreenFields.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/DataMapper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmOXI070::TfrmOXI070(QWidget* parent)
    : TfrmZOI010(QStringLiteral("frmOXI070"), parent)
{
    setWindowTitle(QStringLiteral("승인권자 등록"));

    // Search.
    edtStrg_code = NewEdit(panSearch, QStringLiteral("edtStrg_code"), 3, 50);
    edtEmp_no = NewEdit(panSearch, QStringLiteral("edtEmp_no"), 8, 80);
    int at = 0;
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblStrg_code"), QStringLiteral("창고코드")));
    searchLayout->insertWidget(at++, edtStrg_code);
    searchLayout->insertSpacing(at++, 12);
    searchLayout->insertWidget(at++, NewLabel(panSearch, QStringLiteral("lblEmp_no"), QStringLiteral("사원번호")));
    searchLayout->insertWidget(at++, edtEmp_no);

    // List.
    cdsOX070MS = new TClientDataSet(this);
    cdsOX070MS->setObjectName(QStringLiteral("cdsOX070MS"));
    rdgOX070MS = new TRealDBGrid(panDisplay);
    rdgOX070MS->setObjectName(QStringLiteral("rdgOX070MS"));
    rdgOX070MS->setDataSet(cdsOX070MS);
    rdgOX070MS->setColumns({
        TDBGridColumn("STRG_CODE", "창고코드", 64).align(Qt::AlignCenter),
        {"STRG_CODE_NM", "창 고 명", 170},
        TDBGridColumn("APPR_NUM", "번호", 44).align(Qt::AlignCenter),
        TDBGridColumn("EMP_NO", "사원번호", 80).align(Qt::AlignCenter),
        {"EMP_NO_NM", "사 원 명", 110},
    });
    panDisplay->layout()->addWidget(rdgOX070MS);

    // Input.
    auto* grid = new QGridLayout(panInput);
    grid->setContentsMargins(10, 12, 10, 10);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->setColumnMinimumWidth(0, 64);
    dbeSTRG_CODE = NewEdit(panInput, QStringLiteral("dbeSTRG_CODE"), 3, 44);
    pbtnSTRG_CODE = new TPopupBtn(panInput);
    pbtnSTRG_CODE->setObjectName(QStringLiteral("pbtnSTRG_CODE"));
    dbeSTRG_CODE_NM = NewDisplay(panInput, QStringLiteral("dbeSTRG_CODE_NM"));
    dbeEMP_NO = NewEdit(panInput, QStringLiteral("dbeEMP_NO"), 8, 76);
    pbtnEMP_NO = new TPopupBtn(panInput);
    pbtnEMP_NO->setObjectName(QStringLiteral("pbtnEMP_NO"));
    dbeEMP_NO_NM = NewDisplay(panInput, QStringLiteral("dbeEMP_NO_NM"));
    auto row = [&](int r, const QString& label, const QString& caption, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(NewLabel(panInput, label, caption), r, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        for (QWidget* w : widgets)
            line->addWidget(w);
        grid->addLayout(line, r, 1);
    };
    row(0, QStringLiteral("lblSTRG_CODE"), QStringLiteral("창고코드"), {dbeSTRG_CODE, pbtnSTRG_CODE, dbeSTRG_CODE_NM});
    row(1, QStringLiteral("lblEMP_NO"), QStringLiteral("사원번호"), {dbeEMP_NO, pbtnEMP_NO, dbeEMP_NO_NM});
    grid->setRowStretch(2, 1);

    const QStringList widths{QStringLiteral("10"), QStringLiteral("40")};
    pbtnSTRG_CODE->setLookup(reference::warehouse(), dbeSTRG_CODE, widths);
    pbtnSTRG_CODE->fillOnPick(dbeSTRG_CODE, dbeSTRG_CODE_NM);
    BindCodeField(dbeSTRG_CODE, pbtnSTRG_CODE, dbeSTRG_CODE_NM);
    pbtnEMP_NO->setLookup(reference::employeeByNumber(), dbeEMP_NO, widths);
    pbtnEMP_NO->fillOnPick(dbeEMP_NO, dbeEMP_NO_NM);
    BindCodeField(dbeEMP_NO, pbtnEMP_NO, dbeEMP_NO_NM);

    m_map = new TDataMapper(cdsOX070MS, this);
    m_map->bind(dbeSTRG_CODE, QStringLiteral("STRG_CODE"));
    m_map->bind(dbeSTRG_CODE_NM, QStringLiteral("STRG_CODE_NM"));
    m_map->bind(dbeEMP_NO, QStringLiteral("EMP_NO"));
    m_map->bind(dbeEMP_NO_NM, QStringLiteral("EMP_NO_NM"));

    panMaster->hide();
    BindList(rdgOX070MS);
    InitialSearch(edtStrg_code);
}

void TfrmOXI070::openList()
{
    const QString sql = QStringLiteral("SELECT A.*, ") + reference::decodeWarehouse() + QStringLiteral(", ")
        + reference::decodeEmployee(QStringLiteral("EMP_NO"), QStringLiteral("EMP_NO_NM"))
        + QStringLiteral(" FROM OX070MS A WHERE ") + PrefixMatch(QStringLiteral("A.STRG_CODE")) + QStringLiteral(" AND ")
        + PrefixMatch(QStringLiteral("A.EMP_NO"))
        + QStringLiteral(" ORDER BY A.STRG_CODE, A.APPR_NUM");
    OpenDataSet(*cdsOX070MS, db::dbsDB(), sql,
                {{QStringLiteral("STRG_CODE"), edtStrg_code->text().trimmed()},
                 {QStringLiteral("EMP_NO"), edtEmp_no->text().trimmed()}},
                {QStringLiteral("STRG_CODE"), QStringLiteral("APPR_NUM")});
    SetRecordCount(cdsOX070MS->RecordCount());
}

void TfrmOXI070::glSelect()
{
    TfrmZOI010::glSelect();
    openList();
}

void TfrmOXI070::setKeyFieldEditable(bool editable)
{
    dbeSTRG_CODE->setReadOnly(!editable);
    pbtnSTRG_CODE->setEnabled(editable);
    QPalette pal = dbeSTRG_CODE->palette();
    pal.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    dbeSTRG_CODE->setPalette(pal);
}

void TfrmOXI070::glInsert()
{
    TfrmZOI010::glInsert();
    cdsOX070MS->Append();
    setKeyFieldEditable(true);
    dbeSTRG_CODE->setFocus(Qt::OtherFocusReason);
}

void TfrmOXI070::glEdit()
{
    TfrmZOI010::glEdit();
    m_oldStrgCode = cdsOX070MS->AsString(QStringLiteral("STRG_CODE"));
    m_oldApprNum = cdsOX070MS->AsInteger(QStringLiteral("APPR_NUM"));
    cdsOX070MS->Edit();
    setKeyFieldEditable(false);
    dbeSTRG_CODE->setFocus(Qt::OtherFocusReason);
}

void TfrmOXI070::glCancel()
{
    TfrmZOI010::glCancel();
    cdsOX070MS->Cancel();
    setKeyFieldEditable(true);
}

void TfrmOXI070::glSave()
{
    TfrmZOI010::glSave();
    m_map->submit();
    Require(dbeSTRG_CODE, QStringLiteral("창고코드는 반드시 입력하세요"));
    Require(dbeEMP_NO, QStringLiteral("사원번호는 반드시 입력하세요"));
    const QString strg = dbeSTRG_CODE->text().trimmed();
    const QString emp = dbeEMP_NO->text().trimmed();
    // Codes typed over and never resolved by their lookups are refused: only
    // a warehouse of this client and a known employee can be approvers.
    if (EditState == esInsert) {
        const QString known = QStringLiteral("SELECT COUNT(*) FROM OX060MS WHERE STRG_CODE = :STRG_CODE AND ")
            + reference::clientWarehouseCondition();
        RequireThat(db::scalar(db::dbsDB(), known, {{QStringLiteral("STRG_CODE"), strg}}).toInt() > 0, dbeSTRG_CODE,
                    QStringLiteral("창고코드를 정확히 입력하세요"));
    }
    RequireThat(db::scalar(db::dbsDB(), QStringLiteral("SELECT COUNT(*) FROM QA010MS WHERE EMP_NO = :EMP_NO"),
                           {{QStringLiteral("EMP_NO"), emp}})
                        .toInt()
                    > 0,
                dbeEMP_NO, QStringLiteral("사원번호를 정확히 입력하세요"));

    QVariantHash values = AuditValues(db::dbsDB());
    values.insert(QStringLiteral("EMP_NO"), emp);
    db::TransactionGuard tx(db::dbsDB());
    if (EditState == esInsert) {
        const int num = NextNumber(db::dbsDB(), QStringLiteral("OX070MS"), QStringLiteral("APPR_NUM"),
                                   {{QStringLiteral("STRG_CODE"), strg}});
        values.insert(QStringLiteral("STRG_CODE"), strg);
        values.insert(QStringLiteral("APPR_NUM"), num);
        db::Query(db::dbsDB(), QStringLiteral("INSERT INTO OX070MS (STRG_CODE, APPR_NUM, EMP_NO, U_EMP_NO, U_DATE, U_IP) "
                                              "VALUES (:STRG_CODE, :APPR_NUM, :EMP_NO, :U_EMP_NO, :U_DATE, :U_IP)"))
            .bindAll(values)
            .exec();
        cdsOX070MS->setValue(QStringLiteral("STRG_CODE"), strg);
        cdsOX070MS->setValue(QStringLiteral("APPR_NUM"), num);
    } else {
        values.insert(QStringLiteral("OLD_STRG_CODE"), m_oldStrgCode);
        values.insert(QStringLiteral("OLD_APPR_NUM"), m_oldApprNum);
        db::Query(db::dbsDB(), QStringLiteral("UPDATE OX070MS SET EMP_NO = :EMP_NO, U_EMP_NO = :U_EMP_NO, U_DATE = :U_DATE, "
                                              "U_IP = :U_IP WHERE STRG_CODE = :OLD_STRG_CODE AND APPR_NUM = :OLD_APPR_NUM"))
            .bindAll(values)
            .exec();
    }
    // The list is read again and stays on the saved approver.
    openList();
    tx.commit();
    setKeyFieldEditable(true);
    SaveOK = true;
}

void TfrmOXI070::glDelete()
{
    TfrmZOI010::glDelete();
    ConfirmDelete();
    // An employee approves a warehouse once: every number of that employee
    // in the warehouse goes.
    DeleteRows(QStringLiteral("DELETE FROM OX070MS WHERE STRG_CODE = :OLD_STRG_CODE AND EMP_NO = :OLD_EMP_NO"),
               {{QStringLiteral("OLD_STRG_CODE"), cdsOX070MS->AsString(QStringLiteral("STRG_CODE"))},
                {QStringLiteral("OLD_EMP_NO"), cdsOX070MS->AsString(QStringLiteral("EMP_NO"))}});
    // Read again: more than the one listed row may have gone.
    openList();
}
