#include "common/Messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class BoxService : public MessageService {
public:
    void information(const QString& text) override
    {
        QMessageBox::information(QApplication::activeWindow(), applicationTitle(), text);
    }
    void error(const QString& text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), applicationTitle(), text);
    }
    bool question(const QString& text) override
    {
        return QMessageBox::question(QApplication::activeWindow(), applicationTitle(), text,
                                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
};

MessageService* g_service = nullptr;

} // namespace

QString applicationTitle()
{
    return QStringLiteral(" 구매 자재 관리");
}

MessageService& messageService()
{
    static BoxService boxes;
    return g_service ? *g_service : boxes;
}

void setMessageService(MessageService* service)
{
    g_service = service;
}

void ShowInfoMsg(const QString& text) { messageService().information(text); }
void ShowErrorMsg(const QString& text) { messageService().error(text); }
bool AskYesNo(const QString& text) { return messageService().question(text); }
