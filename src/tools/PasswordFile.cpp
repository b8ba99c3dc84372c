#include "tools/PasswordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Closes a file descriptor when it goes.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The present file, read without following a link; its owner and group in
// `st`. Empty when there is none (st.st_nlink stays 0).
QByteArray readExisting(const QString& path, struct stat& st)
{
    const QByteArray name = QFile::encodeName(path);
    Descriptor f;
    f.fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (f.fd < 0) {
        if (errno == ENOENT)
            return {};
        if (errno == ELOOP)
            fail(QStringLiteral("%1 is a symbolic link: refusing to write through it (remove the link, or "
                                "give --dir the folder it points into)")
                     .arg(path));
        fail(QStringLiteral("cannot read %1: %2").arg(path, systemError()));
    }
    if (::fstat(f.fd, &st) != 0)
        fail(QStringLiteral("cannot read %1: %2").arg(path, systemError()));
    if (!S_ISREG(st.st_mode))
        fail(QStringLiteral("%1 is not a regular file").arg(path));
    QFile in;
    if (!in.open(f.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        fail(QStringLiteral("cannot read %1: %2").arg(path, in.errorString()));
    return in.readAll();
}

} // namespace

void writePasswordFile(const QString& path, const QString& scrambled)
{
    struct stat old {};
    const QByteArray before = readExisting(path, old);
    const bool existed = old.st_nlink > 0;

    // A new file in the same folder, so that the rename below replaces the
    // old one in a single step.
    QTemporaryFile next(QFileInfo(path).absoluteDir().filePath(QStringLiteral("KXUpdate.ini.XXXXXX")));
    if (!next.open())
        fail(QStringLiteral("cannot create a file beside %1: %2").arg(path, next.errorString()));
    if (next.write(before) != before.size() || !next.flush())
        fail(QStringLiteral("cannot write %1: %2").arg(next.fileName(), next.errorString()));
    next.close();
    {
        QSettings ini(next.fileName(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("PROGRAM/PASS"), scrambled);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            fail(QStringLiteral("cannot write %1").arg(next.fileName()));
    }
    // The settings were written by replacing the new file: its present
    // inode is made owner-only, and given the old file's owner so that the
    // client reading it keeps doing so.
    const QByteArray nextName = QFile::encodeName(next.fileName());
    Descriptor f;
    f.fd = ::open(nextName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (f.fd < 0 || ::fchmod(f.fd, S_IRUSR | S_IWUSR) != 0)
        fail(QStringLiteral("cannot restrict %1 to its owner: %2").arg(next.fileName(), systemError()));
    if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        && ::fchown(f.fd, old.st_uid, old.st_gid) != 0)
        fail(QStringLiteral("%1 belongs to another user: cannot give the new file its owner (%2)")
                 .arg(path, systemError()));
    if (::fsync(f.fd) != 0)
        fail(QStringLiteral("cannot write %1: %2").arg(next.fileName(), systemError()));
    if (::rename(nextName.constData(), QFile::encodeName(path).constData()) != 0)
        fail(QStringLiteral("cannot replace %1: %2").arg(path, systemError()));
    next.setAutoRemove(false); // it is KXUpdate.ini now
}
