/*
 * Main window that hosts programs as tabs. buildMenu turns the permitted menus into actions that
 * call OpenProgram. OpenProgram adds a tab page, asks CreateScreen for the program's screen and
 * adds a matching entry to the window menu. Each tab's window-menu entry sits at the tab's index
 * plus one, because the hidden close action holds position 0; removeTab and refreshImages rely on
 * that pairing. Each page records its screen in a property, so closing a tab closes its screen
 * first, and a screen that is destroyed removes its tab. A stacked central widget shows the
 * painted work space while no tab is open.
 */
#include "shell/ZZMain.h"

#include "common/Fonts.h"
#include "common/Messages.h"
#include "common/Reference.h"
#include "common/Session.h"
#include "database/Database.h"
#include "framework/support/EntryControls.h"
#include "shell/InstalledFont.h"
#include "shell/LocalSocket.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The page property holding a QPointer to its embedded screen; the QPointer reads back as null
// once the screen is deleted.
const char* const kScreenProperty = "dockedScreen";

// A 16×16 transparent pixmap with a 9-pixel rounded square, used as the active and inactive marker
// on tabs and window-menu entries.
QIcon dotIcon(const QColor& fill, const QColor& rim)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rim, 1.2));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 2, 2);
    return QIcon(pm);
}

// The empty work space shown while no program is open.
class WorkSpace : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A top-to-bottom gradient with the base caption in faint white (alpha 46), placed 40 pixels
    // in from the bottom right corner.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, QColor(0x5d, 0x74, 0x8c));
        g.setColorAt(1, QColor(0x2f, 0x40, 0x55));
        p.fillRect(rect(), g);
        QFont f(QStringLiteral("NanumGothic"));
        f.setPixelSize(34);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(255, 255, 255, 46));
        p.drawText(rect().adjusted(0, 0, -40, -40), Qt::AlignRight | Qt::AlignBottom,
                   TfrmZZMain::baseCaption());
    }
};

// Gives nullptr for a null page, a page without the property, or a screen already deleted.
QWidget* screenOf(QWidget* page)
{
    return page ? page->property(kScreenProperty).value<QPointer<QWidget>>().data() : nullptr;
}

} // namespace

void NotifyLauncherOfExit(const QString& serverName)
{
    SendToLocalSocket(serverName, QByteArray::number(WM_ZZ_CLIENTEXIT) + '\n', 300);
}

TfrmZZMain::TfrmZZMain(const QString& projectId, const QString& dbUser, QWidget* parent)
    : QMainWindow(parent), m_projectId(projectId), m_dbUser(dbUser)
{
    setObjectName(QStringLiteral("frmZZMain"));
    setWindowTitle(baseCaption());
    setMinimumSize(1024, 746);
    setFont(InstalledFont(FormFont(QStringLiteral("굴림체"))));

    m_inactive = dotIcon(QColor(0xd8, 0xdc, 0xe2), QColor(0x8a, 0x93, 0xa0));
    m_active = dotIcon(QColor(0x2e, 0x9d, 0x5b), QColor(0x1d, 0x6b, 0x3c));

    m_central = new QStackedWidget(this);
    panTabs = new WorkSpace(m_central);
    panTabs->setObjectName(QStringLiteral("panTabs"));
    pgcTabs = new QTabWidget(m_central);
    pgcTabs->setObjectName(QStringLiteral("pgcTabs"));
    pgcTabs->setDocumentMode(true);
    pgcTabs->setUsesScrollButtons(true);
    m_central->addWidget(panTabs);
    m_central->addWidget(pgcTabs);
    m_central->setCurrentWidget(panTabs);
    setCentralWidget(m_central);
    // Any change of tab moves the active marker.
    connect(pgcTabs, &QTabWidget::currentChanged, this, [this] { refreshImages(); });

    menuBar()->setObjectName(QStringLiteral("mmuMenu"));
    mmuMenuWindow = menuBar()->addMenu(QStringLiteral("창(&W)"));
    mmuMenuWindow->setObjectName(QStringLiteral("mmuMenuWindow"));
    // Position 0 of the window menu: never visible. Its F12 lives on the
    // window, since a hidden menu item does not receive its short-cut.
    mmuMenuWindowClose = mmuMenuWindow->addAction(QStringLiteral("종료"));
    mmuMenuWindowClose->setObjectName(QStringLiteral("mmuMenuWindowClose"));
    mmuMenuWindowClose->setVisible(false);
    auto* closeKey = new QAction(this);
    closeKey->setObjectName(QStringLiteral("actCloseActiveTab"));
    closeKey->setShortcut(Qt::Key_F12);
    closeKey->setShortcutContext(Qt::WindowShortcut);
    addAction(closeKey);
    connect(closeKey, &QAction::triggered, this, &TfrmZZMain::CloseActiveTab);
    connect(mmuMenuWindowClose, &QAction::triggered, this, &TfrmZZMain::CloseActiveTab);

    // Registers this window as the program host; the destructor clears the registration only if it
    // still points here.
    ProgramHost::setInstance(this);
}

TfrmZZMain::~TfrmZZMain()
{
    // Set first so that destroyed handlers of screens deleted with the window do not touch pgcTabs
    // during teardown.
    m_destroying = true;
    if (ProgramHost::instance() == this)
        ProgramHost::setInstance(nullptr);
}

bool TfrmZZMain::FormCreate()
{
    // The limit is read before the connection check, so it is set even when the start is refused.
    readProgramLimit();
    // With no open connection the start is refused: StartClient returns nullptr and the
    // application ends.
    if (!db::dbsDB().isOpen())
        return false;
    buildMenu();
    // buildMenu sets gDbLabel, so it must run before the title is built: the title becomes base
    // caption, "(", the label, ")".
    setWindowTitle(baseCaption() + QLatin1Char('(') + gDbLabel + QLatin1Char(')'));
    return true;
}

void TfrmZZMain::readProgramLimit()
{
    // gExeDir is joined without a separator, so it is expected to end with one.
    QSettings ini(gExeDir + QStringLiteral("Main.ini"), QSettings::IniFormat);
    bool ok = false;
    const int limit = ini.value(QStringLiteral("MAIN/PROGRAM_COUNT"), 10).toInt(&ok);
    // A missing, non-numeric or non-positive PROGRAM_COUNT, such as 0 or "abc", leaves the limit
    // at 10.
    m_limit = ok && limit > 0 ? limit : 10;
}

void TfrmZZMain::buildMenu()
{
    gDbLabel = reference::databaseLabel(db::dbsDB(), m_dbUser);
    const QList<reference::Menu> menus = reference::permittedMenus(db::dbsDB(), m_projectId, gEmpNo);
    for (const reference::Menu& m : menus) {
        auto* menu = new QMenu(m.menuName, menuBar());
        menu->setObjectName(QStringLiteral("mmu") + m.menuId);
        for (const reference::MenuProgram& p : m.programs) {
            QAction* a = menu->addAction(p.programName);
            a->setObjectName(QStringLiteral("mmu") + p.programId);
            a->setStatusTip(p.programId);
            a->setData(p.programId);
            // The handler reads the action's text and data when it is triggered, not when the menu
            // is built.
            connect(a, &QAction::triggered, this, [this, a] { OpenProgram(a->text(), a->data().toString()); });
        }
        // Each menu goes in before the window menu, so the window menu stays last on the bar.
        menuBar()->insertMenu(mmuMenuWindow->menuAction(), menu);
    }
}

int TfrmZZMain::tabCount() const
{
    return pgcTabs->count();
}

QString TfrmZZMain::activeProgramId() const
{
    const int i = pgcTabs->currentIndex();
    // The tab's tool tip holds its program ID, which is how the active ID is read back.
    return i < 0 ? QString() : pgcTabs->tabToolTip(i);
}

// Answers true only when a new tab was opened. An already open program is brought to the front
// instead, and reaching the limit or a failed screen both answer false.
bool TfrmZZMain::OpenProgram(const QString& caption, const QString& programId)
{
    for (int i = 0; i < pgcTabs->count(); ++i) {
        if (pgcTabs->tabToolTip(i) == programId) {
            pgcTabs->setCurrentIndex(i);
            refreshImages();
            return false;
        }
    }
    if (pgcTabs->count() >= m_limit) {
        ShowErrorMsg(QStringLiteral("최대 %1개의 프로그램만 동시에 실행할 수 있습니다.").arg(m_limit));
        return false;
    }
    QString tabCaption = caption;
    // Cuts a short-cut suffix from the caption: "Orders(&O)" becomes "Orders".
    const int amp = tabCaption.indexOf(QLatin1String("(&"));
    if (amp >= 0)
        tabCaption.truncate(amp);

    m_central->setCurrentWidget(pgcTabs);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tab") + programId);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    const int index = pgcTabs->addTab(page, tabCaption);
    pgcTabs->setTabToolTip(index, programId);
    pgcTabs->setCurrentIndex(index);

    // The new page is already the last tab, which EmbedScreen relies on. On failure the tab is
    // removed and the page deleted, because removeTab does not delete it.
    if (!CreateScreen(programId)) {
        pgcTabs->removeTab(index);
        delete page;
        if (pgcTabs->count() == 0)
            m_central->setCurrentWidget(panTabs);
        refreshImages();
        return false;
    }

    // Tabs and window-menu entries are both appended, which keeps each entry at its tab's index
    // plus one.
    QAction* entry = mmuMenuWindow->addAction(tabCaption);
    entry->setStatusTip(programId);
    entry->setData(programId);
    connect(entry, &QAction::triggered, this, [this, entry] { OpenProgram(entry->text(), entry->data().toString()); });
    refreshImages();
    return true;
}

QWidget* TfrmZZMain::CreateScreen(const QString&)
{
    return nullptr;
}

QWidget* TfrmZZMain::EmbedScreen(QWidget* screen)
{
    // Takes the last tab, the page OpenProgram has just added, so this is meant to be called
    // during CreateScreen.
    QWidget* page = pgcTabs->widget(pgcTabs->count() - 1);
    screen->setParent(page, Qt::Widget);
    // Closing the screen deletes it, which fires the destroyed handler below.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    page->layout()->addWidget(screen);
    page->setProperty(kScreenProperty, QVariant::fromValue(QPointer<QWidget>(screen)));
    // A screen that closes itself takes its tab with it.
    connect(screen, &QObject::destroyed, this, [this, page = QPointer<QWidget>(page)] {
        // During the window's own destruction, tabs are not removed one by one.
        if (m_destroying)
            return;
        const int i = pgcTabs->indexOf(page);
        if (i >= 0)
            removeTab(i);
    });
    screen->show();
    focusFirstControl(screen);
    return screen;
}

void TfrmZZMain::focusFirstControl(QWidget* screen)
{
    // The screen's own order: its search strip, or its first input field,
    // never the button bar it happened to create first.
    if (QWidget* first = entrycontrols::firstTabStop(screen))
        first->setFocus(Qt::TabFocusReason);
    else
        screen->setFocus(Qt::TabFocusReason);
}

void TfrmZZMain::ScreenClosed(QWidget* screen)
{
    for (int i = 0; i < pgcTabs->count(); ++i) {
        if (screenOf(pgcTabs->widget(i)) == screen) {
            removeTab(i);
            return;
        }
    }
}

void TfrmZZMain::CloseActiveTab()
{
    // Acts only on the current tab; with no tabs it does nothing.
    if (pgcTabs->count() > 0)
        closeTab(pgcTabs->currentIndex());
}

bool TfrmZZMain::closeTab(int index)
{
    QWidget* page = pgcTabs->widget(index);
    QWidget* screen = screenOf(page);
    // A screen that refuses to close keeps its tab, and the caller gets false.
    if (screen && !screen->close())
        return false;
    // The screen may already have taken its tab along.
    const int i = pgcTabs->indexOf(page);
    if (i >= 0)
        removeTab(i);
    return true;
}

void TfrmZZMain::removeTab(int index)
{
    // The window-menu entry is found by position: the tab at index 2 owns entry 3.
    QWidget* page = pgcTabs->widget(index);
    const QList<QAction*> entries = mmuMenuWindow->actions();
    if (index + 1 < entries.size()) {
        QAction* entry = entries.at(index + 1);
        mmuMenuWindow->removeAction(entry);
        entry->deleteLater();
    }
    pgcTabs->removeTab(index);
    // The screen is destroyed after its own close handling has returned.
    page->hide();
    page->deleteLater();
    if (pgcTabs->count() == 0)
        m_central->setCurrentWidget(panTabs);
    refreshImages();
}

void TfrmZZMain::refreshImages()
{
    // Every tab and entry is first marked inactive; entry 0, the hidden close action, is skipped.
    const QList<QAction*> entries = mmuMenuWindow->actions();
    for (int i = 0; i < pgcTabs->count(); ++i)
        pgcTabs->setTabIcon(i, m_inactive);
    for (int i = 1; i < entries.size(); ++i)
        entries.at(i)->setIcon(m_inactive);
    const int active = pgcTabs->currentIndex();
    if (active >= 0) {
        pgcTabs->setTabIcon(active, m_active);
        if (active + 1 < entries.size())
            entries.at(active + 1)->setIcon(m_active);
    }
}

void TfrmZZMain::closeEvent(QCloseEvent* event)
{
    // The count is taken once, so the loop closes the current tab at most that many times and
    // stops at the first screen that refuses.
    const int n = pgcTabs->count();
    for (int k = 0; k < n; ++k) {
        if (!closeTab(pgcTabs->currentIndex()))
            break;
    }
    const bool allowed = pgcTabs->count() == 0;
    // The launcher is told of the exit even when a refusing screen keeps the window open.
    NotifyLauncherOfExit(m_launcherName);
    if (allowed)
        event->accept();
    else
        event->ignore();
}
