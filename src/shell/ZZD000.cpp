#include "shell/ZZD000.h"

#include "common/Messages.h"
#include "common/Reference.h"
#include "common/Session.h"
#include "common/Utility.h"
#include "database/Database.h"
#include "database/DbError.h"

namespace {

// The launcher signs in only employees of the employee master; a client
// started for any other number would show an empty main window. Answers
// false after telling the user why.
bool employeeAccepted(const QString& empNo)
{
    try {
        if (reference::isRegisteredEmployee(db::dbsDB(), empNo))
            return true;
        ShowErrorMsg(QStringLiteral("등록되지 않은 사번입니다. (%1)\r"
                                    "메인 프로그램(Veld.exe)에서 사번을 확인하십시오.")
                         .arg(empNo));
    } catch (const db::DbError& e) {
        ShowErrorMsg(QStringLiteral("사원 정보를 읽을 수 없습니다.\r\r에러내용:\r") + e.driverText());
    }
    return false;
}

} // namespace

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
    bool connected = false;
    try {
        connected = Connect(args.at(0), args.at(1), DatabasePassword(args.at(1)));
    } catch (const EConvertError& e) {
        // A damaged password entry: no connection; the main window ends the
        // application when it finds none.
        ShowErrorMsg(e.text());
    }
    if (connected && !employeeAccepted(args.at(2))) {
        Disconnect();
        return false;
    }
    return true;
}
