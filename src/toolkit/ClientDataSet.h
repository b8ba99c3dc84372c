#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <stdexcept>

// The in-memory data set of a screen (`cds`): named fields, rows of values,
// a current record and the browse / edit / insert states.
//
//   TClientDataSet* cdsOA010MS = new TClientDataSet(this);
//   cdsOA010MS->setObjectName("cdsOA010MS");
//   OpenDataSet(*cdsOA010MS, dbsDB(), sql, params);        // common/DataSetQuery.h
//   connect(cdsOA010MS, &TClientDataSet::afterScroll, this, &TfrmOAI010::cdsOA010MSAfterScroll);
//
//   QString no = cdsOA010MS->AsString("PURC_NO");          // of the current record
//   cdsOA010MS->Edit();
//   cdsOA010MS->FieldByName("REMARK").setValue(text);      // "" is stored as NULL
//   cdsOA010MS->Post();
//
//   double total = 0;                                      // a pass over all rows
//   {
//       TKeepPosition keep(*cdsOA010MS);                   // back to this record afterwards,
//       for (cdsOA010MS->First(); !cdsOA010MS->Eof(); cdsOA010MS->Next())
//           total += cdsOA010MS->AsFloat("QTY");           // no display updates meanwhile
//   }
//
// Field names are kept in upper case and looked up without regard to case.
// An unknown field name throws EDataSetError; reading a field while there is
// no current record gives NULL.
//
// Navigation follows the classic rules: Bof() is set by First() and by
// Prior() on the first record, Eof() by Last() and by Next() on the last
// record; both are set on an empty data set. Moving while a record is being
// edited or inserted posts it first.

class EDataSetError : public std::runtime_error {
public:
    explicit EDataSetError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

enum TDataSetState { dsBrowse, dsEdit, dsInsert };

class TClientDataSet;

// Identifies one record for as long as it exists; 0 means none.
using TBookmark = quint64;

// A light accessor for one field of the current record; cheap to copy.
class TField {
public:
    TField(TClientDataSet* dataSet, int index) : m_ds(dataSet), m_index(index) {}

    QString FieldName() const;
    int Index() const { return m_index; }

    QVariant Value() const;
    QString AsString() const;   // NULL reads as "", numbers as plain text ("1234.5")
    double AsFloat() const;     // NULL and non-numeric text read as 0
    int AsInteger() const;
    bool IsNull() const;

    void setValue(const QVariant& value) const;
    void Clear() const { setValue(QVariant()); }

private:
    TClientDataSet* m_ds;
    int m_index;
};

class TClientDataSet : public QObject {
    Q_OBJECT

public:
    explicit TClientDataSet(QObject* parent = nullptr);

    // --- Content -----------------------------------------------------------
    // Replaces fields and rows (names are upper-cased, a repeated name gets
    // "_1", "_2", ...; empty texts become NULL). Fields added with AddField()
    // stay, NULL in every row. The first
    // record becomes current. Emits beforeReload, afterReload, then the
    // display reset and afterScroll (held back while controls are disabled).
    void Load(const QStringList& fieldNames, QList<QVector<QVariant>> rows);
    // Removes all rows; the fields stay, so grids keep their columns.
    // EmptyDataSet() does the same and leaves the data set active.
    void Close();
    void EmptyDataSet();
    // True once loaded and until Close().
    bool Active() const { return m_active; }

    // Adds a field that the data set does not get from its source (a
    // calculated or display column the screen fills). Stays across reloads.
    // Its values may be set in any state.
    void AddField(const QString& name);

    // --- Fields ------------------------------------------------------------
    int FieldCount() const { return int(m_fields.size()); }
    const QStringList& FieldNames() const { return m_fields; }
    // -1 when there is no such field.
    int FieldIndex(const QString& name) const;
    bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }
    TField FieldByName(const QString& name);   // throws EDataSetError when unknown
    TField Fields(int index);

    QVariant Value(const QString& field) const;
    QString AsString(const QString& field) const;
    double AsFloat(const QString& field) const;
    int AsInteger(const QString& field) const;
    bool IsNull(const QString& field) const;
    // Writes a field of the current record: needs the edit or insert state,
    // except for added fields. An empty text is stored as NULL.
    void setValue(const QString& field, const QVariant& value);

    QVariant Value(int fieldIndex) const;
    void setValue(int fieldIndex, const QVariant& value);

    // Any row without moving (row from 0): for models, footers and sums.
    QVariant ValueAt(int row, int fieldIndex) const;
    QVariant ValueAt(int row, const QString& field) const;

    // --- Records and navigation --------------------------------------------
    int RecordCount() const { return int(m_rows.size()); }   // a pending insert counts
    bool IsEmpty() const { return m_rows.isEmpty(); }
    // Current record, 1..RecordCount; 0 when empty.
    int RecNo() const { return m_cur + 1; }
    void SetRecNo(int recNo);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    void First();
    void Prior();
    void Next();
    void Last();
    void MoveBy(int distance);
    // Moves to the first record whose fields equal the values (texts compare
    // exactly, numbers by value, NULL equals ""). Stays put and answers false
    // when none matches.
    bool Locate(const QString& field, const QVariant& value);
    bool Locate(const QStringList& fields, const QVariantList& values);

    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark bookmark) const { return rowOf(bookmark) >= 0; }
    // Moves to the bookmarked record; false (and no move) when it is gone.
    bool GotoBookmark(TBookmark bookmark);

    // --- States --------------------------------------------------------------
    TDataSetState State() const { return m_state; }
    bool Editing() const { return m_state != dsBrowse; }
    // A new empty record at the end / before the current record; it becomes
    // current and the state dsInsert.
    void Append();
    void Insert();
    // Puts the current record into dsEdit (on an empty data set: Insert()).
    void Edit();
    // Keeps the pending edit or insert; back to dsBrowse. Nothing in browse.
    void Post();
    // Drops the pending edit (values restored) or insert (the new record is
    // removed and the record current before it returns).
    void Cancel();
    // Removes the current record; the next one (or the new last) becomes
    // current. In dsInsert it cancels the insert. Throws when empty.
    void Delete();

    // --- Display updates -----------------------------------------------------
    // Nested. While disabled no display signals (rowChanged, rowInserted,
    // rowRemoved, dataChanged, afterScroll) are emitted; the last
    // EnableControls() emits one dataChanged when anything changed and one
    // afterScroll when the current record is not the one last announced.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disabled > 0; }

    // Puts the records in a new order: record i becomes the one that was at
    // order[i]. The current record stays current. Only while browsing.
    void Reorder(const QVector<int>& order);

signals:
    // The current record is another one (also none, after emptying).
    void afterScroll();
    // Values of one row changed (row from 0).
    void rowChanged(int row);
    // A row was inserted at / removed from this position (already done).
    void rowInserted(int row);
    void rowRemoved(int row);
    // Everything may have changed: fields, rows, values.
    void dataChanged();
    void stateChanged(TDataSetState state);
    // Around every Load() and Close(), also while controls are disabled.
    void beforeReload();
    void afterReload();

private:
    struct Row {
        TBookmark id = 0;
        QVector<QVariant> values;
    };

    int requireField(const QString& name) const;
    int rowOf(TBookmark id) const;
    Row newRow();
    void checkBrowse();
    void moveTo(int row);
    void setState(TDataSetState state);
    void announceScroll();
    void changed(int row);
    void inserted(int row);
    void removed(int row);
    void reset();

    QStringList m_fields;
    QHash<QString, int> m_index;
    QStringList m_addedFields;
    QList<Row> m_rows;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_active = false;
    TDataSetState m_state = dsBrowse;
    QVector<QVariant> m_saved;          // values before Edit()
    TBookmark m_beforeInsert = 0;       // current record before Insert()/Append()
    TBookmark m_nextId = 1;
    TBookmark m_announced = 0;          // record of the last afterScroll
    int m_disabled = 0;
    bool m_pendingReset = false;
};

// Holds a data set's display updates and returns to its current record when
// it goes out of scope (to the same position when that record was deleted).
class TKeepPosition {
public:
    explicit TKeepPosition(TClientDataSet& dataSet, bool disableControls = true);
    ~TKeepPosition();
    TKeepPosition(const TKeepPosition&) = delete;
    TKeepPosition& operator=(const TKeepPosition&) = delete;

private:
    TClientDataSet& m_ds;
    TBookmark m_bookmark;
    int m_recNo;
    bool m_disable;
};

// Value comparison used by Locate(): numbers by value, texts exactly, NULL as "".
bool SameFieldValue(const QVariant& a, const QVariant& b);
// A value of one of the integer or floating-point types.
bool IsNumberValue(const QVariant& v);
