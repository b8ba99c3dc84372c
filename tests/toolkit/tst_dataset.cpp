/*
 * Tests TClientDataSet, an in-memory record set with a current record, and the classes that follow
 * it: TDataSetModel, TRealDBGrid and TDataMapper. Each slot builds its own data set, mostly from
 * the three rows of loadItems. It then drives the set through navigation, edit states,
 * DisableControls and bookmarks, and checks field values, RecNo (1-based, 0 when empty), states
 * and signal counts. Grid slots show the grid and wait for it to be exposed, so they need a
 * display. The mapper slots check that widgets follow the current record and write back only while
 * editing.
 */
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/DataMapper.h"
#include "toolkit/DataSetModel.h"
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Three items; C has no quantity.
void loadItems(TClientDataSet& cds)
{
    // Mixed-case names test upper-casing; C's invalid QVariant is a null quantity.
    cds.Load({"code", "Name", "QTY"}, {{"A", "Apple", 1.5}, {"B", "Banana", 2.0}, {"C", "Cherry", QVariant()}});
}

// Reads by 0-based row through ValueAt, so listing the codes neither moves the current record nor
// emits afterScroll.
QString codes(TClientDataSet& cds)
{
    QStringList out;
    for (int r = 0; r < cds.RecordCount(); ++r)
        out << cds.ValueAt(r, "CODE").toString();
    return out.join(',');
}

// The padded entries of a status choice box: label, blanks to 100, code.
QString entry(const QString& label, QChar code)
{
    // The code is the entry's last character; with ' ' the entry stands for NULL, as 1208 and 1226
    // show.
    return label.leftJustified(100, QLatin1Char(' ')) + code;
}

} // namespace

class TestDataset : public QObject {
    Q_OBJECT

private slots:
    void gridTitleClicksSortTheDataSet_data();
    void gridTitleClicksSortTheDataSet();
    void fieldsAreUpperCaseAndFoundInAnyCase();
    void emptyTextIsStoredAsNull();
    void navigationSetsBofAndEof();
    void appendAndInsertCancelReturnToThePreviousRecord();
    void editCancelRestoresAndPostKeeps();
    void deleteMovesToTheNextRecord();
    void locate_data();
    void locate();
    void addedFieldsSurviveReloadsAndTakeValuesInBrowse();
    void disabledControlsHoldSignalsUntilTheEnd();
    void keepPositionReturnsWithoutScrolling();
    void modelFollowsRowsAndResetsOnce();
    void gridAndCurrentRecordFollowEachOther();
    void gridColumnsFormatsAndFooters();
    void gridHooks();
    void gridRowColors();
    void mapperWritesOnlyWhileEditing();
    void mapperCheckBoxAndComboCodes();
    void mapperRadioGroup();
    void mapperDateAndNumberEdits();
};

void TestDataset::fieldsAreUpperCaseAndFoundInAnyCase()
{
    TClientDataSet cds;
    loadItems(cds);
    QCOMPARE(cds.FieldNames(), QStringList({"CODE", "NAME", "QTY"}));
    QCOMPARE(cds.FieldByName("name").AsString(), QString("Apple"));
    QCOMPARE(cds.AsFloat("Qty"), 1.5);
    // Record A has 1.5, so AsInteger rounds rather than truncates: 1.5 gives 2.
    QCOMPARE(cds.AsInteger("QTY"), 2);
    QVERIFY_THROWS_EXCEPTION(EDataSetError, cds.FieldByName("NOPE"));

    // A repeated column name keeps its position under a new name.
    cds.Load({"CODE", "code", "X"}, {{"A", "B", 1}});
    // The second "code" becomes CODE too, so it gets the suffix _1 and keeps its place as column
    // 2.
    QCOMPARE(cds.FieldNames(), QStringList({"CODE", "CODE_1", "X"}));
    QCOMPARE(cds.AsString("CODE_1"), QString("B"));
    QCOMPARE(cds.AsInteger("X"), 1);

    // Without a current record every field reads as NULL.
    cds.Close();
    QVERIFY(cds.IsNull("CODE"));
    QCOMPARE(cds.AsString("CODE"), QString());
    // With no current record a null number reads as 0.0 rather than failing.
    QCOMPARE(cds.AsFloat("X"), 0.0);
}

void TestDataset::emptyTextIsStoredAsNull()
{
    TClientDataSet cds;
    // An empty text is stored as NULL both when loaded and when set; a single blank (648) is kept.
    cds.Load({"A", "B"}, {{"", "x"}});
    QVERIFY(cds.IsNull("A"));
    cds.Edit();
    cds.setValue("B", QString(""));
    QVERIFY(cds.IsNull("B"));
    cds.FieldByName("B").setValue(" ");
    QVERIFY(!cds.IsNull("B"));
    cds.FieldByName("B").Clear();
    QVERIFY(cds.FieldByName("B").IsNull());
}

void TestDataset::navigationSetsBofAndEof()
{
    TClientDataSet cds;
    QVERIFY(cds.Bof() && cds.Eof() && cds.IsEmpty());
    cds.Next();
    // Next on an empty set leaves RecNo at 0.
    QCOMPARE(cds.RecNo(), 0);

    loadItems(cds);
    QCOMPARE(cds.RecNo(), 1);
    QVERIFY(cds.Bof() && !cds.Eof());

    QStringList seen;
    for (cds.First(); !cds.Eof(); cds.Next())
        seen << cds.AsString("CODE");
    QCOMPARE(seen, QStringList({"A", "B", "C"}));
    // After the loop Eof is set but RecNo stays 3; it does not run past the last record.
    QCOMPARE(cds.RecNo(), 3);

    seen.clear();
    for (cds.Last(); !cds.Bof(); cds.Prior())
        seen << cds.AsString("CODE");
    QCOMPARE(seen, QStringList({"C", "B", "A"}));

    cds.SetRecNo(2);
    QVERIFY(!cds.Bof() && !cds.Eof());
    cds.SetRecNo(99);
    // SetRecNo clamps: 99 on three records gives 3, and MoveBy(-5) from 3 stops at 1 with Bof set.
    QCOMPARE(cds.RecNo(), 3);
    cds.MoveBy(-5);
    QCOMPARE(cds.RecNo(), 1);
    QVERIFY(cds.Bof());

    // One record: First sets only Bof, Next then sets Eof.
    cds.Load({"A"}, {{"x"}});
    cds.First();
    QVERIFY(cds.Bof() && !cds.Eof());
    cds.Next();
    QVERIFY(cds.Eof() && cds.RecNo() == 1);
}

void TestDataset::appendAndInsertCancelReturnToThePreviousRecord()
{
    TClientDataSet cds;
    loadItems(cds);
    QSignalSpy states(&cds, &TClientDataSet::stateChanged);
    cds.SetRecNo(2);

    cds.Append();
    QCOMPARE(cds.State(), dsInsert);
    // Append puts the new row at the end while inserting: 3 records become 4, and it is record 4.
    QCOMPARE(cds.RecNo(), 4);
    QCOMPARE(cds.RecordCount(), 4);
    QVERIFY(cds.IsNull("CODE"));
    cds.setValue("CODE", "D");
    cds.Cancel();
    QCOMPARE(cds.State(), dsBrowse);
    QCOMPARE(codes(cds), QString("A,B,C"));
    // Cancel drops the new row and returns to B, the record current before Append.
    QCOMPARE(cds.AsString("CODE"), QString("B"));

    cds.Insert();
    // Insert opens the new row at the current position, 2, and B moves down to 3.
    QCOMPARE(cds.RecNo(), 2);
    cds.setValue("CODE", "AB");
    cds.Post();
    QCOMPARE(codes(cds), QString("A,AB,B,C"));
    QCOMPARE(cds.State(), dsBrowse);
    QCOMPARE(states.size(), 4);   // insert, browse, insert, browse

    // Moving away posts a pending insert; Delete while inserting cancels it.
    cds.Append();
    cds.setValue("CODE", "E");
    // Moving away posts the pending append instead of dropping it.
    cds.First();
    QCOMPARE(cds.State(), dsBrowse);
    QCOMPARE(codes(cds), QString("A,AB,B,C,E"));
    cds.Append();
    cds.Delete();
    QCOMPARE(codes(cds), QString("A,AB,B,C,E"));
    // Deleting while inserting cancels the insert and returns to record 1, where First had left
    // it.
    QCOMPARE(cds.RecNo(), 1);

    // Edit on an empty data set starts an insert.
    cds.Close();
    cds.Edit();
    QCOMPARE(cds.State(), dsInsert);
    // After Close the set is empty, so Edit starts an insert and the new row makes the count 1.
    QCOMPARE(cds.RecordCount(), 1);
}

void TestDataset::editCancelRestoresAndPostKeeps()
{
    TClientDataSet cds;
    loadItems(cds);
    // Browse rejects setValue on loaded fields; fields added with AddField are the exception
    // (826).
    QVERIFY_THROWS_EXCEPTION(EDataSetError, cds.setValue("NAME", "x"));

    cds.Next();
    cds.Edit();
    QCOMPARE(cds.State(), dsEdit);
    cds.setValue("NAME", "Blueberry");
    cds.setValue("QTY", 7);
    cds.Cancel();
    QCOMPARE(cds.AsString("NAME"), QString("Banana"));
    QCOMPARE(cds.AsFloat("QTY"), 2.0);

    cds.Edit();
    cds.setValue("NAME", "Blueberry");
    cds.Post();
    // After Post there is nothing left to undo, so the posted name stays.
    cds.Cancel();   // nothing pending any more
    QCOMPARE(cds.AsString("NAME"), QString("Blueberry"));
    QCOMPARE(cds.RecNo(), 2);
}

void TestDataset::deleteMovesToTheNextRecord()
{
    TClientDataSet cds;
    loadItems(cds);
    QSignalSpy scrolls(&cds, &TClientDataSet::afterScroll);
    cds.SetRecNo(2);
    cds.Delete();
    QCOMPARE(codes(cds), QString("A,C"));
    QCOMPARE(cds.AsString("CODE"), QString("C"));
    // Deleting the last record makes the new last record current and sets Eof.
    cds.Delete();   // the last one: the new last becomes current and Eof is set
    QCOMPARE(cds.AsString("CODE"), QString("A"));
    QVERIFY(cds.Eof());
    cds.Edit();
    cds.Delete();   // a pending edit goes with its record
    QVERIFY(cds.IsEmpty() && cds.Bof() && cds.Eof());
    QCOMPARE(cds.State(), dsBrowse);
    // One scroll for SetRecNo to B, then one each for C and A taking the deleted places, and one
    // for the empty set.
    QCOMPARE(scrolls.size(), 4);   // B, C, A, none
    QVERIFY_THROWS_EXCEPTION(EDataSetError, cds.Delete());

    // The classic pass that deletes as it goes visits every record once.
    cds.Load({"N"}, {{1}, {2}, {3}, {4}});
    QStringList visited;
    // Next is skipped after a Delete, because Delete already moves to the following record. N=2
    // and N=4 are deleted, every value is visited once, and 1 and 3 remain.
    for (cds.First(); !cds.Eof();) {
        visited << cds.AsString("N");
        if (cds.AsInteger("N") % 2 == 0)
            cds.Delete();
        else
            cds.Next();
    }
    QCOMPARE(visited, QStringList({"1", "2", "3", "4"}));
    QCOMPARE(cds.RecordCount(), 2);
}

void TestDataset::locate_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("recNo");   // 0: not found, stays on record 3

    QTest::newRow("text") << QStringList{"code"} << QVariantList{"B"} << 2;
    // Text comparison is case-sensitive: "b" does not match B.
    QTest::newRow("text is exact") << QStringList{"CODE"} << QVariantList{"b"} << 0;
    QTest::newRow("number by value") << QStringList{"QTY"} << QVariantList{2} << 2;
    // Text is compared as a number with numeric fields, so "1.5" finds A's 1.5.
    QTest::newRow("number given as text") << QStringList{"QTY"} << QVariantList{"1.5"} << 1;
    // An empty text matches C's null quantity.
    QTest::newRow("null equals empty") << QStringList{"QTY"} << QVariantList{""} << 3;
    QTest::newRow("two fields") << QStringList{"CODE", "QTY"} << QVariantList{"A", 1.5} << 1;
    QTest::newRow("two fields, one differs") << QStringList{"CODE", "QTY"} << QVariantList{"A", 2} << 0;
}

void TestDataset::locate()
{
    QFETCH(QStringList, fields);
    QFETCH(QVariantList, values);
    QFETCH(int, recNo);
    TClientDataSet cds;
    loadItems(cds);
    // Starting on the last record shows that a failed Locate does not move.
    cds.Last();
    QCOMPARE(cds.Locate(fields, values), recNo != 0);
    QCOMPARE(cds.RecNo(), recNo != 0 ? recNo : 3);
}

void TestDataset::addedFieldsSurviveReloadsAndTakeValuesInBrowse()
{
    TClientDataSet cds;
    // Added before Load: the field comes after the loaded ones and survives reloads, which clear
    // it to NULL (832).
    cds.AddField("amt");
    loadItems(cds);
    QCOMPARE(cds.FieldNames().last(), QString("AMT"));
    for (cds.First(); !cds.Eof(); cds.Next())
        cds.setValue("AMT", cds.AsFloat("QTY") * 10);
    QCOMPARE(cds.ValueAt(0, "AMT").toDouble(), 15.0);
    QCOMPARE(cds.State(), dsBrowse);

    loadItems(cds);
    QCOMPARE(cds.FieldCount(), 4);
    QVERIFY(cds.IsNull("AMT"));
}

void TestDataset::disabledControlsHoldSignalsUntilTheEnd()
{
    TClientDataSet cds;
    loadItems(cds);
    QSignalSpy scrolls(&cds, &TClientDataSet::afterScroll);
    QSignalSpy resets(&cds, &TClientDataSet::dataChanged);
    QSignalSpy rows(&cds, &TClientDataSet::rowChanged);
    QSignalSpy inserted(&cds, &TClientDataSet::rowInserted);
    QSignalSpy reloads(&cds, &TClientDataSet::afterReload);

    // Moving away and back: nothing at all.
    cds.DisableControls();
    cds.Last();
    cds.First();
    cds.EnableControls();
    // Movements that end where they began emit nothing when controls are enabled again.
    QCOMPARE(scrolls.size() + resets.size(), 0);

    // Nested, with changes: one reset and one scroll after the outer end.
    cds.DisableControls();
    cds.DisableControls();
    cds.Append();
    cds.setValue("CODE", "D");
    cds.Post();
    loadItems(cds);
    cds.Last();
    cds.EnableControls();
    // Disabling nests: after one of two EnableControls, signals are still held.
    QVERIFY(cds.ControlsDisabled());
    QCOMPARE(scrolls.size() + resets.size() + rows.size() + inserted.size(), 0);
    // afterReload is emitted while controls are disabled; only display signals are held.
    QCOMPARE(reloads.size(), 1);   // not a display signal
    cds.EnableControls();
    QVERIFY(!cds.ControlsDisabled());
    QCOMPARE(resets.size(), 1);
    // The outer EnableControls sends one dataChanged and one afterScroll, however many changes
    // were made.
    QCOMPARE(scrolls.size(), 1);

    cds.EnableControls();   // unbalanced: ignored
    cds.Next();
    // The extra EnableControls is ignored, and Next on the last record sends no scroll, so the
    // count stays 1.
    QCOMPARE(scrolls.size(), 1);   // already on the last record
}

void TestDataset::keepPositionReturnsWithoutScrolling()
{
    TClientDataSet cds;
    loadItems(cds);
    cds.SetRecNo(2);
    QSignalSpy scrolls(&cds, &TClientDataSet::afterScroll);
    double total = 0;
    {
        TKeepPosition keep(cds);
        for (cds.First(); !cds.Eof(); cds.Next())
            total += cds.AsFloat("QTY");
    }
    QCOMPARE(total, 3.5);
    QCOMPARE(cds.RecNo(), 2);
    // TKeepPosition returns to record 2 when it goes out of scope, without an afterScroll.
    QCOMPARE(scrolls.size(), 0);

    // The record went away during the pass: the same position, announced.
    {
        TKeepPosition keep(cds);
        cds.Locate("CODE", "B");
        cds.Delete();
        cds.First();
    }
    QCOMPARE(cds.AsString("CODE"), QString("C"));
    // B was deleted, so the kept position 2 now holds C; the record changed, so one afterScroll is
    // sent.
    QCOMPARE(scrolls.size(), 1);

    const TBookmark c = cds.GetBookmark();
    cds.First();
    QVERIFY(cds.GotoBookmark(c));
    QCOMPARE(cds.AsString("CODE"), QString("C"));
    cds.Delete();
    // A bookmark goes invalid once its record is deleted, and GotoBookmark then fails.
    QVERIFY(!cds.BookmarkValid(c));
    QVERIFY(!cds.GotoBookmark(c));
}

void TestDataset::modelFollowsRowsAndResetsOnce()
{
    TClientDataSet cds;
    TDataSetModel model(&cds);
    QCOMPARE(model.columnCount(), 0);
    loadItems(cds);
    // With no columns set the model shows every field, in load order.
    QCOMPARE(model.columnCount(), 3);   // every field until columns are set
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("NAME"));

    model.setColumns({{"NAME", "품 목 명"},
                      {"qty", "수량", Qt::AlignCenter, [](const QVariant& v) { return "[" + v.toString() + "]"; }},
                      {"MISSING", "없음"}});
    // Field lookup ignores case: "qty" was given, and QTY is column 1 (0-based).
    QCOMPARE(model.columnOfField("QTY"), 1);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("품 목 명"));
    // Display goes through the column's formatter ("[2]") while EditRole gives the raw value 2.0.
    QCOMPARE(model.index(1, 1).data().toString(), QString("[2]"));
    QCOMPARE(model.index(1, 1).data(Qt::EditRole).toDouble(), 2.0);
    QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    // A column whose field does not exist shows empty text.
    QCOMPARE(model.index(0, 2).data().toString(), QString());

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    cds.Append();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.rowCount(), 4);
    cds.setValue("NAME", "Date");
    QCOMPARE(changed.size(), 1);
    // The appended record is the fourth, row 3 in the model.
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 3);
    cds.Cancel();
    QCOMPARE(removed.size(), 1);
    QCOMPARE(model.rowCount(), 3);

    // A reload of many rows and appends while disabled: one reset, and the
    // views keep seeing the old row count until then.
    cds.DisableControls();
    QList<QVector<QVariant>> many;
    for (int i = 0; i < 500; ++i)
        many.append({QString::number(i), QString("n%1").arg(i), i});
    cds.Load({"CODE", "NAME", "QTY"}, many);
    cds.Append();
    cds.Post();
    QCOMPARE(model.rowCount(), 3);
    // While controls are disabled the row count stays at 3, but cells read the new data: row 2
    // already shows "n2".
    QCOMPARE(model.index(2, 0).data().toString(), QString("n2"));
    cds.EnableControls();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(inserted.size(), 1);
    // 500 loaded rows plus 1 posted append give 501 after the single reset; rowsInserted still
    // counts only the earlier append.
    QCOMPARE(model.rowCount(), 501);

    // Numbers without a format: right-aligned, free of binary residue.
    model.setColumns({{"QTY", "수량"}, {"NAME", "이름"}});
    cds.Load({"QTY", "NAME"}, {{0.1 + 0.2, "x"}});
    // 0.1 + 0.2 is 0.30000000000000004 in binary, but is shown as "0.3".
    QCOMPARE(model.index(0, 0).data().toString(), QString("0.3"));
    QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(model.index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
}

void TestDataset::gridAndCurrentRecordFollowEachOther()
{
    TClientDataSet cds;
    loadItems(cds);
    TRealDBGrid grid;
    grid.setDataSet(&cds);
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Grid rows are 0-based and RecNo is 1-based: row 0 is record 1.
    QCOMPARE(grid.currentIndex().row(), 0);

    QSignalSpy scrolls(&cds, &TClientDataSet::afterScroll);
    cds.Last();
    QCOMPARE(grid.currentIndex().row(), 2);
    QVERIFY(grid.selectionModel()->isRowSelected(2, {}));

    grid.setCurrentIndex(grid.model()->index(1, 1));
    QCOMPARE(cds.RecNo(), 2);
    // Two scrolls, one from Last and one from the grid's move to record 2.
    QCOMPARE(scrolls.size(), 2);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(0, 0)).center());
    QCOMPARE(cds.RecNo(), 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(cds.RecNo(), 2);

    // Append, cancel, delete and reload keep the selection on the current record.
    cds.Append();
    QCOMPARE(grid.currentIndex().row(), 3);
    cds.Cancel();
    // Cancel takes the selection back to row 1, where B was before Append.
    QCOMPARE(grid.currentIndex().row(), 1);
    cds.Delete();
    QCOMPARE(cds.AsString("CODE"), QString("C"));
    QCOMPARE(grid.currentIndex().row(), 1);
    QVERIFY(cds.Locate("CODE", "A"));
    // Reloading puts the set back on record 1, and the grid follows it to row 0.
    loadItems(cds);
    QCOMPARE(grid.currentIndex().row(), 0);
    QVERIFY(grid.selectionModel()->isRowSelected(0, {}));
    cds.Close();
    QVERIFY(!grid.currentIndex().isValid());
}

void TestDataset::gridColumnsFormatsAndFooters()
{
    TClientDataSet cds;
    TRealDBGrid grid;
    grid.setDataSet(&cds);
    grid.setColumns({
        TDBGridColumn("CODE", "코드", 60).footerCount(),
        {"NAME", "이름", 120, false},
        TDBGridColumn("QTY", "수량", 90).format("#,##0.0").footerSum(),
        TDBGridColumn("QTY", "수량2", 90).formatWith([](const QVariant& v) { return "q" + v.toString(); }),
        TDBGridColumn("NAME", "비고").footerWith([](const TClientDataSet& d) { return d.ValueAt(0, "NAME").toString(); }),
    });
    QVERIFY(grid.footerVisible());
    QList<QVector<QVariant>> rows;
    for (int i = 0; i < 1200; ++i)
        rows.append({QString::number(i), QString("n%1").arg(i), i % 2 ? 1000.25 : -0.05});
    cds.Load({"CODE", "NAME", "QTY"}, rows);

    QVERIFY(grid.isColumnHidden(1));
    QCOMPARE(grid.columnWidth(0), 60);
    QCOMPARE(grid.columnWidth(2), 90);
    QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QString("수량"));
    // One decimal rounds half away from zero: 1000.25 gives 1,000.3 and -0.05 gives -0.1.
    QCOMPARE(grid.cellText(1, 2), QString("1,000.3"));   // 1000.25 half away from zero
    QCOMPARE(grid.cellText(0, 2), QString("-0.1"));
    // formatWith receives the raw value, so no format is applied before the "q".
    QCOMPARE(grid.cellText(0, 3), QString("q-0.05"));
    QCOMPARE(grid.footerText(0), QString("1,200"));
    QCOMPARE(grid.footerText(2), QString("600,120.0"));
    QCOMPARE(grid.footerText(4), QString("n0"));

    // Footers follow changes; widths dragged by the user and hidden columns
    // survive a reload.
    cds.Last();
    cds.Delete();
    QCOMPARE(grid.footerText(0), QString("1,199"));
    // The last row, i = 1199, holds 1000.25: 600,120.0 - 1000.25 = 599,119.75, shown as 599,119.8,
    // and the count drops to 1,199.
    QCOMPARE(grid.footerText(2), QString("599,119.8"));
    grid.horizontalHeader()->resizeSection(0, 77);
    cds.Load({"CODE", "NAME", "QTY"}, {{"A", "", QVariant()}});
    QCOMPARE(grid.columnWidth(0), 77);
    QVERIFY(grid.isColumnHidden(1));
    QCOMPARE(grid.footerText(0), QString("1"));
    // A sum over a null quantity is 0.0, while the cell itself stays empty.
    QCOMPARE(grid.footerText(2), QString("0.0"));
    QCOMPARE(grid.cellText(0, 2), QString());
    QCOMPARE(grid.columnOfField("qty"), 2);

    // setFooter puts text on a column that has no footer of its own.
    grid.setFooter(1, QString("합계"));
    QCOMPARE(grid.footerText(1), QString("합계"));

    QCOMPARE(TRealDBGrid::formatValue(1234567.891, "#,##0"), QString("1,234,568"));
    QCOMPARE(TRealDBGrid::formatValue(0.1 + 0.2, "#,##0.0000"), QString("0.3000"));
    // Rounding is half away from zero for negatives too: -1234.5 gives -1,235; a value that is not
    // a number passes through unchanged.
    QCOMPARE(TRealDBGrid::formatValue(-1234.5, "#,##0"), QString("-1,235"));
    QCOMPARE(TRealDBGrid::formatValue("abc", "#,##0"), QString("abc"));
}

void TestDataset::gridHooks()
{
    TClientDataSet cds;
    loadItems(cds);
    TRealDBGrid grid;
    grid.setDataSet(&cds);
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QSignalSpy titles(&grid, &TRealDBGrid::titleClicked);
    QHeaderView* header = grid.horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    QCOMPARE(titles.size(), 1);
    QCOMPARE(titles.first().at(0).toInt(), 1);
    // A title click only emits titleClicked; the current record stays 1.
    QCOMPARE(cds.RecNo(), 1);

    // A key handler that accepts the key keeps the grid from moving.
    bool swallow = true;
    QList<int> keys;
    // Runs before the grid's own key handling; accepting the event stops the move.
    connect(&grid, &TRealDBGrid::keyDown, &grid, [&](QKeyEvent* e) {
        keys << e->key();
        if (swallow)
            e->accept();
    });
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(cds.RecNo(), 1);
    swallow = false;
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(cds.RecNo(), 2);
    QCOMPARE(keys, QList<int>({Qt::Key_Down, Qt::Key_Down}));

    // A double click as the system delivers it: press, release, double click.
    auto doubleClick = [&](QPoint at) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    };
    QSignalSpy doubles(&grid, &TRealDBGrid::dblClick);
    doubleClick(grid.visualRect(grid.model()->index(2, 0)).center());
    QCOMPARE(doubles.size(), 1);
    // The double-clicked row 2 becomes current (record 3) before dblClick is emitted.
    QCOMPARE(cds.RecNo(), 3);
    doubleClick(QPoint(5, grid.viewport()->height() - 3));
    QCOMPARE(doubles.size(), 1);   // below the rows: no record
}

void TestDataset::gridRowColors()
{
    TClientDataSet cds;
    loadItems(cds);
    TRealDBGrid grid;
    // Set before the data set: the grid keeps it for the model it makes.
    grid.setRowColors([&](int row) { return cds.ValueAt(row, "QTY").isNull() ? QColor(Qt::darkGray) : QColor(); });
    grid.setDataSet(&cds);
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    auto painted = [&](int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 2));
        // Samples a pixel 3 px inside the left edge of the QTY cell, away from grid lines and
        // text.
        return grid.viewport()->grab().toImage().pixelColor(cell.left() + 3, cell.center().y());
    };
    QCOMPARE(painted(2), QColor(Qt::darkGray));
    QVERIFY(painted(1) != QColor(Qt::darkGray));

    // The colour follows the values.
    cds.Last();
    cds.Edit();
    cds.setValue("QTY", 3.0);
    cds.Post();
    QVERIFY(!grid.model()->index(2, 0).data(Qt::BackgroundRole).isValid());
}

void TestDataset::mapperWritesOnlyWhileEditing()
{
    TClientDataSet cds;
    loadItems(cds);
    QLineEdit name;
    QLineEdit qty;
    QPlainTextEdit memo;
    TDataMapper map(&cds);
    map.bind(&name, "NAME");
    // The converter turns the edit's text into a double before it is stored.
    map.bind(&qty, "QTY", {}, [](const QVariant& v) { return QVariant(v.toString().toDouble()); });
    map.bind(&memo, "CODE");
    QCOMPARE(name.text(), QString("Apple"));
    QCOMPARE(qty.text(), QString("1.5"));
    QCOMPARE(memo.toPlainText(), QString("A"));

    // Browse: typing changes nothing and the next record replaces it.
    name.setText("typed");
    QCOMPARE(cds.AsString("NAME"), QString("Apple"));
    cds.Next();
    // Typing in browse is not written, and the next record's value replaces it in the widget.
    QCOMPARE(name.text(), QString("Banana"));

    // Edit: every change goes to the field at once; Cancel shows the old values.
    cds.Edit();
    // keyClicks types at the cursor, after the text already there, so "Banana" becomes "Banana!".
    QTest::keyClicks(&name, "!");
    QCOMPARE(cds.AsString("NAME"), QString("Banana!"));
    QCOMPARE(name.text(), QString("Banana!"));
    qty.setText("3.25");
    QCOMPARE(cds.Value("QTY").toDouble(), 3.25);
    cds.Cancel();
    QCOMPARE(name.text(), QString("Banana"));
    // Cancel refreshes the widgets: the restored 2.0 shows as "2".
    QCOMPARE(qty.text(), QString("2"));

    // Insert: empty widgets for the new record; an emptied edit stores NULL.
    cds.Append();
    QCOMPARE(name.text(), QString());
    memo.setPlainText("D");
    name.setText("Date");
    name.clear();
    cds.Post();
    QCOMPARE(cds.AsString("CODE"), QString("D"));
    // The edit was emptied after typing, so NAME is posted as NULL.
    QVERIFY(cds.IsNull("NAME"));

    // Values set by code on the data set show in the widgets.
    cds.Edit();
    cds.setValue("NAME", "Durian");
    QCOMPARE(name.text(), QString("Durian"));
    cds.Post();
    cds.Close();
    // Close leaves no current record, and the bound widgets are cleared.
    QCOMPARE(name.text(), QString());
}

void TestDataset::mapperCheckBoxAndComboCodes()
{
    TClientDataSet cds;
    cds.Load({"EMER_CHK", "USE_YN", "APPR_GUBUN", "KIND"},
             {{"Y", "1", "2", 20}, {"N", "0", QVariant(), 10}, {QVariant(), "1", "9", QVariant()}});
    QCheckBox emer;
    QCheckBox use;
    QComboBox appr;
    appr.addItems({entry("전    체", ' '), entry("확정취소", '1'), entry("확    정", '2'), entry("미 확 정", '3')});
    QComboBox kind;
    kind.addItem("ten", 10);
    kind.addItem("twenty", 20);
    TDataMapper map(&cds);
    // The general bind maps a check box to "Y" and "N"; bindCheckBox takes the codes explicitly.
    map.bind(&emer, "EMER_CHK");   // a check box through the general call: "Y" / "N"
    map.bindCheckBox(&use, "USE_YN", "1", "0");
    map.bindComboBox(&appr, "APPR_GUBUN");
    // ItemData matches the field against each item's data, so KIND 20 selects "twenty" at index 1.
    map.bindComboBox(&kind, "KIND", TDataMapper::ItemData);

    QVERIFY(emer.isChecked() && use.isChecked());
    QCOMPARE(appr.currentIndex(), 2);
    QCOMPARE(kind.currentIndex(), 1);
    cds.Next();
    QVERIFY(!emer.isChecked() && !use.isChecked());
    QCOMPARE(appr.currentIndex(), 0);   // NULL: the entry with the blank code
    // Record 2's KIND is 10, which is "ten" at index 0.
    QCOMPARE(kind.currentIndex(), 0);
    cds.Next();
    // A code with no entry leaves no entry selected; the same goes for KIND null on the third
    // record.
    QCOMPARE(appr.currentIndex(), -1);  // no entry for "9"
    QCOMPARE(kind.currentIndex(), -1);

    cds.Edit();
    emer.setChecked(true);
    use.setChecked(false);
    appr.setCurrentIndex(3);
    kind.setCurrentIndex(0);
    QCOMPARE(cds.AsString("EMER_CHK"), QString("Y"));
    QCOMPARE(cds.AsString("USE_YN"), QString("0"));
    QCOMPARE(cds.AsString("APPR_GUBUN"), QString("3"));
    QCOMPARE(cds.AsInteger("KIND"), 10);
    emer.setChecked(false);
    appr.setCurrentIndex(0);
    QCOMPARE(cds.AsString("EMER_CHK"), QString("N"));
    // The blank entry writes an empty text, which the data set stores as NULL.
    QVERIFY(cds.IsNull("APPR_GUBUN"));   // the blank code is an empty text
    cds.Post();
}

void TestDataset::mapperRadioGroup()
{
    TClientDataSet cds;
    cds.Load({"TAX_GUBUN"}, {{"2"}, {QVariant()}, {"1"}});
    QWidget panel;
    QRadioButton tax1(&panel);
    QRadioButton tax2(&panel);
    // other is not bound: checking it does not clear tax2, and clearing the bound pair for a null
    // code leaves it checked.
    QRadioButton other(&panel); // a sibling of another choice
    TDataMapper map(&cds);
    map.bindRadioGroup("TAX_GUBUN", {{&tax1, "1"}, {&tax2, "2"}});
    other.setChecked(true);
    QVERIFY(tax2.isChecked() && !tax1.isChecked());
    cds.Next(); // no code: none chosen
    QVERIFY(!tax1.isChecked() && !tax2.isChecked() && other.isChecked());
    cds.Next();
    QVERIFY(tax1.isChecked());
    tax2.setChecked(true); // browsing: not written
    QCOMPARE(cds.AsString("TAX_GUBUN"), QString("1"));

    cds.Edit();
    tax1.click();
    tax2.click();
    // Clicks while editing keep the bound buttons exclusive: tax2 unchecks tax1 and writes "2".
    QVERIFY(!tax1.isChecked());
    QCOMPARE(cds.AsString("TAX_GUBUN"), QString("2"));
    cds.Cancel();
    QVERIFY(tax1.isChecked() && !tax2.isChecked());

    // A new record without a choice keeps its field until a button is chosen.
    cds.Append();
    QVERIFY(!tax1.isChecked() && !tax2.isChecked());
    // submit with no bound button chosen leaves the field NULL instead of writing an empty code.
    map.submit();
    QVERIFY(cds.IsNull("TAX_GUBUN"));
    tax2.setChecked(true);
    map.submit();
    QCOMPARE(cds.AsString("TAX_GUBUN"), QString("2"));
    cds.Post();
}

void TestDataset::mapperDateAndNumberEdits()
{
    TClientDataSet cds;
    // The date field holds "YYYY-MM-DD" and the month field holds "YYYYMM"; the second row is all
    // NULL.
    cds.Load({"PLAN_DATE", "STOC_YYMM", "QTY"}, {{"2026-12-01", "202612", 1234.5}, {QVariant(), QVariant(), QVariant()}});
    TDateEdit day;
    TDateEdit month;
    month.setMonthMode(true);
    TwNumEdit qty;
    qty.setDecimals(1);
    TDataMapper map(&cds);
    map.bind(&day, "PLAN_DATE");
    map.bind(&month, "STOC_YYMM");
    map.bind(&qty, "QTY");   // through its user property, the value
    QCOMPARE(day.Digits(), QString("20261201"));
    // Month mode shows "2026-12" for the stored "202612".
    QCOMPARE(month.Text(), QString("2026-12"));
    QCOMPARE(qty.Value(), 1234.5);

    cds.Next();   // NULLs: empty fields, not zeros
    QCOMPARE(day.Digits(), QString());
    QVERIFY(qty.isEmpty());

    cds.Edit();
    day.setText("20270105");
    month.setText("202701");
    qty.setValue(3);
    // A day typed as digits is stored with dashes, while the month keeps its six digits.
    QCOMPARE(cds.AsString("PLAN_DATE"), QString("2027-01-05"));
    QCOMPARE(cds.AsString("STOC_YYMM"), QString("202701"));
    QCOMPARE(cds.AsFloat("QTY"), 3.0);
    day.clear();
    QVERIFY(cds.IsNull("PLAN_DATE"));
    cds.Post();
}

void TestDataset::gridTitleClicksSortTheDataSet_data()
{
    QTest::addColumn<bool>("descendingFirst");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    // Codes in display order after each click on QTY; equal quantities
    // (b, c and e, f) keep the order they had.
    QTest::newRow("list grid") << true << QStringList{"d", "b", "c", "a", "e", "f"} << QStringList{"e", "f", "a", "b", "c", "d"};
    QTest::newRow("editable grid") << false << QStringList{"e", "f", "a", "b", "c", "d"} << QStringList{"d", "b", "c", "a", "e", "f"};
}

void TestDataset::gridTitleClicksSortTheDataSet()
{
    QFETCH(bool, descendingFirst);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    TClientDataSet cds;
    cds.Load({"CODE", "QTY"}, {{"a", 5.0}, {"b", 10.0}, {"c", 10.0}, {"d", 100.0}, {"e", 2.0}, {"f", 2.0}});
    TRealDBGrid grid;
    grid.setDataSet(&cds);
    grid.setColumns({TDBGridColumn("CODE", "코드"), TDBGridColumn("QTY", "수량").format("#,##0")});
    // The argument is descendingFirst: true starts with descending, false with ascending.
    grid.enableTitleSort(descendingFirst);
    QCOMPARE(grid.horizontalHeader()->sortIndicatorSection(), -1); // no arrow before a click
    cds.Locate("CODE", "c");
    auto codes = [&] {
        QStringList out;
        for (int r = 0; r < cds.RecordCount(); ++r)
            out << cds.ValueAt(r, "CODE").toString();
        return out;
    };
    // The signal is emitted directly, so the sort runs without the grid being shown or clicked.
    emit grid.titleClicked(1);
    QCOMPARE(codes(), first);
    // The rows are reordered but the current record is still c, at its new position.
    QCOMPARE(cds.AsString("CODE"), QString("c")); // the current record stays
    QCOMPARE(grid.cellText(0, 0), first.first());
    emit grid.titleClicked(1);
    QCOMPARE(codes(), second);
    emit grid.titleClicked(1);
    // A third click returns to the first direction; the clicks toggle between the two.
    QCOMPARE(codes(), first);
    QCOMPARE(grid.sortColumn(), 1);
}

// QTEST_MAIN creates the application object the widgets need and runs every private slot in turn.
QTEST_MAIN(TestDataset)
#include "tst_dataset.moc"
