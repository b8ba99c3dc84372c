#pragma once

namespace db {

class Database;

// Loads the demonstration data of a resort into a database whose schema is
// current. Runs in one transaction; refuses a database that already holds it.
void loadDemoData(Database& db);

} // namespace db
