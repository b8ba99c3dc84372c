#pragma once

// bench-engine --workload peer: the workload shape a peer measured for the
// stock module of an open-source ERP, generated in process and posted
// through the engine as documents.

namespace db {
class Database;
}

namespace bench {

struct Args;

// 500 items x 10 warehouses; 20,000 moves over one month (40% receipt,
// 50% issue and 10% transfer lines, documents of 1-5 lines) posted in 200
// transactions of 100 moves with synchronous FULL; then the stock of every
// item and warehouse (one statement, warm), the month closing and the
// rebuild of the month's costs (reset and every day closed in turn); then
// the posting rate at the usual settings and with one document per
// transaction. Needs a database without documents (an empty SQLite file,
// or a PostgreSQL database made by "purchasing-db init").
void runPeerWorkload(db::Database& con, const Args& a);

} // namespace bench
