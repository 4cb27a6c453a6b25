/*
 * Lets the user edit a receiver's channel names, response times and LED feedback, and manage its
 * list of learned remotes. The model's transmitter list is the source of truth: FillTransmitters
 * redraws the tree from it, and row n of the tree stands for entry n of the list. Rename edits a
 * cell, and Remove deletes an entry directly in the model. LearningMode sends its command and then
 * sits in a wait window, which TransmitterDetected closes through FDetection when the module calls
 * back.
 */
#include "forms/config/windows/RfReceiverWindow.h"

#include "forms/common/ConnectionFollower.h"
#include "forms/common/Labels.h"
#include "forms/common/ModalWait.h"
#include "forms/common/NameDelegate.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const RfContext = "ConfigFormRF";

} // namespace

TConfigFormRF::TConfigFormRF(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FModule(dynamic_cast<TKMQ26&>(module)), FPages(new QTabWidget),
      FFeedback(new TLedFeedbackFrame),
      FTransmitters(CreateChannelList("VTT", {Tr(RfContext, "Name"), Tr(RfContext, "Code")},
                                      QAbstractItemView::SingleSelection)),
      FRemove(CreateNamedAction(this, Tr(RfContext, "&Remove"), "actRemove")),
      FRename(CreateNamedAction(this, Tr(RfContext, "&Rename"), "actRename")),
      FLearningMode(CreateNamedAction(this, Tr(RfContext, "&Learning Mode"), "actLearningMode"))
{
    setObjectName(QStringLiteral("TConfigFormRF"));
    FPages->setObjectName(QStringLiteral("PageControl"));
    TPageRows general = TPageRows::Tab(*FPages, Binder(), "tsGeneral", Tr(RfContext, "General"));
    FGeneral = FPages->widget(0);
    general.Note(Tr(RfContext, "Try to choose descriptive names that describe the location of the button. Names are "
                               "limited to 15 characters."));
    general.ButtonTitles(Tr(RfContext, "Name"), Tr(RfContext, "Response time"));
    // Channels count from 0 in the model and from 1 on screen: i = 0 binds sub-index 0 under the
    // label "Channel 1:".
    for (int i = 0; i < ReceiverCount; ++i)
        general
            .Button(i + 1, Tr(RfContext, "Channel %1:").arg(i + 1), FModule.Receivers().GetChannelBySubIdx(i),
                    {.Names = {.Label = "lblChannel", .Name = "txtChannel"},
                     .NameLength = NameSize,
                     .OffersDisabled = true})
            .Name.AtOnce();
    general.Note(Tr(RfContext, "This is the delay before a button will be considered pressed."));
    general.StretchBelow();

    auto* transmitters = new QWidget;
    auto* transmittersLayout = new QVBoxLayout(transmitters);
    transmittersLayout->addWidget(CreateTitleLabel(Tr(RfContext, "Transmitters"), transmitters));
    auto* row = new QHBoxLayout;
    row->addWidget(FTransmitters, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CreateActionButton(FRemove, "btnRemove"));
    buttons->addWidget(CreateActionButton(FRename, "btnRename"));
    buttons->addWidget(CreateActionButton(FLearningMode, "btnLearningMode"));
    buttons->addStretch(1);
    row->addLayout(buttons);
    transmittersLayout->addLayout(row);
    FTransmitters->setEditTriggers(QAbstractItemView::EditKeyPressed);
    FTransmitters->setItemDelegateForColumn(0, new TNameDelegate(FTransmitters));
    FTransmitters->header()->resizeSection(0, 200);

    FPages->addTab(FFeedback, Tr(RfContext, "Feedback mode"));
    FPages->addTab(transmitters, Tr(RfContext, "Transmitters"));
    AddProgramsHeadForm(*this, *FPages);
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);
    DeclarePart(FFeedback, FFeedback);

    // The model calls back while the window lives; the guard makes a call after it a no-op.
    FModule.OnTransmitterDetected = [window = QPointer<TConfigFormRF>(this)](TKMQ26*) {
        if (window)
            window->TransmitterDetected();
    };
    // The handler keeps its own copy of the last tab index, hence mutable. Going from tab 0 to 1
    // repaints the feedback page and stores 1; going on to 2 finds another page at index 1 and
    // repaints nothing. It is connected after the tabs are added, as adding the first one also
    // emits currentChanged.
    int previous = 0;
    connect(FPages, &QTabWidget::currentChanged, this, [this, previous](int current) mutable {
        // Leaving "General": the other tabs show the new names.
        if (FPages->widget(previous) == FGeneral)
            FFeedback->Repaint();
        previous = current;
    });
    FConnection = std::make_unique<TConnectionFollower>(this, module, [this] { UpdateEnabling(); });
    connect(FRemove, &QAction::triggered, this, [this] { Remove(); });
    connect(FRename, &QAction::triggered, this, [this] { Rename(); });
    connect(FLearningMode, &QAction::triggered, this, [this] { LearningMode(); });
    connect(FTransmitters, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateEnabling(); });
    // Writes an edited name straight into the transmitter with the same index. The signal also
    // comes for other columns and for changes made by code, so the column is checked here and
    // FillTransmitters blocks the signal.
    connect(FTransmitters, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int index = FTransmitters->indexOfTopLevelItem(item);
        if (column == 0 && index >= 0 && index < FModule.Transmitters().Count())
            FModule.Transmitters()[index]->SetName(item->text(0));
    });
}

// The callback is stored in the module, so it is taken back here. This needs the module to exist
// still when the window is destroyed.
TConfigFormRF::~TConfigFormRF()
{
    FModule.OnTransmitterDetected = nullptr;
}

void TConfigFormRF::Load()
{
    FillTransmitters();
}

void TConfigFormRF::StatusChanged(const TStatusSource&)
{
    UpdateEnabling();
}

// Rebuilds the whole tree from the model, which also drops the selection; Remove and Rename are
// therefore disabled until a row is picked again.
void TConfigFormRF::FillTransmitters()
{
    // Without this, setting the texts below would emit itemChanged and write the names back to the
    // model. It also silences itemSelectionChanged, which is why UpdateEnabling is called by hand
    // at the end.
    const QSignalBlocker blocker(FTransmitters);
    FTransmitters->clear();
    const QIcon remote = WindowIcon(WindowPicture::Transmitter);
    for (int i = 0; i < FModule.Transmitters().Count(); ++i) {
        const TRFTransmitter& transmitter = *FModule.Transmitters()[i];
        auto* item = new QTreeWidgetItem(FTransmitters);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setIcon(0, remote);
        item->setText(0, transmitter.Name());
        // The limit comes from the transmitter class and not from this window's NameSize, which
        // applies to the channels.
        item->setData(0, NameSizeRole, TRFTransmitter::NameSize);
        // Info is printed in lower-case hexadecimal without padding: 26 gives "(1a)", followed by
        // the code.
        item->setText(1, QStringLiteral("(%1) %2").arg(transmitter.Info(), 0, 16).arg(transmitter.Code().ToString()));
    }
    UpdateEnabling();
}

// Runs from the module's callback, also when no wait window is open: the list is refreshed in
// either case, and FDetection is null outside LearningMode.
void TConfigFormRF::TransmitterDetected()
{
    FillTransmitters();
    if (FDetection)
        FDetection->Finish();
}

void TConfigFormRF::UpdateEnabling()
{
    const bool selected = !FTransmitters->selectedItems().isEmpty();
    FRemove->setEnabled(selected);
    FRename->setEnabled(selected);
    FLearningMode->setEnabled(FModule.Quorix() && FModule.Quorix()->Online() &&
                              FModule.Transmitters().Count() < TKMQ26::MaxTransmitters);
}

void TConfigFormRF::Remove()
{
    QTreeWidgetItem* item = FTransmitters->currentItem();
    if (!item || AskConfirmation(Tr(RfContext, "Remove the selected transmitter from the list?"), false) !=
                     TModalResult::mrYes)
        return;
    const int index = FTransmitters->indexOfTopLevelItem(item);
    if (index >= 0 && index < FModule.Transmitters().Count())
        FModule.Transmitters().Delete(index);
    FillTransmitters();
}

void TConfigFormRF::Rename()
{
    if (QTreeWidgetItem* item = FTransmitters->currentItem())
        FTransmitters->editItem(item, 0);
}

void TConfigFormRF::LearningMode()
{
    FModule.Tx_LearnMode();
    TModalWait wait(this, Tr(RfContext, "Transmitter detection"),
                    Tr(RfContext, "Press any button on your remote while we try to detect it."));
    wait.SetCancelCaption(Tr(RfContext, "&Cancel"));
    wait.SetPicture(WindowPixmap(WindowPicture::TwoButtonRemote));
    wait.Dialog().setObjectName(QStringLiteral("TTransmitterDetectionForm"));
    // A module without an installation has no bus to watch, so the wait is then not tied to a
    // connection.
    if (TQuorix* installation = FModule.Quorix())
        wait.EndWhenDisconnected(installation->BusWrapper());
    // Points at a local object: set just before the wait and cleared right after it, so that
    // TransmitterDetected does not reach for a window that is gone.
    FDetection = &wait;
    wait.Run(0);
    FDetection = nullptr;
}

} // namespace Quorix
