#pragma once

#include <QString>
#include <exception>
#include <stdexcept>

// A silent abort: ends the running action without any message. Raised by
// Abort() and by the button handlers when their button is hidden or disabled.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "aborted"; }
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}

// A failure the screen reports to the user in the error box.
class EUserExcept : public std::runtime_error {
public:
    explicit EUserExcept(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Runs one user action: a silent abort ends it quietly; a user exception, a
// database error, a conversion error or any other failure is shown in the
// error box. Answers true when the action ran to its end.
template <typename F>
bool RunAction(F&& action);

// The message of a failure, as the error box shows it.
QString FailureText(const std::exception_ptr& failure);

namespace framework_detail {
void ReportFailure(const std::exception_ptr& failure);
}

template <typename F>
bool RunAction(F&& action)
{
    try {
        action();
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (...) {
        framework_detail::ReportFailure(std::current_exception());
        return false;
    }
}
