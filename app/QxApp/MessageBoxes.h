#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace Quorix {

// The result of a modal window: which button closed it.
enum class TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// Modal message boxes, centred on the screen. Each belongs to the active window (the one the user
// acted in) and opens above it, and above every window that stays on top.
TModalResult ShowInformation(const QString& text);
TModalResult ShowError(const QString& text);
TModalResult ShowWarning(const QString& text);
TModalResult AskWarningYesNo(const QString& text);
TModalResult AskWarningOkCancel(const QString& text);
TModalResult AskConfirmation(const QString& text, bool withCancel);
// The error box once control is back in the event loop, unless context is gone by then: for errors
// met in a constructor or a notification, where no modal window may open.
void PostError(QObject* context, const QString& text);
// A warning with its own caption, no title-bar buttons and the buttons "&Retry" (mrYes), "Skip"
// (mrNo) and "Cancel" (mrCancel).
TModalResult AskRetrySkipCancel(const QString& caption, const QString& text);

// Answers the message boxes in place of the user (tests): the answerer gets each box as it would be
// shown and returns the button to press; the box is not shown. An empty answerer shows them again.
using TMessageBoxAnswerer = std::function<QMessageBox::StandardButton(QMessageBox& box)>;
void SetMessageBoxAnswerer(TMessageBoxAnswerer answerer);

} // namespace Quorix
