#include "database/SqliteLocks.h"
#include "database/DbError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#ifdef Q_OS_LINUX
#include <charconv>
#include <fcntl.h>
#include <limits>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace db {

namespace {

#ifdef Q_OS_LINUX

sqlite3* rawHandle(const QSqlDatabase& connection)
{
    if (!connection.isOpen() || !connection.driver())
        return nullptr;
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// SQLite's unix locking: a shared lock is a read lock from the byte after
// the pending and reserved bytes (0x40000002) on, and a connection that has
// the -shm file open keeps a read lock on its byte 128 (its "dead-man
// switch", after the eight lock bytes from 120) until it closes.
constexpr unsigned long long kSharedFirst = 0x40000002ULL;
constexpr unsigned long long kShmDeadMan = 128;

// This process as the lock table names it. The table speaks in the pid
// namespace of the /proc it is read from, and /proc/self names the process
// in that same namespace.
long lockTablePid()
{
    static const long pid = [] {
        char text[32] = {};
        const ssize_t n = readlink("/proc/self", text, sizeof text - 1);
        long value = 0;
        if (n > 0)
            std::from_chars(text, text + n, value);
        return value;
    }();
    return pid;
}

bool readLockTable(std::string& text)
{
    const int fd = ::open("/proc/locks", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char chunk[16384];
    ssize_t n = 0;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0)
        text.append(chunk, size_t(n));
    ::close(fd);
    return n == 0;
}

template <class T>
bool number(std::string_view text, T& value)
{
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc();
}

// One held lock of the table: "1: POSIX  ADVISORY  READ 4711 fe:00:1234 128 128"
// (id, kind, mode, pid, device:inode, first and last byte or EOF). Lines of
// locks still waiting ("1: -> POSIX ...") hold nothing.
struct HeldLock {
    long pid = 0;
    unsigned long long inode = 0;
    unsigned long long first = 0;
    unsigned long long last = 0;
};

bool parseLock(std::string_view line, HeldLock& lock)
{
    std::string_view fields[8];
    size_t count = 0;
    size_t at = 0;
    while (count < 8) {
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos)
            break;
        const size_t end = std::min(line.find(' ', at), line.size());
        fields[count++] = line.substr(at, end - at);
        at = end;
    }
    if (count < 8 || fields[1] != "POSIX")
        return false;
    const size_t colon = fields[5].rfind(':');
    if (colon == std::string_view::npos || !number(fields[4], lock.pid)
        || !number(fields[5].substr(colon + 1), lock.inode) || !number(fields[6], lock.first))
        return false;
    if (fields[7] == "EOF")
        lock.last = std::numeric_limits<unsigned long long>::max();
    else if (!number(fields[7], lock.last))
        return false;
    return true;
}

bool inWalMode(sqlite3* raw)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(raw, "PRAGMA main.journal_mode", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    bool wal = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        wal = mode && sqlite3_stricmp(mode, "wal") == 0;
    }
    sqlite3_finalize(statement);
    return wal;
}

SqliteLocks locksOnLinux(sqlite3* raw)
{
    if (!raw || sqlite3_db_readonly(raw, "main") != 0)
        return SqliteLocks::Unknown;
    const char* name = sqlite3_db_filename(raw, "main");
    if (!name || !*name)
        return SqliteLocks::Unknown;
    const std::string dbPath(name);
    const std::string shmPath = dbPath + "-shm";
    // Only stat(): opening either file to look at it would drop the locks.
    struct stat dbFile {};
    struct stat shmFile {};
    const bool shmThere = ::stat(shmPath.c_str(), &shmFile) == 0;
    // A rollback journal holds no locks between transactions.
    if (!shmThere && !inWalMode(raw))
        return SqliteLocks::Unknown;
    // Files taken away from under the connection.
    if (!shmThere || ::stat(dbPath.c_str(), &dbFile) != 0)
        return SqliteLocks::Lost;

    std::string table;
    const long pid = lockTablePid();
    if (pid <= 0 || !readLockTable(table))
        return SqliteLocks::Unknown;
    // Files are matched by inode alone: the device number stat() reports
    // need not be the table's (on btrfs it is the subvolume's own).
    bool onDb = false;
    bool onShm = false;
    size_t start = 0;
    const std::string_view all(table);
    while (start < all.size() && !(onDb && onShm)) {
        const size_t end = std::min(all.find('\n', start), all.size());
        HeldLock lock;
        if (parseLock(all.substr(start, end - start), lock) && lock.pid == pid) {
            if (lock.inode == dbFile.st_ino && lock.first <= kSharedFirst && kSharedFirst <= lock.last)
                onDb = true;
            if (lock.inode == shmFile.st_ino && lock.first <= kShmDeadMan && kShmDeadMan <= lock.last)
                onShm = true;
        }
        start = end + 1;
    }
    return onDb && onShm ? SqliteLocks::Held : SqliteLocks::Lost;
}

#endif

} // namespace

SqliteLocks sqliteLocksOf(const QSqlDatabase& connection)
{
#ifdef Q_OS_LINUX
    return locksOnLinux(rawHandle(connection));
#else
    Q_UNUSED(connection);
    return SqliteLocks::Unknown;
#endif
}

QString sqliteLocksLostText()
{
    return QStringLiteral("데이터베이스 파일의 잠금이 풀려 이대로 저장하면 자료가 손실될 수 있으므로 처리를 중단했습니다. "
                          "저장된 내용은 없습니다.\r프로그램을 종료하고 다시 실행하십시오.");
}

void requireSqliteLocks(const QSqlDatabase& connection)
{
    if (sqliteLocksOf(connection) == SqliteLocks::Lost)
        throw DbError(sqliteLocksLostText(), QStringLiteral("SQLITE_LOCKS_LOST"));
}

} // namespace db
