/*
 * Builds the settings window of an RF receiver module and runs the two commands that change which
 * remotes it knows. The constructor sets up the tabs; a listener and a connection follower then
 * keep the command buttons in step with the module. An erase is tracked in two fields: EraseAll
 * arms them and waits, and LearnModeChanged moves them on as the module reports its mode. After
 * the wait EraseAll reads them to tell an erase that did not begin from one that is running or
 * done.
 */
#include "forms/config/windows/RfReceiverQ45Window.h"

#include "forms/common/ConnectionFollower.h"
#include "forms/common/Labels.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/common/WaitDialogs.h"
#include "forms/config/dialogs/RFLearnModeDialog.h"
#include "forms/config/framework/SharedMarks.h"
#include "forms/config/tabs/TabFactories.h"
#include "forms/config/pages/PushButtonPages.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Translate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr TTextContext Q45Text("ConfigFormQ45");

// Length of the wait after the erase command. The confirmation text in EraseAll names the same 10
// seconds, so change both together.
constexpr int EraseSeconds = 10;

} // namespace

// The reference cast throws std::bad_cast for any other module type. FModule must stay declared
// before FLearnModeListener, whose initializer already reads it.
TConfigFormQ45::TConfigFormQ45(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FModule(dynamic_cast<TKMQ45&>(module)),
      FLearnModeListener(FModule.OnLearnModeChanged(), [this](TKMQ45*) { LearnModeChanged(); })
{
    setObjectName(QStringLiteral("TConfigFormQ45"));
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* buttons = new TPushButtonConfigForm;
    auto* modes = new TButtonModeFrame;
    pages->addTab(buttons, Q45Text("General"));
    pages->addTab(modes, Q45Text("Button mode"));
    pages->addTab(CreateTransmittersTab(), Q45Text("Transmitters"));
    AddProgramStepsTab(*pages, module);
    modes->OnNotify = [buttons] { buttons->RefreshResponseTimes(); };
    DeclarePart(buttons, buttons);
    DeclarePart(modes, modes);
    FConnection = std::make_unique<TConnectionFollower>(this, module, [this] { UpdateTransmitterButtons(); });
    UpdateTransmitterButtons();
}

// Defined here because the header only forward-declares TConnectionFollower, and unique_ptr needs
// the complete type to delete it.
TConfigFormQ45::~TConfigFormQ45() = default;

// The choice between notice and buttons is made once, while the window is built. On the offline
// path FEraseAll and FAdd stay null, which UpdateTransmitterButtons allows for.
QWidget* TConfigFormQ45::CreateTransmittersTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tsTransmitters"));
    auto* layout = new QVBoxLayout(tab);
    // Remotes are taught to the module on the bus: without it there is nothing to offer.
    const bool connected = FModule.Quorix() && FModule.Quorix()->Online() && FModule.Detected();
    if (!connected) {
        auto* offline = new QWidget;
        offline->setObjectName(QStringLiteral("pnlOffline"));
        auto* row = new QHBoxLayout(offline);
        auto* picture = new QLabel;
        picture->setObjectName(QStringLiteral("imgOffline"));
        ShowSharedMark(*picture, TSharedMark::smWarning);
        QLabel* text = CreateWrappedTextLabel(
            Q45Text("Please connect to the bus and scan the module to connect or disconnect transmitters"));
        row->addWidget(picture, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        layout->addWidget(offline);
        layout->addStretch(1);
        return tab;
    }
    auto* online = new QWidget;
    online->setObjectName(QStringLiteral("pnlConnected"));
    auto* panel = new QVBoxLayout(online);
    panel->addWidget(CreateWrappedTextLabel(Q45Text("To add a new transmitter, press the 'Add' button.\r\nTo erase all "
                                                    "transmitters, press the 'Erase all' button.")));
    FEraseAll = new QPushButton(Q45Text("Erase all"));
    FEraseAll->setObjectName(QStringLiteral("btnEraseAll"));
    FAdd = new QPushButton(Q45Text("Add"));
    FAdd->setObjectName(QStringLiteral("btnAdd"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FEraseAll);
    buttons->addWidget(FAdd);
    buttons->addStretch(1);
    panel->addLayout(buttons);
    layout->addWidget(online);
    layout->addStretch(1);
    connect(FEraseAll, &QPushButton::clicked, this, [this] { EraseAll(); });
    connect(FAdd, &QPushButton::clicked, this, [this] { AddTransmitter(); });
    return tab;
}

void TConfigFormQ45::UpdateTransmitterButtons()
{
    const bool ready = FModule.Quorix() && FModule.Quorix()->Online() && FModule.LearnMode() == TLearnMode::lmNormal;
    for (QPushButton* button : {FEraseAll, FAdd})
        if (button)
            button->setEnabled(ready);
}

void TConfigFormQ45::AddTransmitter()
{
    // A lost bus is told once, with the bus's error, when the wizard has closed.
    const TUnfinishedWorkHold hold;
    // Declared after the hold, so the wizard is destroyed first and the hold ends last.
    TRFLearnModeDialog wizard(this, FModule);
    ExecDialog(wizard);
}

void TConfigFormQ45::EraseAll()
{
    if (AskConfirmation(Q45Text("Erase all transmitters? This will take approximately 10 seconds."), false) !=
        TModalResult::mrYes)
        return;
    // An erase not done is told with the bus's error, if the bus went meanwhile.
    const TUnfinishedWorkHold hold;
    FModule.Tx_EraseTransmitters();
    FCurrentLearnMode = TLearnMode::lmErasing;
    // An earlier erase leaves this true. Uncleared, a normal-mode report arriving before the
    // module starts would pass for the end of this erase.
    FErasing = false;
    ShowDelayWaitingForm(EraseSeconds, Q45Text("Erasing all transmitters, please wait."));
    // A module that is still erasing tells its end later; one that never started erased nothing.
    if (FCurrentLearnMode == TLearnMode::lmErasing && !FErasing) {
        // Disarms the tracking, so a later erasing report no longer counts as part of this
        // attempt.
        FCurrentLearnMode = TLearnMode::lmNormal;
        ReportUnfinished(Q45Text("The transmitters were not erased: the receiver did not start erasing."));
    }
}

// Follows an erase through the module's reports: lmErasing sets FErasing, and a later lmNormal
// ends it with the message. A lone lmNormal ends nothing, as FErasing is still false.
void TConfigFormQ45::LearnModeChanged()
{
    UpdateTransmitterButtons();
    if (FCurrentLearnMode != TLearnMode::lmErasing)
        return;
    if (FModule.LearnMode() == TLearnMode::lmErasing) {
        FErasing = true;
    } else if (FErasing && FModule.LearnMode() == TLearnMode::lmNormal) {
        // Reset before the message, so another normal-mode report while it shows returns early
        // instead of announcing the end twice.
        FCurrentLearnMode = TLearnMode::lmNormal;
        ShowInformation(Q45Text("All transmitters succesfully erased."));
    }
}

} // namespace Quorix
