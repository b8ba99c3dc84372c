/*
 * Adapts a client data set to the report source interface by reading its rows by index, and copies
 * a source's current record into a TReportRecord that looks fields up by upper-cased name. Records
 * are snapshotted through Snapshot, which reads every field once and hands the values to
 * FromValues.
 */
#include "toolkit/ReportSource.h"

#include "toolkit/ClientDataSet.h"
#include "toolkit/NumberFormat.h"

// --- TDataSetReportSource -----------------------------------------------------

QStringList TDataSetReportSource::FieldNames() const
{
    return m_ds.FieldNames();
}

bool TDataSetReportSource::First()
{
    // Restarts at row 0; an empty data set answers false.
    m_row = 0;
    return m_row < m_ds.RecordCount();
}

bool TDataSetReportSource::Next()
{
    // The row never passes RecordCount, so extra calls keep answering false.
    if (m_row < m_ds.RecordCount())
        ++m_row;
    return m_row < m_ds.RecordCount();
}

QVariant TDataSetReportSource::Value(const QString& field) const
{
    if (m_row < 0 || m_row >= m_ds.RecordCount() || !m_ds.HasField(field))
        return {};
    return m_ds.ValueAt(m_row, field);
}

// --- TReportRecord ------------------------------------------------------------

TReportRecord TReportRecord::FromValues(const QStringList& fields, const QVector<QVariant>& values, int number)
{
    auto f = std::make_shared<Fields>();
    f->names = fields;
    for (int i = 0; i < fields.size(); ++i)
        f->index.insert(fields.at(i).toUpper(), i);
    TReportRecord r;
    r.m_fields = std::move(f);
    r.m_values = values;
    // Pads with NULL or drops extras: three fields and two values leave the third field NULL.
    r.m_values.resize(fields.size());
    r.m_number = number;
    return r;
}

TReportRecord TReportRecord::Snapshot(const TReportSource& source, int number)
{
    const QStringList names = source.FieldNames();
    QVector<QVariant> values;
    values.reserve(names.size());
    for (const QString& n : names)
        values.append(source.Value(n));
    return FromValues(names, values, number);
}

QVariant TReportRecord::Value(const QString& field) const
{
    if (!m_fields)
        return {};
    const auto it = m_fields->index.constFind(field.toUpper());
    return it == m_fields->index.cend() ? QVariant() : m_values.at(*it);
}

QString TReportRecord::AsString(const QString& field) const
{
    return ReportValueText(Value(field));
}

double TReportRecord::AsFloat(const QString& field) const
{
    // Text that does not parse reads as 0.0.
    return NumberFormat::parse(AsString(field)).value_or(0.0);
}

QString ReportValueText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float)
        return NumberFormat::plainText(value.toDouble());
    return value.toString();
}
