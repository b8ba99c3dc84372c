/*
 * Shows a captured failure in the error box, taking its text from the exception's type.
 */
#include "framework/Errors.h"

#include "common/Messages.h"
#include "common/Utility.h"
#include "database/DbError.h"

namespace framework_detail {

void ReportFailure(const std::exception_ptr& failure)
{
    // The clauses are tried in order, so the first matching type picks the text, and anything
    // unmatched gets a fixed message.
    try {
        std::rethrow_exception(failure);
    } catch (const EUserExcept& e) {
        ShowErrorMsg(e.message());
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.driverText());
    } catch (const EConvertError& e) {
        ShowErrorMsg(e.text());
    } catch (const std::exception& e) {
        ShowErrorMsg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorMsg(QStringLiteral("알 수 없는 오류가 발생했습니다."));
    }
}

} // namespace framework_detail
