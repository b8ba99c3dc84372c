#pragma once

#include "toolkit/ReportPaginator.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QStackedWidget;
class TReportPreview;

// Viewer reports. Screens open reports by file name ("danga.mrd") with an
// argument text "/rp [a][b]..." built from their search fields. Each file
// name is a built-in report definition: a function that receives the
// bracketed values and lays its report out with the report engine. The
// address the report would have on the report server (base address from
// the ini file + "/report/구매자재관리/" + file name) is shown with it.
//
// Registering (from code that runs before the report opens, e.g. the
// screen's constructor; a static registrar object in a library file may be
// dropped by the linker):
//
//   RegisterReportDefinition("danga.mrd", [](const QStringList& args) {
//       TfrmOXP031 rpt;                                  // a TfrmZZP010 layout
//       OpenDataSet(*rpt.cdsQuery, db::dbsDB(), sql, {{"ITEM_CODE", args.value(0)}, ...});
//       return rpt.Prepare(*rpt.cdsQuery, "◆기간 : " + args.value(2) + " ~ " + args.value(3));
//   });
//
// Opening (the calling screen):
//
//   auto* w = new TfrmReportViewer("frmOXP030", "계약단가", "danga.mrd");
//   w->SetArgumentText("/rp [" + item + "][" + vendor + "][" + from + "][" + to + "]");
//   w->show();

// The report's values; a definition reads them with args.value(i), which is
// "" for a value that was not given.
using TReportDefinition = std::function<std::shared_ptr<const TPreparedReport>(const QStringList& args)>;

// File names match without regard to case. Registering a name again
// replaces its definition; an empty definition removes it.
void RegisterReportDefinition(const QString& fileName, TReportDefinition definition);
TReportDefinition FindReportDefinition(const QString& fileName);

// The values of an argument text: "/rp [a][b]" and "/rp[a]" give {"a","b"}
// and {"a"}; blanks between brackets are ignored ("/rp  [a] [b]"); "[]" is
// an empty value; an empty text gives none. A value runs to the next "]"
// (to the end when none follows). Text outside brackets is ignored.
QStringList ParseReportArguments(const QString& argumentText);

// The report server's base address: section REPORT, key BASE_URL of the ini
// file named after the executable, in gExeDir; "http://localhost" without
// one. Never ends in "/".
QString ReportBaseUrl();
// Base address + "/report/구매자재관리/" + file name.
QString ReportAddress(const QString& fileName);

// The viewer control (Rdviewer401): shows a viewer report in the report
// preview, or in its place a message when the file name is unknown or the
// report could not be made. The address is shown in the status line below.
// Children by objectName: qrpPreview, lblMessage, stbAddress.
class TReportViewer : public QWidget {
    Q_OBJECT

public:
    explicit TReportViewer(QWidget* parent = nullptr);

    // Opens the report: address, arguments, definition, preview. True when
    // a report is shown; otherwise Message() says why, in the window.
    bool Open(const QString& fileName, const QString& argumentText);

    QString FileName() const { return m_fileName; }
    QString Address() const { return m_address; }
    QStringList Arguments() const { return m_arguments; }
    // The text shown instead of a report ("" while a report is shown).
    QString Message() const;
    TReportPreview* Preview() const { return m_preview; }

private:
    void showMessage(const QString& text);

    QString m_fileName;
    QString m_address;
    QStringList m_arguments;
    QStackedWidget* m_stack;
    TReportPreview* m_preview;
    QLabel* lblMessage;
    QLabel* stbAddress;
};

// A viewer window: one viewer control filling the window and the argument
// text, set by the calling screen before the window is shown. Showing it
// opens the report at 90 % zoom. Not modal; frees itself when closed; the
// calling screen makes a new one for each report.
class TfrmReportViewer : public QWidget {
    Q_OBJECT

public:
    // The window title is the caption, or the file name when there is none.
    TfrmReportViewer(const QString& formName, const QString& caption, const QString& fileName,
                     QWidget* parent = nullptr);

    QString FileName() const { return m_fileName; }
    QString ArgumentText() const { return m_argumentText; }
    void SetArgumentText(const QString& text) { m_argumentText = text; }

    TReportViewer* Rdviewer401;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_fileName;
    QString m_argumentText;
    bool m_opened = false;
};
