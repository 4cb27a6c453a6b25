/*
 * Lets the user edit a DALI device or group; names and group membership go into the channels as
 * soon as they change, without waiting for Save. TDaliChannelFrame picks the frames that fit the
 * device type in SetDevice and passes saving, checking and status changes on to the frames shown.
 * For a device with an address conflict it shows the wizard instead and, when that has finished
 * with a choice, switches itself to the chosen device. TDaliGroupFrame edits the same membership
 * from the group's side by calling the devices' JoinGroup and LeaveGroup. Callbacks tell the owner
 * about changed captions and groups.
 */
#include "forms/config/pages/DaliDevicePages.h"

#include "forms/common/HintImageFrame.h"
#include "forms/config/pages/DaliAddressConflictPage.h"
#include "forms/config/pages/DaliColorPages.h"
#include "forms/config/rules/DaliRules.h"

#include "app/QxApp/EditRules.h"
#include "app/QxApp/SilentSetters.h"

#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Translate.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

constexpr TTextContext DeviceText("DaliChannelFrame");

// The two lists of a membership box and the buttons between them.
struct TMembershipBox
{
    // Plain pointers: the lists and buttons become children of Box through its layout, and Box
    // belongs to the page that takes it into its own.
    QGroupBox* Box;
    QListWidget* Available;
    QListWidget* MemberOf;
    QPushButton* Add;
    QPushButton* Remove;
};

TMembershipBox CreateMembershipBox(const QString& caption, const QString& available, const QString& memberOf)
{
    TMembershipBox box{new QGroupBox(caption), new QListWidget, new QListWidget, new QPushButton(QStringLiteral(">")),
                       new QPushButton(QStringLiteral("<"))};
    box.Available->setObjectName(QStringLiteral("listBoxAvailable"));
    box.MemberOf->setObjectName(QStringLiteral("listBoxMemberOf"));
    box.Add->setObjectName(QStringLiteral("btnAdd"));
    box.Remove->setObjectName(QStringLiteral("btnRemove"));
    auto* grid = new QGridLayout(box.Box);
    grid->addWidget(new QLabel(available), 0, 0);
    grid->addWidget(new QLabel(memberOf), 0, 2);
    grid->addWidget(box.Available, 1, 0);
    grid->addWidget(box.MemberOf, 1, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(box.Add);
    buttons->addWidget(box.Remove);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 1);
    for (QListWidget* list : {box.Available, box.MemberOf}) {
        // Lets several entries be selected and moved with one click on a button.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setMinimumHeight(110);
    }
    for (QPushButton* button : {box.Add, box.Remove}) {
        button->setFixedWidth(32);
        // Nothing is selected at first. Afterwards the two pages enable the buttons by rules of
        // their own.
        button->setEnabled(false);
    }
    return box;
}

// Empties both lists without a selection signal.
void ClearLists(QListWidget& available, QListWidget& memberOf)
{
    // A selection signal here would run the pages' handlers while the lists are half emptied.
    // Because none is sent, the callers have to set the buttons themselves after filling.
    const QSignalBlocker availableBlocker(&available);
    const QSignalBlocker memberBlocker(&memberOf);
    available.clear();
    memberOf.clear();
}

// An item that carries the number of the group or device it stands for.
void AddNumberedItem(QListWidget& list, const QString& text, int number)
{
    // Giving the list to the constructor appends the item, so the entries stand in the order in
    // which they are added.
    auto* item = new QListWidgetItem(text, &list);
    item->setData(Qt::UserRole, number);
}

// The numbers of the selected items, in list order.
std::vector<int> SelectedNumbers(const QListWidget& list)
{
    // Returns numbers and not items, so the caller may empty and refill the lists afterwards.
    std::vector<int> numbers;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->isSelected())
            numbers.push_back(list.item(row)->data(Qt::UserRole).toInt());
    return numbers;
}

// Turns the channel's id into the number that JoinGroup and LeaveGroup take: the id FirstGroup
// gives 0, FirstGroup + 3 gives 3.
int GroupIndex(const TDaliChannel& group)
{
    return group.InternalId() - DaliNumber::FirstGroup;
}

} // namespace

// ---- membership of a device

TDaliMemberOfGroupFrame::TDaliMemberOfGroupFrame(QWidget* parent) : TDaliDevicePart(parent)
{
    setObjectName(QStringLiteral("TDaliMemberOfGroupFrame"));
    const TMembershipBox box =
        CreateMembershipBox(DeviceText("Member of Groups"), DeviceText("Available groups"), DeviceText("Member of"));
    FAvailable = box.Available;
    FMemberOf = box.MemberOf;
    FAdd = box.Add;
    FRemove = box.Remove;
    auto* hint = new THintImageFrame(box.Box, true,
                                     DeviceText("Groups can be used to easily perform actions across multiple devices. "
                                                "A device may be in any number of groups."));
    // The cast holds because CreateMembershipBox gives the box a QGridLayout. Columns 0 to 2 are
    // taken by the lists and the buttons.
    static_cast<QGridLayout*>(box.Box->layout())->addWidget(hint, 0, 3, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box.Box);
    connect(FAdd, &QPushButton::clicked, this, [this] { Move(*FAvailable, true); });
    connect(FRemove, &QPushButton::clicked, this, [this] { Move(*FMemberOf, false); });
    // Selecting in one list leaves the other's selection alone here, so both buttons can be
    // enabled at once, unlike on the group page.
    for (QListWidget* list : {FAvailable, FMemberOf})
        connect(list, &QListWidget::itemSelectionChanged, this, [this] {
            UpdateActions();
            RequestUpdate();
        });
}

// Puts each group into one of the two lists, depending on whether its number is in the device's
// Links. With Links of 0 and 3, groups 0 and 3 stand under "Member of" and the others under
// "Available groups". The selection is lost with the refill, so UpdateActions disables both
// buttons.
void TDaliMemberOfGroupFrame::ShowDevice()
{
    ClearLists(*FAvailable, *FMemberOf);
    const auto& dali = static_cast<const TDali&>(FChannel->Parent());
    for (int group = 0; group < dali.GroupChannels().Count(); ++group) {
        const TDaliChannel& channel = *dali.GroupChannels().GetChannelBySubIdx(group);
        const bool member = std::find(FChannel->Links().begin(), FChannel->Links().end(), group) != FChannel->Links().end();
        AddNumberedItem(member ? *FMemberOf : *FAvailable, channel.GetCaption(), group);
    }
    UpdateActions();
}

// Changes the channel directly. The lists are refilled once after the loop, from what the channel
// then holds, and the owner is told last, when channel and lists agree.
void TDaliMemberOfGroupFrame::Move(QListWidget& from, bool join)
{
    if (!FChannel)
        return;
    // Each item names its group by number: groups with equal captions stay apart.
    for (const int group : SelectedNumbers(from)) {
        if (join)
            FChannel->JoinGroup(group);
        else
            FChannel->LeaveGroup(group);
    }
    ShowDevice();
    if (OnGroupsChanged)
        OnGroupsChanged();
}

void TDaliMemberOfGroupFrame::UpdateActions()
{
    FAdd->setEnabled(!FAvailable->selectedItems().isEmpty());
    FRemove->setEnabled(!FMemberOf->selectedItems().isEmpty());
}

// ---- device page

TDaliChannelFrame::TDaliChannelFrame(QWidget* parent)
    : TConfigPart(parent), FDeviceInfo(new QWidget), FName(new QLineEdit), FDeviceType(new QLabel),
      FDeviceConfig(new QWidget), FMemberFrame(new TDaliMemberOfGroupFrame),
      FRelayParameterFrame(new TDaliRelayParametersFrame), FRelaySceneFrame(new TDaliRelaySceneFrame),
      FDimmerParameterFrame(new TDaliParametersLevelFrame), FDimmerSceneFrame(new TDaliSceneLightLevelFrame),
      FRGBWParameterFrame(new TDaliRGBWParametersFrame), FRGBWSceneFrame(new TDaliSceneRGBWFrame)
{
    setObjectName(QStringLiteral("DaliChannelFrame"));
    FDeviceInfo->setObjectName(QStringLiteral("pnlDeviceInfo"));
    FName->setObjectName(QStringLiteral("txtChannelName"));
    // The 16 holds until SetDevice attaches the rules again with the channel's own CaptionSize().
    AttachNameRules(*FName, 16);
    FDeviceType->setObjectName(QStringLiteral("lblDeviceType"));
    FDeviceConfig->setObjectName(QStringLiteral("pnlDeviceConfig"));
    auto* info = new QFormLayout(FDeviceInfo);
    info->setContentsMargins(0, 0, 0, 0);
    info->addRow(DeviceText("Channel name"), FName);
    info->addRow(DeviceText("Device type"), FDeviceType);
    auto* config = new QVBoxLayout(FDeviceConfig);
    config->setContentsMargins(0, 0, 0, 0);
    // Stacked as they are shown: parameters, scenes, then the groups.
    for (TConfigPart* frame : std::initializer_list<TConfigPart*>{
             FRelayParameterFrame, FRelaySceneFrame, FDimmerParameterFrame, FDimmerSceneFrame, FRGBWParameterFrame,
             FRGBWSceneFrame, FMemberFrame}) {
        // The frames are placed once and then just shown or hidden, so their order on the page
        // does not depend on the order of the AddFrame calls. The list's element type is written
        // out because the frames are of different classes.
        config->addWidget(frame);
        frame->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FDeviceInfo);
    layout->addWidget(FDeviceConfig);
    layout->addStretch();
    // The textEdited signal is raised by the user's input and not by setText, so showing a
    // device's name does not write it back.
    connect(FName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!FChannel)
            return;
        FChannel->SetCaption(text);
        if (OnCaptionChanged)
            OnCaptionChanged();
    });
    // Forwards through a lambda that looks at OnGroupsChanged when called, as the owner can set it
    // only after construction.
    FMemberFrame->OnGroupsChanged = [this] {
        if (OnGroupsChanged)
            OnGroupsChanged();
    };
}

TDaliChannelFrame::~TDaliChannelFrame() = default;

// Hides the frames but keeps them, and FLoadedFrames with them, for the next device.
void TDaliChannelFrame::Clear()
{
    for (TConfigPart* frame : FFrames)
        frame->hide();
    FFrames.clear();
}

// The order matters: a running wizard is given up, the frames shown are saved for the old device,
// and only then does Clear empty FFrames, which Save works on. With nullptr the page ends up
// without frames and without a channel.
void TDaliChannelFrame::SetDevice(TDaliChannel* channel)
{
    // Abandon drops its candidate before it reports the end, so Resolving finds no new device and
    // does not call SetDevice a second time from within this one.
    if (FAddressConflictFrame)
        FAddressConflictFrame->Abandon();
    // The wizard has no settings to save. The flag still describes the previous device here.
    if (!FInResolvingAddressConflict)
        Save();
    Clear();
    FChannel = channel;
    FInResolvingAddressConflict = false;
    if (!channel)
        return;
    FInResolvingAddressConflict = channel->DeviceType() == TDaliDeviceType::dtAddressConflict;
    // Hidden while the frames are exchanged and shown again at the end, so the change appears in
    // one go.
    FDeviceConfig->hide();
    FDeviceInfo->setVisible(!FInResolvingAddressConflict);
    if (!FInResolvingAddressConflict) {
        AttachNameRules(*FName, channel->CaptionSize());
        SetTextSilently(*FName, channel->GetCaption());
        FDeviceType->setText(DaliDeviceTypeText(channel->DeviceType()));
    }
    // AddFrame comes first, so a frame used for the first time is loaded before it is given its
    // device.
    const auto addDevicePart = [&](TDaliDevicePart* frame) {
        AddFrame(*frame);
        frame->SetDevice(channel);
    };
    switch (channel->DeviceType()) {
    case TDaliDeviceType::dtDimmer:
    case TDaliDeviceType::dtConversionToDC:
    case TDaliDeviceType::dtLedModule:
        addDevicePart(FDimmerParameterFrame);
        addDevicePart(FDimmerSceneFrame);
        addDevicePart(FMemberFrame);
        break;
    case TDaliDeviceType::dtRelay:
        addDevicePart(FRelayParameterFrame);
        addDevicePart(FRelaySceneFrame);
        addDevicePart(FMemberFrame);
        break;
    case TDaliDeviceType::dtAddressConflict:
        // The wizard is built at the first conflict and then reused. Its module is set just this
        // once, from the parent of that device, and has to be there before SetDevice below.
        if (!FAddressConflictFrame) {
            FAddressConflictFrame = new TDaliAddressConflictFrame;
            FAddressConflictFrame->hide();
            FDeviceConfig->layout()->addWidget(FAddressConflictFrame);
            FAddressConflictFrame->OnResolving = [this] { Resolving(); };
            FAddressConflictFrame->SetModule(&channel->Parent());
        }
        AddFrame(*FAddressConflictFrame);
        FAddressConflictFrame->SetDevice(channel);
        break;
    // Any type without a case above gets the colour pages, so a new device type lands here until
    // it has its own case.
    default:
        addDevicePart(FRGBWParameterFrame);
        addDevicePart(FRGBWSceneFrame);
        addDevicePart(FMemberFrame);
        break;
    }
    FDeviceConfig->show();
}

// Load runs once in a frame's life, on its first use; later devices reach it through its SetDevice
// alone.
void TDaliChannelFrame::AddFrame(TConfigPart& frame)
{
    frame.show();
    FFrames.push_back(&frame);
    if (std::find(FLoadedFrames.begin(), FLoadedFrames.end(), &frame) == FLoadedFrames.end()) {
        frame.Load();
        FLoadedFrames.push_back(&frame);
    }
}

// Called at the start of resolving and at its end. At the start the flag is true, and after an
// abort there is no new device; both return early. Only a finished choice goes on to the switch.
void TDaliChannelFrame::Resolving()
{
    FResolvingAddressConflict = FAddressConflictFrame->ResolvingConflict();
    // Only a finished wizard has chosen a device; one that gave up stays on its start page.
    if (FResolvingAddressConflict || !FAddressConflictFrame->NewDevice())
        return;
    // This runs inside the wizard's own Finish, so the wizard may be hidden here but not deleted.
    // The owner is told afterwards, when the page already shows the new device with the name moved
    // to it.
    SetDevice(FAddressConflictFrame->NewDevice());
    if (OnCaptionChanged)
        OnCaptionChanged();
    if (OnDeviceRequestChange)
        OnDeviceRequestChange();
}

void TDaliChannelFrame::Save()
{
    // The name went into the channel as it was typed: an unedited one is never written back.
    for (TConfigPart* frame : FFrames)
        frame->Save();
}

// Without frames the result is true, so a page with no device does not block the form.
bool TDaliChannelFrame::GetIsValid()
{
    return std::all_of(FFrames.begin(), FFrames.end(), [](TConfigPart* frame) { return frame->IsValid(); });
}

// Stops at the first invalid frame, so the user gets one message at a time.
void TDaliChannelFrame::ShowError()
{
    for (TConfigPart* frame : FFrames)
        if (!frame->IsValid()) {
            frame->ShowError();
            return;
        }
}

// Reaches the frames shown now; hidden ones are not told.
void TDaliChannelFrame::StatusChanged(const TStatusSource& source)
{
    for (TConfigPart* frame : FFrames)
        frame->StatusChanged(source);
}

void TDaliChannelFrame::UpdateActions()
{
    for (TConfigPart* frame : FFrames)
        frame->UpdateActions();
}

// ---- group page

TDaliGroupFrame::TDaliGroupFrame(QWidget* parent) : TConfigPart(parent), FName(new QLineEdit)
{
    setObjectName(QStringLiteral("DaliGroupFrame"));
    FName->setObjectName(QStringLiteral("txtGroupName"));
    AttachNameRules(*FName, 16);
    const TMembershipBox box = CreateMembershipBox(DeviceText("Members of group"), DeviceText("Available devices"),
                                                   DeviceText("Member devices  "));
    FAvailable = box.Available;
    FMemberOf = box.MemberOf;
    FAdd = box.Add;
    FRemove = box.Remove;
    auto* name = new QFormLayout;
    name->addRow(DeviceText("Group name"), FName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(name);
    layout->addWidget(box.Box);
    layout->addStretch();
    connect(FName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!FChannel)
            return;
        FChannel->SetCaption(text);
        if (OnCaptionChanged)
            OnCaptionChanged();
    });
    connect(FAdd, &QPushButton::clicked, this, [this] { Move(*FAvailable, true); });
    connect(FRemove, &QPushButton::clicked, this, [this] { Move(*FMemberOf, false); });
    // A click in one list clears the other's selection; the button towards the other list follows it.
    const auto follow = [this](QListWidget* clicked, QListWidget* other, QPushButton* toOther, QPushButton* back) {
        // The itemPressed signal is not raised by clearSelection(), so the handlers of the two
        // lists do not set each other off.
        connect(clicked, &QListWidget::itemPressed, this, [clicked, other, toOther, back] {
            other->clearSelection();
            toOther->setEnabled(!clicked->selectedItems().isEmpty());
            back->setEnabled(false);
        });
    };
    follow(FAvailable, FMemberOf, FAdd, FRemove);
    follow(FMemberOf, FAvailable, FRemove, FAdd);
}

// With nullptr the old contents stay visible, but typing, moving and loading do nothing until
// another group is set.
void TDaliGroupFrame::SetDevice(TDaliChannel* group)
{
    FChannel = group;
    if (!group)
        return;
    AttachNameRules(*FName, group->CaptionSize());
    Load();
}

void TDaliGroupFrame::Load()
{
    if (!FChannel)
        return;
    SetTextSilently(*FName, FChannel->GetCaption());
    Fill();
}

void TDaliGroupFrame::Fill()
{
    ClearLists(*FAvailable, *FMemberOf);
    const auto& dali = static_cast<const TDali&>(FChannel->Parent());
    // The group's Links hold the InternalId of its devices, while the items carry the index that
    // dali.Device() takes; the two must not be mixed up.
    const std::vector<int>& members = FChannel->Links();
    for (int i = 0; i < dali.DeviceChannels().Count(); ++i) {
        const TDaliChannel& device = dali.Device(i);
        // Absent devices leave gaps: if device 1 is absent and no device is a member, row 1 shows
        // device 2. This is why an item carries its index.
        if (device.DeviceType() == TDaliDeviceType::dtAbsent)
            continue;
        const bool member = std::find(members.begin(), members.end(), device.InternalId()) != members.end();
        AddNumberedItem(member ? *FMemberOf : *FAvailable, device.GetCaption(), i);
    }
    // The lists were emptied without a signal and the new items are not selected, so the buttons
    // are switched off by hand.
    FAdd->setEnabled(false);
    FRemove->setEnabled(false);
}

// Membership is changed through the device, yet Fill reads the group's Links. The page therefore
// relies on JoinGroup and LeaveGroup to keep both sides in step.
void TDaliGroupFrame::Move(QListWidget& from, bool join)
{
    if (!FChannel)
        return;
    const auto& dali = static_cast<const TDali&>(FChannel->Parent());
    for (const int device : SelectedNumbers(from)) {
        if (join)
            dali.Device(device).JoinGroup(GroupIndex(*FChannel));
        else
            dali.Device(device).LeaveGroup(GroupIndex(*FChannel));
    }
    Fill();
}

} // namespace Quorix
