/*
 * Shows a waiting window for as long as a transfer started elsewhere runs on a module. The
 * callbacks set on the project link drive it: a start stores the module and shows the window,
 * while a stop or the module's deletion leads to Forget(). FModule is the shared state that ties
 * these events and the Cancel button together.
 */
#include "forms/main/BusDumpDialog.h"

#include "forms/common/Labels.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/ProjectLinks.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quorix {

TBusDumpDialog::TBusDumpDialog(QWidget* owner, TQuorix& installation)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint), FLink(installation.Links())
{
    setObjectName(QStringLiteral("BusDumpDialog"));
    setWindowTitle(Tr("QxMain", "Memory dump"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(Tr("QxMain", "Memory dump detected"), this));
    auto* text = new QLabel(
        Tr("QxMain", "QuorixLink has detected a memory dump on the bus that was not initiated by QuorixLink.\r\nTo ensure "
                     "bus stability, QuorixLink will wait until the dump is complete, after which this window will close "
                     "automatically.\r\n\r\nIf you wish to stop waiting, press 'Cancel'. Doing so will remove the safety "
                     "of having a stable bus."),
        this);
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr("QxMain", "Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    layout->addWidget(buttons);
    // StopTransfer() has to come before Forget(), which clears the pointer it is called on. If the
    // stop report has already run Forget(), the second call changes nothing.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        // Stopping reports the stop, which closes the window.
        if (FModule)
            FModule->StopTransfer();
        Forget();
    });

    TProjectLink& link = FLink.Link();
    // Transfers marked HasInitiated never open the window.
    link.OnModuleTransferStart = [this](TModule* module, TTransfer& transfer) {
        if (transfer.HasInitiated)
            return;
        FModule = module;
        show();
    };
    link.OnModuleTransferStop = [this](TProjectLinks*, TModule* module) {
        if (module == FModule)
            Forget();
    };
    // Without this, FModule would dangle and Cancel would call into a deleted module.
    link.OnModuleDeleting = [this](TProjectLinks*, TModule* module) {
        if (module == FModule)
            Forget();
    };
}

void TBusDumpDialog::Forget()
{
    FModule = nullptr;
    hide();
}

} // namespace Quorix
