/*
 * Launcher window that checks a database, a DB user and an employee number, then starts the
 * purchasing client as a detached process. signIn opens a connection scoped to that call, looks
 * the employee up in QA010MS, keeps the four values and enables the start button. Any edit to the
 * three inputs calls signOut, which clears them again, so startPurchasing only passes values that
 * were checked together. A local server reads line-based notices from connecting processes, and a
 * client-exit notice brings this window back to the front. The inputs are restored from veld.ini
 * beside the executable and saved there after each successful sign-in.
 */
#include "launcher/LauncherWindow.h"

#include "common/Messages.h"
#include "common/ProgramHost.h"
#include "common/Session.h"
#include "common/Utility.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "database/Query.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// Group name used by both loadSettings and saveSettings in veld.ini.
const QString kSection = QStringLiteral("LAUNCHER");
// Used for the DB user field when veld.ini holds no DB_USER value.
const QString kDefaultDbUser = QStringLiteral("purchasing");
const QString kSignInHint = QStringLiteral("사번을 입력하고 Enter 키를 누르십시오.");

QLineEdit* makeEdit(QWidget* parent, const QString& name)
{
    // The edit is parented to the given widget, so Qt owns and deletes it.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(340);
    return edit;
}

} // namespace

Tfrm_0Main::Tfrm_0Main(const QString& exeDir, QWidget* parent)
    : QWidget(parent), m_exeDir(WithTrailingSeparator(exeDir))
{
    setObjectName(QStringLiteral("frm_0Main"));
    setWindowTitle(QStringLiteral("리조트 통합 시스템"));

    // The client and the launcher share one folder, so the password rule
    // reads KXUpdate.ini from here.
    gExeDir = m_exeDir;

    // Starting the client goes through this callable; the default starts the program detached, so
    // it runs apart from the launcher's own process.
    m_starter = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };

    // The order matters. loadSettings fills and focuses edits that buildLayout creates, and listen
    // may write an error into lblSTATUS, which must already exist.
    buildLayout();
    loadSettings();
    listen();
}

QString Tfrm_0Main::defaultDatabase(const QString& exeDir)
{
    // The database defaults to data/purchasing.db beside the executable's folder. For example,
    // exeDir "/opt/app/bin" gives "/opt/app/data/purchasing.db" once cleanPath resolves the "..".
    return QDir::cleanPath(QFileInfo(WithTrailingSeparator(exeDir) + QStringLiteral("../data/purchasing.db"))
                               .absoluteFilePath());
}

void Tfrm_0Main::buildLayout()
{
    auto* banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("pnlBANNER"));
    banner->setStyleSheet(QStringLiteral(
        "#pnlBANNER { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #14355c, stop:1 #2f7fa3); }"
        "#pnlBANNER QLabel { color: white; background: transparent; }"));
    auto* title = new QLabel(QStringLiteral("리조트 통합 시스템"), banner);
    QFont titleFont = title->font();
    titleFont.setPixelSize(22);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* subtitle = new QLabel(QStringLiteral("데이터베이스와 사번을 확인하고 프로그램을 시작합니다."), banner);
    auto* bannerLayout = new QVBoxLayout(banner);
    bannerLayout->setContentsMargins(20, 16, 20, 14);
    bannerLayout->setSpacing(4);
    bannerLayout->addWidget(title);
    bannerLayout->addWidget(subtitle);

    edtDATABASE = makeEdit(this, QStringLiteral("edtDATABASE"));
    edtDATABASE->setToolTip(QStringLiteral("SQLite 파일 경로 또는 PostgreSQL 서비스·데이터베이스 이름"));
    edtDB_USER = makeEdit(this, QStringLiteral("edtDB_USER"));
    edtEMP_NO = makeEdit(this, QStringLiteral("edtEMP_NO"));
    // The employee number field accepts at most 8 characters.
    edtEMP_NO->setMaxLength(8);
    edtEMP_NAME = makeEdit(this, QStringLiteral("edtEMP_NAME"));
    edtEMP_NAME->setReadOnly(true);
    edtEMP_NAME->setFocusPolicy(Qt::NoFocus);
    edtEMP_NAME->setStyleSheet(QStringLiteral("QLineEdit { background: #eef1f4; }"));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(8);
    form->addRow(QStringLiteral("데이터베이스"), edtDATABASE);
    form->addRow(QStringLiteral("DB 사용자"), edtDB_USER);
    form->addRow(QStringLiteral("사번"), edtEMP_NO);
    form->addRow(QStringLiteral("성명"), edtEMP_NAME);

    btnPURCHASING = new QPushButton(QStringLiteral("구매 자재 관리"), this);
    btnPURCHASING->setObjectName(QStringLiteral("btnPURCHASING"));
    btnPURCHASING->setAutoDefault(true); // Enter on the focused button starts the client
    btnPURCHASING->setMinimumSize(160, 34);
    // The button stays disabled until signIn succeeds, and signOut disables it again.
    btnPURCHASING->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPURCHASING);

    lblSTATUS = new QLabel(this);
    lblSTATUS->setObjectName(QStringLiteral("lblSTATUS"));
    lblSTATUS->setFrameShape(QFrame::StyledPanel);
    lblSTATUS->setFrameShadow(QFrame::Sunken);
    lblSTATUS->setMargin(4);
    // The height leaves room for one text line plus the label's margin and frame.
    lblSTATUS->setMinimumHeight(lblSTATUS->fontMetrics().height() + 12);
    lblSTATUS->setText(kSignInHint);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 16, 20, 12);
    body->setSpacing(14);
    body->addLayout(form);
    body->addLayout(buttons);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(banner);
    root->addLayout(body);
    root->addStretch();
    auto* statusRow = new QVBoxLayout;
    statusRow->setContentsMargins(6, 0, 6, 6);
    statusRow->addWidget(lblSTATUS);
    root->addLayout(statusRow);

    // Enter moves on; on the employee number it signs in.
    connect(edtDATABASE, &QLineEdit::returnPressed, edtDB_USER, [this] { edtDB_USER->setFocus(); });
    connect(edtDB_USER, &QLineEdit::returnPressed, edtEMP_NO, [this] { edtEMP_NO->setFocus(); });
    // The bool that signIn returns is ignored when it runs as this slot.
    connect(edtEMP_NO, &QLineEdit::returnPressed, this, &Tfrm_0Main::signIn);
    connect(btnPURCHASING, &QPushButton::clicked, this, &Tfrm_0Main::startPurchasing);
    // A change to what was signed in with asks for a new sign-in.
    for (QLineEdit* edit : {edtDATABASE, edtDB_USER, edtEMP_NO})
        connect(edit, &QLineEdit::textEdited, this, &Tfrm_0Main::signOut);

    // Tab moves in the same order as the Enter chain above and ends on the start button.
    setTabOrder(edtDATABASE, edtDB_USER);
    setTabOrder(edtDB_USER, edtEMP_NO);
    setTabOrder(edtEMP_NO, btnPURCHASING);
}

void Tfrm_0Main::listen()
{
    // A launcher that ended abnormally can leave its socket behind.
    QLocalServer::removeServer(serverName());
    // If listening fails, sign-in and start still work, but client exits are never reported; the
    // error replaces the sign-in hint.
    if (!m_server.listen(serverName())) {
        lblSTATUS->setText(QStringLiteral("종료 알림을 받을 수 없습니다: %1").arg(m_server.errorString()));
        return;
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal can stand for several pending sockets, so all of them are
        // drained.
        while (QLocalSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readNotices(socket); });
            // Reading once more on disconnect picks up a last line that arrived together with the
            // close, before the socket is scheduled for deletion.
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                readNotices(socket);
                socket->deleteLater();
            });
            readNotices(socket); // what arrived before the connections were made
        }
    });
}

void Tfrm_0Main::readNotices(QLocalSocket* socket)
{
    // Only complete lines are consumed, so a partial line waits in the socket buffer for the next
    // readyRead. Lines that are not the WM_ZZ_CLIENTEXIT number are read and discarded.
    while (socket->canReadLine()) {
        bool ok = false;
        const int message = socket->readLine().trimmed().toInt(&ok);
        if (ok && message == WM_ZZ_CLIENTEXIT)
            onClientExit();
    }
}

void Tfrm_0Main::onClientExit()
{
    // The window is restored if minimized and raised, so the user sees the exit text; clientExited
    // is emitted last.
    lblSTATUS->setText(clientExitText());
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    emit clientExited();
}

void Tfrm_0Main::signOut()
{
    // When nothing is signed in and no name is shown, it returns at once, so the textEdited signal
    // fired on every keystroke does not keep resetting the status label.
    if (!m_signedIn && edtEMP_NAME->text().isEmpty())
        return;
    m_signedIn = false;
    m_database.clear();
    m_dbUser.clear();
    m_empNo.clear();
    m_empName.clear();
    edtEMP_NAME->clear();
    btnPURCHASING->setEnabled(false);
    lblSTATUS->setText(kSignInHint);
}

bool Tfrm_0Main::signIn()
{
    // Signing out first means any failed attempt below leaves the window signed out with the
    // button disabled.
    signOut();
    const QString database = edtDATABASE->text().trimmed();
    const QString user = edtDB_USER->text().trimmed();
    const QString empNo = edtEMP_NO->text().trimmed();
    // The fields are checked in order, and only the first empty one gets a message and the focus.
    // The struct holds references to the trimmed locals above.
    const struct {
        const QString& value;
        QLineEdit* edit;
        QString missing;
    } required[] = {
        {database, edtDATABASE, QStringLiteral("데이터베이스를 입력하십시오.")},
        {user, edtDB_USER, QStringLiteral("DB 사용자를 입력하십시오.")},
        {empNo, edtEMP_NO, QStringLiteral("사번을 입력하십시오.")},
    };
    for (const auto& field : required) {
        if (field.value.isEmpty()) {
            ShowInfoMsg(field.missing);
            field.edit->setFocus();
            return false;
        }
    }

    bool found = false;
    QString name;
    {
        // The connection is scoped to this block; the client later receives the same database,
        // user and employee values as arguments.
        db::Database con(QStringLiteral("veld"));
        try {
            // The password is not typed in; DatabasePassword derives it from the DB user.
            con.open(database, user, DatabasePassword(user));
        } catch (const db::DbError& e) {
            // A connection failure puts focus back on the database field, which is the most likely
            // input to be wrong.
            ShowErrorMsg(ConnectFailureText(e, con.dialect()));
            edtDATABASE->setFocus();
            return false;
        } catch (const EConvertError& e) {
            // A PASS in KXUpdate.ini that is not a scrambled password.
            ShowErrorMsg(ConnectFailureText(db::DbError(e.text()), con.dialect()));
            return false;
        }
        try {
            db::Query q(con, QStringLiteral("SELECT EMP_K_NAME FROM QA010MS WHERE EMP_NO = :EMP_NO"));
            q.bind(QStringLiteral("EMP_NO"), empNo).exec();
            // found is true only when a row exists for the employee number; the name is then read
            // from that row.
            found = q.next();
            if (found)
                name = q.text(QStringLiteral("EMP_K_NAME"));
        } catch (const db::DbError& e) {
            ShowErrorMsg(QStringLiteral("사원 정보를 읽을 수 없습니다.\r\r에러내용:\r") + e.driverText());
            return false;
        }
    }

    if (!found) {
        ShowInfoMsg(QStringLiteral("등록되지 않은 사번입니다. (%1)").arg(empNo));
        edtEMP_NO->setFocus();
        // The unregistered number is selected, so typing replaces it.
        edtEMP_NO->selectAll();
        return false;
    }

    // The values are stored only after every check has passed. Both startPurchasing and
    // saveSettings use these stored copies, not the current edit texts.
    m_signedIn = true;
    m_database = database;
    m_dbUser = user;
    m_empNo = empNo;
    m_empName = name;
    edtEMP_NAME->setText(name);
    btnPURCHASING->setEnabled(true);
    btnPURCHASING->setFocus();
    lblSTATUS->setText(QStringLiteral("%1 님, [구매 자재 관리]를 눌러 시작하십시오.").arg(name));
    saveSettings();
    return true;
}

bool Tfrm_0Main::startPurchasing()
{
    // Without a successful sign-in, nothing starts and false is returned.
    if (!m_signedIn)
        return false;
    const QString program = m_exeDir + QStringLiteral("purchasing");
    // The client program is "purchasing" in the launcher's folder. Its arguments are, in order,
    // the database, DB user, employee number and employee name.
    if (!m_starter(program, {m_database, m_dbUser, m_empNo, m_empName})) {
        ShowErrorMsg(QStringLiteral("구매 자재 관리 프로그램을 시작할 수 없습니다.\r") + QDir::toNativeSeparators(program));
        return false;
    }
    lblSTATUS->setText(QStringLiteral("구매 자재 관리 프로그램을 시작했습니다."));
    return true;
}

void Tfrm_0Main::loadSettings()
{
    QSettings ini(m_exeDir + QStringLiteral("veld.ini"), QSettings::IniFormat);
    ini.beginGroup(kSection);
    // The database falls back to defaultDatabase when the ini has no value; the employee number
    // falls back to empty.
    edtDATABASE->setText(ini.value(QStringLiteral("DATABASE"), defaultDatabase(m_exeDir)).toString());
    edtDB_USER->setText(ini.value(QStringLiteral("DB_USER"), kDefaultDbUser).toString());
    edtEMP_NO->setText(ini.value(QStringLiteral("EMP_NO")).toString());
    // Focus goes to the first of database and DB user that is empty, and otherwise to the employee
    // number.
    QLineEdit* first = edtDATABASE->text().isEmpty() ? edtDATABASE
                       : edtDB_USER->text().isEmpty() ? edtDB_USER
                                                      : edtEMP_NO;
    first->setFocus();
}

void Tfrm_0Main::saveSettings() const
{
    // Writes the stored sign-in values, which signIn calls only after a successful sign-in, so the
    // ini keeps the last combination that passed.
    QSettings ini(m_exeDir + QStringLiteral("veld.ini"), QSettings::IniFormat);
    ini.beginGroup(kSection);
    ini.setValue(QStringLiteral("DATABASE"), m_database);
    ini.setValue(QStringLiteral("DB_USER"), m_dbUser);
    ini.setValue(QStringLiteral("EMP_NO"), m_empNo);
}
