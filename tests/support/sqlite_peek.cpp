// Another program on a SQLite database, as a second workstation tool would
// be: opens the file read-write, runs one statement, prints the first column
// of each row on a line of its own, and closes (the last connection to
// close checkpoints and removes the journal).
//
//   sqlite-peek /tmp/x/purchasing.db "SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = '10201002'"
//
// With --lock-holders it reads the system's lock table instead, as any
// program can: which processes hold the locks SQLite keeps while a
// connection has a database open in WAL mode, a shared lock on the file
// and a read lock on the dead-man byte of its -shm file. Prints both
// process ids ("4711 4711"), 0 for a lock nobody holds.
//
//   sqlite-peek --lock-holders /tmp/x/purchasing.db
//
// Exit status 0 on success, 1 on a database error, 2 on wrong arguments.

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The process whose lock stands in the way of a write lock on `length`
// bytes from `start`, 0 when none does (or there is no such file).
long lockHolder(const std::string& path, off_t start, off_t length)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    long pid = 0;
    if (fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK)
        pid = lock.l_pid;
    close(fd);
    return pid;
}

int printLockHolders(const std::string& file)
{
    // SQLite's unix locking: the shared range begins 2 bytes after the
    // pending byte (0x40000000) and is 510 bytes long; the -shm file's
    // dead-man byte is 128.
    std::printf("%ld %ld\n", lockHolder(file, 0x40000002, 510), lockHolder(file + "-shm", 128, 1));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--lock-holders") == 0)
        return printLockHolders(argv[2]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: sqlite-peek FILE STATEMENT | sqlite-peek --lock-holders FILE\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, argv[2], -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        std::printf("%s\n", text ? reinterpret_cast<const char*>(text) : "");
        rc = SQLITE_OK;
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok)
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ok ? 0 : 1;
}
