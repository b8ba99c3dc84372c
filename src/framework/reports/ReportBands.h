#pragma once

// A print layout written as a declaration: the title, the condition line,
// the columns (header text, field, relative width, format, total), an
// optional group with its subtotal line, the summary line and the sign-off
// boxes. MakeLayout turns it into a portrait (TfrmZZP010) or landscape
// (TfrmZZP020) layout whose bands the report engine paginates.
//
//   decl::Layout{
//       .formName = "frmOCP020", .landscape = true, .title = "거래처별 검수 집계표",
//       .columns = {
//           decl::PrintCol("C_NAME", "거래처명", 140),
//           decl::PrintCol("ITEM_NAME", "품  목  명", 200),
//           decl::PrintCol("AMT", "금    액", 90, "#,##0").sum(),
//       },
//       .groupField = "C_CODE",
//   }
//
// Sums are exact: every row adds round(value x 10000) to a 64-bit counter,
// and a total shows counter / 10000, so that binary residue never changes a
// printed figure. Counters are made anew for every preparation.
//
// Element names, for tests and for layouts that add to the bands:
// column titles "qrh" + field, detail fields "qrd" + field, group totals
// "qrg" + field, summary totals "qrt" + field; the texts qrlGroupFooter and
// qrlSummary; bands qrbColumnHeader, qrbDetail (and qrbDetailShaded),
// qrbGroupFooter, qrbSummary, qrbSignOff.

#include "toolkit/ReportModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <functional>
#include <memory>

class TClientDataSet;
class TfrmZZP010;
namespace db {
class Database;
}

namespace decl {

// Opens `cds` with the rows of a list or print for the search values.
using ReportQuery = std::function<void(TClientDataSet& cds, db::Database& db, const QVariantHash& values)>;

enum class PrintTotal { None, Sum, Count };

struct PrintColumn {
    QString field;       // empty with runningNumber: the row's number
    QString title;
    qreal width = 80;    // relative: the columns fill the page width
    QString format;      // NumberFormat pattern ("#,##0")
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    PrintTotal total = PrintTotal::None;
    bool rowNumber = false;

    PrintColumn& sum() { total = PrintTotal::Sum; return *this; }
    PrintColumn& count() { total = PrintTotal::Count; return *this; }
    PrintColumn& right() { alignment = Qt::AlignRight | Qt::AlignVCenter; return *this; }
    PrintColumn& center() { alignment = Qt::AlignCenter; return *this; }
};

// A column; one with a format is right-aligned.
PrintColumn PrintCol(const QString& field, const QString& title, qreal width, const QString& format = {});
// "No": the running number of the row.
PrintColumn RowNumberCol(const QString& title, qreal width);

struct Layout {
    QString formName;      // "frmOCP030": the program ID on the page footer
    bool landscape = false;
    QString title;
    QString caption;       // the preview window's caption; empty: the title
    // The condition line from the search values; none: empty.
    std::function<QString(const QVariantHash& values)> condition;
    // Condition lines of their own ("◆기    간 : ..."), one under the
    // other left of the sign-off boxes; for layouts that name several
    // conditions. Labels qrlCondition1, qrlCondition2, ...
    std::function<QStringList(const QVariantHash& values)> conditionLines;
    QList<PrintColumn> columns;
    QString groupField;    // a subtotal line after each run of equal values
    bool groupSubtotals = true; // false: only a rule after each run
    QString groupFooterText = QStringLiteral("[ 소      계 ]");
    QString summaryText = QStringLiteral("[ 합      계 ]");
    bool shaded = false;   // detail rows alternate light grey and white, grey first
    QStringList signOff;   // captions of the sign-off boxes, left to right
    QString signOffHeading; // a caption over all the boxes ("구 매 부 서"); empty: none
    // Rows of its own; none: the rows of the screen's list.
    ReportQuery query;
    // Anything irregular, after the declared bands are made.
    std::function<void(TfrmZZP010& layout)> extend;
};

} // namespace decl

// Builds the layout over `data` (the rows it will print: the exact totals
// are counted from them) and, with conditionLines, the condition lines of
// `values`.
std::unique_ptr<TfrmZZP010> MakeLayout(const decl::Layout& layout, const TClientDataSet& data,
                                       const QVariantHash& values = {});
