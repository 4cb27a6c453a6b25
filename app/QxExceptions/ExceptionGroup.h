#pragma once

#include <QString>

namespace Quorix {

enum class TExceptionResult : int { exrShowException = 0, exrIgnoreException = 1, exrAdviseRestart = 2 };

// Groups the unhandled exceptions of the run: a message equal to the last one is not shown again,
// and from the fourth exception on a restart is advised. Never reset during the run.
class TExceptionGroup
{
public:
    TExceptionResult Add(const QString& exceptionMessage);

    int NumExceptions() const { return FNumExceptions; }

private:
    QString FLastExceptionMessage;
    int FNumExceptions = 0;
};

} // namespace Quorix
