#pragma once

// The paper sheets of the issue documents (issue, transfer, vendor return):
// the title, the document's number beside "No. ", its labels at the left of
// the sign-off boxes, the table of lines and the summary "[ 합    계 ]" with
// the sums of the printed amounts. Each sheet is a declaration; the values
// of its labels come with each print.

#include "framework/reports/ReportBands.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class TClientDataSet;
class TPreparedReport;

struct TIssueSheetDecl {
    QString formName; // "frmODP010"
    QString title;
    QString numberLabel;                     // element beside "No. "
    QList<QPair<QString, QString>> labels;   // caption ("출고일자:"), element name
    QStringList signOff;
    QList<decl::PrintColumn> columns;        // amounts marked sum()
};

namespace issuesheet {

// The sheet laid out over `rows` (prepared once: the page total is known).
// `values` by element name: the number and the labels.
std::shared_ptr<const TPreparedReport> prepare(const TIssueSheetDecl& sheet, const TClientDataSet& rows,
                                               const QHash<QString, QString>& values,
                                               const QDateTime& printTime = QDateTime::currentDateTime());

// The prepared sheet in the preview window, or to the printer with its
// dialog. False when the dialog was cancelled or the printer failed.
bool show(const std::shared_ptr<const TPreparedReport>& prepared, bool preview, const QString& caption);

} // namespace issuesheet
