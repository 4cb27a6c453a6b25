// The "Actions" page of the main window: the two panes, the commands that change links from there,
// dragging tree nodes onto each other and the action macros.
#include "forms/main/MainFormFixture.h"

#include "forms/actions/ActionDialog.h"
#include "forms/actions/ActionDialogsHelper.h"
#include "forms/actions/MultipleActionsDialog.h"
#include "forms/main/ActionPanes.h"
#include "forms/models/ModuleTreeModel.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Memory.h"
#include "support/AddressNotation.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Drives the main window's two action panes by commands, mouse, key and drag events, and checks
// the rows shown, the links in the model and the bytes in the modules' memory. Each test calls
// Open() before it touches the form, because Open() loads the project and fills the pointers that
// the helpers and tests share. A dialog is answered by a callback that must be installed before
// the command that opens it, and questions and messages are compared through Messages. Changing a
// link alters only the model; Serialize() carries it into the memory that Image() reads, so
// comparing two images shows whether a command serialised.
constexpr uint8_t RelayAddress = 0x11;
constexpr uint8_t OtherRelayAddress = 0x13;
constexpr uint8_t ButtonAddress = 0x21;
constexpr uint8_t BlindAddress = 0x15;

// Copies the module's memory byte by byte, so that snapshots from before and after a command can
// be compared. A change of the model alone does not show here: after a SetCaption() the image is
// still the same until the module is serialised.
std::vector<uint8_t> Image(const TModule& module)
{
    std::vector<uint8_t> bytes;
    for (int addr = 0; addr < module.Memory().Size(); ++addr)
        bytes.push_back(module.Memory().Data(addr));
    return bytes;
}

// The pointers are null until Open() has run and then point into the project reached through Form,
// so they must not be used once Form is gone. Link is the one that can go earlier, since tests
// delete it or move it to another module.
class ActionPanesTest : public TMainFormFixture
{
protected:
    // Deleting, clearing and copying links ask before they act; answering yes lets those commands
    // run to their end without each test handling the question.
    ActionPanesTest() { AnswerQuestionsYes(); }

    // Two relay modules, a push-button module and a blind module; the button's first channel
    // switches the first relay.
    void Open()
    {
        // All four addresses are odd, because the fixture write-protects modules at the other
        // ones. The two relay modules have the same type and build, so an action number valid for
        // one can be used on the other.
        const QString file = WriteProject("Panes.qzp", {{TModuleType::KMQ16, 0x1409, RelayAddress},
                                                        {TModuleType::KMQ16, 0x1409, OtherRelayAddress},
                                                        {TModuleType::KMQ01, 0x0819, ButtonAddress},
                                                        {TModuleType::KMQ29, 0x2205, BlindAddress}});
        Form = MakeForm({"QuorixLink", file});
        ASSERT_TRUE(Form->Project().Active());
        Relays = Form->Project().Modules().GetByAddress(RelayAddress);
        OtherRelays = Form->Project().Modules().GetByAddress(OtherRelayAddress);
        Buttons = Form->Project().Modules().GetByAddress(ButtonAddress);
        Relay = Relays->Channels().Item(1);
        Button = Buttons->Channels().Item(1);
        // Takes the first channel of the wanted type: once Blind is set, the condition fails for
        // the rest of the loop.
        for (TChannel* channel : Form->Project().Modules().GetByAddress(BlindAddress)->Channels())
            if (!Blind && channel->GetChannelType() == TChannelType::chBlindV2)
                Blind = channel;
        ASSERT_NE(Blind, nullptr);
        // Link stays null until an Add() yields a link, so the first action that fits the module's
        // build and can be added wins, and the relay ends up with exactly one link.
        const auto actions = GetChannelActions(ActionsLoader, *Relay);
        for (const TQuorixAction* action : *actions)
            if (!Link && action->AppliesToBuild(Relays->Build()))
                Link = Relay->Actions().Add(Button, action->Number());
        ASSERT_NE(Link, nullptr);
        // Kept by value beside Link: tests ask Contains(Button, Id) after the link was deleted or
        // moved, when the pointer can no longer be relied on.
        Id = Link->Id();
        // Brings the image in line with the new link. Without this, a later image difference could
        // come from this setup instead of from the command under test.
        Relays->Serialize();
    }

    // Supplies the form so that tests name only the command. It hides the fixture's function of
    // the same name, hence the qualified call: unqualified, the two arguments would find only this
    // overload and not compile.
    bool Trigger(TCommandId id) { return TMainFormFixture::Trigger(*Form, id); }

    QTreeView& View(TActionPane pane) const { return Form->ActionPanes().View(pane); }
    TActionPaneModel& Model(TActionPane pane) const { return Form->ActionPanes().Model(pane); }

    // The texts of the pane's first column, children indented by two blanks.
    QStringList Rows(TActionPane pane) const
    {
        // Reads the model, not the view, so the children of a collapsed header are listed too. Two
        // levels are enough: in grouped style one link gives a header and one indented row, in
        // simple style just one row without indent.
        QStringList rows;
        const TActionPaneModel& model = Model(pane);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex top = model.index(row, 0);
            rows << top.data().toString();
            for (int child = 0; child < model.rowCount(top); ++child)
                rows << QStringLiteral("  ") + model.index(child, 0, top).data().toString();
        }
        return rows;
    }

    // A user's double click: a click, then the double click (item views take a double click only
    // on the row that was pressed).
    static void DoubleClick(QTreeView& view, const QModelIndex& index)
    {
        // The rectangle is in viewport coordinates, so the events go to the viewport and not to
        // the view itself. It is empty for a row that is not visible; callers therefore show the
        // form and, in the tree, scroll to the node first.
        const QPoint point = view.visualRect(index).center();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, point);
    }

    // A drag of the source's tree node over the target's (none: the project's root) as the window
    // system delivers it to the tree: entering, moving and then dropping or leaving. Whether the
    // tree took every step.
    bool Drag(TChannel* source, TChannel* target, Qt::DropAction effect, bool drop)
    {
        // The selection is what tells the tree the source, as the mime data below stays empty.
        Form->SelectChannelNode(source);
        QTreeView& tree = Form->Tree();
        // The tree shows the proxy model, so an index of the source model has to be mapped before
        // the view can locate it.
        const QModelIndex node = Form->TreeProxy().mapFromSource(target ? Form->TreeModel().IndexOfChannel(target)
                                                                        : Form->TreeModel().RootIndex());
        tree.scrollTo(node);
        const QPoint point = tree.visualRect(node).center();
        // Copy and move are both offered in every event; which one the drag means is set on each
        // step below.
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QMimeData data;
        QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QDragMoveEvent move(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QDropEvent dropped(point, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QDragLeaveEvent leave;
        QDropEvent* const steps[] = {&enter, &move, &dropped};
        // One refused step makes the result false for good, but the remaining steps are still
        // sent. Without a drop, the result covers only entering and moving.
        bool taken = true;
        for (QDropEvent* step : steps) {
            if (step == &dropped && !drop)
                break;
            step->setDropAction(effect);
            QCoreApplication::sendEvent(tree.viewport(), step);
            taken = taken && step->isAccepted();
        }
        // A drag that is not dropped has to end with a leave event, so that the tree is not still
        // in the middle of it when the next drag on the same form begins.
        if (!drop)
            QCoreApplication::sendEvent(tree.viewport(), &leave);
        return taken;
    }

    // The check catches a link that the pane does not show right here; otherwise the command that
    // follows would run with nothing selected and fail in a less obvious way.
    void SelectLink(TActionPane pane, const TChannelAction* link)
    {
        Form->ActionPanes().SelectLink(pane, link);
        ASSERT_TRUE(View(pane).selectionModel()->hasSelection());
    }

    std::unique_ptr<TMainForm> Form;
    TModule* Relays = nullptr;
    TModule* OtherRelays = nullptr;
    TModule* Buttons = nullptr;
    TChannel* Relay = nullptr;
    TChannel* Button = nullptr;
    TChannel* Blind = nullptr;
    TChannelAction* Link = nullptr;
    int32_t Id = 0;
};

TEST_F(ActionPanesTest, PanesShowTheLinksOfTheSelectionByRole)
{
    Open();
    const QString button = QStringLiteral("21. ") + Button->GetFullCaption();
    const QString relay = QStringLiteral("11. ") + Relay->GetFullCaption();

    Form->SelectModuleNode(Relays);
    // Grouped: the relay's header only in the pane where it has links.
    EXPECT_EQ(Rows(TActionPane::apInitiator), QStringList());
    EXPECT_EQ(Rows(TActionPane::apSubject), (QStringList{relay, QStringLiteral("  ") + button}));
    // Column 2 of the link's row names the subject, so below the relay's header it repeats the
    // relay.
    EXPECT_EQ(Model(TActionPane::apSubject).index(0, 2, Model(TActionPane::apSubject).index(0, 0)).data().toString(),
              relay);

    Form->SelectChannelNode(Button);
    // The same text twice is right: the header is the button's channel, and the first column of
    // the link below it names the initiator, which is that button again.
    EXPECT_EQ(Rows(TActionPane::apInitiator), (QStringList{button, QStringLiteral("  ") + button}));
    Form->resize(1366, 768);
    Form->show();
    // Lets the pending layout and resize events run, since the widths measured below are only
    // settled after them.
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreenshot(*Form, QStringLiteral("ActionPanes")));
    // On a laptop's screen the columns fill each pane, the last one taking what is left.
    for (TActionPane pane : {TActionPane::apInitiator, TActionPane::apSubject}) {
        QTreeView& view = View(pane);
        // Equal widths mean that the columns neither leave a gap at the right nor need a
        // horizontal scroll bar.
        EXPECT_EQ(view.header()->length(), view.viewport()->width()) << int(pane);
        EXPECT_GT(view.header()->sectionSize(2), view.header()->minimumSectionSize()) << int(pane);
    }
    EXPECT_EQ(Rows(TActionPane::apSubject), QStringList());

    Form->ActionPanes().SetStyle(TActionViewStyle::vsSimple);
    // Simple style has no header rows, so the two rows from above shrink to the link's own.
    EXPECT_EQ(Rows(TActionPane::apInitiator), QStringList{button});

    // The action text: the map's id and caption.
    const TQuorixAction* action = FindChannelAction(ActionsLoader, *Relay, Id);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(Model(TActionPane::apInitiator).index(0, 1).data().toString().startsWith(
        QString::number(action->ActionMap()->Id()) + QStringLiteral(". ")));
}

// A switch of the address notation shows every channel of the panes in the new notation at once,
// in either view style, and the selected link stays selected.
TEST_F(ActionPanesTest, PanesFollowTheAddressNotationAtOnce)
{
    const THexadecimalAddresses restore;
    Open();
    const QString relay = Relay->GetFullCaption();
    const QString button = Button->GetFullCaption();
    struct Case
    {
        TActionViewStyle Style;
        TCommandId Notation;
        const char* Relay;
        const char* Button;
    };
    // Addresses 0x11 and 0x21 read 17 and 33 in decimal. The order matters: each case switches
    // away from the notation the one before it left, so every command is a real change.
    const Case cases[] = {
        {TActionViewStyle::vsGrouped, TCommandId::actDecimalAddresses, "17. ", "33. "},
        {TActionViewStyle::vsGrouped, TCommandId::actHexadecimalAddresses, "11. ", "21. "},
        {TActionViewStyle::vsSimple, TCommandId::actDecimalAddresses, "17. ", "33. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Relay);
        Form->ActionPanes().SetStyle(c.Style);
        Form->SelectModuleNode(Relays);
        // Selected before the switch, because the last check of the loop is that the selection
        // survives it. Nothing else touches the pane between the command and the checks, so the
        // new texts must come from the command alone.
        SelectLink(TActionPane::apSubject, Link);
        ASSERT_TRUE(Trigger(c.Notation));
        const TActionPaneModel& model = Model(TActionPane::apSubject);
        const QModelIndex row = model.IndexOf(Link);
        EXPECT_EQ(row.siblingAtColumn(int(TActionPaneColumn::apcInitiator)).data().toString(), c.Button + button);
        EXPECT_EQ(row.siblingAtColumn(int(TActionPaneColumn::apcSubject)).data().toString(), c.Relay + relay);
        // Only grouped style has a header at the top; in simple style the first row is the link
        // itself, whose first column names the initiator and not the relay.
        if (c.Style == TActionViewStyle::vsGrouped) {
            EXPECT_EQ(model.index(0, 0).data().toString(), c.Relay + relay) << "the header";
        }
        EXPECT_EQ(Form->ActionPanes().SelectedLinks(TActionPane::apSubject), std::vector<TChannelAction*>{Link});
    }
}

// In simple style the rows of a module's second channel belong to that channel: they are valid,
// drawn as such, and every way of editing or deleting reaches them.
TEST_F(ActionPanesTest, SimpleViewRowsOfLaterChannelsCanBeEditedAndDeleted)
{
    Open();
    Form->resize(1366, 768);
    Form->show();
    Form->ActionPanes().SetStyle(TActionViewStyle::vsSimple);
    TChannel* second = Relays->Channels().Item(2);
    QTreeView& view = View(TActionPane::apSubject);
    TActionPaneModel& model = Model(TActionPane::apSubject);
    TChannel* edited = nullptr;
    // Records the subject the dialog was opened for and then cancels, so an edit leaves the link
    // unchanged. If no action dialog opens, the variable keeps the null it is given at the start
    // of each case.
    SetDialogAnswerer([&](QDialog& shown) {
        if (auto* dialog = dynamic_cast<TActionDialog*>(&shown))
            edited = dialog->Subject();
        shown.reject();
    });
    struct Case
    {
        const char* Name;
        std::function<void(const QModelIndex&)> Act;
        bool Deletes;
    };
    const Case cases[] = {
        {"double click",
         [&](const QModelIndex& row) {
             // The command reads the column under the pointer: the Action column edits.
             const QModelIndex cell = row.siblingAtColumn(int(TActionPaneColumn::apcAction));
             QCursor::setPos(view.viewport()->mapToGlobal(view.visualRect(cell).center()));
             DoubleClick(view, cell);
         },
         false},
        {"Edit", [&](const QModelIndex&) { QCursor::setPos(0, 0); Trigger(TCommandId::actEditAction); }, false},
        {"Delete", [&](const QModelIndex&) { Trigger(TCommandId::actDeleteAction); }, true},
        {"Delete key", [&](const QModelIndex&) { QTest::keyClick(&view, Qt::Key_Delete); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a link of its own, because two of them delete it. The others remove it at
        // the end of the loop, so the second channel starts without links every time.
        TChannelAction* link = second->Actions().Add(Button, Id);
        ASSERT_NE(link, nullptr);
        edited = nullptr;
        Form->SelectModuleNode(Relays);
        // One row for the link Open() made on the first channel and one for the link just added to
        // the second.
        ASSERT_EQ(model.rowCount(), 2);
        const QModelIndex row = model.IndexOf(link);
        ASSERT_TRUE(row.isValid());
        EXPECT_EQ(model.ValidLink(row), link);
        // Without a header above it, the row has to find its channel through its link; the answer
        // must be the second channel and not the module's first.
        EXPECT_EQ(model.Channel(row), second);
        EXPECT_FALSE(row.siblingAtColumn(0).data(Qt::FontRole).value<QFont>().bold()) << "the initiator is not bold";
        EXPECT_TRUE(row.siblingAtColumn(2).data(Qt::FontRole).value<QFont>().bold()) << "the row's channel is";
        EXPECT_FALSE(row.siblingAtColumn(1).data(Qt::ToolTipRole).toString().isEmpty());
        SelectLink(TActionPane::apSubject, link);
        Form->UpdateActionStates(); // as the event loop does after the selection changed
        // The index is looked up again, since a model index only holds until the model changes and
        // the selection and state update came in between.
        c.Act(model.IndexOf(link));
        EXPECT_EQ(second->Actions().Contains(Button, Id), !c.Deletes);
        EXPECT_EQ(edited, c.Deletes ? nullptr : second);
        if (!c.Deletes)
            second->Actions().Remove(link);
    }
}

TEST_F(ActionPanesTest, AResizedColumnIsStoredAndKeptThroughRefills)
{
    Open();
    Form->resize(1366, 768);
    Form->show();
    Form->SelectModuleNode(Relays);
    QHeaderView& header = *View(TActionPane::apSubject).header();
    // The 40 extra pixels make sure that the width differs from the present one, so that finding
    // it again later proves it was stored and kept.
    const int width = header.sectionSize(1) + 40;
    header.resizeSection(1, width);
    EXPECT_EQ(Settings.ColumnWidth(1), width);

    // Another selection, another view style and a sort each give the pane a reason to rebuild or
    // rearrange its rows; the width has to outlast all of them.
    Form->SelectChannelNode(Button);
    Form->ActionPanes().SetStyle(TActionViewStyle::vsSimple);
    Form->SelectModuleNode(Relays);
    View(TActionPane::apSubject).sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(header.sectionSize(1), width);
    // No column is narrower than three tenths of its pane.
    EXPECT_EQ(header.minimumSectionSize(), int(std::lround(View(TActionPane::apSubject).width() * 0.3)));
    // The window is freed with a sorted pane full of rows that point into the project: it lets go
    // of them before the project's channels go (the sanitizer sees the order).
}

// A click on a column header sorts each header's rows; the selection and the expanded headers
// stay with their links and channels.
TEST_F(ActionPanesTest, SortingKeepsTheSelectionAndTheExpandedHeaders)
{
    Open();
    // Three more links of other actions from other buttons.
    const auto actions = GetChannelActions(ActionsLoader, *Relay);
    // The size of the list serves as limit and as channel number: with 1, 2 and 3 links present,
    // the new ones go to button channels 2, 3 and 4. Channel 1 already belongs to Link, so each
    // link has a different initiator.
    std::vector<TChannelAction*> links{Link};
    for (const TQuorixAction* action : *actions)
        if (links.size() < 4 && action->AppliesToBuild(Relays->Build()) && action->ActionMap()
            && action->ActionMap()->Name() != FindChannelAction(ActionsLoader, *Relay, Id)->ActionMap()->Name())
            links.push_back(Relay->Actions().Add(Buttons->Channels().Item(int(links.size()) + 1), action->Number()));
    ASSERT_EQ(links.size(), 4u);
    Form->SelectModuleNode(Relays);
    QTreeView& view = View(TActionPane::apSubject);
    TActionPaneModel& model = Model(TActionPane::apSubject);
    SelectLink(TActionPane::apSubject, links[2]);
    // Reads one column below the first header in the model's order. The header's index is fetched
    // on each call, because sorting may have made an earlier one stale.
    const auto column = [&](int column) {
        QStringList texts;
        const QModelIndex header = model.index(0, 0);
        for (int row = 0; row < model.rowCount(header); ++row)
            texts << model.index(row, column, header).data().toString();
        return texts;
    };

    view.sortByColumn(int(TActionPaneColumn::apcInitiator), Qt::DescendingOrder);
    QStringList initiators = column(0);
    EXPECT_EQ(initiators.size(), 4);
    // Walking the list backwards turns the ascending check into one for descending order.
    EXPECT_TRUE(std::is_sorted(initiators.rbegin(), initiators.rend())) << initiators.join('|').toStdString();
    view.sortByColumn(int(TActionPaneColumn::apcAction), Qt::AscendingOrder);
    // The names come from the action maps because the cell's text begins with the map's id: as
    // text "10. " sorts before "9. ", which says nothing about the order of the names.
    QStringList names;
    for (int row = 0; row < 4; ++row)
        names << FindChannelAction(ActionsLoader, *Relay, model.ValidLink(model.index(row, 0, model.index(0, 0)))->Id())
                     ->ActionMap()
                     ->Name();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; }))
        << names.join('|').toStdString();

    EXPECT_TRUE(view.isExpanded(model.index(0, 0)));
    EXPECT_EQ(Form->ActionPanes().SelectedLinks(TActionPane::apSubject), std::vector<TChannelAction*>{links[2]});
}

TEST_F(ActionPanesTest, DeleteTakesTheInitiatorPaneFirstAndSerialises)
{
    Open();
    TChannel* other = OtherRelays->Channels().Item(1);
    TChannel* secondButton = Buttons->Channels().Item(2);
    TChannelAction* second = other->Actions().Add(secondButton, Id);
    ASSERT_NE(second, nullptr);
    OtherRelays->Serialize();
    // The relay shows the button's link as subject, the second button its link as initiator.
    Form->SelectChannelNode(Relay);
    // Select without Clear adds the second button to the relay already selected, so that the panes
    // show links of both channels.
    Form->Tree().selectionModel()->select(
        Form->TreeProxy().mapFromSource(Form->TreeModel().IndexOfChannel(secondButton)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    SelectLink(TActionPane::apSubject, Link);
    SelectLink(TActionPane::apInitiator, second);
    // Selecting in one pane clears the other.
    EXPECT_FALSE(View(TActionPane::apSubject).selectionModel()->hasSelection());
    View(TActionPane::apSubject).selectionModel()->select(Model(TActionPane::apSubject).IndexOf(Link),
                                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    View(TActionPane::apInitiator).selectionModel()->select(Model(TActionPane::apInitiator).IndexOf(second),
                                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // The module was serialised after its link was added, so a difference afterwards can only mean
    // that the command wrote the image anew.
    const std::vector<uint8_t> before = Image(*OtherRelays);
    ASSERT_TRUE(Trigger(TCommandId::actDeleteAction));
    EXPECT_EQ(Messages.value(0), "Remove the selected action(s)?");
    EXPECT_FALSE(other->Actions().Contains(secondButton, Id));
    // The link from the subject pane survives: one delete command acts on one pane only.
    EXPECT_TRUE(Relay->Actions().Contains(Button, Id));
    EXPECT_NE(Image(*OtherRelays), before);
}

TEST_F(ActionPanesTest, ClearAsksThenSerialisesEveryModule)
{
    Open();
    Form->SelectChannelNode(Button);
    // A module without links whose model differs from its image: every module is written anew,
    // not only those of the channel's links.
    const std::vector<uint8_t> untouched = Image(*OtherRelays);
    OtherRelays->SetCaption(QStringLiteral("Renamed"));
    // Makes sure that the new caption has not reached the memory yet. If it had, the image check
    // after the command would pass even if clearing serialised nothing.
    ASSERT_EQ(Image(*OtherRelays), untouched);
    ASSERT_TRUE(Trigger(TCommandId::actClearActions));
    EXPECT_EQ(Messages.value(0), "Are you sure you want to remove all actions?");
    EXPECT_FALSE(Relay->Actions().Contains(Button, Id));
    EXPECT_NE(Image(*OtherRelays), untouched);
    EXPECT_FALSE(Form->ActionPanes().HasNodes());
}

TEST_F(ActionPanesTest, AddOnAChannelWithoutAddressStopsWithTheMessage)
{
    Open();
    Form->SelectChannelNode(Relay);
    // Address 255 counts as having no address, which is what the expected message reports.
    Relays->Addresses().SetMainAddress(255);
    bool opened = false;
    // The dialog should not appear at all; the answer is there so that it would be noted and
    // closed instead of keeping the test waiting.
    SetDialogAnswerer([&](QDialog& dialog) {
        opened = true;
        dialog.reject();
    });
    ASSERT_TRUE(Trigger(TCommandId::actAddAction));
    EXPECT_FALSE(opened);
    EXPECT_EQ(Messages, QStringList{"Unable to add an action because the selected channel does not have an address yet."});
}

TEST_F(ActionPanesTest, EditMovesTheLinkToAnotherModuleOnlyWhenTheNewListHasRoom)
{
    Open();
    TChannel* other = OtherRelays->Channels().Item(1);
    // Chooses the same action again and changes only the subject, so the edit is purely a move.
    // The answer captures by value because it stays installed after this helper has returned.
    const auto editTo = [&](TChannel* subject) {
        Form->SelectChannelNode(Relay);
        SelectLink(TActionPane::apSubject, Link);
        const TQuorixActionMap* map = FindChannelAction(ActionsLoader, *Relay, Id)->ActionMap();
        SetDialogAnswerer([subject, map](QDialog& shown) {
            auto* dialog = dynamic_cast<TActionDialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            dialog->SetSubject(subject);
            dialog->findChild<QTreeView*>("VTA2")->setCurrentIndex(dialog->Helper().FindMapNode(map));
            dialog->findChild<QPushButton*>("btnOk")->click();
        });
        // The edit command reads the column under the pointer, so the pointer is parked outside
        // the pane as if the command came from the toolbar.
        QCursor::setPos(0, 0);
        ASSERT_TRUE(Trigger(TCommandId::actEditAction));
    };

    // Full: the old link stays where it was.
    other->Actions().SetLimit(TActionLimitType::altChannel, 0);
    // With a limit of 0 even an empty list is full. The checks after it look at both channels, as
    // a refused move must neither lose the link nor leave a second one.
    editTo(other);
    EXPECT_EQ(Messages, QStringList{"Already at maximum number of actions"});
    EXPECT_TRUE(Relay->Actions().Contains(Button, Id));
    EXPECT_FALSE(other->Actions().Contains(Button, Id));

    Messages.clear();
    other->Actions().SetLimit(TActionLimitType::altChannel, 16);
    const std::vector<uint8_t> oldImage = Image(*Relays);
    const std::vector<uint8_t> newImage = Image(*OtherRelays);
    // Link can be selected again because the refused attempt left it on the relay.
    editTo(other);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    EXPECT_FALSE(Relay->Actions().Contains(Button, Id));
    EXPECT_TRUE(other->Actions().Contains(Button, Id));
    // Both modules are serialised.
    EXPECT_NE(Image(*Relays), oldImage);
    EXPECT_NE(Image(*OtherRelays), newImage);
}

TEST_F(ActionPanesTest, DoubleClickOnATreeChannelAddsALinkToIt)
{
    Open();
    Form->resize(1366, 768);
    Form->show();
    // Doubles as the sign that the dialog opened: it is cleared before the second double click and
    // must then stay empty.
    QString title;
    TChannel* initiator = nullptr;
    SetDialogAnswerer([&](QDialog& shown) {
        auto* dialog = dynamic_cast<TActionDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        initiator = dialog->Initiator();
        dialog->reject();
    });
    const auto doubleClick = [&](TChannel* channel) {
        Form->SelectChannelNode(channel);
        const QModelIndex node = Form->TreeProxy().mapFromSource(Form->TreeModel().IndexOfChannel(channel));
        Form->Tree().scrollTo(node);
        DoubleClick(Form->Tree(), node);
    };
    doubleClick(Button);
    EXPECT_EQ(title, "Add Action");
    EXPECT_EQ(initiator, Button);

    // A channel that takes part in no action says so.
    title.clear();
    // An empty action type makes the channel neither initiator nor subject, so there is no role
    // left in which a link could be added.
    Relay->SetActionType({});
    doubleClick(Relay);
    EXPECT_TRUE(title.isEmpty());
    EXPECT_EQ(Messages, QStringList{"This channel cannot be used to configure actions"});
}

// Drags over the module tree: the tree's selection is the source, the node under the pointer the
// target (the project's root is none).
TEST_F(ActionPanesTest, DragsAreTakenOnlyWhereALinkCanBeMade)
{
    Open();
    Form->resize(1366, 768);
    Form->show();
    TChannel* other = OtherRelays->Channels().Item(1);
    TChannel* otherButton = Buttons->Channels().Item(2);
    // The cases below rest on these roles being exclusive: the blind is only a subject and the
    // button only an initiator. A channel with both roles would make the refusals wrong.
    ASSERT_TRUE(Blind->IsType(TActionType::atSubject) && !Blind->IsType(TActionType::atInitiator));
    ASSERT_TRUE(Button->IsType(TActionType::atInitiator) && !Button->IsType(TActionType::atSubject));
    struct Case
    {
        const char* Name;
        TChannel* Source;
        TChannel* Target;
        Qt::DropAction Effect;
        bool Taken;
    };
    // A copy needs a shared action type, a move needs one initiator and one subject, whichever is
    // dragged. So the blind over the button is refused as a copy but taken as a move. Nothing is
    // dropped, so no case changes the links for the next.
    for (const Case& c : {Case{"copy between relays", Relay, other, Qt::CopyAction, true},
                          Case{"copy between channels that share no action type", Blind, Button, Qt::CopyAction, false},
                          Case{"link from a subject onto an initiator", Blind, Button, Qt::MoveAction, true},
                          Case{"link from an initiator onto a subject", Button, Blind, Qt::MoveAction, true},
                          Case{"link between two initiators", Button, otherButton, Qt::MoveAction, false},
                          Case{"onto itself", Relay, Relay, Qt::CopyAction, false},
                          Case{"onto the project", Relay, nullptr, Qt::CopyAction, false}})
        EXPECT_EQ(Drag(c.Source, c.Target, c.Effect, false), c.Taken) << c.Name;
}

// Drops act once the drag has ended: a subject dropped onto an initiator opens the action dialog
// with the dropped-on channel as initiator; a copy copies the links.
TEST_F(ActionPanesTest, DropsLinkOrCopyOnceTheDragHasEnded)
{
    Open();
    Form->resize(1366, 768);
    Form->show();
    bool opened = false;
    TChannel* initiator = nullptr;
    TChannel* subject = nullptr;
    SetDialogAnswerer([&](QDialog& shown) {
        auto* dialog = dynamic_cast<TActionDialog*>(&shown);
        ASSERT_NE(dialog, nullptr);
        opened = true;
        initiator = dialog->Initiator();
        subject = dialog->Subject();
        dialog->reject();
    });
    EXPECT_TRUE(Drag(Blind, Button, Qt::MoveAction, true));
    // The events are delivered synchronously, so a dialog opened by the drop handler itself would
    // already have set the flag here. The wait below runs the event loop, which is when the dialog
    // may appear.
    EXPECT_FALSE(opened) << "no window opens while the drag runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened; }, 10000));
    EXPECT_EQ(initiator, Button);
    EXPECT_EQ(subject, Blind);

    // A copy gives the dropped-on relay the dragged relay's links.
    TChannel* other = OtherRelays->Channels().Item(1);
    EXPECT_TRUE(Drag(Relay, other, Qt::CopyAction, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->Actions().Contains(Button, Id); }, 10000));
    // The count is the single link Open() gave the relay. Comparing the whole list also shows that
    // the earlier drop, which opened the dialog, asked nothing.
    EXPECT_EQ(Messages, QStringList{"Are you sure you want to copy 1 action(s) to the channel(s)?"});
    EXPECT_TRUE(Relay->Actions().Contains(Button, Id));
}

// Asks the rule directly, without a tree or events, which also allows a drop without a source. A
// missing source, a missing target and a channel dropped onto itself are all refused.
TEST_F(ActionPanesTest, DropRules)
{
    Open();
    TChannel* other = OtherRelays->Channels().Item(1);
    struct Case
    {
        TChannel* Source;
        TChannel* Target;
        Qt::DropAction Effect;
        bool Accepted;
    };
    for (const Case& c : {Case{Relay, other, Qt::CopyAction, true}, Case{Relay, Relay, Qt::CopyAction, false},
                          Case{Relay, nullptr, Qt::MoveAction, false}, Case{nullptr, Relay, Qt::CopyAction, false}})
        EXPECT_EQ(CanDropActions(c.Source, c.Target, c.Effect), c.Accepted) << c.Target << " " << int(c.Effect);
}

} // namespace
