/*
 * Table-driven tests of the text, date and number helpers. Each _data function supplies rows, and
 * its partner fetches and checks them. A final test compares GetLocalIP with the same lookup done
 * through Qt's network classes. The helpers run without any database or session state. Helpers
 * that undo each other are checked together: RemoveCommas runs on AddThousandsSep's output, and
 * ToPlainDate on ToDashDate's output.
 */
#include "common/Utility.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QtTest>

class TestUtility : public QObject {
    Q_OBJECT

private slots:
    void numberText_data();
    void numberText();
    void digitsOnly_data();
    void digitsOnly();
    void dateText_data();
    void dateText();
    void weekdayName_data();
    void weekdayName();
    void safeStrToInt64_data();
    void safeStrToInt64();
    void removeSubstr_data();
    void removeSubstr();
    void monthEndDate_data();
    void monthEndDate();
    void isDigitKey_data();
    void isDigitKey();
    void localIP();
};

// AddThousandsSep and RemoveCommas: `removed` is RemoveCommas of `grouped`.
void TestUtility::numberText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("grouped");
    QTest::addColumn<QString>("removed");

    QTest::newRow("empty") << "" << "" << "";
    // Text starting with a decimal point is expected to give empty text from both helpers.
    QTest::newRow("leading point") << ".5" << "" << "";
    QTest::newRow("999") << "999" << "999" << "999";
    QTest::newRow("1000") << "1000" << "1,000" << "1000";
    QTest::newRow("-1000") << "-1000" << "-1,000" << "-1000";
    // Groups are counted over the digits only, so no comma follows the sign: -100 stays as it is,
    // while -999999 becomes -999,999.
    QTest::newRow("-100 no comma after sign") << "-100" << "-100" << "-100";
    QTest::newRow("-999999") << "-999999" << "-999,999" << "-999999";
    QTest::newRow("100000") << "100000" << "100,000" << "100000";
    QTest::newRow("1234567") << "1234567" << "1,234,567" << "1234567";
    QTest::newRow("negative with fraction") << "-123456.50" << "-123,456.50" << "-123456.50";
    // Only the part before the decimal point is grouped; the fraction keeps all its digits.
    QTest::newRow("fraction untouched") << "1234.56789" << "1,234.56789" << "1234.56789";
    QTest::newRow("sign only") << "-" << "-" << "-";
    // Grouping does not check for digits, so four letters are split like four digits.
    QTest::newRow("non-digits grouped") << "abcd" << "a,bcd" << "abcd";
}

void TestUtility::numberText()
{
    QFETCH(QString, input);
    QFETCH(QString, grouped);
    QFETCH(QString, removed);
    QCOMPARE(AddThousandsSep(input), grouped);
    QCOMPARE(RemoveCommas(grouped), removed);
}

void TestUtility::digitsOnly_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Only a minus at the very start survives. Every other non-digit is dropped, later minus signs
    // included.
    QTest::newRow("leading minus kept") << "-2003/05-01" << "-20030501";
    QTest::newRow("inner minus dropped") << "20-03" << "2003";
    QTest::newRow("second minus dropped") << "--5" << "-5";
    QTest::newRow("no digits") << "a.b c" << "";
    QTest::newRow("empty") << "" << "";
    // The full-width digit is not an ASCII digit and is removed.
    QTest::newRow("non-ASCII digits dropped") << QStringLiteral("1２3") << "13";
}

void TestUtility::digitsOnly()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(DigitsOnly(input), expected);
}

// ToDashDate and ToPlainDate; `plain` is ToPlainDate of `dashed`.
void TestUtility::dateText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("dashed");
    QTest::addColumn<QString>("plain");

    QTest::newRow("plain digits") << "20030501" << "2003-05-01" << "20030501";
    QTest::newRow("dotted") << "2003.05.01" << "2003-05-01" << "20030501";
    // Eight digits that do not form a real date are returned unchanged rather than dashed.
    QTest::newRow("no such day") << "20030230" << "20030230" << "20030230";
    QTest::newRow("leap day") << "20040229" << "2004-02-29" << "20040229";
    // A dashed date not in the ten-character yyyy-MM-dd shape is left as it is.
    QTest::newRow("short dashed unchanged") << "2003-5-1" << "2003-5-1" << "2003-5-1";
    QTest::newRow("too many digits") << "200305011" << "200305011" << "200305011";
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("dashed invalid day") << "2003-02-30" << "2003-02-30" << "2003-02-30";
    // Dots and slashes are both rewritten to dashes.
    QTest::newRow("slashes not a short date") << "2003/05/01" << "2003-05-01" << "20030501";
}

void TestUtility::dateText()
{
    QFETCH(QString, input);
    QFETCH(QString, dashed);
    QFETCH(QString, plain);
    QCOMPARE(ToDashDate(input), dashed);
    QCOMPARE(ToPlainDate(dashed), plain);
    // This applies to the dotted and slashed rows: ten characters with no dash at position 4.
    if (input.size() == 10 && input.at(4) != u'-')
        QCOMPARE(ToPlainDate(input), input); // only the dashed form converts
}

void TestUtility::weekdayName_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // The input must be exactly eight characters, all digits, forming a real day; otherwise empty
    // text is expected.
    QTest::newRow("thursday") << "20030501" << QStringLiteral("목요일");
    QTest::newRow("sunday") << "20030504" << QStringLiteral("일요일");
    QTest::newRow("saturday") << "20030510" << QStringLiteral("토요일");
    QTest::newRow("monday") << "20030505" << QStringLiteral("월요일");
    QTest::newRow("dashed is not 8 characters") << "2003-05-01" << "";
    QTest::newRow("8 characters, 6 digits") << "2003.5.1" << "";
    QTest::newRow("no such day") << "20030230" << "";
    QTest::newRow("empty") << "" << "";
}

void TestUtility::weekdayName()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(WeekdayName(input), expected);
}

void TestUtility::safeStrToInt64_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<qint64>("expected");

    // Anything other than a whole number with an optional sign, within the qint64 range, gives 0
    // instead of an error. So 0 also stands for failure.
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("blanks") << "   " << qint64(0);
    QTest::newRow("trailing letter") << "12a" << qint64(0);
    QTest::newRow("negative") << "-42" << qint64(-42);
    QTest::newRow("plus sign") << "+7" << qint64(7);
    QTest::newRow("sign only") << "-" << qint64(0);
    QTest::newRow("decimal point") << "1.5" << qint64(0);
    // The extremes of qint64 themselves convert. One past either end, like any longer text, gives
    // 0.
    QTest::newRow("maximum") << "9223372036854775807" << std::numeric_limits<qint64>::max();
    QTest::newRow("minimum") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
    QTest::newRow("above maximum") << "9223372036854775808" << qint64(0);
    QTest::newRow("below minimum") << "-9223372036854775809" << qint64(0);
    QTest::newRow("far too long") << "123456789012345678901234567890" << qint64(0);
}

void TestUtility::safeStrToInt64()
{
    QFETCH(QString, input);
    QFETCH(qint64, expected);
    QCOMPARE(SafeStrToInt64(input), expected);
}

void TestUtility::removeSubstr_data()
{
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Removal repeats until no occurrence is left. Traced: "aabbab" loses its two "ab" to become
    // "ab", and then "".
    QTest::newRow("deletions form new occurrences") << "ab" << "aabbab" << "";
    // "aaa" holds one non-overlapping "aa"; removing it leaves "a".
    QTest::newRow("overlapping") << "aa" << "aaa" << "a";
    QTest::newRow("absent") << "x" << "abc" << "abc";
    // An empty substring leaves the text unchanged.
    QTest::newRow("empty substring") << "" << "abc" << "abc";
    QTest::newRow("case sensitive") << "a" << "AaA" << "AA";
}

void TestUtility::removeSubstr()
{
    QFETCH(QString, sub);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(RemoveSubstr(sub, text), expected);
}

// An empty `expected` means the text does not parse and must throw.
void TestUtility::monthEndDate_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // The result is the last day of the input's month, as a date only. 1900 gets 28 days because a
    // century year is a leap year only when divisible by 400.
    QTest::newRow("leap february") << "2004-02-10" << "2004-02-29";
    QTest::newRow("common february") << "2003-02-01" << "2003-02-28";
    QTest::newRow("century not leap") << "1900-02-15" << "1900-02-28";
    QTest::newRow("december") << "2003-12-31" << "2003-12-31";
    QTest::newRow("thirty days") << "2003-04-30" << "2003-04-30";
    // A date-time is accepted, and its time is dropped from the result.
    QTest::newRow("date-time") << "2003-11-05 23:59:59" << "2003-11-30";
    QTest::newRow("garbage") << "garbage" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("no such day") << "2003-02-30" << "";
    QTest::newRow("bad time") << "2003-11-05 25:00:00" << "";
    // Undashed digits are not accepted here, unlike ToDashDate's input.
    QTest::newRow("plain digits") << "20031105" << "";
}

void TestUtility::monthEndDate()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    if (expected.isEmpty())
        QVERIFY_THROWS_EXCEPTION(EConvertError, MonthEndDate(input));
    else
        QCOMPARE(MonthEndDate(input), expected);
}

void TestUtility::isDigitKey_data()
{
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("expected");

    // Digits and backspace (code 8) are accepted, so a field can still be erased. Sign, point,
    // letters and tab are not.
    QTest::newRow("0") << QChar(u'0') << true;
    QTest::newRow("9") << QChar(u'9') << true;
    QTest::newRow("backspace") << QChar(char16_t(8)) << true;
    QTest::newRow("minus") << QChar(u'-') << false;
    QTest::newRow("point") << QChar(u'.') << false;
    QTest::newRow("letter") << QChar(u'a') << false;
    QTest::newRow("tab") << QChar(char16_t(9)) << false;
}

void TestUtility::isDigitKey()
{
    QFETCH(QChar, key);
    QFETCH(bool, expected);
    QCOMPARE(IsDigitKey(key), expected);
}

void TestUtility::localIP()
{
    // The same answer as a lookup through Qt's network classes: the host
    // name's IPv4 address unless that is the loopback, then the first IPv4
    // address of an interface that is up, else the loopback.
    QString expected;
    QString loopback;
    // IPv6 addresses are skipped in both passes. The first loopback address seen is kept as the
    // last resort.
    for (const QHostAddress& address : QHostInfo::fromName(QHostInfo::localHostName()).addresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        if (!address.isLoopback()) {
            expected = address.toString();
            break;
        }
        if (loopback.isEmpty())
            loopback = address.toString();
    }
    if (expected.isEmpty()) {
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
                expected = address.toString();
                break;
            }
        }
    }
    if (expected.isEmpty())
        expected = loopback;

    const QString ip = GetLocalIP();
    QCOMPARE(ip, expected);
    // An empty answer is accepted only when the lookups above also found nothing. Otherwise the
    // answer must parse as an IPv4 address.
    if (ip.isEmpty())
        return;
    QHostAddress address;
    QVERIFY2(address.setAddress(ip), qPrintable(ip));
    QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
}

QTEST_GUILESS_MAIN(TestUtility)
#include "tst_utility.moc"
