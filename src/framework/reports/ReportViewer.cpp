/*
 * Maps report file names to definitions that build a prepared report, and shows the result in a
 * viewer. The registry is keyed by the trimmed, lower-cased file name. TReportViewer::Open parses
 * the bracketed arguments, shows the report's address in the bottom label, looks up the definition
 * and runs it. It shows either the preview or a message label in a stacked widget.
 * TfrmReportViewer is a window that deletes itself on close and opens its one report on the first
 * show only.
 */
#include "framework/reports/ReportViewer.h"

#include "common/Session.h"
#include "common/Utility.h"
#include "database/DbError.h"
#include "framework/support/Errors.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/ReportPreview.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString kReportFolder = QStringLiteral("/report/구매자재관리/");
const QString kDefaultBaseUrl = QStringLiteral("http://localhost");

QHash<QString, TReportDefinition>& registry()
{
    // A function-local static, built on first use, so definitions can be registered from anywhere
    // during start-up.
    static QHash<QString, TReportDefinition> definitions;
    return definitions;
}

} // namespace

// --- registry and arguments ---------------------------------------------------

void RegisterReportDefinition(const QString& fileName, TReportDefinition definition)
{
    const QString key = fileName.trimmed().toLower();
    // An empty definition unregisters the name instead of storing something that cannot be called.
    if (definition)
        registry().insert(key, std::move(definition));
    else
        registry().remove(key);
}

TReportDefinition FindReportDefinition(const QString& fileName)
{
    return registry().value(fileName.trimmed().toLower());
}

QStringList ParseReportArguments(const QString& argumentText)
{
    QStringList values;
    int i = 0;
    for (;;) {
        // Text outside brackets is ignored. For example, "[a][b c]x[d" gives "a", "b c" and "d",
        // where the unclosed last bracket takes the rest of the text.
        const int open = argumentText.indexOf(QLatin1Char('['), i);
        if (open < 0)
            break;
        const int close = argumentText.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            values.append(argumentText.mid(open + 1));
            break;
        }
        values.append(argumentText.mid(open + 1, close - open - 1));
        i = close + 1;
    }
    return values;
}

QString ReportBaseUrl()
{
    const QString exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // The settings file sits in the program's folder and has the program's base name, with
    // REPORT/BASE_URL read from it.
    QSettings ini(gExeDir + exeName + QStringLiteral(".ini"), QSettings::IniFormat);
    QString base = ini.value(QStringLiteral("REPORT/BASE_URL")).toString().trimmed();
    if (base.isEmpty())
        base = kDefaultBaseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString ReportAddress(const QString& fileName)
{
    return ReportBaseUrl() + kReportFolder + fileName.trimmed();
}

// --- TReportViewer ------------------------------------------------------------

TReportViewer::TReportViewer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Rdviewer401"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    m_stack = new QStackedWidget(this);
    m_preview = new TReportPreview(m_stack);
    m_preview->setObjectName(QStringLiteral("qrpPreview"));
    lblMessage = new QLabel(m_stack);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage->setMargin(24);
    QFont f = lblMessage->font();
    // A font sized in pixels reports no point size and vice versa, so the label grows whichever
    // size the font actually uses.
    if (f.pixelSize() > 0)
        f.setPixelSize(f.pixelSize() + 2);
    else
        f.setPointSizeF(f.pointSizeF() + 1.5);
    lblMessage->setFont(f);
    m_stack->addWidget(m_preview);
    m_stack->addWidget(lblMessage);
    box->addWidget(m_stack, 1);

    stbAddress = new QLabel(this);
    stbAddress->setObjectName(QStringLiteral("stbAddress"));
    stbAddress->setFrameShape(QFrame::StyledPanel);
    stbAddress->setFrameShadow(QFrame::Sunken);
    stbAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stbAddress->setContentsMargins(4, 1, 4, 1);
    box->addWidget(stbAddress);
}

QString TReportViewer::Message() const
{
    // The result is empty while the preview is shown, and also after an abort, which shows an
    // empty message.
    return m_stack->currentWidget() == lblMessage ? lblMessage->text() : QString();
}

void TReportViewer::showMessage(const QString& text)
{
    m_preview->SetReport(nullptr);
    lblMessage->setText(text);
    m_stack->setCurrentWidget(lblMessage);
}

bool TReportViewer::Open(const QString& fileName, const QString& argumentText)
{
    m_fileName = fileName.trimmed();
    // The address and arguments are set before any check, so the bottom label shows what was
    // requested even when opening fails.
    m_address = ReportAddress(m_fileName);
    m_arguments = ParseReportArguments(argumentText);
    stbAddress->setText(m_address);
    stbAddress->setToolTip(argumentText);

    if (m_fileName.isEmpty()) {
        showMessage(QStringLiteral("보고서 파일 이름이 지정되지 않았습니다."));
        return false;
    }
    const TReportDefinition definition = FindReportDefinition(m_fileName);
    if (!definition) {
        showMessage(QStringLiteral("보고서 파일을 찾을 수 없습니다.\n\n파일 : %1\n주소 : %2")
                        .arg(m_fileName, m_address));
        return false;
    }
    std::shared_ptr<const TPreparedReport> prepared;
    try {
        prepared = definition(m_arguments);
    } catch (const EAbort&) {
        // An abort shows a blank message instead of an error text.
        showMessage(QString());
        return false;
    } catch (...) {
        showMessage(QStringLiteral("보고서를 만들 수 없습니다.\n\n파일 : %1\n%2")
                        .arg(m_fileName, FailureText(std::current_exception())));
        return false;
    }
    if (!prepared) {
        showMessage(QStringLiteral("보고서를 만들 수 없습니다.\n\n파일 : %1").arg(m_fileName));
        return false;
    }
    m_preview->SetReport(std::move(prepared));
    m_stack->setCurrentWidget(m_preview);
    return true;
}

// --- TfrmReportViewer ---------------------------------------------------------

TfrmReportViewer::TfrmReportViewer(const QString& formName, const QString& caption, const QString& fileName,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), m_fileName(fileName)
{
    setObjectName(formName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption.isEmpty() ? fileName : caption);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    Rdviewer401 = new TReportViewer(this);
    box->addWidget(Rdviewer401);
    resize(952, 656);
}

void TfrmReportViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Showing the window again, for example after minimizing, does not run the report a second
    // time.
    if (m_opened)
        return;
    m_opened = true;
    // The zoom is set before Open, so the first view of the report already uses it.
    Rdviewer401->Preview()->SetZoom(0.9);
    Rdviewer401->Open(m_fileName, m_argumentText);
}
