/*
 * Runs a statement and hands its rows either to a client data set or to a tree widget. OpenDataSet
 * first reads every row into plain vectors, evens out number types column by column with
 * normaliseNumbers and checks the requested key fields. Only after that does it replace the data
 * set's records, so an error thrown up to that point leaves the old records in place. FillTree
 * rebuilds a tree from rows whose texts carry one leading tab per depth. It takes the current
 * node's code through TreeCode before clearing, then selects that code again once the tree is
 * rebuilt.
 */
#include "common/DataSetQuery.h"

#include "database/Query.h"
#include "toolkit/ClientDataSet.h"

#include <QSignalBlocker>
#include <QSqlField>
#include <QSqlRecord>
#include <QTreeWidget>

namespace {

bool isDecimal(QMetaType type)
{
    // Only these two driver types count as decimal; any other column becomes decimal only when one
    // of its stored values is a double, as the scan in normaliseNumbers checks.
    return type.id() == QMetaType::Double || type.id() == QMetaType::Float;
}

bool isInteger(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

// A decimal column may deliver integers (SQLite stores 2.0 as 2) or numeric
// text (a high-precision driver); both become doubles. A column holding any
// double is made all doubles as well, for expressions whose first value
// happened to be whole. Whole numbers of other columns become qlonglong.
void normaliseNumbers(const QSqlRecord& record, QList<QVector<QVariant>>& rows)
{
    for (int c = 0; c < record.count(); ++c) {
        bool decimal = isDecimal(record.field(c).metaType());
        // The scan stops at the first double it finds, so one double anywhere in a column makes
        // the whole column decimal.
        for (int r = 0; r < rows.size() && !decimal; ++r)
            decimal = rows.at(r).at(c).typeId() == QMetaType::Double;
        if (!decimal) {
            // Whole numbers come as int, qlonglong or qulonglong depending on
            // engine and column type: one type for all.
            for (QVector<QVariant>& row : rows)
                if (isInteger(row.at(c)) && row.at(c).typeId() != QMetaType::LongLong)
                    row[c] = row.at(c).toLongLong();
            continue;
        }
        for (QVector<QVariant>& row : rows) {
            QVariant& v = row[c];
            // An invalid or null value is replaced by an empty value of type double, so every
            // value of a decimal column carries the same type.
            if (!v.isValid() || v.isNull()) {
                v = QVariant(QMetaType::fromType<double>());
            } else if (isInteger(v) || v.typeId() == QMetaType::QString) {
                // Text that does not parse as a number stays as it is: "12.50" becomes 12.5, while
                // "n/a" remains text.
                bool ok = false;
                const double d = v.toDouble(&ok);
                if (ok)
                    v = d;
            }
        }
    }
}

} // namespace

void OpenDataSet(TClientDataSet& cds, db::Database& db, const QString& sql, const QVariantHash& params,
                 const QStringList& keyFields)
{
    db::Query query(db, sql);
    query.bindAll(params);
    query.exec();
    const QStringList names = query.fieldNames();
    const QSqlRecord record = query.record();
    QList<QVector<QVariant>> rows;
    while (query.next()) {
        QVector<QVariant> row(names.size());
        for (int i = 0; i < names.size(); ++i)
            row[i] = query.value(i);
        rows.append(std::move(row));
    }
    // Normalising and the key check both come before Load, so a missing key field throws while the
    // data set still holds its old records.
    normaliseNumbers(record, rows);
    // Each key name is trimmed and upper-cased before the lookup, so " purc_date" matches the
    // column PURC_DATE.
    for (const QString& f : keyFields)
        if (!names.contains(f.trimmed().toUpper()))
            throw EDataSetError(QStringLiteral("%1: 결과에 없는 키 필드입니다: %2").arg(cds.objectName(), f));

    QVariantList keys;
    // The old key values and position must be read before Load replaces the records; a key field
    // the data set does not have contributes a null value.
    const int oldRecNo = cds.RecNo();
    if (!keyFields.isEmpty() && !cds.IsEmpty())
        for (const QString& f : keyFields)
            keys << (cds.HasField(f) ? cds.Value(f) : QVariant());

    cds.DisableControls();
    cds.Load(names, std::move(rows));
    // When the old record is gone, the old position is kept but capped at the new count: record 7
    // of a reload down to 5 records becomes record 5.
    if (!keys.isEmpty() && !cds.IsEmpty() && !cds.Locate(keyFields, keys))
        cds.SetRecNo(qMin(oldRecNo, cds.RecordCount()));
    cds.EnableControls();
}

void FillTree(QTreeWidget* tree, db::Database& db, const QString& sql)
{
    db::Query q(db, sql);
    q.exec();
    // The code is read before clear(), because clear() deletes every item, including the current
    // one.
    const QString keep = TreeCode(tree);
    // Signals stay blocked for the whole rebuild, so clearing the tree and selecting the node
    // again reach no listener as current-item changes.
    const QSignalBlocker block(tree);
    tree->clear();
    QList<QTreeWidgetItem*> path; // the latest node of each depth
    QTreeWidgetItem* kept = nullptr;
    while (q.next()) {
        const QString code = q.value(0).toString();
        const QString text = q.value(1).toString();
        qsizetype tabs = 0;
        while (tabs < text.size() && text.at(tabs) == QLatin1Char('\t'))
            ++tabs;
        // Cutting the path to the row's depth drops the deeper branches. A row with more tabs than
        // the path allows goes only one level below the last node: with a path of size 1 and two
        // tabs, the path is resized to 1, so the row becomes a child of the last node.
        path.resize(qMin(tabs, path.size()));
        auto* node = path.isEmpty() ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(path.last());
        node->setText(0, text.mid(tabs));
        node->setData(0, Qt::UserRole, code);
        path.append(node);
        // An empty kept code never selects a node; when several rows share a code, the last
        // matching row wins.
        if (!keep.isEmpty() && code == keep)
            kept = node;
    }
    tree->expandAll();
    if (kept) {
        tree->setCurrentItem(kept);
        tree->scrollToItem(kept);
    }
}

QString TreeCode(const QTreeWidget* tree)
{
    const QTreeWidgetItem* node = tree->currentItem();
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}
