/*
 * Implements the in-memory data set behind screens and grids. Each row is a Row holding a bookmark
 * id and a value vector lined up with m_fields, and m_index maps upper-case names to column
 * positions. Load and Close rebuild the contents, navigation moves m_cur through moveTo, and
 * Append/Insert/Edit/Post/Cancel/Delete drive m_state, with m_saved and m_beforeInsert keeping
 * what Cancel needs. Row changes are reported through changed/inserted/removed/reset and
 * announceScroll. These emit display signals, or, while the DisableControls count is above zero,
 * set m_pendingReset for the outermost EnableControls to flush. TKeepPosition pairs a bookmark
 * with that count so a pass over the rows comes back to its record.
 */
#include "toolkit/ClientDataSet.h"
#include "toolkit/NumberFormat.h"
#include "numeric/Rounding.h"

namespace {

// Both an invalid QVariant (the default one, as new rows and padded columns hold) and a typed null
// value count as NULL.
bool isNullValue(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The database keeps an empty text as NULL, and so does the data set.
QVariant stored(const QVariant& v)
{
    // Gives back a null variant that keeps the QString type, so isNullValue sees it as NULL. Only
    // QString values are turned into NULL this way.
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QVariant(QMetaType::fromType<QString>());
    return v;
}

// Numbers read as text without binary residue (0.1 * 1.5 gives "0.15").
QString textOf(const QVariant& v)
{
    if (isNullValue(v))
        return QString();
    // Only Double and Float go through NumberFormat::plainText; integer types and texts use
    // QVariant::toString.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return NumberFormat::plainText(v.toDouble());
    return v.toString();
}

double numberOf(const QVariant& v)
{
    if (isNullValue(v))
        return 0.0;
    bool ok = false;
    // A value that does not convert, such as the text "abc", reads as 0 rather than failing.
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

} // namespace

bool IsNumberValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool SameFieldValue(const QVariant& a, const QVariant& b)
{
    // NULL matches only a value whose text is empty: NULL equals "" but not 0, because textOf(0)
    // is "0".
    if (isNullValue(a) || isNullValue(b))
        return textOf(a).isEmpty() && textOf(b).isEmpty();
    // Numeric comparison needs at least one side of a number type, and both sides must convert.
    // Int 5 and the text "5.0" both convert, so they are equal. Int 5 and "abc" fall through to
    // comparing "5" with "abc".
    if (IsNumberValue(a) || IsNumberValue(b)) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        if (okA && okB)
            return x == y;
    }
    return a.toString() == b.toString();
}

// --- TField -------------------------------------------------------------------

QString TField::FieldName() const { return m_ds->FieldNames().value(m_index); }
// Reads the current record through the data set, which throws EDataSetError for an index outside
// its fields.
QVariant TField::Value() const { return m_ds->Value(m_index); }
QString TField::AsString() const { return textOf(Value()); }
double TField::AsFloat() const { return numberOf(Value()); }
// Goes through numeric::roundScale with zero decimals instead of a plain cast of the double.
int TField::AsInteger() const { return int(numeric::roundScale(AsFloat(), 0)); }
bool TField::IsNull() const { return isNullValue(Value()); }
void TField::setValue(const QVariant& value) const { m_ds->setValue(m_index, value); }

// --- TClientDataSet -------------------------------------------------------------

TClientDataSet::TClientDataSet(QObject* parent) : QObject(parent) {}

// The rows arrive by value so each vector can be resized and moved into m_rows in place.
void TClientDataSet::Load(const QStringList& fieldNames, QList<QVector<QVariant>> rows)
{
    emit beforeReload();
    // Any pending edit or insert is dropped without Cancel. The state goes back to dsBrowse
    // further down.
    m_saved.clear();
    m_beforeInsert = 0;
    m_fields.clear();
    m_index.clear();
    for (const QString& name : fieldNames) {
        // A repeated name (two joined tables' columns) becomes NAME_1, NAME_2, ...
        QString upper = name.trimmed().toUpper();
        // For the source names "CODE", "code", "CODE": the first is CODE; the second finds CODE
        // taken and becomes CODE_1; the third finds CODE and CODE_1 taken and becomes CODE_2.
        for (int n = 1; m_index.contains(upper); ++n)
            upper = name.trimmed().toUpper() + QStringLiteral("_%1").arg(n);
        m_index.insert(upper, int(m_fields.size()));
        m_fields << upper;
    }
    // Columns before this position come from the source; those after it are added fields.
    const int loaded = int(m_fields.size());
    for (const QString& name : std::as_const(m_addedFields)) {
        // An added field that the source also delivers is not duplicated: the source column keeps
        // its loaded values.
        if (!m_index.contains(name)) {
            m_index.insert(name, int(m_fields.size()));
            m_fields << name;
        }
    }
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (QVector<QVariant>& values : rows) {
        // Pads short rows with invalid values and cuts long ones, so every row is as wide as
        // m_fields.
        values.resize(m_fields.size());
        for (int i = 0; i < loaded; ++i)
            values[i] = stored(values[i]);
        // Added fields start out NULL in every reloaded row.
        for (int i = loaded; i < m_fields.size(); ++i)
            values[i] = QVariant();
        // m_nextId is never reset, so bookmarks taken before a reload match none of the new rows.
        m_rows.append(Row{m_nextId++, std::move(values)});
    }
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_active = true;
    setState(dsBrowse);
    emit afterReload();
    // Every loaded row has a new id, so afterScroll fires after each non-empty load while controls
    // are enabled. An empty load following an empty state fires none, since the bookmark stays 0.
    reset();
    announceScroll();
}

void TClientDataSet::Close()
{
    emit beforeReload();
    m_saved.clear();
    m_beforeInsert = 0;
    // Only the rows go; m_fields, m_index and m_addedFields are kept.
    m_rows.clear();
    m_cur = -1;
    m_bof = m_eof = true;
    m_active = false;
    setState(dsBrowse);
    emit afterReload();
    reset();
    announceScroll();
}

void TClientDataSet::EmptyDataSet()
{
    // Emits the same reload signals as Close, then marks the data set active again.
    Close();
    m_active = true;
}

void TClientDataSet::AddField(const QString& name)
{
    const QString upper = name.trimmed().toUpper();
    // Recorded even when the field already exists. That makes the field writable in the browse
    // state through setValue.
    if (!m_addedFields.contains(upper))
        m_addedFields << upper;
    if (m_index.contains(upper))
        return;
    m_index.insert(upper, int(m_fields.size()));
    m_fields << upper;
    for (Row& r : m_rows)
        r.values.append(QVariant());
    // m_saved is filled only while editing. Widening it keeps a later Cancel from restoring a
    // vector narrower than the rows.
    if (!m_saved.isEmpty())
        m_saved.append(QVariant());
    reset();
}

int TClientDataSet::FieldIndex(const QString& name) const
{
    return m_index.value(name.trimmed().toUpper(), -1);
}

int TClientDataSet::requireField(const QString& name) const
{
    const int i = FieldIndex(name);
    if (i < 0) {
        // The data set's objectName, when set, prefixes the message so the failing data set can be
        // told apart.
        const QString owner = objectName().isEmpty() ? QString() : objectName() + QStringLiteral(": ");
        throw EDataSetError(QStringLiteral("%1'%2' 필드를 찾을 수 없습니다.").arg(owner, name));
    }
    return i;
}

TField TClientDataSet::FieldByName(const QString& name)
{
    return TField(this, requireField(name));
}

TField TClientDataSet::Fields(int index)
{
    if (index < 0 || index >= m_fields.size())
        throw EDataSetError(QStringLiteral("필드 번호가 범위를 벗어났습니다: %1").arg(index));
    return TField(this, index);
}

QVariant TClientDataSet::Value(int fieldIndex) const
{
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        throw EDataSetError(QStringLiteral("필드 번호가 범위를 벗어났습니다: %1").arg(fieldIndex));
    // With no current record (m_cur -1), ValueAt gives NULL instead of throwing.
    return ValueAt(m_cur, fieldIndex);
}

QVariant TClientDataSet::Value(const QString& field) const { return Value(requireField(field)); }
QString TClientDataSet::AsString(const QString& field) const { return textOf(Value(field)); }
double TClientDataSet::AsFloat(const QString& field) const { return numberOf(Value(field)); }
int TClientDataSet::AsInteger(const QString& field) const { return int(numeric::roundScale(AsFloat(field), 0)); }
bool TClientDataSet::IsNull(const QString& field) const { return isNullValue(Value(field)); }

void TClientDataSet::setValue(const QString& field, const QVariant& value)
{
    setValue(requireField(field), value);
}

void TClientDataSet::setValue(int fieldIndex, const QVariant& value)
{
    if (fieldIndex < 0 || fieldIndex >= m_fields.size())
        throw EDataSetError(QStringLiteral("필드 번호가 범위를 벗어났습니다: %1").arg(fieldIndex));
    // Added fields skip the state check but still need a current record.
    const bool added = m_addedFields.contains(m_fields.at(fieldIndex));
    if (m_state == dsBrowse && !added)
        throw EDataSetError(QStringLiteral("%1: 수정 또는 입력 상태가 아닙니다.").arg(m_fields.at(fieldIndex)));
    if (m_cur < 0)
        throw EDataSetError(QStringLiteral("%1: 현재 레코드가 없습니다.").arg(m_fields.at(fieldIndex)));
    QVariant& slot = m_rows[m_cur].values[fieldIndex];
    const QVariant v = stored(value);
    // The type must match as well as the value, so writing Int 1 over Double 1.0 counts as a
    // change. An equal write emits no rowChanged.
    if (slot.typeId() == v.typeId() && isNullValue(slot) == isNullValue(v) && slot == v)
        return;
    slot = v;
    changed(m_cur);
}

QVariant TClientDataSet::ValueAt(int row, int fieldIndex) const
{
    // A row outside the data set gives NULL, and a field index past the row's values also gives
    // NULL; neither throws.
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows.at(row).values.value(fieldIndex);
}

QVariant TClientDataSet::ValueAt(int row, const QString& field) const
{
    return ValueAt(row, requireField(field));
}

// --- Navigation ---------------------------------------------------------------

void TClientDataSet::checkBrowse()
{
    // Every move first posts a pending edit or insert, so navigation never leaves the browse
    // state.
    if (m_state != dsBrowse)
        Post();
}

void TClientDataSet::moveTo(int row)
{
    // Both flags are cleared before afterScroll is emitted. First and Last set their flag only
    // after this returns, so afterScroll handlers see Bof and Eof as false.
    m_cur = row;
    m_bof = m_eof = false;
    announceScroll();
}

void TClientDataSet::SetRecNo(int recNo)
{
    checkBrowse();
    if (m_rows.isEmpty())
        return;
    // With 5 records, SetRecNo(9) moves to the fifth and SetRecNo(0) to the first.
    moveTo(qBound(1, recNo, int(m_rows.size())) - 1);
}

void TClientDataSet::First()
{
    checkBrowse();
    if (m_rows.isEmpty()) {
        m_bof = m_eof = true;
        return;
    }
    moveTo(0);
    m_bof = true;
}

void TClientDataSet::Last()
{
    checkBrowse();
    if (m_rows.isEmpty()) {
        m_bof = m_eof = true;
        return;
    }
    moveTo(int(m_rows.size()) - 1);
    m_eof = true;
}

void TClientDataSet::Next()
{
    checkBrowse();
    if (m_rows.isEmpty()) {
        m_bof = m_eof = true;
        return;
    }
    // On the last record nothing moves and no afterScroll is emitted; only Eof becomes true.
    if (m_cur < m_rows.size() - 1) {
        moveTo(m_cur + 1);
    } else {
        m_bof = false;
        m_eof = true;
    }
}

void TClientDataSet::Prior()
{
    checkBrowse();
    if (m_rows.isEmpty()) {
        m_bof = m_eof = true;
        return;
    }
    if (m_cur > 0) {
        moveTo(m_cur - 1);
    } else {
        m_bof = true;
        m_eof = false;
    }
}

void TClientDataSet::MoveBy(int distance)
{
    // Steps one record at a time and stops early at an edge. After Last, Eof is already set, so
    // MoveBy(1) does nothing.
    for (; distance > 0 && !m_eof; --distance)
        Next();
    for (; distance < 0 && !m_bof; ++distance)
        Prior();
}

bool TClientDataSet::Locate(const QString& field, const QVariant& value)
{
    return Locate(QStringList{field}, QVariantList{value});
}

bool TClientDataSet::Locate(const QStringList& fields, const QVariantList& values)
{
    checkBrowse();
    QList<int> columns;
    // An unknown field throws before any row is searched, though a pending edit has already been
    // posted.
    for (const QString& f : fields)
        columns << requireField(f);
    for (int r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (int i = 0; i < columns.size() && match; ++i)
            match = SameFieldValue(m_rows.at(r).values.at(columns.at(i)), values.value(i));
        if (match) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

TBookmark TClientDataSet::GetBookmark() const
{
    // 0 when there is no current record, which rowOf and GotoBookmark treat as no record.
    return m_cur >= 0 ? m_rows.at(m_cur).id : 0;
}

int TClientDataSet::rowOf(TBookmark id) const
{
    if (id == 0)
        return -1;
    // Checks the current row first, then scans every row in order.
    if (m_cur >= 0 && m_cur < m_rows.size() && m_rows.at(m_cur).id == id)
        return m_cur;
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).id == id)
            return r;
    return -1;
}

bool TClientDataSet::GotoBookmark(TBookmark bookmark)
{
    checkBrowse();
    const int r = rowOf(bookmark);
    if (r < 0)
        return false;
    moveTo(r);
    return true;
}

// --- States ---------------------------------------------------------------------

TClientDataSet::Row TClientDataSet::newRow()
{
    Row r;
    r.id = m_nextId++;
    // All values of a new row are invalid QVariants, so they read as NULL.
    r.values.resize(m_fields.size());
    return r;
}

void TClientDataSet::setState(TDataSetState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void TClientDataSet::Append()
{
    checkBrowse();
    // Remembered so Cancel can return to this record; 0 when the data set was empty.
    m_beforeInsert = GetBookmark();
    m_rows.append(newRow());
    m_cur = int(m_rows.size()) - 1;
    m_bof = m_eof = false;
    // rowInserted goes out before setState, so its handlers still see dsBrowse.
    inserted(m_cur);
    setState(dsInsert);
    announceScroll();
}

void TClientDataSet::Insert()
{
    checkBrowse();
    m_beforeInsert = GetBookmark();
    // On an empty data set m_cur is -1, so the new row goes to position 0. With the current record
    // at index 2, the new row takes index 2 and the old record moves to 3.
    const int at = qMax(m_cur, 0);
    m_rows.insert(at, newRow());
    m_cur = at;
    m_bof = m_eof = false;
    inserted(m_cur);
    setState(dsInsert);
    announceScroll();
}

void TClientDataSet::Edit()
{
    if (m_state != dsBrowse)
        return;
    if (m_rows.isEmpty()) {
        Insert();
        return;
    }
    // A copy of the current values is the only undo that Cancel has. setValue writes straight into
    // the row.
    m_saved = m_rows.at(m_cur).values;
    setState(dsEdit);
}

void TClientDataSet::Post()
{
    // Values are already in the row, so posting only drops the undo copy and returns to the browse
    // state.
    if (m_state == dsBrowse)
        return;
    m_saved.clear();
    m_beforeInsert = 0;
    setState(dsBrowse);
}

void TClientDataSet::Cancel()
{
    if (m_state == dsEdit) {
        m_rows[m_cur].values = m_saved;
        m_saved.clear();
        // rowChanged is emitted even when no value differed from the copy.
        changed(m_cur);
        setState(dsBrowse);
    } else if (m_state == dsInsert) {
        const int row = m_cur;
        m_rows.removeAt(row);
        // Example: rows A, B, C with B current; Insert puts the new row at index 1 and pushes B to
        // 2. Cancel removes index 1, and rowOf finds B at 1 again. With no remembered record, the
        // nearest remaining position is used.
        const int back = rowOf(m_beforeInsert);
        m_beforeInsert = 0;
        if (m_rows.isEmpty()) {
            m_cur = -1;
            m_bof = m_eof = true;
        } else {
            m_cur = back >= 0 ? back : qMin(row, int(m_rows.size()) - 1);
            m_bof = m_eof = false;
        }
        setState(dsBrowse);
        // Unlike Append and Insert, the removal is reported after the state has gone back to
        // dsBrowse.
        removed(row);
        announceScroll();
    }
}

void TClientDataSet::Delete()
{
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (m_rows.isEmpty())
        throw EDataSetError(QStringLiteral("삭제할 자료가 없습니다."));
    // A pending edit is dropped along with its row; there is nothing to restore.
    m_saved.clear();
    setState(dsBrowse);
    const int row = m_cur;
    const bool wasLast = row == m_rows.size() - 1;
    m_rows.removeAt(row);
    if (m_rows.isEmpty()) {
        m_cur = -1;
        m_bof = m_eof = true;
    } else {
        // With 3 records, deleting index 1 makes the former third current. Deleting index 2 makes
        // index 1 current with Eof set.
        m_cur = qMin(row, int(m_rows.size()) - 1);
        m_bof = false;
        m_eof = wasLast;   // ends a "while not Eof: Delete or Next" pass
    }
    removed(row);
    announceScroll();
}

// --- Notifications --------------------------------------------------------------

void TClientDataSet::DisableControls()
{
    ++m_disabled;
}

void TClientDataSet::EnableControls()
{
    // An EnableControls without a matching DisableControls is ignored, and only the outermost one
    // emits anything.
    if (m_disabled == 0 || --m_disabled > 0)
        return;
    if (m_pendingReset) {
        m_pendingReset = false;
        emit dataChanged();
    }
    announceScroll();
}

void TClientDataSet::announceScroll()
{
    if (m_disabled > 0)
        return;
    const TBookmark now = GetBookmark();
    // Only the record's id counts, so any number of moves that end on the record already announced
    // emit no afterScroll.
    if (now == m_announced)
        return;
    m_announced = now;
    emit afterScroll();
}

void TClientDataSet::changed(int row)
{
    // While disabled, single-row signals collapse into the one dataChanged that EnableControls
    // emits later.
    if (m_disabled > 0)
        m_pendingReset = true;
    else
        emit rowChanged(row);
}

void TClientDataSet::inserted(int row)
{
    if (m_disabled > 0)
        m_pendingReset = true;
    else
        emit rowInserted(row);
}

void TClientDataSet::removed(int row)
{
    if (m_disabled > 0)
        m_pendingReset = true;
    else
        emit rowRemoved(row);
}

void TClientDataSet::Reorder(const QVector<int>& order)
{
    checkBrowse();
    // Throws before m_rows changes, because the new order is built in a separate list.
    if (order.size() != m_rows.size())
        throw EDataSetError(QStringLiteral("Reorder: the order does not cover every record"));
    const TBookmark current = GetBookmark();
    QList<Row> sorted;
    sorted.reserve(m_rows.size());
    QVector<bool> taken(m_rows.size(), false);
    // Example: rows A, B, C with order {2, 0, 1} become C, A, B.
    for (int from : order) {
        if (from < 0 || from >= m_rows.size() || taken[from])
            throw EDataSetError(QStringLiteral("Reorder: the order is not a permutation"));
        taken[from] = true;
        sorted.append(m_rows.at(from));
    }
    m_rows = std::move(sorted);
    // Without a current record (bookmark 0), m_cur stays as it was. The record itself stays
    // current, so there is no afterScroll, only dataChanged.
    m_cur = current ? rowOf(current) : m_cur;
    reset();
}

void TClientDataSet::reset()
{
    if (m_disabled > 0)
        m_pendingReset = true;
    else
        emit dataChanged();
}

// --- TKeepPosition ----------------------------------------------------------------

TKeepPosition::TKeepPosition(TClientDataSet& dataSet, bool disableControls)
    : m_ds(dataSet), m_bookmark(dataSet.GetBookmark()), m_recNo(dataSet.RecNo()), m_disable(disableControls)
{
    // m_recNo is 0 when the data set is empty at construction.
    if (m_disable)
        m_ds.DisableControls();
}

TKeepPosition::~TKeepPosition()
{
    // When the record is gone, the saved position is clamped: leaving record 4 of 4 and deleting
    // it gives SetRecNo(3). Both moves post any pending edit, and they run before EnableControls
    // so the single afterScroll names the final record.
    if (!m_ds.GotoBookmark(m_bookmark) && m_recNo > 0 && !m_ds.IsEmpty())
        m_ds.SetRecNo(qMin(m_recNo, m_ds.RecordCount()));
    if (m_disable)
        m_ds.EnableControls();
}
