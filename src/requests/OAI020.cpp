#include "requests/OAI020.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/Reference.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "framework/support/ScreenFields.h"
#include "requests/sql/Approval.h"
#include "requests/sql/RequestStatus.h"
#include "toolkit/DateEdit.h"
#include "toolkit/RealGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace decl;

namespace {

const QString kTick = QStringLiteral("CHK");
const QString kStatus = QStringLiteral("APPR_GUBUN");
const QString kStatusName = QStringLiteral("APPR_GUBUN_NM");
const QString kConfirm = QStringLiteral("의뢰확정");
const QString kCancel = QStringLiteral("의뢰취소");

struct GridColumn {
    const char* title;
    const char* field;
    int width;
    bool shown;
    const char* format; // a number column's display format
};

const GridColumn kRequestColumns[] = {
    {"의뢰일자", "PURC_DATE", 80, true, nullptr},
    {"부서코드", "DEPT_CODE", 60, true, nullptr},
    {"부서명", "DEPT_CODE_NM", 110, true, nullptr},
    {"창고코드", "STRG_CODE", 60, true, nullptr},
    {"의뢰창고", "STRG_CODE_NM", 110, true, nullptr},
    {"의뢰넘버", "PURC_NUM", 50, false, nullptr},
    {"입고예정", "PLAN_DATE", 80, true, nullptr},
    {"의뢰번호", "PURC_NO", 110, true, nullptr},
    {"확정구분CD", "APPR_GUBUN", 40, false, nullptr},
    {"확정구분", "APPR_GUBUN_NM", 70, true, nullptr},
    {"확정일자", "APPR_DATE", 80, true, nullptr},
    {"확정사번", "APPR_EMP_NO", 70, false, nullptr},
    {"확정사원", "APPR_EMP_NO_NM", 80, true, nullptr},
    {"비고", "REMARK", 200, true, nullptr},
};

const GridColumn kLineColumns[] = {
    {"No", "PURC_SEQ", 40, false, nullptr},
    {"긴급", "EMER_CHK", 40, true, nullptr},
    {"품목코드", "ITEM_CODE", 70, false, nullptr},
    {"품 목 명", "ITEM_NAME", 200, true, nullptr},
    {"규    격", "ITEM_STANDARD1", 150, true, nullptr},
    {"수량", "QTY", 80, true, "#,##0.0"},
    {"월소요량", "NEED_QTY", 80, true, "#,##0"},
    {"단위", "GUMAE_UNIT_NM", 50, true, nullptr},
    {"예상단가", "ESTI_AMT", 100, true, "#,##0.0000"},
    {"구매사유", "REMARK", 180, true, nullptr},
    {"확정단가", "COST_AMT", 100, true, "#,##0.0000"},
    {"거래처명", "C_CODE_NM", 150, true, nullptr},
    {"처래처코드", "C_CODE", 80, false, nullptr},
};

// A status entry: its label padded with blanks to 100 characters, then its
// one-character code (blank for all).
Choice statusChoice(const QString& label, const QString& code)
{
    return {QString(), label.leftJustified(100, QLatin1Char(' ')) + (code.isEmpty() ? QStringLiteral(" ") : code), code};
}

QList<Field> searchFields()
{
    return {
        Date(QStringLiteral("medPURC_DATE_S"), QStringLiteral("의뢰기간"), QStringLiteral("PURC_DATE_S"), 90),
        Date(QStringLiteral("medPURC_DATE_E"), QStringLiteral("~"), QStringLiteral("PURC_DATE_E"), 90).beside(),
        Code(QStringLiteral("edtSTRG_CODE_S"), QStringLiteral("의뢰창고"), QStringLiteral("STRG_CODE"), 44)
            .length(3)
            .lookup(reference::warehouse, QStringLiteral("pbtnSTRG_CODE_S"))
            .name(QStringLiteral("edtSTRG_CODE_NM_S"), QStringLiteral("STRG_CODE_NM"), 120),
        Text(QStringLiteral("edtPURC_NO_S"), QStringLiteral("의뢰번호"), QStringLiteral("PURC_NO"), 110).length(15),
        Combo(QStringLiteral("cobAPPR_GUBUN"), QStringLiteral("확정구분"), kStatus,
              {statusChoice(QStringLiteral("전    체"), QString()),
               statusChoice(requeststatus::name(requeststatus::Cancelled), requeststatus::Cancelled),
               statusChoice(requeststatus::name(requeststatus::Approved), requeststatus::Approved),
               statusChoice(requeststatus::name(requeststatus::Pending), requeststatus::Pending)},
              90),
    };
}

QList<Field> actionFields()
{
    return {
        Date(QStringLiteral("medAPPR_DATE"), QStringLiteral("확정일자"), QStringLiteral("APPR_DATE"), 90),
        Code(QStringLiteral("edtAPPR_EMP_NO"), QStringLiteral("확정사원"), QStringLiteral("APPR_EMP_NO"), 70)
            .length(8)
            .lookup(reference::employeeByNumber, QStringLiteral("pbtnAPPR_EMP_NO"))
            .name(QStringLiteral("edtAPPR_EMP_NO_NM"), QStringLiteral("APPR_EMP_NO_NM"), 100),
    };
}

void addColumns(TRealGrid* grid, const GridColumn* first, const GridColumn* last)
{
    for (const GridColumn* c = first; c != last; ++c) {
        TRealColumn col = grid->AddColumn(QString::fromUtf8(c->title), QString::fromLatin1(c->field), c->width)
                              .setVisible(c->shown)
                              .setReadOnly(true);
        if (c->format)
            col.setDisplayFormat(QString::fromLatin1(c->format));
    }
}

// Writes a row's values into the grid's row by field; numbers go into
// number columns. A NULL stays empty (a NULL number would read as "0").
void fillRow(TRealGrid* grid, int row, const QVariantHash& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const int col = grid->ColumnIndex(it.key());
        if (col < 0)
            continue;
        if (it.value().isNull())
            grid->setCells(col, row, QString());
        else if (grid->Column(col).ColumnKind() == TRealColumn::Number)
            grid->setNumber(col, row, it.value().toDouble());
        else
            grid->setCells(col, row, it.value().toString());
    }
}

void bindLookups(const TFieldSet& fields)
{
    for (const TBuiltField& f : fields.fields()) {
        if (auto* edit = qobject_cast<QLineEdit*>(f.control); edit && f.button)
            lookupfields::bindCode(edit, f.button, f.partner);
    }
}

} // namespace

TfrmOAI020::TfrmOAI020(QWidget* parent)
    : TfrmZOI010(QStringLiteral("frmOAI020"), parent)
{
    setWindowTitle(QStringLiteral("구매의뢰 승인"));
    // Requests are approved here, never entered.
    for (QWidget* w : {static_cast<QWidget*>(bbtAdd), static_cast<QWidget*>(bbtEdit), static_cast<QWidget*>(bbtDelete),
                       static_cast<QWidget*>(bbtSave), static_cast<QWidget*>(bbtCancel), static_cast<QWidget*>(panInput)})
        w->hide();
    buildSearch();
    buildAction();
    buildGrids();

    const QString today = GetSystemDate();
    for (const char* name : {"medPURC_DATE_S", "medPURC_DATE_E"})
        static_cast<TDateEdit*>(m_search.control(QString::fromLatin1(name)))->setText(today);
    medAPPR_DATE->setText(today);
    InitialSearch(edtPURC_NO_S);
}

void TfrmOAI020::buildSearch()
{
    m_search.build(panSearch, searchFields());
    searchLayout->insertWidget(0, NewLabel(panSearch, QStringLiteral("lblSearchCaption"), QStringLiteral("[ 의뢰조회 ]")));
    searchLayout->insertSpacing(1, 8);
    m_search.layoutStrip(searchLayout, 2);
    bindLookups(m_search);
    edtSTRG_CODE_S = qobject_cast<QLineEdit*>(m_search.control(QStringLiteral("edtSTRG_CODE_S")));
    edtPURC_NO_S = qobject_cast<QLineEdit*>(m_search.control(QStringLiteral("edtPURC_NO_S")));
    // No status chosen reads as all.
    qobject_cast<QComboBox*>(m_search.control(QStringLiteral("cobAPPR_GUBUN")))->setCurrentIndex(-1);
    // A warehouse chosen in the list moves on to the request number (when
    // the field is left, the focus moves on by itself).
    connect(m_search.byColumn(QStringLiteral("STRG_CODE"))->button, &TPopupBtn::picked, this, [this] {
        if (!m_leaving)
            edtPURC_NO_S->setFocus(Qt::OtherFocusReason);
    });
}

void TfrmOAI020::buildAction()
{
    m_action.build(panMaster, actionFields());
    auto* box = new QHBoxLayout(panMaster);
    box->setContentsMargins(8, 4, 8, 4);
    box->setSpacing(6);
    box->addWidget(NewLabel(panMaster, QStringLiteral("lblApprCaption"), QStringLiteral("[ 의뢰확정 ]")));
    box->addSpacing(8);
    m_action.layoutStrip(box, box->count());
    box->addSpacing(12);
    bbtAppr = new QPushButton(kConfirm, panMaster);
    bbtAppr->setObjectName(QStringLiteral("bbtAppr"));
    bbtAppr->setFixedSize(80, 25);
    bbtAppr->setAutoDefault(false);
    box->addWidget(bbtAppr);
    box->addStretch(1);
    bindLookups(m_action);
    medAPPR_DATE = qobject_cast<TDateEdit*>(m_action.control(QStringLiteral("medAPPR_DATE")));
    edtAPPR_EMP_NO = qobject_cast<QLineEdit*>(m_action.control(QStringLiteral("edtAPPR_EMP_NO")));
    edtAPPR_EMP_NO_NM = qobject_cast<QLineEdit*>(m_action.control(QStringLiteral("edtAPPR_EMP_NO_NM")));
    panMaster->show();
    connect(bbtAppr, &QPushButton::clicked, this, &TfrmOAI020::bbtApprClick);
}

void TfrmOAI020::buildGrids()
{
    rgdOA010MS = new TRealGrid(panDisplay);
    rgdOA010MS->setObjectName(QStringLiteral("rgdOA010MS"));
    rgdOA010MS->AddCheckColumn(QStringLiteral("선택"), kTick, 40);
    addColumns(rgdOA010MS, std::begin(kRequestColumns), std::end(kRequestColumns));
    // Only the tick is changed in place.
    rgdOA010MS->setEditing(true);
    rgdOA010MS->setRowSelect(false);
    rgdOA010MS->setFooterCount(0);
    rgdOA010MS->setCellStyler([this](int, int row, TCellStyle& style) {
        style.background = rgdOA010MS->Cells(kStatus, row) == requeststatus::Approved ? palette().color(QPalette::Button)
                                                                                       : QColor(Qt::white);
    });

    rgdOA010DT = new TRealGrid(panDisplay);
    rgdOA010DT->setObjectName(QStringLiteral("rgdOA010DT"));
    addColumns(rgdOA010DT, std::begin(kLineColumns), std::end(kLineColumns));
    rgdOA010DT->setRowSelect(true);
    rgdOA010DT->setFooterCount(1);
    const int urgent = rgdOA010DT->ColumnIndex(QStringLiteral("EMER_CHK"));
    rgdOA010DT->setCellStyler([this, urgent](int col, int row, TCellStyle& style) {
        if (col == urgent && rgdOA010DT->Cells(col, row) == QStringLiteral("Y"))
            style.background = Qt::red;
    });

    auto* display = static_cast<QVBoxLayout*>(panDisplay->layout());
    display->addWidget(rgdOA010MS, 3);
    display->addSpacing(2);
    display->addWidget(rgdOA010DT, 2);

    // The selected request's lines, and the navigation buttons for where
    // it now stands (a sort moves it).
    connect(rgdOA010MS, &TRealGrid::rowChanged, this, [this] {
        if (m_loading)
            return;
        UpdateNavigation();
        RunAction([this] { showLines(); });
    });
    GridSort::attachTitleSort(rgdOA010MS, GridSort::Variant::AscendingFirst);
    connect(rgdOA010MS, &TRealGrid::sorted, this, [this] {
        UpdateNavigation();
        RunAction([this] { showLines(); });
    });
    BindList(rgdOA010MS->view());
}

QString TfrmOAI020::ChosenStatus() const
{
    const auto* box = qobject_cast<QComboBox*>(m_search.control(QStringLiteral("cobAPPR_GUBUN")));
    return box->currentText().right(1).trimmed();
}

QVariantHash TfrmOAI020::requestKey(int row) const
{
    return {{QStringLiteral("PURC_DATE"), rgdOA010MS->Cells(QStringLiteral("PURC_DATE"), row)},
            {QStringLiteral("STRG_CODE"), rgdOA010MS->Cells(QStringLiteral("STRG_CODE"), row)},
            {QStringLiteral("PURC_NUM"), rgdOA010MS->Cells(QStringLiteral("PURC_NUM"), row)}};
}

void TfrmOAI020::glSelect()
{
    TfrmZOI010::glSelect();
    rgdOA010MS->Clear();
    rgdOA010DT->Clear();
    SetRecordCount(0);
    showCaption();
    QVariantHash search = m_search.values();
    search.insert(kStatus, ChosenStatus());
    const QList<QVariantHash> rows = approval::requests(Db(), search);
    m_loading = true;
    rgdOA010MS->BeginUpdate();
    for (const QVariantHash& values : rows) {
        const int row = rgdOA010MS->AddRow();
        rgdOA010MS->setCells(kTick, row, QStringLiteral("0"));
        fillRow(rgdOA010MS, row, values);
    }
    rgdOA010MS->EndUpdate();
    m_loading = false;
    SetRecordCount(rgdOA010MS->RowCount());
    showLines();
}

void TfrmOAI020::showLines()
{
    rgdOA010DT->Clear();
    showCaption();
    const int row = rgdOA010MS->Row();
    if (row < 0)
        return;
    const QList<QVariantHash> lines = approval::lines(Db(), requestKey(row));
    rgdOA010DT->BeginUpdate();
    for (const QVariantHash& values : lines)
        fillRow(rgdOA010DT, rgdOA010DT->AddRow(), values);
    rgdOA010DT->EndUpdate();
}

// The button reads what a press does to the selected request.
void TfrmOAI020::showCaption()
{
    const int row = rgdOA010MS->Row();
    const bool approved = row >= 0 && rgdOA010MS->Cells(kStatus, row) == requeststatus::Approved;
    bbtAppr->setText(approved ? kCancel : kConfirm);
}

void TfrmOAI020::bbtApprClick()
{
    Run([this] {
        BeginButton(bbtAppr);
        approve();
    });
}

// Every ticked request switches: pending or cancelled ones are approved,
// approved ones cancelled, all in one transaction. The rows show their new
// state only once it is committed; a failure shows the error and reads the
// requests again, so that no row shows a state that was rolled back.
void TfrmOAI020::approve()
{
    rgdOA010MS->EndEdit();
    if (medAPPR_DATE->Digits().size() != 8 || !medAPPR_DATE->isValidDate())
        Refuse(QStringLiteral("의뢰일자는 반드시 입력하세요"), medAPPR_DATE);
    const QString empNo = edtAPPR_EMP_NO->text().trimmed();
    if (empNo.isEmpty() || !reference::isRegisteredEmployee(Db(), empNo))
        Refuse(QStringLiteral("사원번호는 반드시 입력하세요"), edtAPPR_EMP_NO);
    const QString date = medAPPR_DATE->Text();

    QList<QPair<int, QString>> changes; // row, its new status
    for (int row = 0; row < rgdOA010MS->RowCount(); ++row) {
        if (!rgdOA010MS->Checked(0, row))
            continue;
        const QString status = rgdOA010MS->Cells(kStatus, row);
        if (status == requeststatus::Pending || status == requeststatus::Cancelled)
            changes.append({row, requeststatus::Approved});
        else if (status == requeststatus::Approved)
            changes.append({row, requeststatus::Cancelled});
    }
    if (changes.isEmpty())
        return;

    try {
        db::TransactionGuard tx(Db());
        for (const auto& [row, status] : changes)
            approval::setApproval(Db(), requestKey(row), status, empNo, date);
        tx.commit();
    } catch (const db::DbError&) {
        // The guard has rolled back by now.
        ShowErrorMsg(FailureText(std::current_exception()));
        glSelect();
        glEnabledCheck();
        Abort();
    }
    for (const auto& [row, status] : changes) {
        rgdOA010MS->setCells(kStatus, row, status);
        rgdOA010MS->setCells(kStatusName, row, requeststatus::name(status));
        rgdOA010MS->setCells(QStringLiteral("APPR_DATE"), row, date);
        rgdOA010MS->setCells(QStringLiteral("APPR_EMP_NO"), row, empNo);
        rgdOA010MS->setCells(QStringLiteral("APPR_EMP_NO_NM"), row, edtAPPR_EMP_NO_NM->text());
    }
    rgdOA010MS->Invalidate();
    showCaption();
}

// The search and confirmation dates follow the date rule; the warehouse
// and employee numbers, once typed into, are looked up at their full
// length (3 and 8) and cleared otherwise, or when the lookup finds none.
void TfrmOAI020::glOnExitEvent(QWidget* sender)
{
    TfrmZOI010::glOnExitEvent(sender);
    LeaveDateField(sender);
    if (sender == edtSTRG_CODE_S)
        leaveCode(edtSTRG_CODE_S, 3);
    else if (sender == edtAPPR_EMP_NO)
        leaveCode(edtAPPR_EMP_NO, 8);
}

void TfrmOAI020::leaveCode(QLineEdit* code, int length)
{
    if (!code->isModified())
        return; // untouched, or filled by the lookup
    code->setModified(false);
    const lookupfields::Binding b = lookupfields::bindingOf(code);
    m_leaving = true;
    const bool found = code->text().trimmed().size() == length && b.button && b.button->LinkSearch();
    m_leaving = false;
    if (found)
        return;
    code->clear();
    if (b.name)
        b.name->clear();
}
