// Another program on a SQLite database, as a second workstation tool would
// be: opens the file read-write, runs one statement, prints the first column
// of each row on a line of its own, and closes (the last connection to
// close checkpoints and removes the journal).
//
//   sqlite-peek /tmp/x/purchasing.db "SELECT ITEM_NAME FROM OX010MS WHERE ITEM_CODE = '10201002'"
//
// Exit status 0 on success, 1 on a database error, 2 on wrong arguments.

#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sqlite-peek FILE STATEMENT\n");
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
