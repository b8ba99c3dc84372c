#pragma once

#include <QString>

class QWidget;

// Every file-browsing widget of the client comes from here: the save-file
// dialog, and what the client keeps of the file models Qt's own dialogs
// make for themselves (none). That matters for the database: SQLite's locks
// are POSIX locks, held per process, and closing any other handle of a
// locked file drops them all, after which another connection may delete
// the live journal under the client's feet. So the widgets made here
//  - list folders without opening the files they show: Qt's own dialog
//    rather than the desktop's, icons and type texts taken from the file
//    name alone (no peeking into the content), symbolic links not followed;
//  - never list the files of the process's open SQLite databases (the
//    database and its -wal, -shm and -journal files), nor accept one as
//    the answer.
// Qt's file dialogs and file-system models are used nowhere else.

// The save-file dialog.
//
//   QString path = AskSaveFileName(this, "PDF로 저장", QDir::homePath(), "report.pdf",
//                                  "PDF 파일 (*.pdf)");
//
// `filters` in Qt's form ("Excel 파일 (*.xls);;모든 파일 (*)"). Answers the
// chosen path, "" when cancelled. With `confirmOverwrite` off the dialog
// does not ask about an existing file (the caller does).
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& fileName,
                        const QString& filters, bool confirmOverwrite = true);

// Whether `path` names a file of one of the process's open SQLite databases
// (the database, its -wal, -shm or -journal file), through whatever folder
// link it is reached. Looks at names only.
bool IsDatabaseFile(const QString& path);

// Takes the file-system models (and the completers over them) out of a
// dialog Qt built with them, such as the completer of the print dialog's
// output file. Call it right after constructing the dialog: such a model
// learns the types of the files it lists, by reading them, only once its
// listing arrives through the event loop.
void RemoveFileModels(QWidget* dialog);
