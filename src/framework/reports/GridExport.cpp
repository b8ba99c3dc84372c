/*
 * Writes grids to spreadsheet files in a minimal BIFF worksheet format. TBiffWriter appends one
 * length-prefixed record per call and converts non-ASCII text to CP949 through an iconv handle it
 * opens lazily and keeps. The gridexport::run template does the parts both grid kinds share: it
 * asks for the path, confirms an overwrite, writes the title and column-title rows and the end
 * record, and offers to open the file. Each ExportGrid overload passes run a lambda that writes
 * the rows its own way. The two TfrmZOI010 overloads only build an owner from the screen and
 * forward to these.
 */
#include "framework/reports/GridExport.h"

#include "common/Messages.h"
#include "framework/screens/ZOI010.h"
#include "toolkit/ClientDataSet.h"
#include "toolkit/DBGrid.h"
#include "toolkit/DataSetModel.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/RealGrid.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

constexpr quint16 kBof = 0x0809;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kKoreanCodePage = 949; // the code page of every text cell
constexpr quint16 kText = 0x0204;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kEof = 0x000A;
// The largest length a record header's 16-bit length field can hold; record() and WriteText()
// check against it before writing.
constexpr int kMaxRecordData = 0xFFFF;

// Appends the value as two little-endian bytes. Every multi-byte integer in a record goes through
// this.
void put16(QByteArray& data, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    data.append(bytes, 2);
}

iconv_t handleOf(void* p)
{
    // The handle is kept as void* in the class so the header needs no iconv include; this casts it
    // back.
    return static_cast<iconv_t>(p);
}

// The length of the UTF-8 sequence starting with `lead`.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // Continuation bytes and invalid lead bytes count as 1, so Encode's skip always advances at
    // least one byte. For example, 0xED gives 3.
    return 1;
}

} // namespace

// ---------------------------------------------------------------- TBiffWriter

TBiffWriter::TBiffWriter(QIODevice& out)
    : m_out(out)
{
}

TBiffWriter::~TBiffWriter()
{
    // The converter exists only if some text needed it, so an all-ASCII export never opens one.
    if (m_iconv)
        iconv_close(handleOf(m_iconv));
}

void TBiffWriter::record(quint16 type, const QByteArray& data)
{
    // The check comes before the cast below, so an overlong payload is never written with a
    // wrapped length.
    if (data.size() > kMaxRecordData)
        throw EExportError(QStringLiteral("record too long"));
    QByteArray bytes;
    bytes.reserve(4 + data.size());
    // The record header is the type, then the payload length, and it always takes 4 bytes.
    put16(bytes, type);
    put16(bytes, quint16(data.size()));
    bytes.append(data);
    // A short write counts as a failure too. No record is ever left half-reported without an
    // exception.
    if (m_out.write(bytes) != bytes.size())
        throw EExportError(m_out.errorString());
}

void TBiffWriter::checkCell(int row, int col)
{
    // Row and column are written as 16-bit values, so each must lie in 0..65535 before the casts
    // in the cell writers.
    if (row < 0 || row > 0xFFFF || col < 0 || col > 0xFFFF)
        throw EExportError(QStringLiteral("cell %1,%2 outside the sheet").arg(row).arg(col));
}

void TBiffWriter::WriteBof()
{
    QByteArray data;
    put16(data, 0);      // version
    put16(data, 0x0010); // worksheet
    put16(data, 0);
    put16(data, 0);
    record(kBof, data);
    // Without it a spreadsheet program reads the text cells in the code page
    // of its own locale, and the Korean turns into noise.
    QByteArray codePage;
    put16(codePage, kKoreanCodePage);
    record(kCodePage, codePage);
}

void TBiffWriter::WriteText(int row, int col, const QString& text)
{
    checkCell(row, col);
    const QByteArray bytes = Encode(text);
    // The 8 bytes of row, column, format and length share the record with the text, so the text
    // may take at most 65527 bytes.
    if (bytes.size() > kMaxRecordData - 8)
        throw EExportError(QStringLiteral("text too long"));
    QByteArray data;
    data.reserve(8 + bytes.size());
    put16(data, quint16(row));
    put16(data, quint16(col));
    put16(data, 0); // format index
    put16(data, quint16(bytes.size()));
    data.append(bytes);
    record(kText, data);
}

void TBiffWriter::WriteNumber(int row, int col, double value)
{
    checkCell(row, col);
    QByteArray data;
    put16(data, quint16(row));
    put16(data, quint16(col));
    put16(data, 0); // format index
    char bytes[8];
    qToLittleEndian(value, bytes);
    data.append(bytes, 8);
    record(kNumber, data);
}

void TBiffWriter::WriteEof()
{
    record(kEof, QByteArray());
}

QByteArray TBiffWriter::Encode(const QString& text)
{
    // Plain ASCII bytes are the same in CP949, so such text skips the converter. toLatin1 then
    // gives one byte per character.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return text.toLatin1();

    if (!m_iconv) {
        iconv_t cd = iconv_open("CP949", "UTF-8");
        if (cd == iconv_t(-1))
            throw EExportError(QStringLiteral("no CP949 converter"));
        m_iconv = cd;
    }
    iconv_t cd = handleOf(m_iconv);
    // Calling iconv with null buffers resets the converter's shift state, so each text starts
    // clean whatever the previous call left behind.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);

    QByteArray in = text.toUtf8();
    // CP949 never takes more bytes than UTF-8 (Hangul 3 -> 2, "?" for up to 4).
    QByteArray out(in.size() + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    // Each failed call is followed by writing "?" and skipping one UTF-8 sequence, then the loop
    // retries. For example, a character CP949 lacks in "x?y"-like input costs one "?" and its 3 or
    // 4 input bytes.
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        // E2BIG or any other error is fatal. The outLeft check also keeps the "?" below from
        // writing past the buffer.
        if ((errno != EILSEQ && errno != EINVAL) || outLeft == 0)
            throw EExportError(QString::fromLocal8Bit(std::strerror(errno)));
        // A character the code page lacks becomes "?", as the system's own
        // conversion does.
        *outPtr++ = '?';
        --outLeft;
        // qMin keeps the skip inside the remaining input when a truncated sequence ends the text
        // (EINVAL).
        const size_t skip = qMin(size_t(sequenceLength(static_cast<unsigned char>(*inPtr))), inLeft);
        inPtr += skip;
        inLeft -= skip;
    }
    // Only the bytes actually produced are kept. For example, "한A" fills 3 of the 8 bytes (C7 D1
    // 41).
    out.truncate(int(out.size() - qsizetype(outLeft)));
    return out;
}

// ---------------------------------------------------------------- file name

QString ExcelFileName(const QString& path)
{
    // The extension is what follows the last dot of the name, not of a folder.
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    // For example, "C:/out.v1/list": the last dot comes before the last slash, so ".xls" is
    // appended rather than replacing ".v1/list".
    const int dot = int(path.lastIndexOf(QLatin1Char('.')));
    const bool hasExtension = dot > slash;
    if (hasExtension && path.mid(dot).toLower() == QStringLiteral(".xls"))
        return path;
    return (hasExtension ? path.left(dot) : path) + QStringLiteral(".xls");
}

// ---------------------------------------------------------------- export

namespace gridexport {

namespace {

const char* const kFilter = "Excel 파일(*.xls)|*.xls";

// The owner's status callback may be empty, for example for a dialog passing {}. Calling it only
// when set avoids throwing std::bad_function_call.
void showStatus(const TExportOwner& owner, const QString& text)
{
    if (owner.status)
        owner.status(text);
}

// The steps every export shares: the file name, the overwrite question, the
// sheet around the rows, and the offer to open the file.
template <typename WriteRows>
bool run(const TExportOwner& owner, const QString& title, const QStringList& columnTitles, WriteRows writeRows)
{
    MessageService& messages = messageService();
    // For example, an entry screen proposes its program ID; an owner with no proposed name gets
    // "Temp".
    const QString proposed = owner.proposedName.isEmpty() ? QStringLiteral("Temp") : owner.proposedName;
    QString path = messages.saveFileName(owner.window, proposed, QString::fromUtf8(kFilter));
    if (path.isEmpty()) {
        showStatus(owner, QStringLiteral("저장할 파일 이름을 지정하지 않았습니다."));
        return false;
    }
    path = ExcelFileName(path);
    const QString name = QFileInfo(path).fileName();
    // Declining the overwrite returns false without a status message, just as cancelling the file
    // dialog does, except for the status text.
    if (QFileInfo::exists(path)
        && !messages.captionedQuestion(QStringLiteral("덮어쓰기"),
                                       QStringLiteral("이미 존재하는 파일(") + name
                                           + QStringLiteral(") 입니다.\r\r새 내용으로 덮어쓸까요?")))
        return false;

    QString titleText = owner.caption;
    if (!title.isEmpty())
        titleText += QStringLiteral(" - ") + title;

    // Any exception from opening the file, the writer, writeRows or the open-file question ends in
    // the one error message and a false result.
    try {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EExportError(file.errorString());
        // The writer is declared inside the try, so its iconv handle is closed on any exit before
        // the catch runs.
        TBiffWriter sheet(file);
        sheet.WriteBof();
        // Row 1 stays empty, row 2 holds the column titles and writeRows starts at row 3.
        sheet.WriteText(0, 0, titleText);
        for (int c = 0; c < columnTitles.size(); ++c)
            sheet.WriteText(2, c, columnTitles.at(c));
        writeRows(sheet);
        sheet.WriteEof();
        // flush() is checked before close() because close() reports no failure, and a write error
        // could otherwise pass unnoticed.
        if (!file.flush())
            throw EExportError(file.errorString());
        file.close();

        if (messages.captionedQuestion(QStringLiteral("Excel"),
                                       QStringLiteral("저장한 파일(") + name + QStringLiteral(")을 Excel로 불러 올까요?")))
            messages.openDocument(path);
    } catch (...) {
        // A partly written file stays on disk.
        messages.captionedError(QStringLiteral("저장오류"), QStringLiteral("Excel 파일로 저장할 수 없습니다."));
        return false;
    }
    return true;
}

} // namespace

bool ExportGrid(const TExportOwner& owner, TRealDBGrid* grid, const QString& title)
{
    // Both the data set and the model come from the grid; without either, or with a closed data
    // set, nothing is asked or written.
    TClientDataSet* ds = grid ? grid->dataSet() : nullptr;
    TDataSetModel* model = grid ? grid->dataModel() : nullptr;
    if (!ds || !model || !ds->Active()) {
        showStatus(owner, QStringLiteral("조회 결과가 없습니다. 조회를 먼저 하십시오."));
        return false;
    }

    // The field behind each visible column decides its cells: numbers for
    // numeric fields (by the values the field holds), display text otherwise.
    struct Column {
        int column;
        int field;
        bool numeric;
    };
    QList<Column> columns;
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const int field = ds->FieldIndex(model->fieldOfColumn(c));
        bool numeric = false;
        if (field >= 0) {
            // The first valid, non-null value decides the column kind. A column whose values are
            // all null, or whose field is not found, is written as text.
            for (int r = 0; r < ds->RecordCount(); ++r) {
                const QVariant v = ds->ValueAt(r, field);
                if (v.isValid() && !v.isNull()) {
                    numeric = IsNumberValue(v);
                    break;
                }
            }
        }
        // k, the position in this list, becomes the sheet column, so hidden grid columns leave no
        // gap. c keeps the model column for display text.
        columns << Column{c, field, numeric};
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }

    return run(owner, title, titles, [&](TBiffWriter& sheet) {
        // The pass runs without display updates and ends on the record that
        // was current before.
        TKeepPosition keep(*ds);
        // Data rows start at sheet row 3, under the title row 0 and the column-title row 2.
        int row = 3;
        for (ds->First(); !ds->Eof(); ds->Next(), ++row) {
            // RecNo counts from 1 and the model's rows from 0, so the first record is model row 0.
            const int record = ds->RecNo() - 1;
            for (int k = 0; k < columns.size(); ++k) {
                const Column& c = columns.at(k);
                if (c.numeric)
                    sheet.WriteNumber(row, k, ds->Value(c.field).toDouble()); // NULL reads as 0
                else
                    sheet.WriteText(row, k, model->displayText(record, c.column));
            }
        }
    });
}

bool ExportGrid(const TExportOwner& owner, TRealGrid* grid, const QString& title)
{
    // Unlike the data-bound overload, a null grid gives no status message.
    if (!grid)
        return false;
    QList<int> columns;
    QStringList titles;
    for (int c = 0; c < grid->ColumnCount(); ++c) {
        if (!grid->Column(c).Visible())
            continue;
        columns << c;
        titles << grid->Column(c).Title();
    }

    return run(owner, title, titles, [&](TBiffWriter& sheet) {
        for (int r = 0; r < grid->RowCount(); ++r) {
            for (int k = 0; k < columns.size(); ++k) {
                const int c = columns.at(k);
                // A check column shows a box; its "1" or "0" stands for it.
                const QString shown = grid->Column(c).ColumnKind() == TRealColumn::Check ? grid->Cells(c, r)
                                                                                         : grid->DisplayText(c, r);
                // Text that reads as a number (commas and blanks aside) is
                // written as the number stored, not as the rounded display.
                if (const auto number = NumberFormat::parse(shown)) {
                    // The display may be rounded or formatted. For example, shown "1,234" with
                    // stored "1234.4" writes 1234.4, and a stored value that does not parse falls
                    // back to the shown number.
                    const auto stored = NumberFormat::parse(grid->Cells(c, r));
                    sheet.WriteNumber(3 + r, k, stored ? *stored : *number);
                } else {
                    // Text that does not parse as a number, including an empty cell, is written as
                    // text.
                    sheet.WriteText(3 + r, k, shown);
                }
            }
        }
    });
}

} // namespace gridexport

// ---------------------------------------------------------------- entry screens

namespace {

gridexport::TExportOwner ownerOf(TfrmZOI010* screen)
{
    // The program ID becomes the proposed file name, and status texts go to the screen's status
    // line.
    return {screen, screen->windowTitle(), screen->ProgramId(),
            [screen](const QString& text) { screen->SetStatusMsg(text); }};
}

} // namespace

bool TfrmZOI010::ExportGrid(TRealDBGrid* grid, const QString& title)
{
    return gridexport::ExportGrid(ownerOf(this), grid, title);
}

bool TfrmZOI010::ExportGrid(TRealGrid* grid, const QString& title)
{
    return gridexport::ExportGrid(ownerOf(this), grid, title);
}
