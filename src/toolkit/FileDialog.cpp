#include "toolkit/FileDialog.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QStyle>
#include <QUrl>

namespace {

// Icons and type texts from what a folder listing already knows: whether an
// entry is a folder, and its name. The standard providers ask the desktop
// or the MIME database, which opens a file to read its first bytes whenever
// its name does not tell (a database, its -wal and -shm files).
class TNameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override
    {
        return type == File ? m_file : m_folder;
    }

    QIcon icon(const QFileInfo& info) const override
    {
        return info.isDir() ? m_folder : m_file;
    }

    QString type(const QFileInfo& info) const override
    {
        if (info.isDir())
            return QStringLiteral("Folder");
        const QMimeType mime = m_mime.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase m_mime;
    QIcon m_file = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    QIcon m_folder = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
};

// A folder as the system resolves it (links followed), by names only.
QString resolvedFolder(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The files of the process's open SQLite databases: what the connections
// name, and where a linked database really lies (SQLite keeps the journals
// beside the file a link leads to).
class TDatabaseFiles {
public:
    TDatabaseFiles()
    {
        for (const QString& name : QSqlDatabase::connectionNames()) {
            const QSqlDatabase con = QSqlDatabase::database(name, false);
            if (!con.isOpen() || con.driverName() != QLatin1String("QSQLITE"))
                continue;
            QString file = con.databaseName();
            if (file.startsWith(QLatin1String("file:")))
                file = QUrl(file).toLocalFile();
            if (file.isEmpty() || file == QLatin1String(":memory:"))
                continue;
            const QFileInfo info(file);
            add(info.absoluteFilePath());
            if (!info.canonicalFilePath().isEmpty())
                add(info.canonicalFilePath());
        }
    }

    bool contains(const QString& path) const
    {
        const QFileInfo info(path);
        const QString name = info.fileName();
        return m_names.contains(name) && m_paths.contains(resolvedFolder(info.absolutePath()) + QLatin1Char('/') + name);
    }

private:
    void add(const QString& database)
    {
        const QFileInfo info(database);
        const QString folder = resolvedFolder(info.absolutePath()) + QLatin1Char('/');
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            const QString name = info.fileName() + QLatin1String(suffix);
            m_names.insert(name);
            m_paths.insert(folder + name);
        }
    }

    QSet<QString> m_names;
    QSet<QString> m_paths;
};

// A folder listing without the database's files. Sorting stays with the
// file model (folders first).
class TWithoutDatabaseFiles : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void sort(int column, Qt::SortOrder order) override
    {
        if (sourceModel())
            sourceModel()->sort(column, order);
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(sourceRow, 0, sourceParent);
        return files->isDir(index) || !m_databaseFiles.contains(files->filePath(index));
    }

private:
    TDatabaseFiles m_databaseFiles;
};

// Qt's dialog, which refuses a database file as the answer.
class TSaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        for (const QString& path : chosen) {
            if (IsDatabaseFile(path)) {
                QMessageBox::warning(this, windowTitle(),
                                     QStringLiteral("데이터베이스 파일에는 저장할 수 없습니다.\n"
                                                    "다른 파일 이름을 지정하십시오.\n\n%1")
                                         .arg(QDir::toNativeSeparators(path)));
                return;
            }
        }
        QFileDialog::accept();
    }
};

} // namespace

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& fileName,
                        const QString& filters, bool confirmOverwrite)
{
    TNameOnlyIconProvider icons;
    TSaveFileDialog dialog(parent, caption, folder, filters);
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks
        | QFileDialog::DontUseCustomDirectoryIcons;
    if (!confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    dialog.setOptions(options);
    // Both before the event loop runs: the dialog's model learns the types
    // of the files it lists only when its listing arrives there.
    dialog.setIconProvider(&icons);
    dialog.setProxyModel(new TWithoutDatabaseFiles(&dialog));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

bool IsDatabaseFile(const QString& path)
{
    return !path.isEmpty() && TDatabaseFiles().contains(path);
}

void RemoveFileModels(QWidget* dialog)
{
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        QPointer<QCompleter> completer = edit->completer();
        if (completer && qobject_cast<QFileSystemModel*>(completer->model())) {
            edit->setCompleter(nullptr); // deletes a completer the field owns
            delete completer;
        }
    }
    for (QFileSystemModel* model : dialog->findChildren<QFileSystemModel*>())
        delete model;
}
