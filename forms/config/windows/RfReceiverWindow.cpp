#include "forms/config/windows/RfReceiverWindow.h"

#include "forms/common/ConnectionFollower.h"
#include "forms/common/Labels.h"
#include "forms/common/ModalWait.h"
#include "forms/common/NameEdit.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/framework/ResponseTimes.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/rules/PushButtonRules.h"
#include "forms/config/tabs/StandardTabs.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Models/Receivers.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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
      FGeneral(new QWidget), FFeedback(new TLedFeedbackFrame),
      FTransmitters(CreateChannelList("VTT", {Tr(RfContext, "Name"), Tr(RfContext, "Code")},
                                      QAbstractItemView::SingleSelection)),
      FRemove(CreateNamedAction(this, Tr(RfContext, "&Remove"), "actRemove")),
      FRename(CreateNamedAction(this, Tr(RfContext, "&Rename"), "actRename")),
      FLearningMode(CreateNamedAction(this, Tr(RfContext, "&Learning Mode"), "actLearningMode"))
{
    setObjectName(QStringLiteral("TConfigFormRF"));
    FPages->setObjectName(QStringLiteral("PageControl"));
    FGeneral->setObjectName(QStringLiteral("tsGeneral"));

    auto* grid = new QGridLayout(FGeneral);
    auto* nameText = new QLabel(Tr(RfContext, "Try to choose descriptive names that describe the location of the "
                                              "button. Names are limited to 15 characters."));
    nameText->setWordWrap(true);
    grid->addWidget(nameText, 0, 0, 1, 3);
    grid->addWidget(CreateTitleLabel(Tr(RfContext, "Name"), FGeneral), 1, 1);
    grid->addWidget(CreateTitleLabel(Tr(RfContext, "Response time"), FGeneral), 1, 2);
    for (int i = 0; i < ReceiverCount; ++i) {
        FNames[i] = new QLineEdit;
        FNames[i]->setObjectName(QStringLiteral("txtChannel%1").arg(i + 1));
        AttachNameRules(*FNames[i], NameSize);
        FResponseTimes[i] = new QComboBox;
        FResponseTimes[i]->setObjectName(QStringLiteral("cbResponseTime%1").arg(i + 1));
        FillResponseTimes(*FModule.Receivers().GetChannelBySubIdx(i), *FResponseTimes[i], true);
        connect(FResponseTimes[i], &QComboBox::currentIndexChanged, this, [this, i] { FResponseTimeChosen[i] = true; });
        grid->addWidget(new QLabel(Tr(RfContext, "Channel %1:").arg(i + 1)), i + 2, 0);
        grid->addWidget(FNames[i], i + 2, 1);
        grid->addWidget(FResponseTimes[i], i + 2, 2);
    }
    auto* delayText = new QLabel(Tr(RfContext, "This is the delay before a button will be considered pressed."));
    delayText->setWordWrap(true);
    grid->addWidget(delayText, ReceiverCount + 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(ReceiverCount + 3, 1);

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

    FPages->addTab(FGeneral, Tr(RfContext, "General"));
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
    int previous = 0;
    connect(FPages, &QTabWidget::currentChanged, this, [this, previous](int current) mutable {
        // Leaving "General": the other tabs show the new names.
        if (FPages->widget(previous) == FGeneral) {
            WriteNames();
            FFeedback->Repaint();
        }
        previous = current;
    });
    FConnection = std::make_unique<TConnectionFollower>(this, module, [this] { UpdateEnabling(); });
    connect(FRemove, &QAction::triggered, this, [this] { Remove(); });
    connect(FRename, &QAction::triggered, this, [this] { Rename(); });
    connect(FLearningMode, &QAction::triggered, this, [this] { LearningMode(); });
    connect(FTransmitters, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateEnabling(); });
    connect(FTransmitters, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        const int index = FTransmitters->indexOfTopLevelItem(item);
        if (column == 0 && index >= 0 && index < FModule.Transmitters().Count())
            FModule.Transmitters()[index]->SetName(item->text(0));
    });
}

TConfigFormRF::~TConfigFormRF()
{
    FModule.OnTransmitterDetected = nullptr;
}

void TConfigFormRF::Load()
{
    for (int i = 0; i < ReceiverCount; ++i) {
        TRFReceiver& receiver = *FModule.Receivers().GetChannelBySubIdx(i);
        FNames[i]->setText(receiver.GetCaption());
        const QSignalBlocker quiet(FResponseTimes[i]);
        SelectResponseTime(receiver, *FResponseTimes[i], int(receiver.GetResponseTime()));
    }
    FillTransmitters();
}

void TConfigFormRF::Save()
{
    for (int i = 0; i < ReceiverCount; ++i) {
        TRFReceiver& receiver = *FModule.Receivers().GetChannelBySubIdx(i);
        // A stored time that the list does not offer stays as it is.
        if (FResponseTimeChosen[i] && FResponseTimes[i]->currentIndex() >= 0)
            receiver.SetResponseTime(TResponseTime(FResponseTimes[i]->currentData().toInt()));
    }
    WriteNames();
}

void TConfigFormRF::StatusChanged(const TStatusSource&)
{
    UpdateEnabling();
}

void TConfigFormRF::WriteNames()
{
    // Only the names the user typed: a stored name longer than the box stays whole.
    for (int i = 0; i < ReceiverCount; ++i) {
        if (!FNames[i]->isModified())
            continue;
        FModule.Receivers().GetChannelBySubIdx(i)->SetCaption(FNames[i]->text());
        FNames[i]->setModified(false);
    }
}

void TConfigFormRF::FillTransmitters()
{
    const QSignalBlocker blocker(FTransmitters);
    FTransmitters->clear();
    const QIcon remote = WindowIcon(WindowPicture::Transmitter);
    for (int i = 0; i < FModule.Transmitters().Count(); ++i) {
        const TRFTransmitter& transmitter = *FModule.Transmitters()[i];
        auto* item = new QTreeWidgetItem(FTransmitters);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        item->setIcon(0, remote);
        item->setText(0, transmitter.Name());
        item->setData(0, NameSizeRole, TRFTransmitter::NameSize);
        item->setText(1, QStringLiteral("(%1) %2").arg(transmitter.Info(), 0, 16).arg(transmitter.Code().ToString()));
    }
    UpdateEnabling();
}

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
    if (TQuorix* installation = FModule.Quorix())
        wait.EndWhenDisconnected(installation->BusWrapper());
    FDetection = &wait;
    wait.Run(0);
    FDetection = nullptr;
}

} // namespace Quorix
