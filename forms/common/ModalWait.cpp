/*
 * Runs a modal box until one of several events ends it, and reports which one. Timer, button, bus
 * link and caller all go through TBox::End, which stores the outcome and closes the dialog; Run
 * then reads it. Finish and a bus loss also set flags in TModalWait, so they count even when they
 * come before the box is visible. Set up cancelling and the bus watch before calling Run.
 */
#include "forms/common/ModalWait.h"

#include "forms/common/Labels.h"
#include "forms/common/LinkHolder.h"

#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Translate.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace Quorix {

// The dialog itself. It keeps the outcome apart from the dialog result, since Accepted and
// Rejected cannot tell a timeout from a cancel or a lost bus.
class TModalWait::TBox : public QDialog
{
public:
    TBox(QWidget* parent, const QString& title, const QString& text) : QDialog(parent)
    {
        setWindowTitle(title);
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        Picture = new QLabel(this);
        Picture->setObjectName(QStringLiteral("imgWait"));
        Picture->setPixmap(WindowIcon(WindowPicture::Information).pixmap(32, 32));
        row->addWidget(Picture, 0, Qt::AlignTop);
        QLabel* label = CreatePlainLabel(text, this);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        layout->addLayout(row);
        FButtons = new QDialogButtonBox(this);
        FButtons->hide();
        layout->addWidget(FButtons);
        Limit.setSingleShot(true);
        connect(&Limit, &QTimer::timeout, this, [this] { End(TOutcome::TimedOut); });
    }

    void AddCancel(const QString& caption)
    {
        auto* button = FButtons->addButton(caption, QDialogButtonBox::RejectRole);
        button->setObjectName(QStringLiteral("ModalWaitCancel"));
        connect(button, &QPushButton::clicked, this, [this] { End(TOutcome::Cancelled); });
        FButtons->show();
        Cancellable = true;
        // Changing window flags hides a visible window, so this belongs before the box is shown.
        setWindowFlag(Qt::WindowCloseButtonHint);
    }

    void End(TOutcome outcome)
    {
        Outcome = outcome;
        Limit.stop();
        // Calls done() directly: reject() is overridden below and would turn each unfinished
        // outcome into Cancelled, or ignore it when the wait offers no cancel.
        done(outcome == TOutcome::Finished ? Accepted : Rejected);
    }

    // Escape and the title bar cancel only a wait that offers to cancel.
    void reject() override
    {
        if (Cancellable)
            End(TOutcome::Cancelled);
    }

    QLabel* Picture;
    QTimer Limit;
    TOutcome Outcome = TOutcome::Cancelled;
    bool Cancellable = false;

private:
    QDialogButtonBox* FButtons;
};

TModalWait::TModalWait(QWidget* parent, const QString& title, const QString& text)
    : FBox(std::make_unique<TBox>(parent, title, text))
{
}

// Defaulted here, where TBox is complete. Members go in reverse order, so FBusLink unregisters
// before FBox is deleted and no disconnect reaches a dead box.
TModalWait::~TModalWait() = default;

void TModalWait::SetCancelCaption(const QString& caption)
{
    FBox->AddCancel(caption);
}

void TModalWait::EndWhenDisconnected(TBusWrapper& busWrapper)
{
    // Only the first wrapper is watched; later calls change nothing.
    if (FBusWrapper)
        return;
    FBusWrapper = &busWrapper;
    FBusLink = TBusLinkHolder(busWrapper);
    FBusLink.Link().OnDisconnect = [this](TCustomBus*) { BusLost(); };
}

void TModalWait::BusLost()
{
    // Never cleared: after a loss, Run returns BusLost even if the bus has reconnected, unless
    // Finish was called.
    FBusLost = true;
    if (FBox->isVisible())
        FBox->End(TOutcome::BusLost);
}

void TModalWait::SetPicture(const QPixmap& picture)
{
    FBox->Picture->setPixmap(picture);
}

QDialog& TModalWait::Dialog()
{
    return *FBox;
}

void TModalWait::Finish()
{
    FFinished = true;
    if (FBox->isVisible())
        FBox->End(TOutcome::Finished);
}

// Unlike Finish, leaves no flag: a call before the box is visible has no effect on a later Run.
void TModalWait::Cancel()
{
    if (FBox->isVisible())
        FBox->End(TOutcome::Cancelled);
}

TModalWait::TOutcome TModalWait::Run(int limitMs)
{
    if (FFinished)
        return TOutcome::Finished;
    if (FBusLost || (FBusWrapper && !FBusWrapper->Connected()))
        return TOutcome::BusLost;
    // Clears what an earlier Run left, and stands if the dialog closes without passing through
    // End.
    FBox->Outcome = TOutcome::Cancelled;
    // The limit counts from here, so time spent sending a request before Run is not included.
    if (limitMs > 0)
        FBox->Limit.start(limitMs);
    ExecDialog(*FBox);
    FBox->Limit.stop();
    // Finish wins over whatever closed the box, such as a timeout just before it.
    return FFinished ? TOutcome::Finished : FBox->Outcome;
}

TModalWait::TOutcome WaitForDaliAddresses(QWidget* parent, TDali& dali, int limitMs)
{
    TModalWait wait(parent, Tr("QxFirmware", "Please wait"),
                    Tr("QxFirmware", "Please wait while we get the DALI addresses in your DALI installation."));
    wait.Dialog().setObjectName(QStringLiteral("DaliAddressingWait"));
    wait.SetCancelCaption(Tr("QxFirmware", "Cancel"));
    if (TQuorix* installation = dali.Quorix())
        wait.EndWhenDisconnected(installation->BusWrapper());
    // Listens before the request goes out, so an answer during sending is not missed. Declared
    // after wait, it is removed first and never calls a destroyed one.
    const TListenerHolder<TDali::TEvents> listener(dali.OnAddressingChanged(), [&wait](TDali* sender) {
        if (!sender->Addressing())
            wait.Finish();
    });
    dali.Tx_Address(false);
    return wait.Run(limitMs);
}

QString DaliAddressingLostText()
{
    return Tr("QxFirmware", "The DALI addressing was not confirmed: the connection was lost.");
}

} // namespace Quorix
