#include "orders/OBI020.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/Reference.h"
#include "common/Session.h"
#include "database/Database.h"
#include "database/Query.h"
#include "database/DbError.h"
#include "framework/support/Errors.h"
#include "framework/support/LookupFields.h"
#include "framework/support/ScreenFields.h"
#include "orders/sql/Orders.h"
#include "toolkit/DateEdit.h"
#include "toolkit/GridSort.h"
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
const QString kConfirm = QStringLiteral("발주확정");
const QString kCancel = QStringLiteral("발주취소");

struct GridColumn {
    const char* title;
    const char* field;
    int width;
    bool shown;
    const char* format; // a number column's display format
};

const GridColumn kOrderColumns[] = {
    {"발주일자", "ORDE_DATE", 80, true, nullptr},
    {"발주넘버", "ORDE_NUM", 50, true, nullptr},
    {"발주번호", "ORDE_NO", 110, true, nullptr},
    {"거래처코드", "C_CODE", 70, true, nullptr},
    {"거래처명", "C_CODE_NM", 130, true, nullptr},
    {"창고명", "STRG_CODE_NM", 110, true, nullptr},
    {"구 분", "APPR_GUBUN_NM", 70, true, nullptr},
    {"일 자", "APPR_DATE", 80, true, nullptr},
    {"확정사번", "APPR_EMP_NO", 70, true, nullptr},
    {"사 원", "APPR_EMP_NO_NM", 80, true, nullptr},
    {"납    기", "GIVE_TERM", 80, false, nullptr},
    {"지불조건", "PAYM_TERM", 90, true, nullptr},
    {"인도조건", "DELI_TERM", 90, true, nullptr},
    {"하자조건", "REPA_TERM", 80, false, nullptr},
    {"금  액", "ORDE_AMT", 100, true, "#,##0"},
    {"납기예정", "PUT_DATE", 80, true, nullptr},
    {"담 당", "ORDE_CHAR", 70, false, nullptr},
    {"연락처", "ORDE_TEL", 100, true, nullptr},
    {"비고", "REMARK", 160, true, nullptr},
    {"확정구분CD", "APPR_GUBUN", 40, true, nullptr},
};

const GridColumn kLineColumns[] = {
    {"품목코드", "ITEM_CODE", 70, false, nullptr},
    {"품 목 명", "ITEM_NAME", 200, true, nullptr},
    {"규    격", "ITEM_STANDARD1", 150, true, nullptr},
    {"수량", "QTY", 80, true, "#,##0.0"},
    {"단위", "GUMAE_UNIT_NM", 50, true, nullptr},
    {"단  가", "COST_AMT", 100, true, "#,##0.0000"},
    {"금  액", "AMT", 100, true, "#,##0"},
    {"비    고", "REMARK", 180, true, nullptr},
};

// A status entry: its label padded with blanks to 100 characters, then its
// one-character code (blank for all).
Choice statusChoice(const QString& label, const QString& code)
{
    return {QString(), label.leftJustified(100, QLatin1Char(' ')) + (code.isEmpty() ? QStringLiteral(" ") : code), code};
}

reference::Lookup allVendors()
{
    return reference::vendorByName(reference::VendorScope::All);
}

QList<Field> searchFields()
{
    return {
        Date(QStringLiteral("medORDE_DATE_S"), QStringLiteral("발주기간"), QStringLiteral("ORDE_DATE_S"), 90),
        Date(QStringLiteral("medORDE_DATE_E"), QStringLiteral("~"), QStringLiteral("ORDE_DATE_E"), 90).beside(),
        Text(QStringLiteral("edtORDE_NO_S"), QStringLiteral("발주번호"), QStringLiteral("ORDE_NO"), 110).length(15),
        Combo(QStringLiteral("cobAPPR_GUBUN"), QStringLiteral("확정구분"), kStatus,
              {statusChoice(QStringLiteral("전    체"), QString()),
               statusChoice(orders::statusName(orders::Cancelled), orders::Cancelled),
               statusChoice(orders::statusName(orders::Confirmed), orders::Confirmed),
               statusChoice(orders::statusName(orders::Pending), orders::Pending)},
              90),
        Name(QStringLiteral("edtC_CODE_NM"), QStringLiteral("거 래 처"), QStringLiteral("C_CODE_NM"), 130)
            .lookup(allVendors, QStringLiteral("pbtnC_CODE"), {QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("12"), QStringLiteral("10")})
            .code(QStringLiteral("edtC_CODE"), QStringLiteral("C_CODE"), 70),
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

// A row's values into the grid's row by field; a NULL stays empty.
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
        auto* edit = qobject_cast<QLineEdit*>(f.control);
        if (!edit || !f.button)
            continue;
        if (f.decl.kind == Kind::Code)
            lookupfields::bindCode(edit, f.button, f.partner);
        else
            lookupfields::bindName(edit, f.button, f.partner);
    }
}

} // namespace

TfrmOBI020::TfrmOBI020(QWidget* parent)
    : TfrmZOI010(QStringLiteral("frmOBI020"), parent)
{
    setWindowTitle(QStringLiteral("구매발주 확정"));
    // Orders are confirmed here, never entered.
    for (QWidget* w : {static_cast<QWidget*>(bbtAdd), static_cast<QWidget*>(bbtEdit), static_cast<QWidget*>(bbtDelete),
                       static_cast<QWidget*>(bbtSave), static_cast<QWidget*>(bbtCancel), static_cast<QWidget*>(panInput),
                       static_cast<QWidget*>(panRecordCount)})
        w->hide();
    buildSearch();
    buildAction();
    buildGrids();

    const QString today = GetSystemDate();
    for (const char* name : {"medORDE_DATE_S", "medORDE_DATE_E"})
        static_cast<TDateEdit*>(m_search.control(QString::fromLatin1(name)))->setText(today);
    medAPPR_DATE->setText(today);
    InitialSearch(edtORDE_NO_S);
}

void TfrmOBI020::buildSearch()
{
    m_search.build(panSearch, searchFields());
    searchLayout->insertWidget(0, NewLabel(panSearch, QStringLiteral("lblSearchCaption"), QStringLiteral("[ 발주조회 ]")));
    searchLayout->insertSpacing(1, 8);
    m_search.layoutStrip(searchLayout, 2);
    bindLookups(m_search);
    edtORDE_NO_S = qobject_cast<QLineEdit*>(m_search.control(QStringLiteral("edtORDE_NO_S")));
    // No status chosen reads as all.
    qobject_cast<QComboBox*>(m_search.control(QStringLiteral("cobAPPR_GUBUN")))->setCurrentIndex(-1);
}

void TfrmOBI020::buildAction()
{
    m_action.build(panMaster, actionFields());
    auto* box = new QHBoxLayout(panMaster);
    box->setContentsMargins(8, 4, 8, 4);
    box->setSpacing(6);
    box->addWidget(NewLabel(panMaster, QStringLiteral("lblApprCaption"), QStringLiteral("[ 발주확정 ]")));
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
    // The signed-in user confirms unless another employee is chosen.
    edtAPPR_EMP_NO->setText(gEmpNo);
    edtAPPR_EMP_NO_NM->setText(
        db::scalar(Db(), QStringLiteral("SELECT EMP_K_NAME FROM QA010MS WHERE EMP_NO = :EMP_NO"), {{QStringLiteral("EMP_NO"), gEmpNo}})
            .toString());
    panMaster->show();
    connect(bbtAppr, &QPushButton::clicked, this, &TfrmOBI020::bbtApprClick);
}

void TfrmOBI020::buildGrids()
{
    rgdOB010MS = new TRealGrid(panDisplay);
    rgdOB010MS->setObjectName(QStringLiteral("rgdOB010MS"));
    rgdOB010MS->AddCheckColumn(QStringLiteral("선택"), kTick, 40);
    addColumns(rgdOB010MS, std::begin(kOrderColumns), std::end(kOrderColumns));
    // Only the tick is changed in place.
    rgdOB010MS->setEditing(true);
    rgdOB010MS->setRowSelect(false);
    const int statusName = rgdOB010MS->ColumnIndex(kStatusName);
    rgdOB010MS->setCellStyler([this, statusName](int col, int row, TCellStyle& style) {
        style.background = rgdOB010MS->Cells(kStatus, row) == orders::Confirmed ? palette().color(QPalette::Button)
                                                                                 : QColor(Qt::white);
        if (col == statusName && rgdOB010MS->Cells(col, row) == orders::statusName(orders::Confirmed))
            style.font = Qt::blue;
    });

    rgdOB010DT = new TRealGrid(panDisplay);
    rgdOB010DT->setObjectName(QStringLiteral("rgdOB010DT"));
    addColumns(rgdOB010DT, std::begin(kLineColumns), std::end(kLineColumns));
    rgdOB010DT->setRowSelect(true);
    rgdOB010DT->setFooterCount(1);

    auto* display = static_cast<QVBoxLayout*>(panDisplay->layout());
    display->addWidget(rgdOB010MS, 3);
    display->addSpacing(2);
    display->addWidget(rgdOB010DT, 2);

    connect(rgdOB010MS, &TRealGrid::rowChanged, this, [this] {
        if (m_loading)
            return;
        UpdateNavigation();
        RunAction([this] { showLines(); });
    });
    GridSort::attachTitleSort(rgdOB010MS, GridSort::Variant::AscendingFirst);
    connect(rgdOB010MS, &TRealGrid::sorted, this, [this] {
        UpdateNavigation();
        RunAction([this] { showLines(); });
    });
    BindList(rgdOB010MS->view());
}

QString TfrmOBI020::ChosenStatus() const
{
    const auto* box = qobject_cast<QComboBox*>(m_search.control(QStringLiteral("cobAPPR_GUBUN")));
    return box->currentText().right(1).trimmed();
}

QVariantHash TfrmOBI020::orderKey(int row) const
{
    return {{QStringLiteral("ORDE_DATE"), rgdOB010MS->Cells(QStringLiteral("ORDE_DATE"), row)},
            {QStringLiteral("C_CODE"), rgdOB010MS->Cells(QStringLiteral("C_CODE"), row)},
            {QStringLiteral("ORDE_NUM"), rgdOB010MS->Cells(QStringLiteral("ORDE_NUM"), row)}};
}

void TfrmOBI020::glSelect()
{
    TfrmZOI010::glSelect();
    rgdOB010MS->Clear();
    rgdOB010DT->Clear();
    SetRecordCount(0);
    showCaption();
    QVariantHash search = m_search.values();
    search.insert(kStatus, ChosenStatus());
    const QList<QVariantHash> rows = orders::orderRows(Db(), search);
    m_loading = true;
    rgdOB010MS->BeginUpdate();
    for (const QVariantHash& values : rows) {
        const int row = rgdOB010MS->AddRow();
        rgdOB010MS->setCells(kTick, row, QStringLiteral("0"));
        fillRow(rgdOB010MS, row, values);
    }
    rgdOB010MS->EndUpdate();
    m_loading = false;
    SetRecordCount(rgdOB010MS->RowCount());
    showLines();
}

void TfrmOBI020::showLines()
{
    rgdOB010DT->Clear();
    showCaption();
    const int row = rgdOB010MS->Row();
    if (row < 0)
        return;
    const QList<QVariantHash> lines = orders::lines(Db(), orderKey(row));
    rgdOB010DT->BeginUpdate();
    for (const QVariantHash& values : lines)
        fillRow(rgdOB010DT, rgdOB010DT->AddRow(), values);
    rgdOB010DT->EndUpdate();
}

// The button reads what a press does to the selected order.
void TfrmOBI020::showCaption()
{
    const int row = rgdOB010MS->Row();
    const bool confirmed = row >= 0 && rgdOB010MS->Cells(kStatus, row) == orders::Confirmed;
    bbtAppr->setText(confirmed ? kCancel : kConfirm);
}

void TfrmOBI020::bbtApprClick()
{
    Run([this] {
        BeginButton(bbtAppr);
        confirm();
    });
}

// Every ticked order switches: unconfirmed or cancelled ones are
// confirmed, confirmed ones cancelled, all in one transaction. An order
// whose status changed since the search is reported and skipped. An order
// something was received against keeps its confirmation, and then nothing
// of the press is done. The rows show their new state only once it is
// committed; a failure shows the error and searches again.
void TfrmOBI020::confirm()
{
    rgdOB010MS->EndEdit();
    if (medAPPR_DATE->Digits().size() != 8 || !medAPPR_DATE->isValidDate())
        Refuse(QStringLiteral("의뢰일자는 반드시 입력하세요"), medAPPR_DATE);
    const QString empNo = edtAPPR_EMP_NO->text().trimmed();
    if (empNo.isEmpty() || !reference::isRegisteredEmployee(Db(), empNo))
        Refuse(QStringLiteral("사원번호는 반드시 입력하세요"), edtAPPR_EMP_NO);
    const QString date = medAPPR_DATE->Text();
    const auto received = [this](int row) {
        return QStringLiteral("[발주번호 : ") + rgdOB010MS->Cells(QStringLiteral("ORDE_NO"), row)
            + QStringLiteral("] 입고 처리된 발주는 확정취소할 수 없습니다.");
    };

    QList<QPair<int, QString>> ticked; // row, its new status
    for (int row = 0; row < rgdOB010MS->RowCount(); ++row) {
        if (!rgdOB010MS->Checked(0, row))
            continue;
        const bool cancelling = rgdOB010MS->Cells(kStatus, row) == orders::Confirmed;
        if (cancelling && orders::hasReceipts(Db(), orderKey(row)))
            Refuse(received(row));
        ticked.append({row, cancelling ? orders::Cancelled : orders::Confirmed});
    }
    if (ticked.isEmpty())
        return;

    QList<QPair<int, QString>> done;
    QStringList changedElsewhere;
    try {
        db::TransactionGuard tx(Db());
        for (const auto& [row, status] : ticked) {
            const QVariantHash key = orderKey(row);
            if (orders::currentStatus(Db(), key) != rgdOB010MS->Cells(kStatus, row)) {
                changedElsewhere << QStringLiteral("[발주번호 : ") + rgdOB010MS->Cells(QStringLiteral("ORDE_NO"), row)
                        + QStringLiteral("] 현재내용과 다릅니다. 확인하시고 처리하십시오.");
                continue;
            }
            // Received against since the search.
            if (status == orders::Cancelled && orders::hasReceipts(Db(), key))
                throw EUserExcept(received(row));
            orders::setConfirmation(Db(), key, status, empNo, date);
            done.append({row, status});
        }
        tx.commit();
    } catch (const std::exception&) {
        // The guard has rolled back by now.
        ShowErrorMsg(FailureText(std::current_exception()));
        glSelect();
        glEnabledCheck();
        Abort();
    }
    for (const QString& message : changedElsewhere)
        ShowInfoMsg(message);
    for (const auto& [row, status] : done) {
        rgdOB010MS->setCells(kStatus, row, status);
        rgdOB010MS->setCells(kStatusName, row, orders::statusName(status));
        rgdOB010MS->setCells(QStringLiteral("APPR_DATE"), row, date);
        rgdOB010MS->setCells(QStringLiteral("APPR_EMP_NO"), row, empNo);
        rgdOB010MS->setCells(QStringLiteral("APPR_EMP_NO_NM"), row, edtAPPR_EMP_NO_NM->text());
    }
    rgdOB010MS->Invalidate();
    showCaption();
}

void TfrmOBI020::glOnEnterEvent(QWidget* sender)
{
    TfrmZOI010::glOnEnterEvent(sender);
    if (sender == m_search.control(QStringLiteral("edtC_CODE_NM")))
        lookupfields::enter(sender, true);
    if (sender == edtAPPR_EMP_NO)
        edtAPPR_EMP_NO_NM->clear();
}

// The dates follow the date rule; the vendor name as on the order screen;
// a typed employee number is looked up (cleared when none is found).
void TfrmOBI020::glOnExitEvent(QWidget* sender)
{
    TfrmZOI010::glOnExitEvent(sender);
    LeaveDateField(sender);
    if (sender == m_search.control(QStringLiteral("edtC_CODE_NM")))
        lookupfields::leave(sender, true);
    else if (sender == edtAPPR_EMP_NO)
        leaveEmployee();
}

void TfrmOBI020::leaveEmployee()
{
    const QString typed = edtAPPR_EMP_NO->text().trimmed();
    if (typed.isEmpty()) {
        edtAPPR_EMP_NO_NM->clear();
        return;
    }
    const lookupfields::Binding b = lookupfields::bindingOf(edtAPPR_EMP_NO);
    if (b.button && b.button->LinkSearch())
        return;
    edtAPPR_EMP_NO->clear();
    edtAPPR_EMP_NO_NM->clear();
}
