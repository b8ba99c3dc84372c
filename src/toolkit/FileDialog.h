#pragma once

#include <QString>

class QWidget;

// The save-file dialog of the client. It lists folders without opening the
// files it shows: Qt's own dialog rather than the desktop's, icons and type
// texts taken from the file name alone (no peeking into the content),
// symbolic links not followed. That matters for the database: SQLite's locks
// are POSIX locks, held per process, and closing any other handle of a
// locked file drops them all, after which another connection may delete
// the live journal under the client's feet.
//
//   QString path = AskSaveFileName(this, "PDF로 저장", QDir::homePath(), "report.pdf",
//                                  "PDF 파일 (*.pdf)");
//
// `filters` in Qt's form ("Excel 파일 (*.xls);;모든 파일 (*)"). Answers the
// chosen path, "" when cancelled. With `confirmOverwrite` off the dialog
// does not ask about an existing file (the caller does).
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& fileName,
                        const QString& filters, bool confirmOverwrite = true);
