#include "shell/ZZD000.h"

#include "common/Messages.h"
#include "common/Session.h"
#include "common/Utility.h"
#include "database/Database.h"

TfrmZZD000::~TfrmZZD000()
{
    Disconnect();
}

bool TfrmZZD000::DataModuleCreate(const QString& exeDir, const QStringList& args)
{
    if (db::dbsDB().isOpen())
        ShowErrorMsg(QStringLiteral("프로그램 시작시 이미 DB에 접속되어 있습니다.\r"
                                    "문제가 발생할 수 있으므로 개발자에게 연락하십시오."));
    Disconnect();

    InitSession(exeDir, args);

    if (args.size() != 4) {
        ShowErrorMsg(QStringLiteral("이 프로그램은 단독으로 실행되지 않습니다.\r"
                                    "메인 프로그램(Veld.exe)으로 실행하십시오."));
        return false;
    }
    try {
        Connect(args.at(0), args.at(1), DatabasePassword(args.at(1)));
    } catch (const EConvertError& e) {
        // A damaged password entry: no connection; the main window ends the
        // application when it finds none.
        ShowErrorMsg(e.text());
    }
    return true;
}
