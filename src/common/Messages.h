#pragma once

#include <QString>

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
};

// The service in use; the default shows modal Qt message boxes.
MessageService& messageService();
// Installs a service (not owned); nullptr restores the default.
void setMessageService(MessageService* service);

void ShowInfoMsg(const QString& text);
void ShowErrorMsg(const QString& text);
bool AskYesNo(const QString& text);
