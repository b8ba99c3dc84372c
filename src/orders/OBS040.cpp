/*
 * Builds the item order viewer screen and the report definition it opens. The constructor builds
 * the search strip (two dates, then the item code with its lookup button and name), wires focus
 * and key handling, starts both dates on the server's date and fills the main panel with the
 * report viewer. DoSearch checks the dates and the item code, registers the definition and opens
 * the report by file name with the argument text. The registered callback reads those three
 * arguments back by position, loads the item's lines and prepares the print under a period and
 * item heading.
 */
#include "orders/OBS040.h"

#include "common/Messages.h"
#include "common/PopupBtn.h"
#include "database/Database.h"
#include "database/Query.h"
#include "framework/reports/ReportBands.h"
#include "framework/reports/ReportViewer.h"
#include "framework/reports/ZZP010.h"
#include "framework/support/EntryControls.h"
#include "framework/support/Errors.h"
#include "orders/sql/OrderForms.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DateEdit.h"
#include "toolkit/ReportPreview.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// "20261213" -> "2026-12-13"; anything else as it is.
QString dashed(const QString& date)
{
    // The value is trimmed first, so " 20261213 " also becomes "2026-12-13"; text already dashed,
    // or of seven or nine digits, fails the anchored pattern and comes back trimmed but otherwise
    // unchanged.
    const QString d = date.trimmed();
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    return digits.match(d).hasMatch() ? d.left(4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6) : d;
}

decl::Layout sectionLayout()
{
    using decl::PrintCol;
    decl::Layout l;
    l.formName = QStringLiteral("frmOBS041");
    l.title = QStringLiteral("품목별 발주 내역");
    // Only quantity and amount carry sum(), so the print totals those two columns; the unit price
    // column is formatted but never totalled.
    l.columns = {PrintCol(QStringLiteral("ORDE_DATE"), QStringLiteral("발주일자"), 70).center(),
                 PrintCol(QStringLiteral("C_CODE_NM"), QStringLiteral("거 래 처"), 140),
                 PrintCol(QStringLiteral("ORDE_NO"), QStringLiteral("발주번호"), 90).center(),
                 PrintCol(QStringLiteral("QTY"), QStringLiteral("수량"), 60, QStringLiteral("#,##0.##")).sum(),
                 PrintCol(QStringLiteral("GUMAE_UNIT_NM"), QStringLiteral("단위"), 40).center(),
                 PrintCol(QStringLiteral("COST_AMT"), QStringLiteral("단  가"), 70, QStringLiteral("#,##0.##")),
                 PrintCol(QStringLiteral("AMT"), QStringLiteral("금    액"), 90, QStringLiteral("#,##0")).sum()};
    l.shaded = true;
    return l;
}

} // namespace

TfrmOBS040::TfrmOBS040(QWidget* parent)
    : TfrmZZS010(QStringLiteral("frmOBS040"), parent)
{
    bbtPrint->hide();
    bbtPreview->hide();
    // The item code field gets a lookup button and a name field beside it; every control is
    // fetched back below by the object name given here.
    m_search.build(panSearch,
                   {decl::Date(QStringLiteral("medtSTART"), QStringLiteral("조회기간:"), QStringLiteral("START"), 84),
                    decl::Date(QStringLiteral("medtEND"), QStringLiteral("~"), QStringLiteral("END"), 84).beside(),
                    decl::Code(QStringLiteral("edtMENU_CODE"), QStringLiteral("품목"), QStringLiteral("MENU_CODE"), 70)
                        .lookup(orderforms::sectionItemLookup, QStringLiteral("ptnMENU"), {QStringLiteral("10"),
                                QStringLiteral("30"), QStringLiteral("20")})
                        .name(QStringLiteral("edtMENU_NAME"), QStringLiteral("MENU_NAME"), 180)
                        .beside()});
    m_search.layoutStrip(searchLayout, 0);
    // qobject_cast gives null when a name is missing or the control is of another type, so these
    // names must match the ones passed to build.
    medtSTART = qobject_cast<TDateEdit*>(m_search.control(QStringLiteral("medtSTART")));
    medtEND = qobject_cast<TDateEdit*>(m_search.control(QStringLiteral("medtEND")));
    edtMENU_CODE = qobject_cast<QLineEdit*>(m_search.control(QStringLiteral("edtMENU_CODE")));
    edtMENU_NAME = qobject_cast<QLineEdit*>(m_search.control(QStringLiteral("edtMENU_NAME")));
    // Index 2 is the item code field, the third in the list above, and the only one with a lookup
    // button.
    ptnMENU = m_search.fields().at(2).button;
    // A code typed anew stands for no item until the lookup confirms it;
    // leaving the field looks it up, F1 opens the lookup, Enter moves on.
    connect(edtMENU_CODE, &QLineEdit::textEdited, edtMENU_NAME, &QLineEdit::clear);
    new entrycontrols::KeyFilter(
        this, entrycontrols::Kinds::All,
        {[this](QWidget* w, bool entering) {
             entrycontrols::paintFocus(this, w, entering);
             if (!entering && w == edtMENU_CODE)
                 leaveItemCode();
         },
         [this](QWidget* w, QKeyEvent* event, bool grid) {
             // Keys inside a grid are passed on unhandled; F1 on the code field clicks the lookup
             // button and is consumed; every other key goes to the focus-moving helper, whose
             // result is returned.
             if (grid)
                 return false;
             if (w == edtMENU_CODE && event->key() == Qt::Key_F1) {
                 ptnMENU->click();
                 return true;
             }
             return entrycontrols::moveFocusKey(this, w, event);
         }});

    // Both days start on the server's date.
    const QString today = db::dbsDB().serverToday();
    medtSTART->setText(today);
    medtEND->setText(today);

    // The viewer fills panMain with no margins.
    auto* box = new QVBoxLayout(panMain);
    box->setContentsMargins(0, 0, 0, 0);
    Rdviewer401 = new TReportViewer(panMain);
    box->addWidget(Rdviewer401);
}

QString TfrmOBS040::ArgumentText(const QString& from, const QString& to, const QString& itemCode)
{
    // The two spaces after "/rp" and the bracket layout are part of the text; for example
    // "2026-12-01", "2026-12-13" and "L001" give "/rp  [2026-12-01] [2026-12-13] [L001]", and an
    // empty item gives "[]".
    return QStringLiteral("/rp  [") + from + QStringLiteral("] [") + to + QStringLiteral("] [") + itemCode
        + QStringLiteral("]");
}

void TfrmOBS040::refuse(const QString& message, QWidget* field)
{
    // The message shows and focus moves to the offending field before Abort; refuse is declared
    // [[noreturn]], so it relies on Abort never returning.
    ShowInfoMsg(message);
    field->setFocus(Qt::OtherFocusReason);
    Abort();
}

bool TfrmOBS040::leaveItemCode()
{
    // A code of only spaces counts as empty and is cleared along with its name.
    if (edtMENU_CODE->text().trimmed().isEmpty()) {
        edtMENU_CODE->clear();
        edtMENU_NAME->clear();
        return true;
    }
    // Any typing in the code clears the name, so a name still present means the code was
    // confirmed; otherwise LinkSearch looks the code up and its result decides.
    return !edtMENU_NAME->text().isEmpty() || ptnMENU->LinkSearch();
}

void TfrmOBS040::DoSearch()
{
    // The base search runs first.
    TfrmZZS010::DoSearch();
    // START is checked before END, and the first invalid date refuses, so END is not examined when
    // START is wrong.
    for (TDateEdit* date : {medtSTART, medtEND})
        if (!date->isValidDate())
            refuse(QStringLiteral("일자를 정확히 입력하여 주십시오."), date);
    // A code typed but not yet confirmed is looked up first; a lookup
    // cancelled stops the search.
    if (!leaveItemCode())
        Abort();
    obs040::registerReport();
    Rdviewer401->Preview()->SetZoom(0.9);
    // The dates go as the date edits show them; the callback passes each through dashed, so
    // eight-digit text is accepted there too.
    Rdviewer401->Open(ReportFileName(), ArgumentText(medtSTART->Text(), medtEND->Text(), edtMENU_CODE->text().trimmed()));
}

namespace obs040 {

void registerReport()
{
    // The callback receives the arguments as a list; value() yields an empty string for any
    // position that is missing.
    RegisterReportDefinition(TfrmOBS040::ReportFileName(), [](const QStringList& args) {
        db::Database& db = db::dbsDB();
        const QString from = dashed(args.value(0));
        const QString to = dashed(args.value(1));
        const QString item = args.value(2).trimmed();
        TClientDataSet rows;
        orderforms::openItemSection(rows, db, from, to, item);
        // The name is looked up separately for the heading; with no matching item, toString of the
        // result gives an empty name.
        const QString name =
            db::scalar(db, QStringLiteral("SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = :ITEM_CODE"),
                       {{QStringLiteral("ITEM_CODE"), item}})
                .toString();
        // The layout object is owned by the unique_ptr and freed when the callback returns, after
        // Prepare has produced its result.
        const std::unique_ptr<TfrmZZP010> rpt = MakeLayout(sectionLayout(), rows);
        // For example "◆조회기간 : 2026-12-01 ~ 2026-12-13     ◆품    목 : L001 " followed by the item's
        // name.
        return rpt->Prepare(rows, QStringLiteral("◆조회기간 : ") + from + QStringLiteral(" ~ ") + to
                                      + QStringLiteral("     ◆품    목 : ") + item + QStringLiteral(" ") + name);
    });
}

} // namespace obs040
