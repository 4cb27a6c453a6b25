/*
 * Guides the user through teaching a remote to a receiver module: choose two or four buttons,
 * choose the run of channels, then wait while the module learns. Page switches go through
 * PageChanged, which sets the buttons, fills the channel page and sends the enter and exit
 * commands. On the learn page the module sets the pace: its state reports reach LearnModeChanged,
 * which closes the wizard or sends the enter again. FLearnModeSent and the state the module
 * reports together decide whether closing must send an exit.
 */
#include "forms/config/dialogs/RFLearnModeDialog.h"

#include "forms/common/ConnectionFollower.h"
#include "forms/common/Labels.h"
#include "forms/common/ScreenRoom.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/common/WaitDialogs.h"
#include "forms/config/framework/ConfigForm.h"
#include "forms/config/framework/ChannelLists.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizardPage>

namespace Quorix {

namespace {

constexpr TTextContext RFLearnText("RFLearnModeDialog");

constexpr int LearnStartSeconds = 5;
constexpr int LearnChannelCount = 8;

const TWindowPicture& RemotePicture(int buttons)
{
    return buttons == 2 ? WindowPicture::TwoButtonRemote : WindowPicture::FourButtonRemote;
}

QToolButton* RemoteTypeButton(const QString& caption, const char* name, int buttons)
{
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    const TWindowPicture& remote = RemotePicture(buttons);
    button->setIcon(WindowIcon(remote));
    button->setIconSize(QSize(remote.Width, remote.Height));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setMinimumWidth(160);
    return button;
}

QWizardPage* LearnWizardPage(const QString& title, const QString& subtitle, const char* name)
{
    auto* page = new QWizardPage;
    page->setObjectName(QString::fromLatin1(name));
    page->setTitle(title);
    page->setSubTitle(subtitle);
    return page;
}

} // namespace

TRFLearnModeDialog::TRFLearnModeDialog(QWidget* owner, TKMQ45& module)
    : QWizard(owner), FModule(module), FResources(owner ? ResourcesOf(*owner) : nullptr),
      FLearnModeListener(module.OnLearnModeChanged(), [this](TKMQ45*) { LearnModeChanged(); })
{
    setObjectName(QStringLiteral("TRFLearnModeDialog"));
    // A later page may need more room than the first.
    KeepOnScreenAsItGrows(*this);
    setWindowTitle(RFLearnText("RF Learning Mode"));
    setWizardStyle(QWizard::ClassicStyle);
    setOptions(QWizard::NoBackButtonOnStartPage | QWizard::NoDefaultButton);
    setButtonText(QWizard::BackButton, RFLearnText("< &Back"));
    setButtonText(QWizard::NextButton, RFLearnText("&Next >"));
    setButtonText(QWizard::CancelButton, RFLearnText("Cancel"));
    // The buttons page is built first because building the learn page ends in ShowRemotePictures,
    // which reads FTwoButtons. The channel page precedes the learn page because the pictures are
    // set only once both labels exist. The ids also give the page order, as QWizard goes to the
    // next higher id.
    setPage(pageNumberOfButtons, CreateNumberOfButtonsPage());
    setPage(pageFirstChannel, CreateFirstChannelPage());
    setPage(pageLearnMode, CreateLearnModePage());
    // Called directly to set the buttons before the wizard is shown. Previous and new page are
    // equal here, so nothing is filled or sent.
    PageChanged(pageNumberOfButtons);
    connect(this, &QWizard::currentIdChanged, this, [this](int id) { PageChanged(id); });
    FConnection = std::make_unique<TConnectionFollower>(this, module, [this] { ConnectionChanged(); });
    FModule.RequestStatus();
}

// Defaulted here, where TConnectionFollower is a complete type, because the unique_ptr member
// cannot delete a type that the header only declares.
TRFLearnModeDialog::~TRFLearnModeDialog() = default;

QWizardPage* TRFLearnModeDialog::CreateNumberOfButtonsPage()
{
    QWizardPage* page = LearnWizardPage(RFLearnText("Select the type of remote control that you are using"),
                                        RFLearnText("Remote control with 2 or 4 buttons"), "pageNumberOfButtons");
    FTwoButtons = RemoteTypeButton(RFLearnText("2-button transmitter"), "btnTwoButtons", 2);
    FFourButtons = RemoteTypeButton(RFLearnText("4-button transmitter"), "btnFourButtons", 4);
    // Checked before the signal is connected, so no picture update runs yet. The group is
    // exclusive by default, so one of the two buttons stays down from here on.
    FTwoButtons->setChecked(true);
    auto* group = new QButtonGroup(page);
    group->addButton(FTwoButtons);
    group->addButton(FFourButtons);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(FTwoButtons);
    buttons->addWidget(FFourButtons);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CreateWrappedTextLabel(RFLearnText("Select the number of buttons on your remote control.")));
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(group, &QButtonGroup::buttonToggled, this, [this] { ShowRemotePictures(); });
    return page;
}

QWizardPage* TRFLearnModeDialog::CreateFirstChannelPage()
{
    QWizardPage* page =
        LearnWizardPage(RFLearnText("Link your remote control to Quorix"),
                        RFLearnText("Select a sequence of channels that will be controlled by the remote control"),
                        "pageFirstChannel");
    FChannelSelection = new QComboBox;
    FChannelSelection->setObjectName(QStringLiteral("cbChannelSelection"));
    FChannels = new QTreeWidget;
    FChannels->setObjectName(QStringLiteral("VTC"));
    FChannels->setColumnCount(2);
    FChannels->setHeaderHidden(true);
    FChannels->setRootIsDecorated(true);
    FChannels->setSelectionMode(QAbstractItemView::NoSelection);
    FChannels->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    FChannels->header()->setStretchLastSection(false);
    FChannels->setMinimumHeight(200);
    FChannelRemote = new QLabel;
    FChannelRemote->setObjectName(QStringLiteral("imgChannelRemote"));
    auto* arrow = new QLabel;
    arrow->setObjectName(QStringLiteral("imgArrow"));
    arrow->setPixmap(WindowPixmap(WindowPicture::RemoteArrow));
    auto* row = new QHBoxLayout;
    row->addWidget(FChannelRemote, 0, Qt::AlignCenter);
    row->addWidget(arrow, 0, Qt::AlignCenter);
    row->addWidget(FChannels, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CreateWrappedTextLabel(
        RFLearnText("Select which sequence of channels will be controlled by your remote control:")));
    layout->addWidget(FChannelSelection);
    layout->addLayout(row, 1);
    connect(FChannelSelection, &QComboBox::currentIndexChanged, this, [this] { SelectionChanged(); });
    return page;
}

QWizardPage* TRFLearnModeDialog::CreateLearnModePage()
{
    QWizardPage* page =
        LearnWizardPage(RFLearnText("Apply your settings"),
                        RFLearnText("Press any button on your remote control to confirm your settings"), "pageLearnMode");
    FLearnRemote = new QLabel;
    FLearnRemote->setObjectName(QStringLiteral("imgLearnRemote"));
    auto* row = new QHBoxLayout;
    row->addWidget(FLearnRemote, 0, Qt::AlignTop);
    row->addWidget(CreateWrappedTextLabel(
                       RFLearnText("Press any button on your transmitter for at least 2 seconds, then release.")),
                   1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(CreateWrappedTextLabel(RFLearnText("The receiver is now in learning mode (status led flashing)."
                                                         "\r\n\r\nPress any button on your transmitter for at least 2 "
                                                         "seconds, then release.")));
    layout->addLayout(row);
    layout->addStretch(1);
    ShowRemotePictures();
    return page;
}

int TRFLearnModeDialog::NumberOfButtons() const
{
    return FTwoButtons->isChecked() ? 2 : 4;
}

void TRFLearnModeDialog::ShowRemotePictures()
{
    if (!FChannelRemote || !FLearnRemote)
        return;
    const QPixmap picture = WindowPixmap(RemotePicture(NumberOfButtons()));
    FChannelRemote->setPixmap(picture);
    FLearnRemote->setPixmap(picture);
}

// Rebuilds the tree and the sequences for the chosen remote type and selects the first sequence,
// so an earlier choice is lost. Needs push-button channels at sub-indices 0 to 7; the captions
// count from 1, so sub-index 0 is CH1.
void TRFLearnModeDialog::FillChannels()
{
    FChannels->clear();
    auto* root = new QTreeWidgetItem(FChannels, {FModule.Caption()});
    root->setIcon(0, ModulePicture(FResources, FModule));
    for (int i = 0; i < LearnChannelCount; ++i) {
        TChannel& channel = *FModule.PushButtons().GetChannelBySubIdx(i);
        auto* item = new QTreeWidgetItem(root, {channel.GetCaption(), Format(RFLearnText("CH%d"), {i + 1})});
        item->setIcon(0, ChannelPicture(FResources, channel));
    }
    FChannels->expandItem(root);
    FChannels->resizeColumnToContents(1);

    // Clearing and refilling the box changes its current index, which would call SelectionChanged
    // on a half-filled list. The blocker lasts to the end of the method, where SelectionChanged is
    // called once directly.
    const QSignalBlocker blocker(FChannelSelection);
    FChannelSelection->clear();
    if (NumberOfButtons() == 2) {
        for (int first = 1; first < LearnChannelCount; first += 2)
            FChannelSelection->addItem(Format(RFLearnText("Push buttons channels %d and %d"), {first, first + 1}));
    } else {
        // Sequences of four overlap: first takes 1, 3 and 5, giving channels 1 to 4, 3 to 6 and 5
        // to 8. It stops at 7 because 7 + 3 exceeds 8. For two buttons the loop above gives four
        // entries, starting at 1, 3, 5 and 7.
        for (int first = 1; first + 3 <= LearnChannelCount; first += 2)
            FChannelSelection->addItem(Format(RFLearnText("Push buttons channels %d, %d, %d and %d"),
                                              {first, first + 1, first + 2, first + 3}));
    }
    FChannelSelection->setCurrentIndex(0);
    SelectionChanged();
}

void TRFLearnModeDialog::SelectionChanged()
{
    QTreeWidgetItem* root = FChannels->topLevelItem(0);
    if (!root)
        return;
    // The list shows which channels the remote will drive.
    const int first = 2 * FChannelSelection->currentIndex();
    // Sequences start two channels apart for both remote types. Index 1 gives first = 2: with two
    // buttons rows 2 and 3 (CH3 and CH4) stay enabled, with four buttons rows 2 to 5 (CH3 to CH6).
    for (int i = 0; i < root->childCount(); ++i)
        root->child(i)->setDisabled(i < first || i >= first + NumberOfButtons());
    if (FChannelSelection->hasFocus())
        FChannels->setFocus();
}

// The page just left decides what arriving means: the channel page is filled when reached from the
// buttons page, but coming back from the learn page keeps the chosen sequence and sends an exit
// instead.
void TRFLearnModeDialog::PageChanged(int id)
{
    const int previous = FPreviousPage;
    FPreviousPage = id;
    switch (id) {
    case pageNumberOfButtons:
        setButtonLayout({QWizard::Stretch, QWizard::NextButton, QWizard::CancelButton});
        break;
    case pageFirstChannel:
        setButtonLayout({QWizard::Stretch, QWizard::BackButton, QWizard::NextButton, QWizard::CancelButton});
        if (previous == pageNumberOfButtons)
            FillChannels();
        else if (previous == pageLearnMode)
            ExitLearnMode();
        break;
    case pageLearnMode:
        // There is no button to finish with: LearnModeChanged closes the wizard when learning
        // ends, and the user can only go back or cancel.
        setButtonLayout({QWizard::Stretch, QWizard::BackButton, QWizard::CancelButton});
        EnterLearnMode();
        // Offline nothing reached the module: the page must not claim that it learns.
        ConnectionChanged();
        break;
    default:
        break;
    }
}

void TRFLearnModeDialog::EnterLearnMode()
{
    // The learn index counts from 1: entry 0 (channels from 1) sends 1, entry 2 (channels from 5)
    // sends 3.
    FModule.Tx_EnterLearnMode(FChannelSelection->currentIndex() + 1);
    FLearnModeSent = true;
}

void TRFLearnModeDialog::ExitLearnMode()
{
    FModule.Tx_ExitLearnMode();
    FLearnModeSent = false;
}

// Any state but normal counts, lmExiting included, so a module still on its way out makes Next
// wait and Cancel send an exit.
bool TRFLearnModeDialog::ModuleLearning() const
{
    return FModule.LearnMode() != TLearnMode::lmNormal;
}

// QWizard calls this on Next, before it leaves the page. The state is not read again after the
// wait; if the module is still leaving by then, LearnModeChanged sends the enter once more.
bool TRFLearnModeDialog::validateCurrentPage()
{
    // The module still leaves the learn mode of an earlier run: give it time before the next.
    if (ModuleLearning())
        ShowDelayWaitingForm(LearnStartSeconds, RFLearnText("Please wait while learning mode is started."));
    return QWizard::validateCurrentPage();
}

void TRFLearnModeDialog::reject()
{
    // The flag covers an enter that the module has not reported yet; the module's state covers a
    // learn mode that this dialog did not start.
    if (FLearnModeSent || ModuleLearning()) {
        ExitLearnMode();
        // A normal state reported next then finds normal as the previous one, so no closing
        // message follows a cancel.
        FCurrentLearnMode = TLearnMode::lmNormal;
    }
    QWizard::reject();
}

// Acts only on the learn page, the one that waits for the module's reports. A module without an
// installation counts as offline.
void TRFLearnModeDialog::ConnectionChanged()
{
    const TQuorix* installation = FModule.Quorix();
    if (currentId() != pageLearnMode || (installation && installation->Online()))
        return;
    ReportUnfinished(RFLearnText("Learning mode cannot be followed: the connection was lost. If the receiver's led "
                                 "confirmed the remote, the transmitter has been added."));
    reject();
}

// The pair of previous and new state decides, so FCurrentLearnMode is updated on every report,
// before the early return.
void TRFLearnModeDialog::LearnModeChanged()
{
    const TLearnMode mode = FModule.LearnMode();
    const TLearnMode previous = FCurrentLearnMode;
    FCurrentLearnMode = mode;
    if (mode != TLearnMode::lmNormal)
        return;
    if (previous == TLearnMode::lmLearning) {
        // The module reports the same return to normal whether it heard a remote or its learn time
        // ran out, so the text cannot claim that a transmitter was added.
        ShowInformation(RFLearnText("Learning mode ended. If the receiver's led confirmed the remote, the "
                                    "transmitter has been added."));
        accept();
    } else if (previous == TLearnMode::lmExiting && currentId() == pageLearnMode) {
        // Back followed by Next can send the enter while the module is still leaving its last
        // learn mode. When that ends on the learn page, the enter is sent again so that the wanted
        // run starts.
        EnterLearnMode();
    }
}

} // namespace Quorix
