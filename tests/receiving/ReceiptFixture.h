#pragma once

// Receipts, orders and vendor returns of one day (the server's) for the
// receiving report tests, written straight into their tables; the
// confirmed receipts and the returns are posted to stock.
//
// Master rows of its own: items I1 (a food ingredient, class X0101) and
// I2 (class Y0101), warehouses W1, W2 (Z91, Z92), vendors V1 < V2 (VT0001,
// VT0002); the demo's documents of the same days name none of them.
//
// Order OT0001 (V1, confirmed, requested for W1), lines:
//   1 I1 10, all received     2 I1 5, 3 received        3 I2 4, closed
//   4 I2 7, cancelled         5 I2 2.5, none received   6 I1 6, 1 received, closed
// Order OT0002 (V2, confirmed, no request): I2 3. Order OT0003 (V1, not
// confirmed): I1 9.
//
// Receipts of the day:
//   RT0001 V1 W1 confirmed: I1 from OT0001/1 (10 bought, 9 good, 1 bad,
//          stock qty 20, 1000 + VAT 100) and from OT0001/2 (3, stock 6,
//          300.25 + 30): 1300.25 + 130
//   RT0002 V2 W2 unconfirmed: I2 without an order, 2 (stock 2), 0.35 + 0.04
//   RT0003 V1 W1 confirmed: I2 from OT0001/3, 4 (stock 4), 400 + 40
// Receipts of other months of the year (unconfirmed), V1 W1 I1:
//   RT0004 (month `otherMonth`): stock 4 for 1002, and a line of stock 0
//          for 999; RT0005 (month `zeroMonth`): a line of stock 0 for 500.
// Vendor returns of the day from W1, I1:
//   V1: returned goods 1 for 100 + 10, an exchange 1 for 50 + 5
//   V2: returned goods 1 for 70 + 7

#include <QString>

struct ReceiptFixture {
    QString today, year, otherMonth, zeroMonth; // months as "MM"
    QString i1, i2, w1, w2, v1, v2;
    QString i1Name, v1Name, w1Name;
    QString i1Major, i2Major; // the items' level-1 classes
};

// Writes and posts the fixture; fails the test (QVERIFY) on a refusal.
ReceiptFixture insertReceiptFixture();
