/*
 * Routes the client's message boxes, yes/no questions, save dialogs and modal windows through
 * replaceable services held in file-level pointers. When no service is set, built-in defaults show
 * Qt dialogs over the active window. The Show and Ask helpers all go through messageService(), so
 * setMessageService redirects every one of them until nullptr restores the default. Save dialogs
 * start in SaveDialogFolder(), which remembers the last folder saved into in this session and
 * steers away from the SQLite database's folder.
 */
#include "common/Messages.h"

#include <QDialog>

#include "database/Database.h"
#include "toolkit/FileDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

namespace {

// Texts of the system break their lines with carriage returns ("\r\r").
QString boxText(QString text)
{
    // "\r\n" is replaced first, so a pair becomes one newline instead of two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The active window parents the box; with no active window the box has no parent.
bool askYesNo(const QString& caption, const QString& text)
{
    return QMessageBox::question(QApplication::activeWindow(), caption, boxText(text),
                                 QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

class BoxService : public MessageService {
public:
    void information(const QString& text) override
    {
        QMessageBox::information(QApplication::activeWindow(), applicationTitle(), boxText(text));
    }
    void error(const QString& text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), applicationTitle(), boxText(text));
    }
    bool question(const QString& text) override
    {
        return askYesNo(applicationTitle(), text);
    }
    bool captionedQuestion(const QString& caption, const QString& text) override
    {
        return askYesNo(caption, text);
    }
    void captionedError(const QString& caption, const QString& text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), caption, boxText(text));
    }
};

// The installed service is not owned here; when it is null, messageService() answers the built-in
// BoxService.
MessageService* g_service = nullptr;

// The folder a save went to last in this session.
QString g_lastSaveFolder;

QString canonicalFolder(const QString& folder)
{
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path is used
    // then, so both sides of the comparison in SaveDialogFolder have the same form.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

// The folder of the client's SQLite database, "" on a server database.
QString databaseFolder()
{
    const db::Database& db = db::dbsDB();
    // A closed database or a server dialect gives an empty folder, which never equals the
    // canonical path of an existing folder, so no candidate is avoided.
    if (!db.isOpen() || !db.dialect().isSQLite())
        return {};
    return canonicalFolder(QFileInfo(db.databaseName()).absolutePath());
}

} // namespace

QString SaveDialogFolder()
{
    // Never the database's folder: nothing there is for the user, and a
    // slip there could overwrite the database itself.
    const QString avoid = databaseFolder();
    const QStringList candidates = {
        g_lastSaveFolder,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
        QDir::homePath(),
        QDir::tempPath(),
    };
    // Candidates are tried in order: empty or missing folders are skipped, and one that resolves
    // to the database folder is passed over for the next. The root folder is the last resort.
    for (const QString& folder : candidates) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QString canonical = canonicalFolder(folder);
        if (canonical != avoid)
            return canonical;
    }
    return QDir::rootPath();
}

bool MessageService::captionedQuestion(const QString&, const QString& text)
{
    return question(text);
}

void MessageService::captionedError(const QString&, const QString& text)
{
    error(text);
}

QString MessageService::saveFileName(QWidget* owner, const QString& proposedName, const QString& filter)
{
    // The caller asks about an existing file itself.
    const QString path = AskSaveFileName(owner, QString(), SaveDialogFolder(), proposedName, FileDialogFilter(filter),
                                         false);
    // Only an accepted dialog moves the remembered folder; cancelling keeps the old one.
    if (!path.isEmpty())
        g_lastSaveFolder = QFileInfo(path).absolutePath();
    return path;
}

bool MessageService::openDocument(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString FileDialogFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // Pairs are read two at a time, and a trailing description without a mask is dropped. For
    // "Excel 파일(*.xls)|*.xls" the masks are "*.xls" and the named part is "(*.xls)". The
    // description is then cut to "Excel 파일", and the filter becomes "Excel 파일 (*.xls)". A mask
    // list "*.xls;*.xlsx" becomes "*.xls *.xlsx".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString masks = parts.at(i + 1).trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        // The description usually names the masks already: "Excel 파일(*.xls)".
        const QString named = QLatin1Char('(') + masks + QLatin1Char(')');
        if (description.endsWith(named))
            description.chop(named.size());
        filters << description.trimmed() + QLatin1Char(' ') + named;
    }
    return filters.join(QStringLiteral(";;"));
}

QString applicationTitle()
{
    return QStringLiteral(" 구매 자재 관리");
}

MessageService& messageService()
{
    // The default service is a function-local static, built on first use.
    static BoxService boxes;
    return g_service ? *g_service : boxes;
}

void setMessageService(MessageService* service)
{
    g_service = service;
}

void ShowInfoMsg(const QString& text) { messageService().information(text); }
void ShowErrorMsg(const QString& text) { messageService().error(text); }
bool AskYesNo(const QString& text) { return messageService().question(text); }

namespace {
// gDefaultModals runs dialog.exec(); gModals, when set, is used instead and is not owned.
ModalService gDefaultModals;
ModalService* gModals = nullptr;
} // namespace

int ModalService::run(QDialog& dialog)
{
    return dialog.exec();
}

ModalService& modalService()
{
    return gModals ? *gModals : gDefaultModals;
}

void setModalService(ModalService* service)
{
    gModals = service;
}
