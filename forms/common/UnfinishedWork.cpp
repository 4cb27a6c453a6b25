/*
 * Gathers error and warning texts while at least one hold lives, and shows them in one message box
 * when the last hold ends. Holds nest by a shared count. Without a hold, an unfinished text shows
 * at once, while a bus error is left to the caller.
 */
#include "forms/common/UnfinishedWork.h"

#include "app/QxApp/MessageBoxes.h"

#include <QStringList>

#include <utility>

namespace Quorix {

namespace {
struct TKeptWork
{
    int Holds = 0;
    QStringList Errors;
    QStringList Unfinished;
};

TKeptWork& Kept()
{
    static TKeptWork kept;
    return kept;
}

void Keep(QStringList& list, const QString& text)
{
    // A text repeated during one hold is shown once.
    if (!list.contains(text))
        list << text;
}
} // namespace

TUnfinishedWorkHold::TUnfinishedWorkHold()
{
    ++Kept().Holds;
}

TUnfinishedWorkHold::~TUnfinishedWorkHold()
{
    TKeptWork& kept = Kept();
    // Counts down first, so the hold is released even when nothing was kept.
    if (--kept.Holds > 0 || (kept.Errors.isEmpty() && kept.Unfinished.isEmpty()))
        return;
    // Taken before the box shows: its modal loop may start and end holds of its own.
    const QStringList errors = std::exchange(kept.Errors, {});
    const QString text = (errors + std::exchange(kept.Unfinished, {})).join(QStringLiteral("\n\n"));
    // One error makes the whole box an error, warnings included.
    if (errors.isEmpty())
        ShowWarning(text);
    else
        ShowError(text);
}

bool KeepBusError(const QString& text)
{
    if (Kept().Holds == 0)
        return false;
    Keep(Kept().Errors, text);
    return true;
}

void ReportUnfinished(const QString& text)
{
    if (Kept().Holds == 0)
        ShowWarning(text);
    else
        Keep(Kept().Unfinished, text);
}

bool UnfinishedWorkKept()
{
    return !Kept().Errors.isEmpty() || !Kept().Unfinished.isEmpty();
}

} // namespace Quorix
