/*
 * Tests the grid export to a spreadsheet file, starting at the byte format. TBiffWriter is checked
 * byte for byte and at its size limits. ExcelFileName is checked against a table of chosen and
 * written names. ExportGrid is run end to end on unbound and data-bound grids. readSheet parses
 * each written file back into readable lines, so a whole sheet compares as one string list.
 * RecordingMessages stands in for the dialogs: each test queues save paths and yes/no answers
 * before the export, then checks the recorded questions, captions, errors and opened files after
 * it.
 */
#include "RecordingMessages.h"
#include "TestDatabase.h"

#include "common/Messages.h"
#include "database/Database.h"

#include "framework/reports/GridExport.h"
#include "framework/screens/ZOI010.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/RealGrid.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <iconv.h>

using namespace testsupport;

namespace {

// A minimal screen whose form name and window title feed the export: the title heads row 0 of
// every sheet, and the name "frmTST020" is the one the tests expect to yield the proposed file
// name "TST020".
class TfrmTST020 : public TfrmZOI010 {
public:
    TfrmTST020()
        : TfrmZOI010(QStringLiteral("frmTST020"))
    {
        setWindowTitle(QStringLiteral("품목 관리"));
    }
};

// Turns the text bytes of a sheet record back into a QString, or into a marker when iconv rejects
// them, so a comparison shows the bad text. The output buffer allows three UTF-8 bytes per input
// byte plus four spare: 2 input bytes get 10 bytes of room.
QString fromCp949(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP949");
    QByteArray in = bytes;
    QByteArray out(in.size() * 3 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    const size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1))
        return QStringLiteral("<not CP949>");
    // iconv counts outLeft down as it writes, so the used part is the buffer size minus what is
    // left.
    out.truncate(out.size() - qsizetype(outLeft));
    return QString::fromUtf8(out);
}

// A worksheet read back record by record: "BOF", "CODEPAGE n", "row,col T text",
// "row,col N number", "EOF"; anything else is reported as it is.
QStringList readSheet(const QByteArray& bytes)
{
    QStringList out;
    int at = 0;
    // Reads a little-endian 16-bit value at any byte offset; each caller checks that those bytes
    // exist before reading.
    auto u16 = [&](int pos) { return qFromLittleEndian<quint16>(bytes.constData() + pos); };
    // Each record is a 4-byte header (type, then data length) followed by that many data bytes;
    // the loop stops once fewer than 4 bytes remain.
    while (at + 4 <= bytes.size()) {
        const quint16 type = u16(at);
        const quint16 length = u16(at + 2);
        const int data = at + 4;
        // A length running past the end of the buffer ends the parse with a marker instead of
        // reading out of range.
        if (data + length > bytes.size()) {
            out << QStringLiteral("<truncated>");
            break;
        }
        // Only records of exactly the expected shape get a name. A record of a known type with an
        // unexpected length or field falls through to the generic line, so the comparison catches
        // it.
        if (type == 0x0809 && length == 8 && u16(data) == 0 && u16(data + 2) == 0x10 && u16(data + 4) == 0
            && u16(data + 6) == 0) {
            out << QStringLiteral("BOF");
        } else if (type == 0x0042 && length == 2) {
            out << QStringLiteral("CODEPAGE %1").arg(u16(data));
        } else if (type == 0x000A && length == 0) {
            out << QStringLiteral("EOF");
        } else if (type == 0x0204 && length >= 8 && u16(data + 4) == 0 && u16(data + 6) == length - 8) {
            out << QStringLiteral("%1,%2 T %3")
                       .arg(u16(data))
                       .arg(u16(data + 2))
                       .arg(fromCp949(bytes.mid(data + 8, length - 8)));
        } else if (type == 0x0203 && length == 14 && u16(data + 4) == 0) {
            out << QStringLiteral("%1,%2 N %3")
                       .arg(u16(data))
                       .arg(u16(data + 2))
                       .arg(QString::number(qFromLittleEndian<double>(bytes.constData() + data + 6), 'g', 15));
        } else {
            // Unrecognised records show their type as four hex digits and their length.
            out << QStringLiteral("<record %1 length %2>").arg(type, 4, 16, QLatin1Char('0')).arg(length);
        }
        // Steps to the next header: after an 8-byte record starting at 0, the next one begins at
        // 12.
        at = data + length;
    }
    // One to three leftover bytes cannot hold a header and are flagged.
    if (at != bytes.size())
        out << QStringLiteral("<trailing bytes>");
    return out;
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file yields a marker that no expected sheet matches, so the test fails on a
    // visible value rather than an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray hex(const char* text)
{
    // Blanks are removed first, so the expected bytes can be written in spaced groups.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestGridExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writerBytes();
    void writerRefusesWhatDoesNotFit();
    void fileNameRule_data();
    void fileNameRule();

    void unboundGrid();
    void emptyUnboundGrid();
    void dataBoundGrid();
    void dataBoundGridNotSearched();
    void savedUnderTheRuledName();
    void cancelledDialog();
    void refusedOverwriteLeavesTheFile();
    void acceptedOverwriteAndOpen();
    void unwritableFile();
    void dialogStartsOutsideTheDatabaseFolder();

private:
    // 품목코드 | (비고, hidden) | 품 목 명 | 금액 (#,##0) | 단위수량
    TRealGrid* makeGrid();

    // Per-test state, made fresh by init: the folder that receives exported files, the recorded
    // dialog traffic and the screen that runs ExportGrid.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingMessages> m_messages;
    std::unique_ptr<TfrmTST020> m_w;
};

void TestGridExport::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_messages = std::make_unique<RecordingMessages>();
    m_w = std::make_unique<TfrmTST020>();
}

void TestGridExport::cleanup()
{
    // Released in the reverse of init's order. The QTemporaryDir goes last, and destroying it
    // deletes every file the test wrote.
    m_w.reset();
    m_messages.reset();
    m_dir.reset();
}

TRealGrid* TestGridExport::makeGrid()
{
    // Every test that exports this grid expects four columns in the sheet, because the hidden
    // second column is left out and the later columns shift left.
    auto* g = new TRealGrid(m_w->panDisplay);
    g->AddColumn(QStringLiteral("품목코드"), "ITEM_CODE");
    g->AddColumn(QStringLiteral("비고"), "MEMO").setVisible(false);
    g->AddColumn(QStringLiteral("품 목 명"), "ITEM_NAME");
    g->AddColumn(QStringLiteral("금액"), "AMT").setDisplayFormat("#,##0");
    g->AddColumn(QStringLiteral("단위수량"), "UNIT_QTY");
    return g;
}

void TestGridExport::writerBytes()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TBiffWriter sheet(buffer);
    sheet.WriteBof();
    sheet.WriteText(0, 1, QStringLiteral("한A"));
    sheet.WriteText(258, 2, QStringLiteral("😀"));
    sheet.WriteText(1, 0, QString());
    sheet.WriteNumber(3, 2, 1234.4);
    sheet.WriteEof();
    // The whole stream is compared at once, so any extra, missing or reordered byte fails. Both
    // sides pass through toHex, so a mismatch prints as readable hex.
    QCOMPARE(buffer.data().toHex(' '),
             hex("09 08 08 00  00 00 10 00 00 00 00 00"
                 "42 00 02 00  b5 03"                                // code page 949
                 "04 02 0b 00  00 00 01 00 00 00 03 00  c7 d1 41"   // "한" in CP949, then "A"
                 "04 02 09 00  02 01 02 00 00 00 01 00  3f"         // no CP949 character: "?"
                 "04 02 08 00  01 00 00 00 00 00 00 00"
                 "03 02 0e 00  03 00 02 00 00 00  9a 99 99 99 99 49 93 40"
                 "0a 00 00 00")
                 .toHex(' '));
}

void TestGridExport::writerRefusesWhatDoesNotFit()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TBiffWriter sheet(buffer);
    // A row of 65536 does not fit the 16-bit row field, so the call must throw rather than wrap.
    QVERIFY_THROWS_EXCEPTION(EExportError, sheet.WriteNumber(65536, 0, 1));
    // Record data is 8 bytes plus the text, capped at 65535. Text of 65528 characters would need
    // 65536 bytes and is refused, while 65527 fills exactly 65535.
    QVERIFY_THROWS_EXCEPTION(EExportError, sheet.WriteText(0, 0, QString(65528, QLatin1Char('x'))));
    sheet.WriteText(65535, 0, QString(65527, QLatin1Char('x'))); // the largest record
    // The buffer holds only that one record, a 4-byte header plus 65535 data bytes, so the refused
    // calls wrote nothing.
    QCOMPARE(buffer.size(), qint64(4 + 65535));

    QBuffer closed; // not open: the write fails
    TBiffWriter failing(closed);
    // A device that rejects the write must also surface as EExportError.
    QVERIFY_THROWS_EXCEPTION(EExportError, failing.WriteBof());
}

void TestGridExport::fileNameRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // The chosen extension is replaced by .xls, or added when there is none; an .xls extension in
    // any case is kept as typed. Only the part after the last dot of the file name counts, so a
    // dot in a folder name is ignored and "a.xls.bak" becomes "a.xls.xls".
    QTest::newRow("other extension") << "/tmp/report.txt" << "/tmp/report.xls";
    QTest::newRow("none") << "/tmp/list" << "/tmp/list.xls";
    QTest::newRow("upper case") << "/tmp/a.XLS" << "/tmp/a.XLS";
    QTest::newRow("dot in a folder") << "/tmp/my.dir/list" << "/tmp/my.dir/list.xls";
    QTest::newRow("last dot counts") << "/tmp/a.xls.bak" << "/tmp/a.xls.xls";
}

void TestGridExport::fileNameRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(ExcelFileName(chosen), written);
}

void TestGridExport::unboundGrid()
{
    TRealGrid* g = makeGrid();
    // The MEMO value in the hidden column must not reach the sheet.
    g->AddRow({"10101001", "내부용", QStringLiteral("쌀"), "1234.4", "10 EA"});
    g->AddRow({"A-01", "", "", "", "  5"});
    g->AddRow({"", "", QStringLiteral("보리"), "-0.5", "1,234"});
    QCOMPARE(g->DisplayText(3, 0), QString("1,234")); // what the list shows

    const QString path = m_dir->filePath("OXI010.xls");
    // The queued path answers the save dialog, and the queued false declines opening the saved
    // file.
    m_messages->savePaths << path;
    m_messages->answers << false; // do not open it
    QVERIFY(m_w->ExportGrid(g, QStringLiteral("품목 리스트")));
    // A copy to open in a spreadsheet program by hand.
    if (qEnvironmentVariableIsSet("GRIDEXPORT_XLS"))
        QFile::copy(path, qEnvironmentVariable("GRIDEXPORT_XLS"));

    // Row 0 holds "window title - caption", row 1 stays empty, column titles fill row 2 and data
    // starts at row 3. A cell whose shown text reads as a number is written as a number, so
    // "1,234" becomes 1234 and "  5" becomes 5. "10 EA" and "A-01" stay text, and an empty cell
    // becomes an empty text record.
    QCOMPARE(readSheet(fileBytes(path)), (QStringList{
        "BOF", "CODEPAGE 949",
        "0,0 T 품목 관리 - 품목 리스트",
        "2,0 T 품목코드", "2,1 T 품 목 명", "2,2 T 금액", "2,3 T 단위수량",
        "3,0 N 10101001", "3,1 T 쌀", "3,2 N 1234.4", "3,3 T 10 EA",
        "4,0 T A-01", "4,1 T ", "4,2 T ", "4,3 N 5",
        "5,0 T ", "5,1 T 보리", "5,2 N -0.5", "5,3 N 1234",
        "EOF"}));
    // The open question names the saved file without its folder.
    QCOMPARE(m_messages->proposedNames, QStringList{"TST020"});
    QCOMPARE(m_messages->saveFilters, QStringList{"Excel 파일(*.xls)|*.xls"});
    QCOMPARE(m_messages->questions, QStringList{"저장한 파일(OXI010.xls)을 Excel로 불러 올까요?"});
    QCOMPARE(m_messages->captions, QStringList{"Excel"});
    QVERIFY(m_messages->opened.isEmpty() && m_messages->errors.isEmpty());
}

void TestGridExport::emptyUnboundGrid()
{
    TRealGrid* g = makeGrid();
    const QString path = m_dir->filePath("empty.xls");
    m_messages->savePaths << path;
    m_messages->answers << false;
    // With an empty caption the title row is only the window title, and a grid without rows still
    // yields its header row.
    QVERIFY(m_w->ExportGrid(g, QString()));
    QCOMPARE(readSheet(fileBytes(path)), (QStringList{
        "BOF", "CODEPAGE 949", "0,0 T 품목 관리",
        "2,0 T 품목코드", "2,1 T 품 목 명", "2,2 T 금액", "2,3 T 단위수량",
        "EOF"}));
}

void TestGridExport::dataBoundGrid()
{
    auto* cds = new TClientDataSet(m_w.get());
    // Here "10101001" is exported as text, while the unbound grid writes the same characters as a
    // number. The QVariant() in QTY is a NULL number.
    cds->Load({"ITEM_CODE", "MEMO", "ITEM_NAME", "QTY", "REG_DATE"},
              {{"10101001", "내부용", QStringLiteral("쌀"), 1234.4, "2024-03-01"},
               {"20202002", "", QStringLiteral("보리"), QVariant(), "2024-03-02"},
               {"30303003", "", "", qlonglong(7), ""}});
    auto* g = new TRealDBGrid(m_w->panDisplay);
    g->setDataSet(cds);
    // MEMO is given a width but hidden, so it is left out like the unbound hidden column; QTY
    // takes the thousands format.
    g->setColumns({{"ITEM_CODE", "품목코드"},
                   {"MEMO", "비고", 80, false},
                   {"ITEM_NAME", "품 목 명"},
                   TDBGridColumn("QTY", "수량").format("#,##0"),
                   {"REG_DATE", "등록일자"}});
    // The current record is set before the scroll counter is connected, so only moves made during
    // the export would count.
    cds->SetRecNo(2);
    int scrolls = 0;
    connect(cds, &TClientDataSet::afterScroll, this, [&] { ++scrolls; });

    const QString path = m_dir->filePath("list.xls");
    m_messages->savePaths << path;
    m_messages->answers << false;
    QVERIFY(m_w->ExportGrid(g, QStringLiteral("품목 리스트")));

    QCOMPARE(readSheet(fileBytes(path)), (QStringList{
        "BOF", "CODEPAGE 949",
        "0,0 T 품목 관리 - 품목 리스트",
        "2,0 T 품목코드", "2,1 T 품 목 명", "2,2 T 수량", "2,3 T 등록일자",
        "3,0 T 10101001", "3,1 T 쌀", "3,2 N 1234.4", "3,3 T 2024-03-01",
        "4,0 T 20202002", "4,1 T 보리", "4,2 N 0", "4,3 T 2024-03-02", // a NULL number reads as 0
        "5,0 T 30303003", "5,1 T ", "5,2 N 7", "5,3 T ",
        "EOF"}));
    QCOMPARE(cds->RecNo(), 2); // back on the record current before, without a scroll
    QCOMPARE(scrolls, 0);
}

void TestGridExport::dataBoundGridNotSearched()
{
    auto* cds = new TClientDataSet(m_w.get());
    auto* g = new TRealDBGrid(m_w->panDisplay);
    g->setDataSet(cds);
    m_messages->savePaths << m_dir->filePath("x.xls");
    // A data set that was never loaded counts as not searched. ExportGrid returns false and sets
    // the status message before any save dialog, so no name was proposed.
    QVERIFY(!m_w->ExportGrid(g, QString()));
    QCOMPARE(m_w->StatusMsg(), QString("조회 결과가 없습니다. 조회를 먼저 하십시오."));
    QVERIFY(m_messages->proposedNames.isEmpty());
}

void TestGridExport::savedUnderTheRuledName()
{
    TRealGrid* g = makeGrid();
    // Each pass queues its own path and answer, because every export consumes one of each.
    for (const char* chosen : {"report.txt", "list"}) {
        m_messages->savePaths << m_dir->filePath(chosen);
        m_messages->answers << false;
        QVERIFY(m_w->ExportGrid(g, QString()));
    }
    QVERIFY(QFile::exists(m_dir->filePath("report.xls")) && QFile::exists(m_dir->filePath("list.xls")));
    // Only the renamed files exist; nothing is written under the typed names.
    QVERIFY(!QFile::exists(m_dir->filePath("report.txt")) && !QFile::exists(m_dir->filePath("list")));
}

void TestGridExport::cancelledDialog()
{
    TRealGrid* g = makeGrid();
    QVERIFY(!m_w->ExportGrid(g, QString())); // no answer queued: cancelled
    QCOMPARE(m_w->StatusMsg(), QString("저장할 파일 이름을 지정하지 않았습니다."));
    QVERIFY(m_messages->questions.isEmpty() && m_messages->errors.isEmpty());
    // Cancelling writes nothing and asks no further question.
    QVERIFY(QDir(m_dir->path()).isEmpty());
}

void TestGridExport::refusedOverwriteLeavesTheFile()
{
    TRealGrid* g = makeGrid();
    g->AddRow({"1", "", "", "", ""});
    const QString path = m_dir->filePath("OXI010.xls");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier content");
    }
    // The chosen .txt name maps onto the existing .xls file, which raises the overwrite question.
    m_messages->savePaths << m_dir->filePath("OXI010.txt");
    m_messages->answers << false;
    // Refusing to overwrite returns false and keeps the old bytes. Unlike a cancelled dialog, it
    // sets no status message.
    QVERIFY(!m_w->ExportGrid(g, QString()));
    QCOMPARE(fileBytes(path), QByteArray("earlier content"));
    QCOMPARE(m_messages->questions, QStringList{"이미 존재하는 파일(OXI010.xls) 입니다.\r\r새 내용으로 덮어쓸까요?"});
    QCOMPARE(m_messages->captions, QStringList{"덮어쓰기"});
    QVERIFY(m_messages->errors.isEmpty() && m_messages->opened.isEmpty());
    QCOMPARE(m_w->StatusMsg(), QString());
}

void TestGridExport::acceptedOverwriteAndOpen()
{
    TRealGrid* g = makeGrid();
    const QString path = m_dir->filePath("OXI010.xls");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(500, 'x')); // longer than the new sheet: nothing of it may remain
    }
    m_messages->savePaths << path;
    // The first true accepts the overwrite, and the second opens the saved file.
    m_messages->answers << true << true;
    QVERIFY(m_w->ExportGrid(g, QString()));
    QCOMPARE(m_messages->captions, (QStringList{"덮어쓰기", "Excel"}));
    QCOMPARE(m_messages->opened, QStringList{path});
    // If the file were not cut to the new length, the leftover bytes would parse as extra records
    // or trailing bytes, and EOF would not come last.
    QCOMPARE(readSheet(fileBytes(path)).last(), QString("EOF"));
}

void TestGridExport::unwritableFile()
{
    TRealGrid* g = makeGrid();
    // The folder does not exist, so the file cannot be written; the error carries its own caption,
    // and the open question is never asked.
    m_messages->savePaths << m_dir->filePath("no such folder/OXI010.xls");
    QVERIFY(!m_w->ExportGrid(g, QString()));
    QCOMPARE(m_messages->errors, QStringList{"Excel 파일로 저장할 수 없습니다."});
    QCOMPARE(m_messages->captions, QStringList{"저장오류"});
    QVERIFY(m_messages->questions.isEmpty());
}

// Even where the home folder is the database's own, the save dialog starts
// elsewhere.
void TestGridExport::dialogStartsOutsideTheDatabaseFolder()
{
    if (usingPostgres())
        QSKIP("a server database has no folder beside the client");
    TestDatabase t;
    db::dbsDB().open(t.name(), t.user(), t.password());
    const QString folder = QFileInfo(t.name()).canonicalPath();
    const QByteArray home = qgetenv("HOME");
    // HOME points at the database folder only for the SaveDialogFolder call. It is restored before
    // any check, so a failing check cannot leave it changed.
    qputenv("HOME", folder.toLocal8Bit());
    const QString start = SaveDialogFolder();
    qputenv("HOME", home);
    db::dbsDB().close();
    // The start folder must exist and differ from the database folder; on failure the message
    // shows where the dialog started.
    QVERIFY(QFileInfo(start).isDir());
    QVERIFY2(start != folder, qPrintable(start));
}

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
