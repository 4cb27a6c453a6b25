#pragma once

#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace Quorix {

class TDali;

// A modal "please wait" box that the caller's own event ends. The handler that learns the wait is
// over holds the wait by reference and calls Finish(); the box also ends when its time limit passes
// and, when it offers a cancel button, when the user cancels. A Finish() that comes before Run()
// (the answer arrived while the request was still being sent) makes Run() return at once.
class TModalWait
{
public:
    enum class TOutcome { Finished, Cancelled, TimedOut };

    TModalWait(QWidget* parent, const QString& title, const QString& text);
    ~TModalWait();
    TModalWait(const TModalWait&) = delete;
    TModalWait& operator=(const TModalWait&) = delete;

    // Shows a button with this caption that cancels the wait (none by default: Escape does nothing).
    void SetCancelCaption(const QString& caption);
    QDialog& Dialog();

    void Finish();
    void Cancel();
    // limitMs <= 0 waits without a limit.
    TOutcome Run(int limitMs);

private:
    class TBox;
    std::unique_ptr<TBox> FBox;
    bool FFinished = false;
};

// "Please wait" while the DALI gateway, told to address its devices, works: closed when the gateway
// reports that it is done, or at the latest after limitMs.
void WaitForDaliAddresses(QWidget* parent, TDali& dali, int limitMs);

} // namespace Quorix
