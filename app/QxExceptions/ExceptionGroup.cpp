/*
 * Decides whether a report is shown, ignored or answered with restart advice.
 */
#include "app/QxExceptions/ExceptionGroup.h"

namespace Quorix {

namespace {
constexpr int AdviseRestartFrom = 4;
}

TExceptionResult TExceptionGroup::Add(const QString& exceptionMessage)
{
    TExceptionResult result = TExceptionResult::exrIgnoreException;
    if (exceptionMessage != FLastExceptionMessage) {
        FLastExceptionMessage = exceptionMessage;
        result = TExceptionResult::exrShowException;
    }
    ++FNumExceptions;
    // Outranks the comparison above: messages A, A, B, B give show, ignore, show, advise.
    if (FNumExceptions >= AdviseRestartFrom)
        result = TExceptionResult::exrAdviseRestart;
    return result;
}

} // namespace Quorix
