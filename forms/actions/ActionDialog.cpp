/*
 * Builds the dialog that joins a subject, an initiator and an action into one link, and checks the
 * choice before it is accepted. A change of either channel goes through SetSubject or
 * SetInitiator, and a change of action comes back through the helper's callback; all of them end
 * in UpdateEnabling. The helper fills both trees and keeps the parameter bytes, so it must exist
 * before a channel or an action is set. OK and double-click pass through done, which runs Validate
 * but writes no link: the opener reads the choice. Next runs the same checks and writes through
 * CreateActionLink itself.
 */
#include "forms/actions/ActionDialog.h"

#include "forms/actions/ActionDialogsHelper.h"
#include "forms/common/pickers/ChannelSelectionDialog.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/PlainTexts.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Models/BlindChannels.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

// The blind action that slats mode cannot run: "Go to position", whatever number the module gives it.
constexpr int32_t GoToPositionMap = 115;

constexpr TTextContext DialogText("QxActionDialog");

QString ChannelText(const TChannel& channel)
{
    return Format(QStringLiteral("%s, %s"), {channel.Parent().FullCaption(), channel.GetFullCaption()});
}

// With autoDefault off, Enter does not press whichever button has the focus; it goes to the
// dialog's default button, which Build makes OK.
QPushButton* AddButton(QWidget* parent, const QString& caption, const QString& objectName)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    return button;
}

bool InSlatsMode(const TChannel& subject)
{
    // The cast gives null for a channel that is not a TBlind_V2, which then counts as not in slats
    // mode. Rotate times of 0 and 255 also count as off: 20 gives true, 255 gives false.
    const auto* blind = dynamic_cast<const TBlind_V2*>(&subject);
    return blind && blind->SlatsRotateTime() != 0 && blind->SlatsRotateTime() != 255;
}

} // namespace

TChannelAction* CreateActionLink(TChannel& subject, TChannel& initiator, int32_t actionId,
                                 const std::vector<uint8_t>& parameters, bool executeOnRelease)
{
    // Add can fail in two ways, by an exception with its own message or by a null link. Both end
    // in a message here and a null result, so callers need not report the failure again.
    TChannelAction* link = nullptr;
    try {
        link = subject.Actions().Add(&initiator, actionId);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return nullptr;
    }
    if (!link) {
        ShowError(Format(DialogText("The action could not be added to %s."), {ChannelText(subject)}));
        return nullptr;
    }
    // At most four bytes go into the link: of six values the last two are dropped, and with two
    // values parameters 2 and 3 stay as Add left them.
    for (std::size_t i = 0; i < std::min<std::size_t>(parameters.size(), 4); ++i)
        link->SetParameter(int(i), parameters[i]);
    link->SetExecuteOnRelease(executeOnRelease);
    // Serialising comes last so that the module is written with the parameters and the release
    // choice already in the link.
    subject.Parent().Serialize();
    return link;
}

TActionDialog::TActionDialog(const TActionDialogContext& context, QWidget* owner)
    : QDialog(owner, Qt::Dialog), FContext(context)
{
    // The order matters. The helper takes references to trees that Build creates, and
    // UpdateEnabling asks the helper for the action. The check box gets its stored state before
    // its signal is connected, so that restoring it does not reload the actions.
    Build();
    FHelper = std::make_unique<TActionDialogsHelper>(*FActionTree, *FParameterTree, false, FContext.Settings,
                                                     FContext.Resources);
    FHelper->OnActionChanged = [this] { UpdateEnabling(); };
    FShowCategories->setChecked(FContext.Settings.ShowCategories());
    connect(FShowCategories, &QCheckBox::toggled, this, [this] { ReloadActions(); });
    UpdateEnabling();
}

// Defined here because the header merely declares the helper's class, and unique_ptr needs the
// full type to delete it. The helper goes as a member, before the QDialog base deletes the child
// trees.
TActionDialog::~TActionDialog() = default;

void TActionDialog::Build()
{
    setObjectName(QStringLiteral("ActionDialog"));
    setWindowTitle(DialogText("Action properties"));
    auto* layout = new QVBoxLayout(this);

    auto* channels = new QGridLayout;
    // The lambda fills the members through its reference parameters, while the click handlers copy
    // the type: they run long after addRow has returned. The name part builds the object names, so
    // "Subject" gives lblSubject, imgSubjectOk, btnDetectSubject and btnSelectSubject.
    const QPixmap tick = WindowPixmap(WindowPicture::Tick);
    // The two rows' buttons read the same in English; a translation may give each row its own letters.
    const auto addRow = [&](int row, const QString& label, const char* name, const QString& detectText,
                            const QString& selectText, QPushButton*& text, QLabel*& mark, TActionType type) {
        channels->addWidget(new QLabel(label, this), row, 0);
        text = AddButton(this, DialogText("<Click to select>"), QLatin1String("lbl") + QLatin1String(name));
        text->setFlat(true);
        text->setStyleSheet(QStringLiteral("text-align: left; color: palette(link);"));
        text->setCursor(Qt::PointingHandCursor);
        channels->addWidget(text, row, 1);
        mark = new QLabel(this);
        mark->setObjectName(QLatin1String("img") + QLatin1String(name) + QLatin1String("Ok"));
        mark->setPixmap(tick);
        mark->setFixedWidth(20);
        channels->addWidget(mark, row, 2);
        QPushButton* detect = AddButton(this, detectText, QLatin1String("btnDetect") + QLatin1String(name));
        // Without a detection callback the button stays grey for the dialog's whole life, because
        // the context is copied once in the constructor.
        detect->setEnabled(bool(FContext.Detect));
        channels->addWidget(detect, row, 3);
        QPushButton* select = AddButton(this, selectText, QLatin1String("btnSelect") + QLatin1String(name));
        channels->addWidget(select, row, 4);
        connect(text, &QPushButton::clicked, this, [this, type] { SelectChannel(type); });
        connect(select, &QPushButton::clicked, this, [this, type] { SelectChannel(type); });
        connect(detect, &QPushButton::clicked, this, [this, type] { DetectChannel(type); });
    };
    addRow(0, DialogText("Subject:"), "Subject", DialogText("&Detect..", "subject"), DialogText("&Select..", "subject"),
           FSubjectText, FSubjectTick, TActionType::atSubject);
    addRow(1, DialogText("Initiator:"), "Initiator", DialogText("&Detect..", "initiator"),
           DialogText("&Select..", "initiator"), FInitiatorText, FInitiatorTick, TActionType::atInitiator);
    channels->setColumnStretch(1, 1);
    QPushButton* swap = AddButton(this, DialogText("&Swap"), QStringLiteral("btnSwap"));
    swap->setToolTip(DialogText("Swap subject/initiator"));
    channels->addWidget(swap, 0, 5, 2, 1);
    connect(swap, &QPushButton::clicked, this, [this] { Swap(); });
    layout->addLayout(channels);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* actionBox = new QGroupBox(DialogText("Action"), splitter);
    auto* actionLayout = new QVBoxLayout(actionBox);
    FActionTree = new QTreeView(actionBox);
    FActionTree->setObjectName(QStringLiteral("VTA2"));
    actionLayout->addWidget(FActionTree);
    FShowCategories = new QCheckBox(DialogText("Show categories"), actionBox);
    FShowCategories->setObjectName(QStringLiteral("chkShowCategories"));
    actionLayout->addWidget(FShowCategories);
    auto* parameterBox = new QGroupBox(DialogText("Parameters"), splitter);
    auto* parameterLayout = new QVBoxLayout(parameterBox);
    FParameterTree = new QTreeView(parameterBox);
    FParameterTree->setObjectName(QStringLiteral("VTP"));
    parameterLayout->addWidget(FParameterTree);
    splitter->addWidget(actionBox);
    splitter->addWidget(parameterBox);
    // The actions' names take most of the room: a name of up to 60 characters fits on a line.
    splitter->setSizes({580, 360});
    layout->addWidget(splitter, 1);
    // A category row has no action, so double-clicking it does not try to close the dialog. On an
    // action row accept still leads to the checks in done.
    connect(FActionTree, &QTreeView::doubleClicked, this, [this] {
        if (FHelper->Action())
            accept();
    });

    FDaliBand = new QLabel(
        DialogText("Please note that DALI actions will only be executed if the DALI device supports the functionality"), this);
    FDaliBand->setObjectName(QStringLiteral("pnlDali"));
    FDaliBand->setWordWrap(true);
    FDaliBand->setStyleSheet(QStringLiteral("background: #fff4c2; border: 1px solid #d8b64a; padding: 4px;"));
    FDaliBand->hide();
    layout->addWidget(FDaliBand);

    auto* buttons = new QHBoxLayout;
    FNext = AddButton(this, DialogText("&Next"), QStringLiteral("btnNext"));
    buttons->addWidget(FNext);
    buttons->addStretch(1);
    FOk = AddButton(this, DialogText("&OK"), QStringLiteral("btnOk"));
    FOk->setDefault(true);
    FClose = AddButton(this, DialogText("&Close"), QStringLiteral("btnClose"));
    buttons->addWidget(FOk);
    buttons->addWidget(FClose);
    layout->addLayout(buttons);
    connect(FNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(FOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(FClose, &QPushButton::clicked, this, [this] { reject(); });

    auto* selectSubject = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(selectSubject, &QShortcut::activated, this, [this] { SelectChannel(TActionType::atSubject); });
    auto* selectInitiator = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_I), this);
    connect(selectInitiator, &QShortcut::activated, this, [this] { SelectChannel(TActionType::atInitiator); });
    resize(960, 580);
}

void TActionDialog::SetSubject(TChannel* value)
{
    // The trees are reloaded just for a real change, so setting the same channel again keeps the
    // chosen action and its values. Null also reloads, which empties the trees. A channel that
    // cannot be a subject is stored without a reload, and Validate then refuses it.
    if (value != FSubject) {
        FSubject = value;
        if (!value || value->IsType(TActionType::atSubject))
            ReloadActions();
    }
    FSubjectText->setText(FSubject ? PlainCaption(ChannelText(*FSubject)) : DialogText("Click to select a subject"));
    FDaliBand->setVisible(FSubject && dynamic_cast<const TDali*>(&FSubject->Parent()));
    UpdateEnabling();
}

void TActionDialog::SetInitiator(TChannel* value)
{
    // Null clears the initiator, but a channel of the wrong type is ignored without a message and
    // the earlier initiator stays.
    if (!value)
        FInitiator = nullptr;
    else if (value->IsType(TActionType::atInitiator))
        FInitiator = value;
    FInitiatorText->setText(FInitiator ? PlainCaption(ChannelText(*FInitiator)) : DialogText("Click to select an initiator"));
    UpdateEnabling();
}

void TActionDialog::ReloadActions()
{
    // The helper tries to select the same action again for the new tree. If that fails it does not
    // report the lost choice, so the buttons are refreshed here.
    FHelper->LoadActionTree(FSubject, FShowCategories->isChecked());
    UpdateEnabling();
}

void TActionDialog::SetAction(TChannelAction& link)
{
    // The subject comes first because it fills the tree in which the helper then looks for the
    // action. Selecting the action resets the parameters to their defaults and the release choice
    // to off, so the link's own values have to be set after it.
    SetSubject(&link.Subject());
    SetInitiator(link.Initiator());
    const TQuorixAction* action = FindChannelAction(ActionsLoader, link.Subject(), link.Id());
    FHelper->SetAction(action);
    FHelper->SetExecuteOnRelease(link.ExecuteOnRelease());
    // Four is also the number of parameters CreateActionLink writes. An action with two parameters
    // reads just the link's first two.
    const int count = std::min(FHelper->Parameters().Count(), 4);
    for (int i = 0; i < count; ++i)
        FHelper->SetParameter(i, link.GetParameter(i));
    // SetParameter changes the stored bytes and not the rows, so the rows are rebuilt to show
    // them.
    FHelper->UpdateParameterRows();
    UpdateEnabling();
}

int TActionDialog::ShowModal()
{
    // Both channels preset: one link, no next one.
    FNext->setVisible(!(FSubject && FInitiator));
    return ExecDialog(*this);
}

int TActionDialog::ShowEditModal()
{
    // Edit mode makes Validate skip the checks for a full list and for an existing link: the link
    // being edited is already in that list.
    FOperation = TActionDialogOperation::doEditAction;
    // "&Next" adds a further link; an edit changes only this one.
    FNext->setVisible(false);
    setWindowTitle(DialogText("Edit Action"));
    FClose->setText(DialogText("&Cancel"));
    return ExecDialog(*this);
}

int32_t TActionDialog::ActionId() const
{
    // The tree knows actions by their map, and the number is looked up for the subject's module.
    // The result therefore depends on the subject as well as on the selected row.
    const TQuorixAction* action = FHelper->Action();
    if (!action || !FSubject || !action->ActionMap())
        return -1;
    return GetActionNumberByMapId(ActionsLoader, &FSubject->Parent(), action->ActionMap()->Id());
}

std::vector<uint8_t> TActionDialog::ParameterValues()
{
    return FHelper->ParameterValues();
}

bool TActionDialog::ExecuteOnRelease()
{
    return FHelper->ExecuteOnRelease();
}

void TActionDialog::UpdateEnabling()
{
    // This is a quick test for the buttons. Channel types, equal channels, slats mode and a full
    // list are left to Validate, so an enabled OK can still be refused.
    FCanCreate = FSubject && FInitiator && ActionId() != -1;
    FSubjectTick->setVisible(FSubject != nullptr);
    FInitiatorTick->setVisible(FInitiator != nullptr);
    FOk->setEnabled(FCanCreate);
    FNext->setEnabled(FCanCreate);
}

// May show a message or ask a question, so it should run once per attempt: a second call would ask
// the user again.
bool TActionDialog::Validate()
{
    if (!FSubject || !FSubject->IsType(TActionType::atSubject)) {
        ShowError(DialogText("Please select a valid subject."));
        return false;
    }
    if (!FInitiator || !FInitiator->IsType(TActionType::atInitiator)) {
        ShowError(DialogText("Please select a valid initiator."));
        return false;
    }
    if (FSubject == FInitiator) {
        ShowError(DialogText("The subject can not be the same as the initiator"));
        return false;
    }
    const int32_t actionId = ActionId();
    if (actionId == -1) {
        ShowError(DialogText("Please select an action"));
        return false;
    }
    // Neither pointer can be null here, since ActionId gives -1 when the action or its map is
    // missing.
    const TQuorixActionMap* map = FHelper->Action()->ActionMap();
    if (InSlatsMode(*FSubject) && map->Id() == GoToPositionMap) {
        ShowWarning(DialogText("Slats mode is currently enabled for this blind. The action “Go to position” is "
                               "incompatible with slats mode.")
                    + QStringLiteral("\r\n")
                    + DialogText("Please choose another action, or disable slats mode in the module configuration dialog."));
        return false;
    }
    // The list is searched for a duplicate after CanAdd has agreed, so a refused link gives the
    // error and no question. Answering anything but yes fails the check and leaves the dialog
    // open.
    const bool adding = FOperation == TActionDialogOperation::doAddAction;
    if (adding && !FSubject->Actions().CanAdd(FInitiator, actionId)) {
        ShowError(DialogText("Already at maximum number of actions"));
        return false;
    }
    if (adding && FSubject->Actions().Find(FInitiator, actionId) && !map->AllowDuplicate())
        return AskWarningYesNo(DialogText("This action already exists, do you wish to override the existing action?"))
            == TModalResult::mrYes;
    return true;
}

void TActionDialog::done(int result)
{
    // Both accept and reject arrive here. Finalizing comes before the checks so that they and the
    // opener see the values last entered. Returning without calling QDialog::done keeps the dialog
    // open.
    if (result == QDialog::Accepted) {
        FHelper->FinalizeParameters();
        if (!FHelper->Action() || !Validate())
            return;
    }
    // Stored on Close or Cancel too, since the check box is a display choice and not part of the
    // link.
    FContext.Settings.SetShowCategories(FShowCategories->isChecked());
    QDialog::done(result);
}

void TActionDialog::Next()
{
    FHelper->FinalizeParameters();
    if (!Validate())
        return;
    // Taken as a copy, so it does not depend on the helper's bytes, which are emptied when the
    // subject is cleared below.
    const std::vector<uint8_t> values = FHelper->ParameterValues();
    // CreateActionLink has already shown its error, and the subject, action and values stay in
    // place for another try.
    if (!CreateActionLink(*FSubject, *FInitiator, ActionId(), values, FHelper->ExecuteOnRelease()))
        return;
    ShowInformation(Format(DialogText("A new action has been created for subject %s"), {FSubject->GetFullCaption()}));
    // Clearing comes after the message, which still needs the subject's caption. The initiator
    // stays, so the next link needs just a subject and an action; until then OK and Next are
    // disabled.
    SetSubject(nullptr);
}

void TActionDialog::SelectChannel(TActionType actionType)
{
    TChannelSelectionDialog picker(FContext.Modules, this, actionType);
    picker.SetShowCategories(false);
    picker.SetChannel(actionType == TActionType::atSubject ? FSubject : FInitiator);
    // Cancelling the picker leaves the current channel and the chosen action as they were.
    if (ExecDialog(picker) != QDialog::Accepted)
        return;
    if (actionType == TActionType::atSubject)
        SetSubject(picker.Channel());
    else
        SetInitiator(picker.Channel());
}

void TActionDialog::DetectChannel(TActionType actionType)
{
    // Calling an empty std::function throws, so the test is repeated here although the button is
    // disabled in that case.
    if (!FContext.Detect)
        return;
    TChannel* current = actionType == TActionType::atSubject ? FSubject : FInitiator;
    TChannel* detected = FContext.Detect(actionType, current);
    // No detected channel means no change, not an empty choice.
    if (!detected)
        return;
    if (actionType == TActionType::atSubject)
        SetSubject(detected);
    else
        SetInitiator(detected);
}

void TActionDialog::Swap()
{
    // An empty side does not block the swap: with subject A and no initiator, A only has to be
    // able to initiate, and afterwards the subject is empty and the initiator is A. Both types are
    // tested before anything changes, so a refused swap leaves both sides alone.
    const bool initiatorMaySubject = !FInitiator || FInitiator->IsType(TActionType::atSubject);
    const bool subjectMayInitiate = !FSubject || FSubject->IsType(TActionType::atInitiator);
    if (!initiatorMaySubject || !subjectMayInitiate) {
        ShowError(DialogText("Unable to swap subject and initiator."));
        return;
    }
    TChannel* subject = FSubject;
    TChannel* initiator = FInitiator;
    // The initiator is emptied first, or SetSubject would refresh the buttons while the same
    // channel stood on both sides. The old subject was saved above because SetSubject overwrites
    // it.
    FInitiator = nullptr;
    SetSubject(initiator);
    SetInitiator(subject);
}

} // namespace Quorix
