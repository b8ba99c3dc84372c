#pragma once

#include <QString>

class QDialog;

class QWidget;

// Application title: the caption of every message box.
QString applicationTitle();

// Every message box, confirmation and file dialog of the client goes through
// one replaceable service, so that tests can read the texts and answer.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual void information(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    virtual bool question(const QString& text) = 0; // true for Yes

    // A Yes/No question or a stop box under a caption of its own instead of
    // the application title ("덮어쓰기", "저장오류"). A service that does not
    // care about captions gets them as question() and error().
    virtual bool captionedQuestion(const QString& caption, const QString& text);
    virtual void captionedError(const QString& caption, const QString& text);

    // The save-file dialog, owned by `owner`: the file name preset to
    // `proposedName`, the filters written as "description|mask" pairs
    // ("Excel 파일(*.xls)|*.xls"). Answers the chosen path, "" when
    // cancelled. The dialog does not ask about existing files; the caller
    // does. It starts in SaveDialogFolder() and never opens the files it
    // lists (see toolkit/FileDialog.h).
    virtual QString saveFileName(QWidget* owner, const QString& proposedName, const QString& filter);

    // Opens a file with the program the desktop associates with it. False
    // when nothing could be started.
    virtual bool openDocument(const QString& path);
};

// Where the save dialog starts: the folder saved into last in this session,
// else the documents folder, the home folder or the temporary folder; never
// the folder of the client's SQLite database.
QString SaveDialogFolder();

// The service in use; the default shows modal Qt message boxes.
MessageService& messageService();
// Installs a service (not owned); nullptr restores the default.
void setMessageService(MessageService* service);

// How the client's own modal windows (the lookup windows) are run: the
// default runs the window's own loop and answers its result. Tests install
// one of their own to look at the window and pick or cancel it.
class ModalService {
public:
    virtual ~ModalService() = default;
    virtual int run(QDialog& dialog);
};
ModalService& modalService();
// Installs a service (not owned); nullptr restores the default.
void setModalService(ModalService* service);

void ShowInfoMsg(const QString& text);
void ShowErrorMsg(const QString& text);
bool AskYesNo(const QString& text);

// "Excel 파일(*.xls)|*.xls|모든 파일(*.*)|*.*" as file dialog filters:
// "Excel 파일 (*.xls);;모든 파일 (*.*)".
QString FileDialogFilter(const QString& pairs);
