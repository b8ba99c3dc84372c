#include "toolkit/FileDialog.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace {

// Icons and type texts from what a folder listing already knows: whether an
// entry is a folder, and its name. The standard providers ask the desktop
// or the MIME database, which opens a file to read its first bytes whenever
// its name does not tell (a database, its -wal and -shm files).
class TNameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override
    {
        return QApplication::style()->standardIcon(type == File ? QStyle::SP_FileIcon : QStyle::SP_DirIcon);
    }

    QIcon icon(const QFileInfo& info) const override
    {
        return QApplication::style()->standardIcon(info.isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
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
};

} // namespace

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& fileName,
                        const QString& filters, bool confirmOverwrite)
{
    TNameOnlyIconProvider icons;
    QFileDialog dialog(parent, caption, folder, filters);
    QFileDialog::Options options = QFileDialog::DontUseNativeDialog | QFileDialog::DontResolveSymlinks
        | QFileDialog::DontUseCustomDirectoryIcons;
    if (!confirmOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    dialog.setOptions(options);
    // Set before the dialog is shown: the views ask for icons only then.
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
