/*
 * Checks the command table, the command pictures and the enabling rules through free functions,
 * without building a window. The table tests walk CommandTable() and hold its rows against the
 * order of TCommandId, the names and the icons. The enabling tests fill a TCommandState by hand,
 * pass it to ComputeCommandStates and read the returned record: by command for Enabled and
 * Visible, by member for the controls that are no commands. Offline, Online and With build those
 * input records from defaults. The last test asks CanConfigureSelection directly about module and
 * channel targets.
 */
#include "forms/main/Commands.h"

#include "app/QxMod/ImageList.h"

#include "tests/support/Pictures.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QKeySequence>
#include <QSet>
#include <QString>

using namespace Quorix;
using C = TCommandId;

// A command added to TCommandId needs its row at the same position in the table, otherwise this
// test fails at the first row that is out of step.
TEST(CommandTable, OneRowPerCommandInOrderWithUniqueNamesAndValidShortcuts)
{
    QSet<QString> names;
    int index = 0;
    for (const TCommandInfo& info : CommandTable()) {
        // The running index ties position to id: the first row must have id 0, the next 1, and so
        // on. A missing, doubled or swapped row breaks the match, and after the loop the index
        // equals the number of rows.
        EXPECT_EQ(int(info.Id), index++);
        // Looked up before it is inserted; the other way round each name would find itself.
        EXPECT_FALSE(names.contains(QLatin1String(info.Name))) << info.Name;
        names.insert(QLatin1String(info.Name));
        // A command without a shortcut has an empty string here, not null, because the first
        // character is read without a null check.
        if (*info.Shortcut) {
            EXPECT_FALSE(QKeySequence(QLatin1String(info.Shortcut)).isEmpty()) << info.Name;
        }
    }
    // Catches rows missing at the end, which the comparison inside the loop cannot notice because
    // it sees just the rows that exist.
    EXPECT_EQ(index, CommandCount);
    EXPECT_STREQ(CommandInfo(C::actSaveProject).Shortcut, "Ctrl+S");
    EXPECT_STREQ(CommandInfo(C::actQuickConnect).Hint, "Connect using remembered connection settings");
}

// The picture may be absent just for commands of the aclCommon list. A command of another list
// with an empty Picture is not skipped, so it reaches the two size checks and must pass them.
TEST(CommandTable, EveryButtonCommandHasItsPictureAtSmallAndLargeSize)
{
    for (const TCommandInfo& info : CommandTable()) {
        // Menu-only commands may go without.
        if (info.List == TCommandList::aclCommon && !*info.Picture)
            continue;
        // Adds the command's name to a failure message, since the two checks below do not say
        // which row they belong to.
        SCOPED_TRACE(info.Name);
        EXPECT_TRUE(QuorixTest::PictureVisible(CommandPicture(info.Id), QSize(16, 16)));
        EXPECT_TRUE(QuorixTest::PictureVisible(CommandPicture(info.Id), QSize(32, 32)));
    }
    // Asking for the picture of a command that has none gives a null icon, so a caller can test
    // for it with isNull().
    EXPECT_TRUE(CommandPicture(C::actDebugWindow).isNull());

    // A command's position in its list is its picture's: the address notation shows 15 and 16.
    TImageList toolbar(16, 16);
    // Fills an empty list with the toolbar's pictures, so the positions checked below come from
    // the command order alone.
    LoadCommandPictures(toolbar, TCommandList::aclProjectToolbar);
    EXPECT_EQ(toolbar.Name(15), QStringLiteral("decimal-addresses"));
    EXPECT_EQ(toolbar.Name(16), QStringLiteral("hexadecimal-addresses"));
    // Both ends count, hence the + 1: ids 5 to 7 would make 7 - 5 + 1 = 3 pictures. It also
    // requires the toolbar's commands to lie between these two ids without a gap, so a command of
    // another list put among them breaks the count.
    EXPECT_EQ(toolbar.Count(), int(C::actModuleRemark) - int(C::actAddModule) + 1);

    // "Synchronize" shows changes still to write with picture 7.
    const auto image = [](const QIcon& icon) { return icon.pixmap(16, 16).toImage(); };
    EXPECT_TRUE(QuorixTest::PictureVisible(SynchronizePicture(7), QSize(16, 16)));
    // QIcon has no comparison of its own, so the icons are drawn at 16 x 16 and compared by their
    // pixels. Picture 8 is the one the command has in the table, and 7 must look different or the
    // user could not see that changes are waiting.
    EXPECT_NE(image(SynchronizePicture(7)), image(SynchronizePicture(8)));
    EXPECT_EQ(image(SynchronizePicture(8)), image(CommandPicture(C::actSynchronize)));
}

namespace {
// One row of the rules table: the state that goes in, the command asked about and whether it must
// be enabled. The name is printed on failure and so describes the situation.
struct TEnablingCase
{
    const char* Name;
    // Held by value, so a row keeps its own state and changing one row's record cannot affect
    // another.
    TCommandState State;
    C Command;
    bool Enabled;
};

// The state without a connection; active tells whether a project is open. The other members keep
// their defaults, so a case that needs a selection or a flag has to add it using With.
TCommandState Offline(bool active)
{
    TCommandState s;
    s.Active = active;
    return s;
}

// The state with an open project and a connection. The number of modules is reduced to a flag, so
// 1 and 3 give the same record and 0 means an empty project. The selected count is stored as given
// and not checked against the number of modules, which the caller has to keep consistent.
TCommandState Online(int modules, int selected = 0)
{
    TCommandState s;
    s.Active = s.Online = true;
    s.HasModules = modules > 0;
    s.SelectedModules = selected;
    return s;
}

// Changes a copy of the state and returns it, so a case fits in one expression inside the table.
// The change must take its parameter by reference, as the lambdas do with auto&; taken by value,
// its edits would be lost and the case would test the unchanged state.
template <typename F>
TCommandState With(TCommandState s, F change)
{
    change(s);
    return s;
}
} // namespace

// Many cases come in groups that differ in one member, which shows the member that decides. For
// quick write, Online(3, 1) gives false, adding ModuleDetected gives true, adding
// ModuleWriteProtected as well gives false again, and so do two selected modules. When a rule
// changes, look for its whole group, not just the case that fails.
TEST(CommandEnabling, FollowsTheRulesOfTheStateRecord)
{
    // Some commands are checked by more than one route: actOperate is enabled by an operable
    // module or by an operable channel, and actAddAction by a channel that takes actions or by a
    // module that has module actions. Deleting an action depends on a selected link, while
    // clearing depends on the panes having nodes.
    const TEnablingCase cases[] = {
        {"new project without a project", Offline(false), C::actNewProject, true},
        {"new project while online", Online(3), C::actNewProject, true},
        {"save needs a project", Offline(false), C::actSaveProject, false},
        {"save with a project", Offline(true), C::actSaveProject, true},
        {"quick connect offline", Offline(true), C::actQuickConnect, true},
        {"quick connect online", Online(0), C::actQuickConnect, false},
        {"connect while connecting", With(Offline(true), [](auto& s) { s.Connecting = true; }), C::actConnect, false},
        {"connect needs a project", Offline(false), C::actConnect, false},
        {"connect offline", Offline(true), C::actConnect, true},
        {"connect online", Online(0), C::actConnect, false},
        // Going to a gateway asks for a project and a connection itself.
        {"go to a gateway without a project", Offline(false), C::actGoToSarnik, true},
        {"disconnect online", Online(0), C::actDisconnect, true},
        {"disconnect while connecting", With(Online(0), [](auto& s) { s.Connecting = true; }), C::actDisconnect, false},
        {"scan online", Online(0), C::actScan, true},
        {"scan offline", Offline(true), C::actScan, false},
        {"synchronize without modules", Online(0), C::actSynchronize, false},
        {"synchronize with modules", Online(3), C::actSynchronize, true},
        {"search needs modules", Offline(false), C::actSearchModule, false},
        {"rename a module", Online(3, 1), C::actRename, true},
        {"rename a fixed channel", With(Offline(true), [](auto& s) { s.SelectedChannels = 1; }), C::actRename, false},
        {"rename a renamable channel",
         With(Offline(true), [](auto& s) { s.SelectedChannels = 1; s.ChannelRenamable = true; }), C::actRename, true},
        {"dump without advanced mode", Online(3, 1), C::actImportMemory, false},
        {"dump in advanced mode without selection", With(Online(3, 0), [](auto& s) { s.AdvancedMode = true; }),
         C::actExportMemory, false},
        {"dump in advanced mode", With(Online(3, 1), [](auto& s) { s.AdvancedMode = true; }), C::actExportMemory, true},
        {"quick write of an undetected module", Online(3, 1), C::actQuickWrite, false},
        {"quick write of a detected module", With(Online(3, 1), [](auto& s) { s.ModuleDetected = true; }),
         C::actQuickWrite, true},
        {"quick write of a protected module",
         With(Online(3, 1), [](auto& s) { s.ModuleDetected = true; s.ModuleWriteProtected = true; }), C::actQuickWrite,
         false},
        {"quick write of two modules", With(Online(3, 2), [](auto& s) { s.ModuleDetected = true; }), C::actQuickWrite,
         false},
        {"quick read of a detected module", With(Online(3, 1), [](auto& s) { s.ModuleDetected = true; }),
         C::actQuickRead, true},
        {"quick read offline", With(Offline(true), [](auto& s) { s.SelectedModules = 1; s.ModuleDetected = true; }),
         C::actQuickRead, false},
        {"quick read of a protected module",
         With(Online(3, 1), [](auto& s) { s.ModuleDetected = true; s.ModuleWriteProtected = true; }), C::actQuickRead,
         false},
        {"quick write of changes of two modules", With(Online(3, 2), [](auto& s) { s.ModuleDetected = true; }),
         C::actQuickWriteChanges, false},
        {"quick write of changes", With(Online(3, 1), [](auto& s) { s.ModuleDetected = true; }),
         C::actQuickWriteChanges, true},
        {"load dump in advanced mode", With(Online(3, 1), [](auto& s) { s.AdvancedMode = true; }), C::actImportMemory,
         true},
        {"load dump of two modules", With(Online(3, 2), [](auto& s) { s.AdvancedMode = true; }), C::actImportMemory,
         false},
        {"scan this module", Online(3, 1), C::actScanModule, true},
        {"scan this module offline", With(Offline(true), [](auto& s) { s.SelectedModules = 1; }), C::actScanModule,
         false},
        {"factory defaults need images", Online(3, 1), C::actFactoryDefaults, false},
        {"factory defaults", With(Online(3, 1), [](auto& s) { s.SelectedModulesResettable = true; }),
         C::actFactoryDefaults, true},
        {"operate follows operate module",
         With(Online(3, 1), [](auto& s) { s.ModuleDetected = true; s.ModuleOperable = true; }), C::actOperate, true},
        {"add action follows the channel menu",
         With(Offline(true), [](auto& s) { s.SelectedChannels = 1; s.ChannelTakesActions = true; }), C::actAddAction,
         true},
        {"add action follows the module menu",
         With(Offline(true), [](auto& s) { s.SelectedModules = 1; s.ModuleHasModuleActions = true; }),
         C::actAddAction, true},
        {"add action on a module without module actions", With(Offline(true), [](auto& s) { s.SelectedModules = 1; }),
         C::actAddAction, false},
        {"add action on a channel that takes none", With(Offline(true), [](auto& s) { s.SelectedChannels = 1; }),
         C::actAddAction, false},
        {"edit action without a selected link", Offline(true), C::actEditAction, false},
        {"edit action", With(Offline(true), [](auto& s) { s.ActionSelected = true; }), C::actEditAction, true},
        {"delete action", With(Offline(true), [](auto& s) { s.ActionSelected = true; }), C::actDeleteAction, true},
        {"delete action without a selected link",
         With(Offline(true), [](auto& s) { s.ActionPanesHaveNodes = true; }), C::actDeleteAction, false},
        {"clear actions with empty panes", Online(3, 1), C::actClearActions, false},
        {"clear actions", With(Offline(true), [](auto& s) { s.ActionPanesHaveNodes = true; }), C::actClearActions,
         true},
        {"copy the links of a channel without links", With(Offline(true), [](auto& s) { s.SelectedChannels = 1; }),
         C::actCopyChannelActions, false},
        {"copy the links of a channel",
         With(Offline(true), [](auto& s) { s.SelectedChannels = 1; s.ChannelHasActions = true; }),
         C::actCopyChannelActions, true},
        {"copy the links of a module's hub without links", Online(3, 1), C::actCopyModuleActions, false},
        {"copy the links of a module's hub", With(Online(3, 1), [](auto& s) { s.ModuleHubHasActions = true; }),
         C::actCopyModuleActions, true},
        {"hint markers never", Online(3, 1), C::actShowHintMarkers, false},
        {"project information needs a project", Offline(false), C::actProjectInfo, false},
        {"project information with a project", Offline(true), C::actProjectInfo, true},
        {"settings without a project", Offline(false), C::actSettings, true},
        {"layer manager needs a project", Offline(false), C::actEditLayers, false},
        {"layer manager with a project", Offline(true), C::actEditLayers, true},
        {"remark without a module", Online(3, 0), C::actEditRemark, false},
        {"remark of a module", Online(3, 1), C::actEditRemark, true},
        {"module remark has no rule", Offline(false), C::actModuleRemark, true},
        {"change layer without a module", Online(3, 0), C::actAssignLayers, false},
        {"change layer of two modules", Online(3, 2), C::actAssignLayers, true},
        {"operate an operable detected module",
         With(Online(3, 1), [](auto& s) { s.ModuleDetected = true; s.ModuleOperable = true; }), C::actOperateModule, true},
        {"operate an undetected module", With(Online(3, 1), [](auto& s) { s.ModuleOperable = true; }),
         C::actOperateModule, false},
        {"operate a module offline",
         With(Offline(true), [](auto& s) { s.SelectedModules = 1; s.ModuleDetected = s.ModuleOperable = true; }),
         C::actOperateModule, false},
        {"operate a module that cannot be operated", With(Online(3, 1), [](auto& s) { s.ModuleDetected = true; }),
         C::actOperateModule, false},
        {"operate an operable channel",
         With(Online(3), [](auto& s) { s.SelectedChannels = 1; s.ChannelModuleDetected = s.ChannelOperable = true; }),
         C::actOperateChannel, true},
        {"operate a channel that cannot be operated",
         With(Online(3), [](auto& s) { s.SelectedChannels = 1; s.ChannelModuleDetected = true; }), C::actOperateChannel,
         false},
        {"operate follows operate channel",
         With(Online(3), [](auto& s) { s.SelectedChannels = 1; s.ChannelModuleDetected = s.ChannelOperable = true; }),
         C::actOperate, true},
        {"operate with nothing operable", Online(3, 1), C::actOperate, false},
        {"terminator the model cannot set", Online(3, 1), C::actTerminator, false},
        {"terminator the model can set", With(Online(3, 1), [](auto& s) { s.ModuleCanSetTerminator = true; }),
         C::actTerminator, true},
        {"feedback leds offline", With(Offline(true), [](auto& s) { s.SelectedModules = 1; }), C::actEnableFeedbackLeds,
         false},
        {"feedback leds online", Online(3, 1), C::actEnableFeedbackLeds, true},
        {"unassign addresses offline", Offline(true), C::actUnassignAddresses, false},
        {"scan this module without a module", Online(3, 0), C::actScanModule, false},
        {"remove without a module", Online(3, 0), C::actRemoveModule, false},
        {"memory viewer outside advanced mode", Online(3, 1), C::actMemoryDebugger, false},
        {"memory viewer in advanced mode", With(Offline(true), [](auto& s) { s.AdvancedMode = true; }),
         C::actMemoryDebugger, true},
        // The detector page's commands have no rule: the page is enabled only while online, and
        // renaming and the jump ask for exactly one node themselves.
        {"clear detected channels offline", Offline(false), C::actClearDetectedChannels, true},
        {"clear detected channels online", Online(3), C::actClearDetectedChannels, true},
        {"rename detected without a selection", Online(3), C::actRenameDetected, true},
        {"goto in project without a selection", Online(3), C::actDetectorJumpToProject, true},
    };
    // The states are computed afresh for each row, so the order of the rows does not matter.
    // EXPECT lets the loop go on after a failure, and the name tells which cases broke.
    for (const TEnablingCase& c : cases)
        EXPECT_EQ(ComputeCommandStates(c.State)[c.Command].Enabled, c.Enabled) << c.Name;
}

// Covers what the table above leaves out: visibility, and the controls that are no commands. One
// state is evaluated twice, with the deciding members turned round in between, so the outcomes are
// seen in both directions.
TEST(CommandEnabling, VisibilityAndTheControlsThatFollowTheRules)
{
    // AutoBackup, AdvancedMode and LoggingDocked are not set for the first round, so the hidden
    // backup command, advanced menu and logging tab rest on their defaults being false.
    TCommandState s = Online(3, 1);
    // One module is selected here, so the time request is hidden because of this flag and not for
    // want of a selection.
    s.ModuleOffersTime = false;
    s.HasSyncChanges = true;
    s.RecentCount = 0;
    TCommandStates r = ComputeCommandStates(s);
    EXPECT_FALSE(r[C::actRequestTime].Visible);
    EXPECT_FALSE(r[C::actOpenBackup].Visible);
    EXPECT_FALSE(r.AdvancedMenu.Visible);
    EXPECT_FALSE(r.ClearRecentVisible);
    // The number is the picture that SynchronizePicture takes: 7 while there are changes to write,
    // 8 in the second round when there are none.
    EXPECT_EQ(r.SynchronizeImage, 7);
    EXPECT_TRUE(r.MacroButtonEnabled);
    EXPECT_FALSE(r.LoggingTabVisible) << "the packet log window is detached";

    // The same record goes on, so members not assigned again, such as Online and HasModules, keep
    // their values from the first round.
    s.ModuleOffersTime = s.AutoBackup = s.AdvancedMode = true;
    s.LoggingDocked = true;
    s.HasSyncChanges = false;
    s.RecentCount = 2;
    // With ModuleOffersTime now true, the empty module selection is what must keep the time
    // request hidden. The two channels in its place turn off the macro button, which one selected
    // module had enabled.
    s.SelectedModules = 0;
    s.SelectedChannels = 2;
    // The result is a snapshot of the state at the call, so it has to be computed again after the
    // changes.
    r = ComputeCommandStates(s);
    EXPECT_FALSE(r[C::actRequestTime].Visible) << "no module selected";
    EXPECT_TRUE(r[C::actOpenBackup].Visible);
    EXPECT_TRUE(r.AdvancedMenu.Visible);
    EXPECT_TRUE(r.ClearRecentVisible);
    EXPECT_EQ(r.SynchronizeImage, 8);
    EXPECT_FALSE(r.MacroButtonEnabled) << "two channels";
    EXPECT_TRUE(r.LoggingTabVisible);
}

// The first argument holds the selected modules and the second the selected channels, each channel
// given as the module it belongs to. The selection can be configured when it comes down to one
// configurable module.
TEST(CommandEnabling, ConfigureTheSelection)
{
    // These stand in for modules by their addresses alone. Both hold 0, yet &a and &b differ, and
    // that difference is what makes two targets distinct.
    const int a = 0, b = 0;
    // fixedB has the same address as moduleB but is not configurable, so the flag can be tested
    // apart from the identity.
    const TConfigureTarget moduleA{&a, true}, moduleB{&b, true}, fixedB{&b, false};
    const TConfigureTarget one[] = {moduleA};
    const TConfigureTarget two[] = {moduleA, moduleB};
    // Two channels of the same module: two entries but one address, so they count as one target
    // and pass below, while the entries of moduleA and moduleB do not.
    const TConfigureTarget sameModule[] = {moduleA, moduleA};
    const TConfigureTarget notConfigurable[] = {fixedB};
    EXPECT_TRUE(CanConfigureSelection(one, {}));
    EXPECT_FALSE(CanConfigureSelection(two, {}));
    EXPECT_TRUE(CanConfigureSelection({}, sameModule));
    EXPECT_FALSE(CanConfigureSelection({}, two));
    // The module passed on its own in the first check, so the refusal here comes from the
    // channel's target.
    EXPECT_FALSE(CanConfigureSelection(one, notConfigurable)) << "one channel overrides the module";
    // An empty selection has nothing to configure and is refused, not accepted for lack of an
    // objection.
    EXPECT_FALSE(CanConfigureSelection({}, {}));
}
