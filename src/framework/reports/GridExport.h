#pragma once

// Spreadsheet export: what a grid shows, written as a minimal BIFF worksheet
// (".xls") that any spreadsheet program opens.
//
// The sheet: row 0 holds the caption (and " - " and the export title), row 2
// the titles of the visible columns, rows 3 onward one grid row or record
// each. Hidden columns leave no gap. Entry screens call
// TfrmZOI010::ExportGrid; anything else (a dialog, say) calls
// gridexport::ExportGrid with an owner of its own:
//
//   gridexport::ExportGrid({this, windowTitle(), "Temp", {}}, rgdOA010DT, "구매의뢰 내역");

#include <QString>

#include <functional>
#include <stdexcept>

class QIODevice;
class QWidget;
class TRealDBGrid;
class TRealGrid;

// A failure while writing a worksheet.
class EExportError : public std::runtime_error {
public:
    explicit EExportError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// Writes the records of a worksheet to a device one by one, as they come:
// beginning of file (followed by the code page record, 949), text and number
// cells, end of file. Every number is little-endian; text is stored in the
// Korean ANSI code page (CP949), a character that code page lacks as "?". Rows and columns count from 0 and
// must fit 16 bits, as must a record's length. Throws EExportError when a
// value does not fit or the device refuses a write.
//
//   QFile file(path);
//   file.open(QIODevice::WriteOnly | QIODevice::Truncate);
//   TBiffWriter sheet(file);
//   sheet.WriteBof();
//   sheet.WriteText(0, 0, "품목 관리 - 품목 리스트");
//   sheet.WriteNumber(3, 2, 1234.4);
//   sheet.WriteEof();
class TBiffWriter {
public:
    explicit TBiffWriter(QIODevice& out);
    ~TBiffWriter();
    TBiffWriter(const TBiffWriter&) = delete;
    TBiffWriter& operator=(const TBiffWriter&) = delete;

    void WriteBof();
    void WriteText(int row, int col, const QString& text);
    void WriteNumber(int row, int col, double value);
    void WriteEof();

    // The bytes of a text in CP949 ("한" -> C7 D1).
    QByteArray Encode(const QString& text);

private:
    void record(quint16 type, const QByteArray& data);
    static void checkCell(int row, int col);

    QIODevice& m_out;
    void* m_iconv = nullptr; // CP949 converter, opened on the first non-ASCII text
};

// The export's file name rule: an extension other than ".xls" (compared in
// lower case) is replaced by ".xls", a missing one is appended.
//   "report.txt" -> "report.xls", "list" -> "list.xls", "a.XLS" stays.
QString ExcelFileName(const QString& path);

namespace gridexport {

// Who exports: the window that owns the dialogs, the caption for row 0, the
// proposed file name ("Temp" when empty) and where status texts go (may be
// empty).
struct TExportOwner {
    QWidget* window = nullptr;
    QString caption;
    QString proposedName;
    std::function<void(const QString&)> status;
};

// Asks for the file, writes the sheet and offers to open it. A data-bound
// grid whose data set is not open is not exported; an unbound grid always
// is, also when empty. Answers true when the file was written.
bool ExportGrid(const TExportOwner& owner, TRealDBGrid* grid, const QString& title);
bool ExportGrid(const TExportOwner& owner, TRealGrid* grid, const QString& title);

} // namespace gridexport
