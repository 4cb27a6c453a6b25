#pragma once

#include "forms/common/LinkHolder.h"

#include <QString>

#include <memory>

class QDialog;
class QPixmap;
class QWidget;

namespace Quorix {

class TBusWrapper;
class TDali;

// A modal "please wait" box that the caller's own event ends. The handler that learns the wait is
// over holds the wait by reference and calls Finish(); the box also ends when its time limit passes,
// when it offers a cancel button and the user cancels (the button, Escape or the title bar), and,
// when it watches a bus, once that bus is gone. A Finish() that comes before Run() (the answer
// arrived while the request was still being sent) makes Run() return at once.
class TModalWait
{
public:
    enum class TOutcome { Finished, Cancelled, TimedOut, BusLost };

    TModalWait(QWidget* parent, const QString& title, const QString& text);
    ~TModalWait();
    TModalWait(const TModalWait&) = delete;
    TModalWait& operator=(const TModalWait&) = delete;

    // Shows a button with this caption that cancels the wait (none by default: Escape does nothing).
    void SetCancelCaption(const QString& caption);
    // Ends the wait with BusLost when the bus disconnects; Run() returns so at once when the bus is
    // not connected. The wrapper must outlive the wait.
    void EndWhenDisconnected(TBusWrapper& busWrapper);
    // Beside the text in place of the information mark.
    void SetPicture(const QPixmap& picture);
    QDialog& Dialog();

    void Finish();
    void Cancel();
    // limitMs <= 0 waits without a limit.
    TOutcome Run(int limitMs);

private:
    void BusLost();

    class TBox;
    std::unique_ptr<TBox> FBox;
    bool FFinished = false;
    bool FBusLost = false;
    TBusWrapper* FBusWrapper = nullptr;
    TBusLinkHolder FBusLink;
};

// "Please wait" while the DALI gateway, told to address its devices, works: closed when the gateway
// reports that it is done, at the latest after limitMs, when the user cancels or when the bus is
// gone. Tells which of these ended it.
TModalWait::TOutcome WaitForDaliAddresses(QWidget* parent, TDali& dali, int limitMs);
// What the callers of WaitForDaliAddresses tell the user when the bus went during the wait.
QString DaliAddressingLostText();

} // namespace Quorix
