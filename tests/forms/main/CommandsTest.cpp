#include "forms/main/Commands.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QSet>
#include <QString>

using namespace Quorix;
using C = TCommandId;

TEST(CommandTable, OneRowPerCommandInOrderWithUniqueNamesAndValidShortcuts)
{
    QSet<QString> names;
    int index = 0;
    for (const TCommandInfo& info : CommandTable()) {
        EXPECT_EQ(int(info.Id), index++);
        EXPECT_FALSE(names.contains(QLatin1String(info.Name))) << info.Name;
        names.insert(QLatin1String(info.Name));
        if (*info.Shortcut) {
            EXPECT_FALSE(QKeySequence(QLatin1String(info.Shortcut)).isEmpty()) << info.Name;
        }
    }
    EXPECT_EQ(index, CommandCount);
    EXPECT_STREQ(CommandInfo(C::actSaveProject).Shortcut, "Ctrl+S");
    EXPECT_STREQ(CommandInfo(C::actQuickConnect).Hint, "Connect using remembered connection settings");
}

namespace {
struct TEnablingCase
{
    const char* Name;
    TCommandState State;
    C Command;
    bool Enabled;
};

TCommandState Offline(bool active)
{
    TCommandState s;
    s.Active = active;
    return s;
}

TCommandState Online(int modules, int selected = 0)
{
    TCommandState s;
    s.Active = s.Online = true;
    s.HasModules = modules > 0;
    s.SelectedModules = selected;
    return s;
}

template <typename F>
TCommandState With(TCommandState s, F change)
{
    change(s);
    return s;
}
} // namespace

TEST(CommandEnabling, FollowsTheRulesOfTheStateRecord)
{
    const TEnablingCase cases[] = {
        {"save needs a project", Offline(false), C::actSaveProject, false},
        {"save with a project", Offline(true), C::actSaveProject, true},
        {"quick connect offline", Offline(true), C::actQuickConnect, true},
        {"quick connect online", Online(0), C::actQuickConnect, false},
        {"connect while connecting", With(Offline(true), [](auto& s) { s.Connecting = true; }), C::actConnect, false},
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
        {"hint markers never", Online(3, 1), C::actShowHintMarkers, false},
    };
    for (const TEnablingCase& c : cases)
        EXPECT_EQ(ComputeCommandStates(c.State)[c.Command].Enabled, c.Enabled) << c.Name;
}

TEST(CommandEnabling, VisibilityAndTheControlsThatFollowTheRules)
{
    TCommandState s = Online(3, 1);
    s.ModuleOffersTime = false;
    s.HasSyncChanges = true;
    s.RecentCount = 0;
    TCommandStates r = ComputeCommandStates(s);
    EXPECT_FALSE(r[C::actRequestTime].Visible);
    EXPECT_FALSE(r[C::actOpenBackup].Visible);
    EXPECT_FALSE(r.AdvancedMenu.Visible);
    EXPECT_FALSE(r.ClearRecentVisible);
    EXPECT_EQ(r.SynchronizeImage, 7);
    EXPECT_TRUE(r.MacroButtonEnabled);

    s.ModuleOffersTime = s.AutoBackup = s.AdvancedMode = true;
    s.HasSyncChanges = false;
    s.RecentCount = 2;
    s.SelectedModules = 0;
    s.SelectedChannels = 2;
    r = ComputeCommandStates(s);
    EXPECT_FALSE(r[C::actRequestTime].Visible) << "no module selected";
    EXPECT_TRUE(r[C::actOpenBackup].Visible);
    EXPECT_TRUE(r.AdvancedMenu.Visible);
    EXPECT_TRUE(r.ClearRecentVisible);
    EXPECT_EQ(r.SynchronizeImage, 8);
    EXPECT_FALSE(r.MacroButtonEnabled) << "two channels";
}

TEST(CommandEnabling, ConfigureTheSelection)
{
    const int a = 0, b = 0;
    const TConfigureTarget moduleA{&a, true}, moduleB{&b, true}, fixedB{&b, false};
    const TConfigureTarget one[] = {moduleA};
    const TConfigureTarget two[] = {moduleA, moduleB};
    const TConfigureTarget sameModule[] = {moduleA, moduleA};
    const TConfigureTarget notConfigurable[] = {fixedB};
    EXPECT_TRUE(CanConfigureSelection(one, {}));
    EXPECT_FALSE(CanConfigureSelection(two, {}));
    EXPECT_TRUE(CanConfigureSelection({}, sameModule));
    EXPECT_FALSE(CanConfigureSelection({}, two));
    EXPECT_FALSE(CanConfigureSelection(one, notConfigurable)) << "one channel overrides the module";
    EXPECT_FALSE(CanConfigureSelection({}, {}));
}
