/*
 * Turns a failure caught by RunAction into the error box's text. FailureText rethrows the failure
 * and matches the most specific types first, and ReportFailure shows that text with ShowErrorMsg.
 */
#include "framework/support/Errors.h"

#include "common/DatabaseErrors.h"
#include "common/Messages.h"
#include "common/Utility.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "toolkit/ClientDataSet.h"

QString FailureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EUserExcept& e) {
        return e.message();
    } catch (const db::DbError& e) {
        // The client's errors come from its one connection.
        return DatabaseErrorText(e, db::dbsDB().dialect());
    } catch (const EConvertError& e) {
        return e.text();
    } catch (const EDataSetError& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("알 수 없는 오류가 발생했습니다.");
    }
}

namespace framework_detail {

void ReportFailure(const std::exception_ptr& failure)
{
    ShowErrorMsg(FailureText(failure));
}

} // namespace framework_detail
