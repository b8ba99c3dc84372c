/*
 * Tests password scrambling: EncodeIniPassword and DecodeIniPassword must round-trip under both
 * the default PasswordScrambler and one read from a [PASSWORD] group in purchasing.ini.
 * customScrambler writes that file into a temporary directory and loads it with fromSettings, so
 * the round trip and settings tests share one custom configuration. Malformed encodings and
 * over-long passwords are expected to throw EConvertError.
 */
#include "common/Password.h"
#include "common/Utility.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPassword : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void settings();
    void invalidValues_data();
    void invalidValues();
    void tooLongToEncode();

private:
    // The caller owns the QTemporaryDir and must keep it alive until fromSettings has read the
    // file, because the directory and its contents are removed when it is destroyed.
    static PasswordScrambler customScrambler(QTemporaryDir& dir);
};

// Writes a purchasing.ini with every setting changed and reads it back.
PasswordScrambler TestPassword::customScrambler(QTemporaryDir& dir)
{
    QFile ini(dir.filePath(QStringLiteral("purchasing.ini")));
    // If the file cannot be written, defaults come back; settings then fails on the custom values,
    // and roundTrip only exercises defaults twice.
    if (!ini.open(QIODevice::WriteOnly))
        return PasswordScrambler::defaults();
    // START_KEY uses a lower-case 0x prefix, ADDEND an upper-case 0X prefix and MULTIPLIER plain
    // decimal, so all three spellings are parsed; TABLE has 32 entries with distinct first and
    // last values so both ends can be checked.
    ini.write("[PASSWORD]\n"
              "START_KEY=0x1234\n"
              "MULTIPLIER=40503\n"
              "ADDEND=0X00FF\n"
              "TABLE=200,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,"
              "16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,255\n");
    // Closing flushes the write before fromSettings opens the same file.
    ini.close();
    return PasswordScrambler::fromSettings(dir.path());
}

void TestPassword::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ascii") << "tiger";
    QTest::newRow("empty") << "";
    // Fifteen characters is the longest row here; tooLongToEncode shows that sixteen throws.
    QTest::newRow("15 characters") << "Ab3$ z~9!xQ_0-P";
    // Non-ASCII characters that fit in Latin-1 must also survive the round trip.
    QTest::newRow("latin-1") << QStringLiteral("pässwörd");
}

void TestPassword::roundTrip()
{
    QFETCH(QString, password);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const PasswordScrambler custom = customScrambler(dir);
    const PasswordScrambler defaults = PasswordScrambler::defaults();

    for (const PasswordScrambler& s : {defaults, custom}) {
        const QString pass = EncodeIniPassword(password, s.startKey, s);
        // The encoded form is always 64 characters, whatever the password length, the empty
        // password included.
        QCOMPARE(pass.size(), 64);
        QCOMPARE(DecodeIniPassword(pass, s.startKey, s), password);
    }
    // The wrong-key and wrong-table checks are only asserted for non-empty passwords.
    if (!password.isEmpty()) {
        // Another start key does not recover the password; another table does not
        // even leave a hexadecimal inner text.
        const QString pass = EncodeIniPassword(password, custom.startKey, custom);
        QVERIFY(DecodeIniPassword(pass, custom.startKey + 1, custom) != password);
        // The defaults' table differs from the custom one, so the outer layer unscrambles to text
        // that is not hexadecimal and decoding throws.
        QVERIFY_THROWS_EXCEPTION(EConvertError, DecodeIniPassword(pass, custom.startKey, defaults));
    }
}

void TestPassword::settings()
{
    const PasswordScrambler d = PasswordScrambler::defaults();
    QCOMPARE(d.table.size(), 32);
    // The default table must not be all zeros, or it would leave every byte unchanged.
    QVERIFY(std::any_of(d.table.begin(), d.table.end(), [](quint8 v) { return v != 0; }));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const PasswordScrambler c = customScrambler(dir);
    QCOMPARE(c.startKey, quint16(0x1234));
    QCOMPARE(c.multiplier, quint16(40503));
    QCOMPARE(c.addend, quint16(0x00FF));
    QCOMPARE(c.table.size(), 32);
    QCOMPARE(c.table.first(), quint8(200));
    QCOMPARE(c.table.last(), quint8(255));

    // Invalid entries fall back one by one; a bad TABLE falls back as a whole.
    QFile ini(dir.filePath(QStringLiteral("purchasing.ini")));
    // Truncate replaces the custom file in the same directory with the invalid one.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // START_KEY 70000 exceeds the quint16 maximum of 65535, MULTIPLIER is not a number, ADDEND has
    // a leading zero, and one TABLE entry, 256, does not fit in a byte.
    ini.write("[PASSWORD]\n"
              "START_KEY=70000\n"
              "MULTIPLIER=0xZZ\n"
              "ADDEND=017\n"
              "TABLE=1,2,3,256,5,6,7,8,9,10,11,12,13,14,15,16,"
              "17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32\n");
    ini.close();
    const PasswordScrambler f = PasswordScrambler::fromSettings(dir.path());
    // Start key and multiplier fall back individually, while the addend keeps its own parsed
    // value.
    QCOMPARE(f.startKey, d.startKey);
    QCOMPARE(f.multiplier, d.multiplier);
    QCOMPARE(f.addend, quint16(17)); // decimal, not octal
    // The single out-of-range entry makes the whole table revert to the defaults, not just that
    // one position.
    QCOMPARE(f.table, d.table);

    // A directory with no ini file yields all defaults.
    const PasswordScrambler missing = PasswordScrambler::fromSettings(dir.filePath("none"));
    QCOMPARE(missing.startKey, d.startKey);
    QCOMPARE(missing.table, d.table);
}

void TestPassword::invalidValues_data()
{
    const PasswordScrambler s = PasswordScrambler::defaults();
    // A valid 64-character encoding from which the malformed rows below are derived.
    const QString good = EncodeIniPassword(QStringLiteral("tiger"), s.startKey, s);

    // An outer layer whose inner text is not hexadecimal: "G" followed by blanks.
    QString innerNotHex;
    // Each outer byte is the wanted inner character minus table[k], wrapped to a byte by the
    // quint8 cast and written as two upper-case hex digits; for example, if table[0] were 200, 'G'
    // (71) minus 200 is -129, which wraps to 127 and is written as "7F".
    for (int k = 0; k < 32; ++k) {
        const auto ch = static_cast<quint8>((k == 0 ? 'G' : ' ') - s.table.at(k));
        innerNotHex += QString::asprintf("%02X", ch);
    }

    QTest::addColumn<QString>("pass");
    // Position 10 becomes 'x', which is not a hex digit.
    QTest::newRow("not hexadecimal") << QString(good).replace(10, 1, u'x');
    // 62 characters, two short of the fixed 64.
    QTest::newRow("too short") << good.left(62);
    QTest::newRow("empty") << "";
    QTest::newRow("inner not hexadecimal") << innerNotHex;
}

void TestPassword::invalidValues()
{
    QFETCH(QString, pass);
    const PasswordScrambler s = PasswordScrambler::defaults();
    QVERIFY_THROWS_EXCEPTION(EConvertError, DecodeIniPassword(pass, s.startKey, s));
}

void TestPassword::tooLongToEncode()
{
    const PasswordScrambler s = PasswordScrambler::defaults();
    // Sixteen characters, one more than the longest password that round-trips.
    QVERIFY_THROWS_EXCEPTION(EConvertError,
                             EncodeIniPassword(QStringLiteral("0123456789abcdef"), s.startKey, s));
}

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
