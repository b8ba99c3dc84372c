/*
 * Edits the vendor quotations of one purchase request in a modal dialog built on the ZZI080 grid
 * screen. The constructor sets the line columns, the read statement and the save procedure, then
 * builds a header of terms and vendor fields. The first show runs load, which fills the header,
 * keeps a copy of it and the request's key, and reads the lines by PURC_NO. HasChanges counts
 * header edits as well as grid edits, SaveChangeLog adds one procedure call for the terms after
 * the base class's own, and both saving and cancelling reload. Execute blocks in a local event
 * loop until closeEvent emits closed.
 */
#include "requests/OAI015.h"

#include "common/Fonts.h"
#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "common/Reference.h"
#include "common/Session.h"
#include "database/Database.h"
#include "framework/support/Errors.h"
#include "framework/support/GridColumns.h"
#include "requests/sql/Quotations.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// In the order of the read statement; its field k fills column k.
const QList<TLineColumn> kColumns = {
    TLineColumn(QStringLiteral("의뢰날짜"), QStringLiteral("PURC_DATE"), 80).hidden(),
    TLineColumn(QStringLiteral("번호"), QStringLiteral("PURC_NUM"), 40).hidden(),
    TLineColumn(QStringLiteral("구매의뢰번호"), QStringLiteral("PURC_NO"), 110).hidden(),
    TLineColumn(QStringLiteral("창고코드"), QStringLiteral("STRG_CODE"), 60).hidden(),
    TLineColumn(QStringLiteral("순번"), QStringLiteral("PURC_SEQ"), 40),
    TLineColumn(QStringLiteral("품목코드"), QStringLiteral("ITEM_CODE"), 70),
    TLineColumn(QStringLiteral("품목명"), QStringLiteral("ITEM_NAME"), 170),
    TLineColumn(QStringLiteral("규격"), QStringLiteral("ITEM_STANDARD1"), 120),
    TLineColumn(QStringLiteral("구매단위"), QStringLiteral("GUMAE_UNIT_NM"), 60),
    TLineColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 70).number(QStringLiteral("#,##0.0")),
    // Shown for reference: the quotation does not write the line's remark.
    TLineColumn(QStringLiteral("참고사항"), QStringLiteral("REMARK"), 150),
    TLineColumn(QStringLiteral("A_단가"), QStringLiteral("A_COST_AMT"), 90).number(QStringLiteral("#,##0")).inGrid(),
    TLineColumn(QStringLiteral("B_단가"), QStringLiteral("B_COST_AMT"), 90).number(QStringLiteral("#,##0")).inGrid(),
    TLineColumn(QStringLiteral("C_단가"), QStringLiteral("C_COST_AMT"), 90).number(QStringLiteral("#,##0")).inGrid(),
};

const QStringList kVendorWidths{QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("14"), QStringLiteral("10")};

// Makes a named line edit of fixed width whose text is capped at maxLength characters; the object
// name comes from a Latin-1 literal, so names must stay plain ASCII.
QLineEdit* newEdit(QWidget* parent, const char* name, int maxLength, int width)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    e->setFixedWidth(width);
    return e;
}

} // namespace

TfrmOAI015::TfrmOAI015(const QString& purcNo, QWidget* parent)
    : TfrmZZI080(QStringLiteral("frmOAI015"), parent)
    , m_purcNo(purcNo)
{
    setWindowFlags(Qt::Dialog);
    setWindowTitle(QStringLiteral("견적 등록"));
    resize(980, 560);

    // The grid's columns follow the order of quotationLinesSql's fields; the parameter PURC_NO is
    // only set later, in load.
    gridcolumns::add(rgrGrid, kColumns);
    qryQuery.SQL = requests::quotationLinesSql();
    prcProc = QStringLiteral("PR_OAI015_01");
    // The lines are the request's: none is added or removed here.
    SetFixedRows(true);
    // Nothing to search by: the dialog shows its one request.
    panSearch->hide();
    // Goes last, inserting the header above what the base has already put in panMain and leaving
    // the screen in search mode.
    buildHeader();
}

void TfrmOAI015::buildHeader()
{
    auto* header = new QFrame(panMain);
    header->setObjectName(QStringLiteral("panHeader"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    // Each label belongs to the header frame and uses the form font.
    const auto label = [header](const QString& text) {
        auto* l = new QLabel(text, header);
        l->setFont(FormFont());
        return l;
    };

    edt_deli_date = newEdit(header, "edt_deli_date", 50, 200);
    edt_deli_con = newEdit(header, "edt_deli_con", 100, 300);
    edt_pay_con = newEdit(header, "edt_pay_con", 100, 300);
    edt_a_esti_name = newEdit(header, "edt_a_esti_name", 50, 200);
    // Vendor A's code is filled only by the lookup or by load: it is read-only and takes no focus,
    // so tabbing never lands on it.
    edt_a_esti_CODE = newEdit(header, "edt_a_esti_CODE", 10, 80);
    edt_a_esti_CODE->setReadOnly(true);
    edt_a_esti_CODE->setFocusPolicy(Qt::NoFocus);
    pbtnC_CODE_S = new TPopupBtn(header);
    pbtnC_CODE_S->setObjectName(QStringLiteral("pbtnC_CODE_S"));
    // The lookup searches all vendors by the text in vendor A's name field; a pick writes the code
    // and the name back into the two fields.
    pbtnC_CODE_S->setLookup(reference::vendorByName(reference::VendorScope::All), edt_a_esti_name, kVendorWidths);
    pbtnC_CODE_S->fillOnPick(edt_a_esti_CODE, edt_a_esti_name);
    edt_b_esti_name = newEdit(header, "edt_b_esti_name", 50, 200);
    edt_c_esti_name = newEdit(header, "edt_c_esti_name", 50, 200);

    grid->addWidget(label(QStringLiteral("납품기일")), 0, 0);
    grid->addWidget(edt_deli_date, 0, 1);
    grid->addWidget(label(QStringLiteral("인도조건")), 1, 0);
    grid->addWidget(edt_deli_con, 1, 1);
    grid->addWidget(label(QStringLiteral("대금결제조건")), 2, 0);
    grid->addWidget(edt_pay_con, 2, 1);

    auto* vendorA = new QHBoxLayout;
    vendorA->setSpacing(2);
    vendorA->addWidget(edt_a_esti_name);
    vendorA->addWidget(pbtnC_CODE_S);
    vendorA->addWidget(edt_a_esti_CODE);
    vendorA->addStretch();
    grid->addWidget(label(QStringLiteral("A_견적업체")), 0, 2);
    grid->addLayout(vendorA, 0, 3);
    grid->addWidget(label(QStringLiteral("B_견적업체")), 1, 2);
    grid->addWidget(edt_b_esti_name, 1, 3);
    grid->addWidget(label(QStringLiteral("C_견적업체")), 2, 2);
    grid->addWidget(edt_c_esti_name, 2, 3);
    grid->setColumnStretch(4, 1);

    // Index 0 puts the header above the grid; the static_cast does no check, so panMain's layout
    // must be a QVBoxLayout.
    static_cast<QVBoxLayout*>(panMain->layout())->insertWidget(0, header);
    // Only the six typed fields are bound; vendor A's code is left out, since it changes only
    // through the lookup or load.
    for (QLineEdit* e : {edt_deli_date, edt_deli_con, edt_pay_con, edt_a_esti_name, edt_b_esti_name, edt_c_esti_name})
        BindEditField(e);
    // Tab runs through the header in reading order and then into the grid's view.
    setTabOrder(edt_deli_date, edt_deli_con);
    setTabOrder(edt_deli_con, edt_pay_con);
    setTabOrder(edt_pay_con, edt_a_esti_name);
    setTabOrder(edt_a_esti_name, edt_b_esti_name);
    setTabOrder(edt_b_esti_name, edt_c_esti_name);
    setTabOrder(edt_c_esti_name, rgrGrid->view());
    // Starting in search mode makes eventFilter ignore focus on vendor A's name until editing
    // begins.
    SetSearchMode(true);
}

// The dialog lives on this stack frame: the loop holds the caller until closed is emitted, and the
// dialog is destroyed when Execute returns.
void TfrmOAI015::Execute(const QString& purcNo, QWidget* parent)
{
    TfrmOAI015 dialog(purcNo, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(&dialog, &TfrmOAI015::closed, &loop, &QEventLoop::quit);
    dialog.show();
    loop.exec();
}

// ---------------------------------------------------------------- reading

QVariantHash TfrmOAI015::terms() const
{
    // Keys carry the A prefix of procedure inputs, so SaveChangeLog can merge them with m_key;
    // trimming means trailing spaces alone never count as a change.
    return {
        {QStringLiteral("ADELI_DATE"), edt_deli_date->text().trimmed()},
        {QStringLiteral("ADELI_CONDITION"), edt_deli_con->text().trimmed()},
        {QStringLiteral("APAY_CONDITION"), edt_pay_con->text().trimmed()},
        {QStringLiteral("AACOMPANY_NAME"), edt_a_esti_name->text().trimmed()},
        {QStringLiteral("AACOMPANY_CODE"), edt_a_esti_CODE->text().trimmed()},
        {QStringLiteral("ABCOMPANY_NAME"), edt_b_esti_name->text().trimmed()},
        {QStringLiteral("ACCOMPANY_NAME"), edt_c_esti_name->text().trimmed()},
    };
}

void TfrmOAI015::load()
{
    // The terms are read by PURC_NO and also return the request's date, warehouse and number,
    // which make up m_key below.
    const QVariantHash t = requests::quotationTerms(db::dbsDB(), m_purcNo);
    edt_deli_date->setText(t.value(QStringLiteral("DELI_DATE")).toString());
    edt_deli_con->setText(t.value(QStringLiteral("DELI_CONDITION")).toString());
    edt_pay_con->setText(t.value(QStringLiteral("PAY_CONDITION")).toString());
    edt_a_esti_name->setText(t.value(QStringLiteral("A_ESTI_NAME")).toString());
    edt_a_esti_CODE->setText(t.value(QStringLiteral("A_ESTI_CODE")).toString());
    edt_b_esti_name->setText(t.value(QStringLiteral("B_ESTI_NAME")).toString());
    edt_c_esti_name->setText(t.value(QStringLiteral("C_ESTI_NAME")).toString());
    // Taken after the fields are set, so HasChanges compares against exactly what the header now
    // shows.
    m_loadedTerms = terms();
    m_key = {
        {QStringLiteral("APURC_NO"), m_purcNo},
        {QStringLiteral("APURC_DATE"), t.value(QStringLiteral("PURC_DATE")).toString()},
        {QStringLiteral("ASTRG_CODE"), t.value(QStringLiteral("STRG_CODE")).toString()},
        {QStringLiteral("APURC_NUM"), t.value(QStringLiteral("PURC_NUM")).toString()},
    };

    // The grid base reads only from search mode.
    SetSearchMode(true);
    // The lines are read by the same PURC_NO as the terms.
    qryQuery.Params[QStringLiteral("PURC_NO")] = m_purcNo;
    DoSearch();
}

void TfrmOAI015::showEvent(QShowEvent* event)
{
    TfrmZZI080::showEvent(event);
    // Only the first show loads; a later show event does not reload and so keeps unsaved edits.
    if (m_loaded)
        return;
    m_loaded = true;
    Run([this] { load(); });
}

void TfrmOAI015::closeEvent(QCloseEvent* event)
{
    // Emitted after the base's handling; this is what quits Execute's loop.
    TfrmZZI080::closeEvent(event);
    emit closed();
}

void TfrmOAI015::DoCancel()
{
    TfrmZZI080::DoCancel();
    // Reads header and lines again from the database, which also undoes header edits.
    load();
}

// ---------------------------------------------------------------- saving

bool TfrmOAI015::HasChanges() const
{
    // A header edit alone, such as a new delivery date with no price changed, still counts as a
    // change.
    return TfrmZZI080::HasChanges() || terms() != m_loadedTerms;
}

void TfrmOAI015::SaveChangeLog()
{
    TfrmZZI080::SaveChangeLog();
    // The request's terms and vendors, by the request's own key; no line.
    QVariantHash in = m_key;
    in.insert(terms());
    in.insert(QStringLiteral("AU_EMP_NO"), gEmpNo);
    in.insert(QStringLiteral("AU_IP"), gLocalIP);
    in.insert(QStringLiteral("AEDITSTATUS"), QStringLiteral("1"));
    ExecuteRow(in);
}

void TfrmOAI015::DoSave()
{
    TfrmZZI080::DoSave(); // aborts unless saved
    // Reached only when the base saved; reloading refreshes m_loadedTerms so HasChanges is false
    // again.
    load();
    SetStatusMsg(QStringLiteral("자료를 저장했습니다."));
}

// ---------------------------------------------------------------- vendor A

void TfrmOAI015::leaveVendorA()
{
    // A blank or spaces-only name clears both fields, leaving the request without vendor A.
    if (edt_a_esti_name->text().trimmed().isEmpty()) {
        edt_a_esti_name->clear();
        edt_a_esti_CODE->clear();
        return;
    }
    // The code is cleared on focus in, so it is still set only when a pick filled it while the
    // field had focus; otherwise the typed name starts the lookup.
    if (edt_a_esti_CODE->text().isEmpty())
        Run([this] { pbtnC_CODE_S->LinkSearch(); });
}

bool TfrmOAI015::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edt_a_esti_name && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // Focus that leaves for a lookup window, or comes back from one,
        // is not the user entering or leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Active-window and popup reasons are focus moving to or from another window or a popup,
        // not the user entering or leaving the field.
        const bool windowSwitch = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        // In search mode the field is neither cleared nor looked up.
        if (!windowSwitch && !InSearchMode()) {
            if (event->type() == QEvent::FocusIn)
                edt_a_esti_CODE->clear();
            else
                leaveVendorA();
        }
    }
    // The event always goes on to the base class; this filter never consumes it.
    return TfrmZZI080::eventFilter(watched, event);
}
