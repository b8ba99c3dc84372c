/*
 * Qt Test cases for three input helpers: NumberFormat, whose static routines round, format and
 * parse doubles against a pattern such as "#,##0.0"; TDateEdit, a masked edit that stores bare
 * digits and shows them with dashes; and TwNumEdit, which shows its value grouped when unfocused
 * and plain while typing. Each data-driven case pairs an X_data slot that declares columns and
 * rows with an X slot that fetches them by name, so names and types must match in both. Widget
 * tests show the widget and wait for it to be exposed before setting focus or simulating keys,
 * because key clicks and focus changes need a shown window.
 */
#include "toolkit/DateEdit.h"
#include "toolkit/NumEdit.h"
#include "toolkit/NumberFormat.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

class TestEdits : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs every private slot as a test, and a slot named X_data feeds its rows to X.
    void numberFormat_data();
    void numberFormat();
    void numberFormatText();
    void roundAndPlainText();

    void dateEditSetAndRead_data();
    void dateEditSetAndRead();
    void dateEditTyping();
    void dateEditMonthModeKeepsDigits();

    void numEditValueAndDisplay();
    void numEditTypingRules_data();
    void numEditTypingRules();
    void numEditValueChanged();
};

// ---------------------------------------------------------------- NumberFormat

void TestEdits::numberFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    // Rounding is half away from zero on the decimal value: 1234567.5 with no decimals gives
    // 1234568, which groups of three turn into 1,234,568.
    QTest::newRow("grouped, half up") << 1234567.5 << "#,##0" << "1,234,568";
    QTest::newRow("negative half away") << -0.05 << "#,##0.0" << "-0.1";
    QTest::newRow("zero keeps decimals") << 0.0 << "#,##0.0000" << "0.0000";
    // -0.04 at one decimal rounds to zero, and the expected text has no minus sign, so a result
    // that rounds to zero prints unsigned.
    QTest::newRow("negative rounding to zero has no sign") << -0.04 << "#,##0.0" << "0.0";
    // 1.005 and 2.675 are held in binary slightly below their decimal halves; 1.01 and 2.68 are
    // only reached by rounding the decimal value, not the raw double.
    QTest::newRow("decimal half, not binary residue") << 1.005 << "#,##0.00" << "1.01";
    QTest::newRow("2.675 -> 2.68") << 2.675 << "#,##0.00" << "2.68";
    // 999999.95 rounds up to 1000000.0, and the carry adds a seventh integer digit, so a third
    // separator appears.
    QTest::newRow("carry into a new group") << 999999.95 << "#,##0.0" << "1,000,000.0";
    QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "#,##0.00000" << "0.30000";
    QTest::newRow("plain 0, half away") << 2.5 << "0" << "3";
    QTest::newRow("plain 0, negative half away") << -2.5 << "0" << "-3";
    QTest::newRow("no grouping") << 1234567.0 << "0" << "1234567";
    // Each 0 before the point is a required digit, so five zeros pad 12 to 00012.
    QTest::newRow("minimum integer digits") << 12.0 << "00000" << "00012";
    // A # after the point is an optional digit: trailing zeros are dropped, and when none remain
    // the point goes too, as 3.0 giving 3 shows.
    QTest::newRow("# decimals trim zeros") << 1.5 << "#,##0.##" << "1.5";
    QTest::newRow("# decimals round") << 1234.5678 << "#,##0.##" << "1,234.57";
    QTest::newRow("# decimals all trimmed") << 3.0 << "#,##0.##" << "3";
    QTest::newRow("mixed 0 and # decimals") << 2.1 << "0.0#" << "2.1";
    // A pattern of only # digits requires nothing, so zero prints as an empty string.
    QTest::newRow("no required digit, zero") << 0.0 << "#,###" << "";
    QTest::newRow("negative grouped") << -1234.5 << "#,##0.0" << "-1,234.5";
    QTest::newRow("large") << 1e15 << "#,##0" << "1,000,000,000,000,000";
    QTest::newRow("small value, four decimals") << 0.00005 << "#,##0.0000" << "0.0001";
    // Text after the digit part is copied as a literal suffix.
    QTest::newRow("literal suffix") << 3.0 << "#,##0 EA" << "3 EA";
    // An empty pattern gives neither fixed decimals nor grouping.
    QTest::newRow("empty pattern: general form") << 1234.5 << "" << "1234.5";
}

void TestEdits::numberFormat()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(NumberFormat::format(value, pattern), expected);
}

void TestEdits::numberFormatText()
{
    const NumberFormat qty(QStringLiteral("#,##0.0"));
    // formatText works on stored text: blank or whitespace gives an empty result, a number with
    // commas or spaces is reformatted, and text that is not a number comes back unchanged.
    QCOMPARE(qty.formatText(QString()), QString());
    QCOMPARE(qty.formatText(QStringLiteral("   ")), QString());
    QCOMPARE(qty.formatText(QStringLiteral("1,234.56")), QStringLiteral("1,234.6"));
    QCOMPARE(qty.formatText(QStringLiteral(" -7 ")), QStringLiteral("-7.0"));
    QCOMPARE(qty.formatText(QStringLiteral("10 EA")), QStringLiteral("10 EA"));
    // The pattern's required decimals and its comma are exposed as minDecimals and grouping.
    QCOMPARE(qty.minDecimals(), 1);
    QVERIFY(qty.grouping());
}

void TestEdits::roundAndPlainText()
{
    // round follows the same decimal half-away rule as format, but returns a double.
    QCOMPARE(NumberFormat::round(2.675, 2), 2.68);
    QCOMPARE(NumberFormat::round(-2.5, 0), -3.0);
    QCOMPARE(NumberFormat::round(0.1 + 0.2, 5), 0.3);
    // plainText gives a decimal form with no exponent and no separators, so 1e-7 and 1e21 are
    // written in full; NaN gives an empty string.
    QCOMPARE(NumberFormat::plainText(0.1 + 0.2), QStringLiteral("0.3"));
    QCOMPARE(NumberFormat::plainText(1e-7), QStringLiteral("0.0000001"));
    QCOMPARE(NumberFormat::plainText(-1234.5), QStringLiteral("-1234.5"));
    QCOMPARE(NumberFormat::plainText(1e21), QStringLiteral("1000000000000000000000"));
    QCOMPARE(NumberFormat::plainText(std::nan("")), QString());
    // parse strips surrounding spaces and grouping commas; empty text, trailing letters and "inf"
    // give no value.
    QCOMPARE(NumberFormat::parse(QStringLiteral(" 1,234.5 ")).value_or(-1), 1234.5);
    QVERIFY(!NumberFormat::parse(QString()).has_value());
    QVERIFY(!NumberFormat::parse(QStringLiteral("12a")).has_value());
    QVERIFY(!NumberFormat::parse(QStringLiteral("inf")).has_value());
}

// ---------------------------------------------------------------- TDateEdit

void TestEdits::dateEditSetAndRead_data()
{
    QTest::addColumn<bool>("month");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("valid");

    // Each row holds month mode, the text passed to setText, the expected dashed Text, the bare
    // Digits, whether every digit slot is filled, and whether the digits name a real date.
    QTest::newRow("day with separators") << false << "2026-12-12" << "2026-12-12" << "20261212" << true << true;
    QTest::newRow("day as eight digits") << false << "20261212" << "2026-12-12" << "20261212" << true << true;
    QTest::newRow("empty") << false << "" << "" << "" << false << false;
    // Six digits in day mode fill only year and month, so the text has no trailing dash and the
    // value is neither complete nor valid.
    QTest::newRow("part of a day") << false << "202612" << "2026-12" << "202612" << false << false;
    // Complete only counts filled slots; validity also checks the calendar, and February has no
    // 30th.
    QTest::newRow("impossible day") << false << "20260230" << "2026-02-30" << "20260230" << true << false;
    QTest::newRow("leap day") << false << "2024-02-29" << "2024-02-29" << "20240229" << true << true;
    QTest::newRow("month with separator") << true << "2026-12" << "2026-12" << "202612" << true << true;
    QTest::newRow("month as six digits") << true << "202601" << "2026-01" << "202601" << true << true;
    QTest::newRow("month 13") << true << "202613" << "2026-13" << "202613" << true << false;
    QTest::newRow("empty month") << true << "" << "" << "" << false << false;
}

void TestEdits::dateEditSetAndRead()
{
    QFETCH(bool, month);
    QFETCH(QString, input);
    TDateEdit edit;
    edit.setMonthMode(month);
    edit.setText(input);
    // QTEST compares against the named column of the current data row.
    QTEST(edit.Text(), "text");
    QTEST(edit.Digits(), "digits");
    QCOMPARE(edit.EditText(), edit.Digits());
    QCOMPARE(edit.property("text").toString(), edit.Text()); // what a widget mapper reads
    QTEST(edit.isComplete(), "complete");
    QTEST(edit.isValidDate(), "valid");

    // Round trip through the dashed text, and clearing leaves nothing behind.
    TDateEdit copy;
    // Feeding the dashed Text back in must give the same digits, so setText accepts both forms.
    copy.setMonthMode(month);
    copy.setText(edit.Text());
    QCOMPARE(copy.Digits(), edit.Digits());
    edit.clear();
    QCOMPARE(edit.Text(), QString());
    QCOMPARE(edit.Digits(), QString());
}

void TestEdits::dateEditTyping()
{
    TDateEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    edit.setCursorPosition(0);
    // An empty day-mode edit shows an underscore in each digit slot and fixed dashes.
    QCOMPARE(edit.displayText(), QStringLiteral("____-__-__"));
    // The x is refused and the typed dash lands on the mask's own dash, which leaves one slot
    // open; Text drops that trailing underscore.
    QTest::keyClicks(&edit, QStringLiteral("2026x12-0"));
    QCOMPARE(edit.displayText(), QStringLiteral("2026-12-0_"));
    QCOMPARE(edit.Text(), QStringLiteral("2026-12-0"));
    QVERIFY(!edit.isComplete());
    QTest::keyClicks(&edit, QStringLiteral("5"));
    QCOMPARE(edit.Text(), QStringLiteral("2026-12-05"));
    // Once all eight digits are in, Date parses them.
    QCOMPARE(edit.Date(), QDate(2026, 12, 5));

    // Backspace over a full selection empties both the shown text and the stored digits.
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.Text(), QString());
    QCOMPARE(edit.Digits(), QString());
}

void TestEdits::dateEditMonthModeKeepsDigits()
{
    TDateEdit edit;
    // setDate fills all eight digits.
    edit.setDate(QDate(2026, 7, 15));
    QCOMPARE(edit.Digits(), QStringLiteral("20260715"));
    // Month mode shows only year and month, and Date reads the first day of that month.
    edit.setMonthMode(true);
    QCOMPARE(edit.displayText(), QStringLiteral("2026-07"));
    QCOMPARE(edit.Date(), QDate(2026, 7, 1));
    // Back in day mode the day slot is empty, so the field is incomplete.
    edit.setMonthMode(false);
    QCOMPARE(edit.displayText(), QStringLiteral("2026-07-__"));
    QVERIFY(!edit.isComplete());
}

// ---------------------------------------------------------------- TwNumEdit

void TestEdits::numEditValueAndDisplay()
{
    // A second widget in the same window gives focus somewhere to go, so the edit's focus-out
    // reformat can be observed.
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new TwNumEdit(&window);
    other->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Number edits are right-aligned.
    QVERIFY(edit->alignment() & Qt::AlignRight);

    QVERIFY(edit->isEmpty());
    QCOMPARE(edit->Value(), 0.0);
    edit->setDecimals(1);
    // setValue rounds to the current decimals: 1234.56 at one decimal is stored as 1234.6, which
    // text() shows grouped and Text() shows plain.
    edit->setValue(1234.56);
    QCOMPARE(edit->text(), QStringLiteral("1,234.6")); // rounded to Decimals
    QCOMPARE(edit->Value(), 1234.6);
    QCOMPARE(edit->Text(), QStringLiteral("1234.6"));

    // Focused: the plain number for typing; leaving: separators again.
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("1234.6"));
    other->setFocus();
    QTRY_VERIFY(other->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("1,234.6"));

    // Decimals 0 is an integer field; changing decimals keeps the value.
    edit->setDecimals(0);
    // Going to 0 decimals rounds 1234.6 to 1235, and widening to 4 afterwards pads that 1235
    // rather than restoring 1234.6.
    QCOMPARE(edit->text(), QStringLiteral("1,235"));
    edit->setDecimals(4);
    QCOMPARE(edit->text(), QStringLiteral("1,235.0000"));

    // Text set from code is formatted too; clearing gives an empty field.
    edit->setText(QStringLiteral("-2.5"));
    // -2.5 is padded to the four decimals set above.
    QCOMPARE(edit->text(), QStringLiteral("-2.5000"));
    edit->clear();
    QVERIFY(edit->isEmpty());
    QCOMPARE(edit->text(), QString());

    // While read-only, focusing does not switch to the plain typing form, so 7 keeps all four
    // decimals.
    edit->setReadOnly(true);
    edit->setValue(7);
    edit->setFocus();
    QCOMPARE(edit->text(), QStringLiteral("7.0000"));
}

void TestEdits::numEditTypingRules_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    // Each row types its keys into an empty focused edit; refused keys are dropped, not replaced.
    QTest::newRow("letters dropped") << 2 << false << "1a2b3" << "123";
    QTest::newRow("one point only") << 2 << false << "1.2.3" << "1.23";
    // Once the allowed decimals are used up, more digits after the point are refused: 3.14 at one
    // decimal keeps 3.1.
    QTest::newRow("decimals limit") << 1 << false << "3.14" << "3.1";
    QTest::newRow("no point in an integer field") << 0 << false << "12.5" << "125";
    QTest::newRow("minus refused") << 1 << false << "-5" << "5";
    QTest::newRow("leading minus allowed") << 1 << true << "-5.5" << "-5.5";
    // Even with negatives allowed, a minus is taken only as the first character.
    QTest::newRow("minus only in front") << 1 << true << "5-5" << "55";
}

void TestEdits::numEditTypingRules()
{
    QFETCH(int, decimals);
    QFETCH(bool, negative);
    QFETCH(QString, keys);
    TwNumEdit edit;
    // Decimals and the negative rule are set before typing because they decide which keys are
    // accepted.
    edit.setDecimals(decimals);
    edit.setAllowNegative(negative);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClicks(&edit, keys);
    QTEST(edit.text(), "expected");
}

void TestEdits::numEditValueChanged()
{
    TwNumEdit edit;
    edit.setDecimals(1);
    QSignalSpy spy(&edit, &TwNumEdit::valueChanged);
    // The second setValue(2) matches the stored value and emits nothing.
    edit.setValue(2);
    edit.setValue(2); // same value: no signal
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 2.0);

    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    edit.selectAll();
    // After selectAll the typed 35 replaces the text, and the value follows the typing before
    // focus leaves.
    QTest::keyClicks(&edit, QStringLiteral("35"));
    QCOMPARE(edit.Value(), 35.0);
    QCOMPARE(spy.last().at(0).toDouble(), 35.0);
    // The count is taken here so the focus-out reformat can be shown to add no emission.
    const int before = spy.count();
    edit.clearFocus(); // reformatting alone changes no value
    QCOMPARE(spy.count(), before);
}

QTEST_MAIN(TestEdits)
#include "tst_edits.moc"
