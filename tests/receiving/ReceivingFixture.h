#pragma once

// Rows the receiving tests start from, written as the screens before them
// write them.

#include <QList>
#include <QString>

namespace receivingtest {

// The first vendor in use.
QString vendor();
// A class of food ingredients ("LL...") and one of anything else.
QString foodClass();
QString otherClass();

// A new stock-managed item in use, of the class, bought in a unit holding
// `changeQty` stock units; no stock, receipt or cost anywhere yet.
void newItem(const QString& code, const QString& divideCode, double changeQty = 1);

struct Line {
    QString item;
    double qty = 0;  // purchase unit
    double cost = 0; // per purchase unit
    QString ordeNo = {};
    int ordeSeq = 0;
};

// An unconfirmed receipt of the vendor into the warehouse, stored as the
// receiving screen stores it (stock quantity = qty x conversion factor,
// taxable, outlet mark from the warehouse).
void receipt(const QString& inspNo, const QString& date, int num, const QString& strg, const QList<Line>& lines);

// An approved order of the vendor; with `requestStrg` it names a request of
// that warehouse. Each line asks for qty at cost.
void approvedOrder(const QString& ordeNo, const QString& date, int num, const QString& requestStrg, const QList<Line>& lines);

// "PUT_QTY/PUT_END" of each line of the order, by ORDE_SEQ.
QStringList orderLineState(const QString& ordeNo);

} // namespace receivingtest
