#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

class TClientDataSet;

// The records a report prints, read once from first to last.
//
//   for (bool ok = src.First(); ok; ok = src.Next())
//       use(src.Value("ITEM_NAME"));
class TReportSource {
public:
    virtual ~TReportSource() = default;
    // The fields every record has (looked up without regard to case).
    virtual QStringList FieldNames() const = 0;
    // Moves to the first / next record; false when there is none.
    virtual bool First() = 0;
    virtual bool Next() = 0;
    // A field of the current record; an unknown field gives NULL.
    virtual QVariant Value(const QString& field) const = 0;
};

// The rows of a client data set, read by position: the data set's current
// record does not move and no display update is sent.
class TDataSetReportSource : public TReportSource {
public:
    explicit TDataSetReportSource(const TClientDataSet& dataSet) : m_ds(dataSet) {}
    QStringList FieldNames() const override;
    bool First() override;
    bool Next() override;
    QVariant Value(const QString& field) const override;

private:
    const TClientDataSet& m_ds;
    int m_row = -1;
};

// One record as the paginator keeps it: a copy of every field's value, so
// that a group footer still reads the last record of its group after the
// source has moved on. Cheap to copy.
class TReportRecord {
public:
    TReportRecord() = default;
    // A copy of the source's current record; `number` counts from 1.
    static TReportRecord Snapshot(const TReportSource& source, int number);
    // For tests and computed rows.
    static TReportRecord FromValues(const QStringList& fields, const QVector<QVariant>& values, int number = 1);

    bool IsEmpty() const { return !m_fields; }
    int RecNo() const { return m_number; }
    // NULL for an unknown field or an empty record.
    QVariant Value(const QString& field) const;
    // NULL reads as "", numbers as plain text without residue ("1234.5").
    QString AsString(const QString& field) const;
    // NULL and non-numeric text read as 0; commas in numeric text are allowed.
    double AsFloat(const QString& field) const;

private:
    struct Fields {
        QStringList names;
        QHash<QString, int> index; // upper-case name -> position
    };
    std::shared_ptr<const Fields> m_fields;
    QVector<QVariant> m_values;
    int m_number = 0;
};

// Text of a value as reports show it without a format: NULL as "", doubles
// without binary residue.
QString ReportValueText(const QVariant& value);
