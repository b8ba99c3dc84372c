/*
 * Qt Test cases for TRealGrid and GridSort. TRealGrid is a table widget addressed by column and
 * row, with per-column display formats, footers, check columns and in-cell editing. GridSort adds
 * title-click sorting to a TRealGrid or a plain QTableView, and offers a stable sort order as a
 * pure function over strings. A shared helper builds a shown five-row grid whose fixed values the
 * expected strings are traced from, and other helpers click titles, find cell centres and type
 * into the current cell, so input takes the same event path a user's does. Expected orders rely on
 * stable sorting, where rows with equal keys keep their previous relative order.
 */
#include "toolkit/GridSort.h"
#include "toolkit/RealGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <stdexcept>

using GridSort::Mark;

// These declarations let the types serve as QTest data columns and QFETCH values.
Q_DECLARE_METATYPE(GridSort::Compare)
Q_DECLARE_METATYPE(Qt::SortOrder)
Q_DECLARE_METATYPE(QVector<int>)

namespace {

// A shown grid of five rows: 0 tag (text), 1 qty (Number "#,##0.0"),
// 2 code (text holding numbers), 3 amount (Number "#,##0"), 4 tick (check).
std::unique_ptr<TRealGrid> makeGrid()
{
    // The grid is returned owned, so each test gets a fresh grid that is destroyed when the test
    // ends.
    auto grid = std::make_unique<TRealGrid>();
    grid->setObjectName(QStringLiteral("rgdTest"));
    grid->AddColumn(QStringLiteral("태그"), QStringLiteral("TAG"), 60);
    // AddColumn returns the column so its display format can be set inline, which makes quantity
    // and amount number columns.
    grid->AddColumn(QStringLiteral("수량"), QStringLiteral("QTY"), 70).setDisplayFormat(QStringLiteral("#,##0.0"));
    grid->AddColumn(QStringLiteral("코드"), QStringLiteral("CODE"), 60);
    grid->AddColumn(QStringLiteral("금  액"), QStringLiteral("AMT"), 90).setDisplayFormat(QStringLiteral("#,##0"));
    grid->AddCheckColumn(QStringLiteral("선택"), QStringLiteral("CHK"));
    // Each row lists tag, quantity, code, amount and check; C has an empty amount and B an amount
    // ending in .5 for the rounding cases.
    const QStringList rows[] = {
        {"A", "2", "9", "1000", "0"},
        {"B", "10", "10", "2500.5", "1"},
        {"C", "2", "100", "", "0"},
        {"D", "1", "9", "300", "0"},
        {"E", "10", "10", "40", "1"},
    };
    for (const QStringList& r : rows)
        grid->AddRow(r);
    grid->resize(500, 260);
    grid->show();
    grid->activateWindow();
    // A failed activation only warns, so a later click or key check fails instead of the setup.
    if (!QTest::qWaitForWindowActive(grid.get()))
        qWarning("grid window not active");
    return grid;
}

QString column(const TRealGrid& grid, int col)
{
    QString out;
    // Joins one column's stored text, not its display text, over all rows with commas: column 0 of
    // a fresh grid gives A,B,C,D,E.
    for (int r = 0; r < grid.RowCount(); ++r)
        out += (r ? QStringLiteral(",") : QString()) + grid.Cells(col, r);
    return out;
}

// A click on a column title, as the user does it.
void clickTitle(QTableView* view, int col)
{
    QHeaderView* header = view->horizontalHeader();
    // The click lands 5 pixels above the header's bottom edge, so it hits the title row even when
    // a group band fills the top of a two-level header.
    const QPoint at(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() - 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QPoint cellCentre(QTableView* view, int col, int row)
{
    return view->visualRect(view->model()->index(row, col)).center();
}

// Types into the current cell: the first key opens the editor, the rest go to it.
QLineEdit* typeInCell(QTableView* view, const QString& text)
{
    // The first character goes to the view as a key, which opens an editor only when editing is
    // allowed; the rest is typed into that editor. A null return means no line-edit editor opened,
    // and text must not be empty.
    QTest::keyClick(view, text.at(0).toLatin1());
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
    if (editor)
        QTest::keyClicks(editor, text.mid(1));
    return editor;
}

} // namespace

class TestRealgrid : public QObject {
    Q_OBJECT

private slots:
    void titleClicksToggle_data();
    void titleClicksToggle();
    void sortColumnSubset();
    void stableOrder_data();
    void stableOrder();
    void sortIsStableAndKeepsTheCurrentRecord();
    void titleSortOnPlainTableView();

    void cellsAndDisplayFormats();
    void footersFollowChanges();
    void checkBoxColumn();
    void insertDeleteAndCurrentRow();
    void bulkUpdate();
    void inCellEditing();
    void groupedTitlesAndFixedColumns();
};

// ---------------------------------------------------------------- sorting

void TestRealgrid::titleClicksToggle_data()
{
    QTest::addColumn<GridSort::Variant>("variant");
    QTest::addColumn<QList<Mark>>("marks");
    QTest::addColumn<Mark>("otherMarkAfter");

    // Column 3 starts marked ascending by design: the list variant keeps
    // that mark, the editable grid variant clears it.
    QTest::newRow("list grid") << GridSort::Variant::DescendingFirst
                               << QList<Mark>{Mark::Descending, Mark::Ascending, Mark::Descending}
                               << Mark::Ascending;
    // Each row gives the marks expected after three clicks on quantity, plus the mark then left on
    // the amount column.
    QTest::newRow("editable grid") << GridSort::Variant::AscendingFirst
                                   << QList<Mark>{Mark::Ascending, Mark::Descending, Mark::Ascending}
                                   << Mark::None;
}

void TestRealgrid::titleClicksToggle()
{
    QFETCH(GridSort::Variant, variant);
    QFETCH(QList<Mark>, marks);
    auto grid = makeGrid();
    // Amount is marked before attaching, so the test shows how a click on another column treats an
    // existing mark.
    grid->setSortMark(3, Mark::Ascending);
    GridSort::attachTitleSort(grid.get(), variant);
    GridSort::attachTitleSort(grid.get(), variant); // attaching twice sorts once per click
    QSignalSpy sorted(grid.get(), &TRealGrid::sorted);

    // These are the quantities 2,10,2,1,10 in sorted order; only column 1 is compared, so how ties
    // fall does not matter.
    const QString ascending = QStringLiteral("1,2,2,10,10");
    const QString descending = QStringLiteral("10,10,2,2,1");
    for (int click = 0; click < 3; ++click) {
        clickTitle(grid->view(), 1);
        QCOMPARE(sorted.count(), click + 1);
        QCOMPARE(grid->SortMark(1), marks.at(click));
        QCOMPARE(column(*grid, 1), marks.at(click) == Mark::Ascending ? ascending : descending);
    }
    QTEST(grid->SortMark(3), "otherMarkAfter");

    // A column marked descending at design time sorts ascending on its first
    // click in the list variant.
    if (variant == GridSort::Variant::DescendingFirst) {
        grid->setSortMark(3, Mark::Descending);
        clickTitle(grid->view(), 3);
        QCOMPARE(grid->SortMark(3), Mark::Ascending);
        QCOMPARE(grid->SortMark(1), Mark::Descending); // kept
    }
}

void TestRealgrid::sortColumnSubset()
{
    auto grid = makeGrid();
    // Only column 0 is listed as sortable: a click on quantity sets no mark and leaves the rows as
    // they are, while a click on the tag gives the descending-first order.
    GridSort::attachTitleSort(grid.get(), GridSort::Variant::DescendingFirst, {0});
    clickTitle(grid->view(), 1);
    QCOMPARE(grid->SortMark(1), Mark::None);
    QCOMPARE(column(*grid, 0), QStringLiteral("A,B,C,D,E"));
    clickTitle(grid->view(), 0);
    QCOMPARE(column(*grid, 0), QStringLiteral("E,D,C,B,A"));
}

void TestRealgrid::stableOrder_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<GridSort::Compare>("compare");
    QTest::addColumn<QVector<int>>("expected");

    const auto asc = Qt::AscendingOrder;
    const auto desc = Qt::DescendingOrder;
    // Ascending on 2,1,2,1,2 gives the 1s (indices 1,3) and then the 2s (0,2,4), each in original
    // order; descending puts the 2s first, still in original order, instead of reversing the
    // ascending list.
    QTest::newRow("equal values keep order, ascending")
        << QStringList{"2", "1", "2", "1", "2"} << asc << GridSort::Compare::Auto << QVector<int>{1, 3, 0, 2, 4};
    QTest::newRow("equal values keep order, descending (not reversed)")
        << QStringList{"2", "1", "2", "1", "2"} << desc << GridSort::Compare::Auto << QVector<int>{0, 2, 4, 1, 3};
    // Long enough that an unstable sort would show (short runs sort by insertion).
    QStringList many;
    QVector<int> manyAscending;
    for (int i = 0; i < 60; ++i)
        many << QString::number((i * 7) % 3);
    for (int v = 0; v < 3; ++v)
        for (int i = 0; i < 60; ++i)
            if (many.at(i) == QString::number(v))
                manyAscending << i;
    QTest::newRow("sixty values, three distinct") << many << asc << GridSort::Compare::Numeric << manyAscending;
    // Auto compares numbers numerically with commas ignored, so -5, 9, 10, 100, 1,000 gives
    // indices 3,0,1,2,4; as text the same digits order 10, 100, 9.
    QTest::newRow("numbers compare as numbers")
        << QStringList{"9", "10", "100", "-5", "1,000"} << asc << GridSort::Compare::Auto << QVector<int>{3, 0, 1, 2, 4};
    QTest::newRow("the same digits as text")
        << QStringList{"9", "10", "100"} << asc << GridSort::Compare::Text << QVector<int>{1, 2, 0};
    // One non-number (B1) makes Auto compare the whole list as text: 10, 9, B1.
    QTest::newRow("auto falls back to text when one value is not a number")
        << QStringList{"9", "10", "B1"} << asc << GridSort::Compare::Auto << QVector<int>{1, 0, 2};
    QTest::newRow("dates as text")
        << QStringList{"2026-01-10", "2025-12-31", "2026-01-02"} << desc << GridSort::Compare::Auto << QVector<int>{0, 2, 1};
    QTest::newRow("hangul")
        << QStringList{"소금", "간장", "쌀"} << asc << GridSort::Compare::Text << QVector<int>{1, 0, 2};
    // Empty values go last in either direction: ascending gives 1 and 3 before the blanks at 0 and
    // 2, and descending gives 3 and 1 before the same blanks, still in original order.
    QTest::newRow("empty last, ascending")
        << QStringList{"", "3", "", "1"} << asc << GridSort::Compare::Numeric << QVector<int>{3, 1, 0, 2};
    QTest::newRow("empty last, descending")
        << QStringList{"", "3", "", "1"} << desc << GridSort::Compare::Numeric << QVector<int>{1, 3, 0, 2};
    // A Numeric comparison puts a non-number after all the numbers.
    QTest::newRow("numeric column: non-numbers after numbers")
        << QStringList{"x", "2", "1"} << asc << GridSort::Compare::Numeric << QVector<int>{2, 1, 0};
}

void TestRealgrid::stableOrder()
{
    QFETCH(QStringList, values);
    QFETCH(Qt::SortOrder, order);
    QFETCH(GridSort::Compare, compare);
    QTEST(GridSort::stableOrder(values, order, compare), "expected");
}

void TestRealgrid::sortIsStableAndKeepsTheCurrentRecord()
{
    auto grid = makeGrid();
    // Sort by code, then by quantity: rows of equal quantity stay in code order.
    grid->Sort(2, Qt::AscendingOrder);
    QCOMPARE(column(*grid, 0), QStringLiteral("A,D,B,E,C")); // 9,9,10,10,100 (numbers, not text)
    grid->setRow(3); // E
    grid->setRowState(3, 2);
    QSignalSpy rowSpy(grid.get(), &TRealGrid::rowChanged);
    // In the order A,D,B,E,C the quantities are 2,1,10,10,2, so descending with ties kept gives
    // B,E,A,C,D. E, the current row, moves from row 3 to row 1, so rowChanged fires once with new
    // row 1 and old row 3.
    grid->Sort(1, Qt::DescendingOrder);
    QCOMPARE(column(*grid, 0), QStringLiteral("B,E,A,C,D"));
    QCOMPARE(grid->Cells(0, grid->Row()), QStringLiteral("E"));
    QCOMPARE(grid->RowState(grid->Row()), 2); // row data travels with the row
    QCOMPARE(rowSpy.count(), 1);
    QCOMPARE(rowSpy.at(0).at(0).toInt(), 1);
    QCOMPARE(rowSpy.at(0).at(1).toInt(), 3);

    // Empty amount goes last in both directions; check columns sort as numbers.
    grid->Sort(3, Qt::AscendingOrder);
    // In the order B,E,A,C,D the amounts are 2500.5,40,1000,empty,300. Ascending gives E,D,A,B,C
    // with C's blank last, and descending gives B,A,D,E,C.
    QCOMPARE(column(*grid, 0), QStringLiteral("E,D,A,B,C"));
    grid->Sort(3, Qt::DescendingOrder);
    QCOMPARE(column(*grid, 0), QStringLiteral("B,A,D,E,C"));
    // In the order B,A,D,E,C the checks are 1,0,0,1,0, so a stable descending sort gives
    // B,E,A,D,C.
    grid->Sort(4, Qt::DescendingOrder);
    QCOMPARE(column(*grid, 0), QStringLiteral("B,E,A,D,C"));
}

void TestRealgrid::titleSortOnPlainTableView()
{
    // The shown lambda reads rows in visual order through the vertical header, because sorting
    // here moves header sections and leaves the model rows in place.
    QStandardItemModel model(4, 2);
    const QStringList names{"b", "a", "c", "a"};
    const QStringList amounts{"1,200", "30", "500", "30"};
    for (int r = 0; r < 4; ++r) {
        model.setItem(r, 0, new QStandardItem(names.at(r)));
        model.setItem(r, 1, new QStandardItem(amounts.at(r)));
    }
    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    GridSort::attachTitleSort(&view, GridSort::Variant::DescendingFirst);

    auto shown = [&](int col) {
        QStringList out;
        for (int v = 0; v < model.rowCount(); ++v)
            out << model.item(view.verticalHeader()->logicalIndex(v), col)->text();
        return out.join(QLatin1Char('|'));
    };
    // "1,200" is read as 1200, so descending gives 1,200, 500, 30, 30, with names b, c, a, a
    // moving along.
    clickTitle(&view, 1);
    QCOMPARE(GridSort::viewSortMark(&view, 1), Mark::Descending);
    QCOMPARE(shown(1), QStringLiteral("1,200|500|30|30"));
    QCOMPARE(shown(0), QStringLiteral("b|c|a|a"));
    // In the list variant the first click on the name column sorts descending and the second
    // ascending.
    clickTitle(&view, 0);
    clickTitle(&view, 0);
    QCOMPARE(GridSort::viewSortMark(&view, 0), Mark::Ascending);
    QCOMPARE(GridSort::viewSortMark(&view, 1), Mark::Descending); // list variant keeps it
    QCOMPARE(shown(0), QStringLiteral("a|a|b|c"));
    QCOMPARE(model.item(0, 0)->text(), QStringLiteral("b")); // the model itself is untouched

    model.clear(); // a reset brings back the model order and drops the marks
    QCOMPARE(GridSort::viewSortMark(&view, 0), Mark::None);
}

// ---------------------------------------------------------------- cells and footers

void TestRealgrid::cellsAndDisplayFormats()
{
    auto grid = makeGrid();
    // Cells returns stored text and DisplayText applies the column format: quantity 10 shows as
    // 10.0, and amount 2500.5 shows as 2,501.
    QCOMPARE(grid->Cells(1, 1), QStringLiteral("10"));
    QCOMPARE(grid->DisplayText(1, 1), QStringLiteral("10.0"));
    QCOMPARE(grid->DisplayText(3, 1), QStringLiteral("2,501")); // half away from zero
    QCOMPARE(grid->Number(3, 1), 2500.5);                      // the stored value
    QCOMPARE(grid->DisplayText(3, 2), QString());              // empty stays empty
    QCOMPARE(grid->DisplayText(2, 2), QStringLiteral("100"));  // text column: as stored

    // Number columns store numbers without commas; by field name, any case.
    grid->setCells(QStringLiteral("amt"), 0, QStringLiteral("1,234,567.5"));
    // Writing a number column by field name, here in lower case, strips commas from the stored
    // text, while the display groups and rounds it again.
    QCOMPARE(grid->Cells(3, 0), QStringLiteral("1234567.5"));
    QCOMPARE(grid->DisplayText(3, 0), QStringLiteral("1,234,568"));
    // setNumber stores 0.1+0.2 as the text 0.3.
    grid->setNumber(QStringLiteral("QTY"), 0, 0.1 + 0.2);
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("0.3"));
    // Text that is not a number is stored and shown unchanged, and Number reads it as 0.
    grid->setCells(1, 0, QStringLiteral("10 EA"));
    QCOMPARE(grid->DisplayText(1, 0), QStringLiteral("10 EA"));
    QCOMPARE(grid->Number(1, 0), 0.0);
    // Number columns answer the alignment role with right alignment.
    QCOMPARE(grid->view()->model()->index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
             int(Qt::AlignRight));

    // Column 5 and row 5 are one past the last. An unknown field name throws on write, but
    // ColumnIndex reports it as -1.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid->Cells(5, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid->Cells(0, 5));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid->setCells(QStringLiteral("NOPE"), 0, QString()));
    QCOMPARE(grid->ColumnIndex(QStringLiteral("NOPE")), -1);

    // Row, cell and styler colours reach the painted cell; the cell wins over the row.
    grid->setRowColor(1, QColor(0xA6, 0xCA, 0xF0));
    // Row 1 (B) has a row background, and cell (2,1) has a red one that replaces it there; the
    // styler colours the tag cell of row 3 (D).
    grid->setCellColor(2, 1, Qt::red);
    grid->setCellStyler([g = grid.get()](int col, int row, TCellStyle& s) {
        if (col == 0 && g->Cells(0, row) == QLatin1String("D"))
            s.font = Qt::red;
    });
    auto colourAt = [&](int col, int row, int role) {
        return grid->view()->model()->index(row, col).data(role).value<QBrush>().color();
    };
    QCOMPARE(colourAt(0, 1, Qt::BackgroundRole), QColor(0xA6, 0xCA, 0xF0));
    QCOMPARE(colourAt(2, 1, Qt::BackgroundRole), QColor(Qt::red));
    QCOMPARE(colourAt(0, 3, Qt::ForegroundRole), QColor(Qt::red));
    // Descending by tag gives E,D,C,B,A, so B's row colour now appears at row 3.
    grid->Sort(0, Qt::DescendingOrder); // colours travel with their rows
    QCOMPARE(colourAt(0, 3, Qt::BackgroundRole), QColor(0xA6, 0xCA, 0xF0));
}

void TestRealgrid::footersFollowChanges()
{
    auto grid = makeGrid();
    QVERIFY(!grid->FooterVisible());
    // Column 0 counts rows, quantity and amount sum, and column 2 shows fixed text; setting any of
    // these makes the footer row visible.
    grid->setFooterCount(0);
    grid->setFooterSum(1);
    grid->setFooterSum(3);
    grid->setFooterText(2, QStringLiteral("합계"));
    QVERIFY(grid->FooterVisible());
    QVERIFY(grid->footerWidget()->isVisible());

    // Five rows give a count of 5. Quantities 2+10+2+1+10 make 25, shown with one decimal. Amounts
    // 1000+2500.5+300+40, with the blank skipped, make 3840.5, which the column format rounds to
    // 3,841 while FooterValue keeps 3840.5.
    QCOMPARE(grid->FooterText(0), QStringLiteral("5"));
    QCOMPARE(grid->FooterText(1), QStringLiteral("25.0"));   // the column's format
    QCOMPARE(grid->FooterText(3), QStringLiteral("3,841"));  // 3840.5, half away from zero
    QCOMPARE(grid->FooterValue(3), 3840.5);
    QCOMPARE(grid->FooterText(2), QStringLiteral("합계"));

    // The added row updates the footers at once: count 6 and quantity 25.1.
    const int r = grid->AddRow({"F", "0.1", "", "0.2"});
    QCOMPARE(grid->FooterText(0), QStringLiteral("6"));
    QCOMPARE(grid->FooterValue(1), 25.1);
    // Amounts become 0.2+2500.5+300+40+0.1 = 2840.8, compared exactly, so the sum must carry no
    // binary error.
    grid->setNumber(3, r, 0.1);
    grid->setNumber(3, 0, 0.2);
    QCOMPARE(grid->FooterValue(3), 2840.8);                  // no binary residue
    // Deleting B removes 2500.5 and leaves 340.3, shown as 340.
    grid->DeleteRow(1);
    QCOMPARE(grid->FooterText(3), QStringLiteral("340"));
    // setFooterNumber writes a value with a pattern of its own.
    grid->setFooterNumber(3, 1234.5, QStringLiteral("#,##0.0"));
    QCOMPARE(grid->FooterText(3), QStringLiteral("1,234.5"));
    // Clear keeps the footer settings, so count and sum show zero in their formats; ClearFooter
    // then removes column 2's text.
    grid->Clear();
    QCOMPARE(grid->FooterText(0), QStringLiteral("0"));
    QCOMPARE(grid->FooterText(1), QStringLiteral("0.0"));
    grid->ClearFooter(2);
    QCOMPARE(grid->FooterText(2), QString());
}

void TestRealgrid::checkBoxColumn()
{
    auto grid = makeGrid();
    QTableView* view = grid->view();
    // A check column stores 1 or 0 as text and reports it through the check-state role.
    QVERIFY(grid->Checked(4, 1));
    grid->setChecked(4, 0, true);
    QCOMPARE(grid->Cells(4, 0), QStringLiteral("1"));
    grid->setChecked(4, 0, false);
    QCOMPARE(grid->Cells(4, 0), QStringLiteral("0"));
    QCOMPARE(view->model()->index(1, 4).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

    QSignalSpy edited(grid.get(), &TRealGrid::cellEdited);
    // Editing off: a click does not tick.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 4, 2));
    // With editing off, the click on row C's check cell leaves it at 0.
    QCOMPARE(grid->Cells(4, 2), QStringLiteral("0"));

    grid->setEditing(true);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 4, 2));
    QCOMPARE(grid->Cells(4, 2), QStringLiteral("1"));
    QCOMPARE(edited.count(), 1);
    // cellEdited carries column, row, old text and new text.
    QCOMPARE(edited.at(0), (QVariantList{4, 2, QStringLiteral("0"), QStringLiteral("1")}));
    view->setFocus();
    // Space toggles the cell back and counts as a second edit, which is why the count stays at 2
    // after the read-only click below.
    QTest::keyClick(view, Qt::Key_Space); // the current cell is the one clicked
    QCOMPARE(grid->Cells(4, 2), QStringLiteral("0"));

    // A read-only check column ignores clicks even with editing on.
    grid->Column(4).setReadOnly(true);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 4, 3));
    QCOMPARE(grid->Cells(4, 3), QStringLiteral("0"));
    QCOMPARE(edited.count(), 2);
}

// ---------------------------------------------------------------- rows

void TestRealgrid::insertDeleteAndCurrentRow()
{
    TRealGrid grid;
    grid.AddColumn(QStringLiteral("태그"), QStringLiteral("TAG"));
    // rowChanged carries the new current row, then the previous one; -1 means no current row.
    QSignalSpy rows(&grid, &TRealGrid::rowChanged);
    QCOMPARE(grid.Row(), -1);
    grid.AddRow({"A"});
    QCOMPARE(grid.Row(), 0); // the first row becomes current
    QCOMPARE(rows.count(), 1);
    QCOMPARE(rows.at(0), (QVariantList{0, -1}));
    grid.AddRow({"C"});
    // InsertRow(1) puts a blank row between A and C. InsertRow(0) then shifts A, the current row,
    // to index 1, so rowChanged reports (1, 0).
    grid.InsertRow(1);
    grid.setCells(0, 1, QStringLiteral("B"));
    grid.InsertRow(0);
    grid.setCells(0, 0, QStringLiteral("0"));
    QCOMPARE(column(grid, 0), QStringLiteral("0,A,B,C"));
    QCOMPARE(grid.Row(), 1); // still on A
    QCOMPARE(rows.last(), (QVariantList{1, 0}));

    grid.setRow(3);
    grid.DeleteRow(3); // the current, last row: the one before becomes current
    QCOMPARE(column(grid, 0), QStringLiteral("0,A,B"));
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(rows.last(), (QVariantList{2, 3}));
    // Deleting row 0 shifts the current row B from index 2 to 1.
    grid.DeleteRow(0);
    QCOMPARE(column(grid, 0), QStringLiteral("A,B"));
    QCOMPARE(grid.Row(), 1);

    // With two rows, InsertRow(3), DeleteRow(2) and setRow(2) all throw.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.InsertRow(3));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.DeleteRow(2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.setRow(2));

    // Growing the row count adds rows with empty cells.
    grid.setRowCount(4);
    QCOMPARE(column(grid, 0), QStringLiteral("A,B,,"));
    grid.Clear();
    QCOMPARE(grid.RowCount(), 0);
    QCOMPARE(grid.Row(), -1);
    QCOMPARE(rows.last(), (QVariantList{-1, 1}));
    QCOMPARE(grid.ColumnCount(), 1); // columns stay
}

void TestRealgrid::bulkUpdate()
{
    auto grid = makeGrid();
    grid->Column(2).setVisible(false);
    grid->setFooterCount(0);
    grid->setRow(3);
    QSignalSpy rows(grid.get(), &TRealGrid::rowChanged);
    // Between BeginUpdate and EndUpdate no rowChanged fires; EndUpdate sends a single one with row
    // 0 current, instead of one per added row.
    grid->BeginUpdate();
    grid->Clear();
    for (int i = 0; i < 2000; ++i)
        grid->AddRow({QString::number(i), QString::number(i % 7)});
    QCOMPARE(rows.count(), 0);
    grid->EndUpdate();
    QCOMPARE(grid->RowCount(), 2000);
    QCOMPARE(grid->Row(), 0); // a reload starts at the first row
    QCOMPARE(rows.count(), 1);
    // The count footer groups its digits.
    QCOMPARE(grid->FooterText(0), QStringLiteral("2,000"));
    QVERIFY(grid->view()->isColumnHidden(2)); // column settings survive the reload
    // 70 is the quantity width given in makeGrid.
    QCOMPARE(grid->view()->columnWidth(1), 70);
}

void TestRealgrid::inCellEditing()
{
    auto grid = makeGrid();
    QTableView* view = grid->view();
    QSignalSpy edited(grid.get(), &TRealGrid::cellEdited);
    QSignalSpy posted(grid.get(), &TRealGrid::rowPosted);

    // Editing off: typing changes nothing.
    grid->setRow(0);
    grid->setCol(1);
    view->setFocus();
    // With editing off no editor opens, and the cell keeps 2.
    QVERIFY(!typeInCell(view, QStringLiteral("7")));
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("2"));

    grid->setEditing(true);
    grid->setEnterMovesToNextCell(true);
    grid->Column(2).setReadOnly(true);
    // In the quantity column 1,5 is stored as 15, because the comma is taken as a grouping
    // separator.
    QLineEdit* editor = typeInCell(view, QStringLiteral("1,5"));
    QVERIFY(editor);
    QVERIFY(grid->isEditorOpen());
    // With enterMovesToNextCell on, Return commits the edit and moves to the next editable column,
    // skipping read-only column 2.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->Cells(1, 0), QStringLiteral("15"));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0), (QVariantList{1, 0, QStringLiteral("2"), QStringLiteral("15")}));
    QCOMPARE(grid->Col(), 3); // read-only column 2 skipped
    QCOMPARE(posted.count(), 0); // still on the row

    // The last editable cell of a row moves on to the next row, posting the edited one.
    grid->setCol(4);
    // Return on column 4, the last one, moves to column 0 of the next row and posts row 0 through
    // rowPosted.
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(grid->Row(), 1);
    QCOMPARE(grid->Col(), 0);
    QCOMPARE(posted.count(), 1);
    QCOMPARE(posted.at(0).at(0).toInt(), 0);

    // A read-only column never opens an editor; Escape drops a typed value.
    grid->setCol(2);
    QVERIFY(!typeInCell(view, QStringLiteral("5")));
    grid->setCol(3);
    // Escape closes the editor without writing, so B's amount stays 2500.5.
    editor = typeInCell(view, QStringLiteral("99"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(grid->Cells(3, 1), QStringLiteral("2500.5"));

    // EndEdit (also done by Sort) writes an open editor into its cell.
    QVERIFY(typeInCell(view, QStringLiteral("42")));
    // EndEdit closes the open editor and stores its 42 in the cell.
    grid->EndEdit();
    QVERIFY(!grid->isEditorOpen());
    QCOMPARE(grid->Cells(3, 1), QStringLiteral("42"));

    // The key hook sees keys first and can take them.
    int seen = 0;
    // The handler counts every key but accepts only Delete, so the grid does not act on it; Down
    // stays unaccepted and moves the grid to row 2.
    connect(grid.get(), &TRealGrid::keyPressed, grid.get(), [&seen](QKeyEvent* e) {
        ++seen;
        if (e->key() == Qt::Key_Delete)
            e->accept();
    });
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_Down);
    QCOMPARE(seen, 2);
    QCOMPARE(grid->Row(), 2); // Down was left to the grid
    QCOMPARE(posted.count(), 2); // row 1 was edited (the "42")
    QCOMPARE(posted.at(1).at(0).toInt(), 1);
}

void TestRealgrid::groupedTitlesAndFixedColumns()
{
    auto grid = makeGrid();
    const int plainHeight = grid->view()->horizontalHeader()->height();
    // The group titles columns 1 and 2 and doubles the header height, making room for a band above
    // the titles.
    grid->AddTitleGroup(QStringLiteral("이동/불출"), 1, 2);
    QCOMPARE(grid->TitleGroupCount(), 1);
    QCOMPARE(grid->TitleGroupOf(2), QStringLiteral("이동/불출"));
    QCOMPARE(grid->TitleGroupOf(3), QString());
    QTRY_COMPARE(grid->view()->horizontalHeader()->height(), 2 * plainHeight);

    // A click on the band is no title click; on the title below it is.
    QSignalSpy titles(grid.get(), &TRealGrid::titleClicked);
    QHeaderView* header = grid->view()->horizontalHeader();
    const int x = header->sectionViewportPosition(1) + 5;
    // y = 4 falls inside the band, which emits no titleClicked; near the bottom edge is column 1's
    // own title.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 4));
    QCOMPARE(titles.count(), 0);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() - 4));
    QCOMPARE(titles.count(), 1);
    QCOMPARE(titles.at(0).at(0).toInt(), 1);

    // Fixed columns: their own view over the left edge, sharing the current row.
    QVERIFY(!grid->fixedView());
    // setFixedCols creates a second view over the first two columns; its width is theirs (60 +
    // 70), and it hides the later columns.
    grid->setFixedCols(2);
    QTableView* fixed = grid->fixedView();
    QVERIFY(fixed);
    QTRY_VERIFY(fixed->isVisible());
    QCOMPARE(fixed->width(), 60 + 70);
    QVERIFY(!fixed->isColumnHidden(1));
    QVERIFY(fixed->isColumnHidden(2));
    // Clicking row 3 in the fixed view sets the grid's current row, while keyboard focus stays
    // with the main view.
    QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, cellCentre(fixed, 0, 3));
    QCOMPARE(grid->Row(), 3);
    QVERIFY(grid->view()->hasFocus()); // the keyboard stays with the grid's view
    // Hiding column 1 shrinks the fixed view to the width of column 0.
    grid->Column(1).setVisible(false);
    QTRY_COMPARE(fixed->width(), 60);
}

QTEST_MAIN(TestRealgrid)
#include "tst_realgrid.moc"
