/*
 * Holds the fixed table of the main window's commands and the rules that decide which of them are
 * enabled or visible. The table is indexed by command id, and the picture functions read it to
 * find an icon or to fill an image list. The rules are a pure function: a snapshot of window,
 * project and selection goes in, a full set of states comes out, and nothing is remembered between
 * passes. CanConfigureSelection() works out a single answer about the selected nodes, of the kind
 * the snapshot carries as a field of the same name.
 */
#include "forms/main/Commands.h"

#include "app/QxMod/ImageList.h"

#include <QIcon>

#include <cstddef>

namespace Quorix {

namespace {

using C = TCommandId;
using L = TCommandList;

// The ribbon's buttons answer their captions' letters in the whole window: no two commands of a
// ribbon page, the window's Alt shortcuts and the texts around the ribbon share one ("Ne&w", as "Co&nnect"
// has N; "Disconn&ect" and "Firmware &updates", as Alt+D and Alt+F are shortcuts).
const TCommandInfo CommandRows[] = {
    {C::actExit, L::aclCommon, "actExit", QT_TRANSLATE_NOOP("QxMain", "E&xit"), QT_TRANSLATE_NOOP("QxMain", "Exit this application"), "Alt+F4", "exit"},
    {C::actShowAboutDlg, L::aclCommon, "actShowAboutDlg", QT_TRANSLATE_NOOP("QxMain", "&About..."), "", "", "about"},
    {C::actOperateChannel, L::aclCommon, "actOperateChannel", QT_TRANSLATE_NOOP("QxMain", "&Operate"), QT_TRANSLATE_NOOP("QxMain", "Operate the selected channel"), "", "operate"},
    {C::actImportMemory, L::aclCommon, "actImportMemory", QT_TRANSLATE_NOOP("QxMain", "&Load memory dump..."), "", "Ctrl+I", "load-memory-dump"},
    {C::actHeatingMgmt, L::aclCommon, "actHeatingMgmt", QT_TRANSLATE_NOOP("QxMain", "&Heating Management"), "", "F11", ""},
    {C::actImportNames, L::aclCommon, "actImportNames", QT_TRANSLATE_NOOP("QxMain", "&Import old project file..."), "", "", "import-old-project"},
    {C::actExportMemory, L::aclCommon, "actExportMemory", QT_TRANSLATE_NOOP("QxMain", "&Create memory dump..."), "", "Ctrl+E", ""},
    {C::actQuickRead, L::aclCommon, "actQuickRead", QT_TRANSLATE_NOOP("QxMain", "&Quick Read..."), "", "Ctrl+R", ""},
    {C::actQuickWrite, L::aclCommon, "actQuickWrite", QT_TRANSLATE_NOOP("QxMain", "&Quick Write"), "", "Ctrl+W", ""},
    {C::actClearDetectedChannels, L::aclCommon, "actClearDetectedChannels", QT_TRANSLATE_NOOP("QxMain", "&Clear"), "", "", ""},
    {C::actProjectInfo, L::aclCommon, "actProjectInfo", QT_TRANSLATE_NOOP("QxMain", "&Info"), "", "F12", "project-info"},
    {C::actToggleFilter, L::aclCommon, "actToggleFilter", QT_TRANSLATE_NOOP("QxMain", "&Hide disabled channels (reaction time = \"never\")"), "", "Alt+F", ""},
    {C::actMemoryDebugger, L::aclCommon, "actMemoryDebugger", QT_TRANSLATE_NOOP("QxMain", "&Memory Debugger"), "", "Ctrl+M", ""},
    {C::actChangeSerial, L::aclCommon, "actChangeSerial", QT_TRANSLATE_NOOP("QxMain", "Change &serial"), "", "", ""},
    {C::actQuickWriteChanges, L::aclCommon, "actQuickWriteChanges", QT_TRANSLATE_NOOP("QxMain", "&Quick Write (changes)"), "", "Ctrl+Alt+W", ""},
    {C::actLegend, L::aclCommon, "actLegend", QT_TRANSLATE_NOOP("QxMain", "&Legend"), "", "", ""},
    {C::actGroupedView, L::aclCommon, "actGroupedView", QT_TRANSLATE_NOOP("QxMain", "&Grouped"), "", "", "grouped-view"},
    {C::actSimpleView, L::aclCommon, "actSimpleView", QT_TRANSLATE_NOOP("QxMain", "&Simple"), "", "", "simple-view"},
    {C::actEnableWriteProtection, L::aclCommon, "actEnableWriteProtection", QT_TRANSLATE_NOOP("QxMain", "&Enable"), "", "", ""},
    {C::actDisableWriteProtection, L::aclCommon, "actDisableWriteProtection", QT_TRANSLATE_NOOP("QxMain", "&Disable"), "", "", ""},
    {C::actDebugWindow, L::aclCommon, "actDebugWindow", nullptr, "", "Ctrl+Alt+D", ""},
    {C::actOperateModule, L::aclCommon, "actOperateModule", QT_TRANSLATE_NOOP("QxMain", "&Operate"), QT_TRANSLATE_NOOP("QxMain", "Operate the selected module"), "", "operate"},
    {C::actRequestTime, L::aclCommon, "actRequestTime", QT_TRANSLATE_NOOP("QxMain", "Request Time"), "", "", ""},
    {C::actCopyChannelActions, L::aclCommon, "actCopyChannelActions", QT_TRANSLATE_NOOP("QxMain", "Copy"), "", "", ""},
    {C::actCopyModuleActions, L::aclCommon, "actCopyModuleActions", QT_TRANSLATE_NOOP("QxMain", "Copy"), "", "", ""},
    {C::actShowHintMarkers, L::aclCommon, "actShowHintMarkers", QT_TRANSLATE_NOOP("QxMain", "Show hint markers"), "", "Ctrl+F12", ""},
    {C::actRestartModule, L::aclCommon, "actRestartModule", QT_TRANSLATE_NOOP("QxMain", "&Restart module"), "", "", ""},
    {C::actSettings, L::aclCommon, "actSettings", QT_TRANSLATE_NOOP("QxMain", "Settings"), "", "", "settings"},
    {C::actOpenBackup, L::aclCommon, "actOpenBackup", QT_TRANSLATE_NOOP("QxMain", "Open back-up"), "", "", "open-backup"},
    {C::actSaveProjectAs, L::aclCommon, "actSaveProjectAs", QT_TRANSLATE_NOOP("QxMain", "Save project as"), "", "", "save-project-as"},
    {C::actScanModule, L::aclCommon, "actScanModule", QT_TRANSLATE_NOOP("QxMain", "&Scan"), "", "", ""},
    {C::actRenameDetected, L::aclCommon, "actRenameDetected", QT_TRANSLATE_NOOP("QxMain", "&Rename"), "", "", ""},
    {C::actDetectorJumpToProject, L::aclCommon, "actDetectorJumpToProject", QT_TRANSLATE_NOOP("QxMain", "Goto in project"), "", "", ""},

    {C::actNewProject, L::aclRibbon, "actNewProject", QT_TRANSLATE_NOOP("QxMain", "Ne&w"), QT_TRANSLATE_NOOP("QxMain", "Create a new project"), "", "new-project"},
    {C::actOpenProject, L::aclRibbon, "actOpenProject", QT_TRANSLATE_NOOP("QxMain", "&Open"), QT_TRANSLATE_NOOP("QxMain", "Open an existing project"), "", "open-project"},
    {C::actSaveProject, L::aclRibbon, "actSaveProject", QT_TRANSLATE_NOOP("QxMain", "&Save"), QT_TRANSLATE_NOOP("QxMain", "Save changes"), "Ctrl+S", "save-project"},
    {C::actCloseProject, L::aclRibbon, "actCloseProject", QT_TRANSLATE_NOOP("QxMain", "&Close"), QT_TRANSLATE_NOOP("QxMain", "Close current project"), "", "close-project"},
    {C::actQuickConnect, L::aclRibbon, "actQuickConnect", QT_TRANSLATE_NOOP("QxMain", "&Quick connect"), QT_TRANSLATE_NOOP("QxMain", "Connect using remembered connection settings"), "", "quick-connect"},
    {C::actConnect, L::aclRibbon, "actConnect", QT_TRANSLATE_NOOP("QxMain", "Co&nnect"), QT_TRANSLATE_NOOP("QxMain", "Connect"), "", "connect"},
    {C::actDisconnect, L::aclRibbon, "actDisconnect", QT_TRANSLATE_NOOP("QxMain", "Disconn&ect"), QT_TRANSLATE_NOOP("QxMain", "Disconnect"), "", "disconnect"},
    {C::actSynchronize, L::aclRibbon, "actSynchronize", QT_TRANSLATE_NOOP("QxMain", "Synchronize"), QT_TRANSLATE_NOOP("QxMain", "Synchronize changes"), "", "synchronize"},
    {C::actScan, L::aclRibbon, "actScan", QT_TRANSLATE_NOOP("QxMain", "Scan"), QT_TRANSLATE_NOOP("QxMain", "Scan the connected Quorix for modules"), "F5", "scan"},
    {C::actSetClock, L::aclRibbon, "actSetClock", QT_TRANSLATE_NOOP("QxMain", "Sync clock"), QT_TRANSLATE_NOOP("QxMain", "Synchronize the time to the connected Quorix"), "", "sync-clock"},
    {C::actReplaceModule, L::aclRibbon, "actReplaceModule", QT_TRANSLATE_NOOP("QxMain", "&Replace a module"), QT_TRANSLATE_NOOP("QxMain", "Replace a (defective) module"), "", "replace-module"},
    {C::actPowerUsage, L::aclRibbon, "actPowerUsage", QT_TRANSLATE_NOOP("QxMain", "&Power consumption"), QT_TRANSLATE_NOOP("QxMain", "Calculate the power consumption of the Quorix installation"), "Alt+P", "power-consumption"},
    {C::actAdvancedMode, L::aclRibbon, "actAdvancedMode", QT_TRANSLATE_NOOP("QxMain", "Ad&vanced mode"), QT_TRANSLATE_NOOP("QxMain", "Go into advanced mode "), "Shift+Ctrl+F10", "advanced-mode"},
    {C::actFirmwareUpdates, L::aclRibbon, "actFirmwareUpdates", QT_TRANSLATE_NOOP("QxMain", "Firmware &updates"), QT_TRANSLATE_NOOP("QxMain", "Update the firmware of your Quorix modules"), "", "firmware-updates"},
    {C::actUnassignAddresses, L::aclRibbon, "actUnassignAddresses", QT_TRANSLATE_NOOP("QxMain", "Unassign addresses"), QT_TRANSLATE_NOOP("QxMain", "Unassign all module addresses"), "", "unassign-addresses"},
    {C::actManuals, L::aclRibbon, "actManuals", QT_TRANSLATE_NOOP("QxMain", "Manuals"), QT_TRANSLATE_NOOP("QxMain", "View manuals"), "", "manuals"},
    {C::actDimmerReplacementWizard, L::aclRibbon, "actDimmerReplacementWizard", QT_TRANSLATE_NOOP("QxMain", "Replace dimmer"), QT_TRANSLATE_NOOP("QxMain", "Dimmer Replacement Wizard (VOR20->VIZ21(-R))"), "", "replace-dimmer"},
    {C::actReplaceModuleWizard, L::aclRibbon, "actReplaceModuleWizard", QT_TRANSLATE_NOOP("QxMain", "Replace module"), "", "", "replace-module"},
    {C::actProgramStepOverview, L::aclRibbon, "actProgramStepOverview", QT_TRANSLATE_NOOP("QxMain", "Program steps"), "", "", "program-steps"},
    {C::actTroubleshooting, L::aclRibbon, "actTroubleshooting", QT_TRANSLATE_NOOP("QxMain", "&Troubleshooting"), "", "", "troubleshooting"},
    {C::actGoToSarnik, L::aclRibbon, "actGoToSarnik", QT_TRANSLATE_NOOP("QxMain", "Go to Sarnik"), "", "", "go-to-sarnik"},
    {C::actEnableFeedbackLeds, L::aclRibbon, "actEnableFeedbackLeds", QT_TRANSLATE_NOOP("QxMain", "Enable feedback leds"), "", "", "feedback-leds"},
    {C::actEnergyManagement, L::aclRibbon, "actEnergyManagement", QT_TRANSLATE_NOOP("QxMain", "Energy Management"), "", "", "energy-management"},
    {C::actCopyModule, L::aclRibbon, "actCopyModule", QT_TRANSLATE_NOOP("QxMain", "Copy a module"), QT_TRANSLATE_NOOP("QxMain", "Copy the settings and actions of a module to another module"), "", "copy-module"},

    {C::actAddModule, L::aclProjectToolbar, "actAddModule", QT_TRANSLATE_NOOP("QxMain", "&Add Module..."), QT_TRANSLATE_NOOP("QxMain", "Add a new module"), "", "add-module"},
    {C::actRemoveModule, L::aclProjectToolbar, "actRemoveModule", QT_TRANSLATE_NOOP("QxMain", "&Remove Module(s)"), QT_TRANSLATE_NOOP("QxMain", "Remove selected module(s)"), "", "remove-module"},
    {C::actExpandAll, L::aclProjectToolbar, "actExpandAll", QT_TRANSLATE_NOOP("QxMain", "&Expand All"), QT_TRANSLATE_NOOP("QxMain", "Expand all"), "", "expand-all"},
    {C::actCollapseAll, L::aclProjectToolbar, "actCollapseAll", QT_TRANSLATE_NOOP("QxMain", "&Collapse All"), QT_TRANSLATE_NOOP("QxMain", "Collapse All"), "", "collapse-all"},
    {C::actSearchModule, L::aclProjectToolbar, "actSearchModule", QT_TRANSLATE_NOOP("QxMain", "&Search"), QT_TRANSLATE_NOOP("QxMain", "Find a module or channel"), "Ctrl+F", "search"},
    {C::actRename, L::aclProjectToolbar, "actRename", QT_TRANSLATE_NOOP("QxMain", "&Rename"), QT_TRANSLATE_NOOP("QxMain", "Rename"), "", "rename"},
    {C::actChangeAddress, L::aclProjectToolbar, "actChangeAddress", QT_TRANSLATE_NOOP("QxMain", "&Change Address..."), QT_TRANSLATE_NOOP("QxMain", "Change the address of the selected module. This can only be done when connected."), "F3", "change-address"},
    {C::actConfigureModule, L::aclProjectToolbar, "actConfigureModule", QT_TRANSLATE_NOOP("QxMain", "&Configure..."), QT_TRANSLATE_NOOP("QxMain", "Configure additional module settings"), "F6", "configure"},
    {C::actMacroWizard, L::aclProjectToolbar, "actMacroWizard", QT_TRANSLATE_NOOP("QxMain", "Macro wizard"), "", "", "macro-wizard"},
    {C::actMacroAllOn, L::aclProjectToolbar, "actMacroAllOn", QT_TRANSLATE_NOOP("QxMain", "Add 'All on'"), "", "", "macro-all-on"},
    {C::actMacroAllOff, L::aclProjectToolbar, "actMacroAllOff", QT_TRANSLATE_NOOP("QxMain", "Add 'All off'"), "", "", "macro-all-off"},
    {C::actMacroBlindsUp, L::aclProjectToolbar, "actMacroBlindsUp", QT_TRANSLATE_NOOP("QxMain", "Add 'All blinds up'"), "", "", "macro-blinds-up"},
    {C::actMacroBlindsDown, L::aclProjectToolbar, "actMacroBlindsDown", QT_TRANSLATE_NOOP("QxMain", "Add 'All blinds down'"), "", "", "macro-blinds-down"},
    {C::actMacroMonitoring, L::aclProjectToolbar, "actMacroMonitoring", QT_TRANSLATE_NOOP("QxMain", "Add 'Status monitoring'"), "", "", "macro-monitoring"},
    {C::actMacroAllOffAndMonitoring, L::aclProjectToolbar, "actMacroAllOffAndMonitoring", QT_TRANSLATE_NOOP("QxMain", "Add 'All off with monitoring'"), "", "", "macro-all-off-monitoring"},
    {C::actDecimalAddresses, L::aclProjectToolbar, "actDecimalAddresses", QT_TRANSLATE_NOOP("QxMain", "&Decimal addresses"), "", "Alt+D", "decimal-addresses"},
    {C::actHexadecimalAddresses, L::aclProjectToolbar, "actHexadecimalAddresses", QT_TRANSLATE_NOOP("QxMain", "&Hexadecimal addresses (default)"), "", "Alt+H", "hexadecimal-addresses"},
    {C::actAddressHelp, L::aclProjectToolbar, "actAddressHelp", QT_TRANSLATE_NOOP("QxMain", "What is this?"), "", "", "address-help"},
    {C::actFactoryDefaults, L::aclProjectToolbar, "actFactoryDefaults", QT_TRANSLATE_NOOP("QxMain", "&Factory Defaults"), QT_TRANSLATE_NOOP("QxMain", "Reset module to factory defaults"), "", "factory-defaults"},
    {C::actOperate, L::aclProjectToolbar, "actOperate", QT_TRANSLATE_NOOP("QxMain", "Operate"), "", "", "operate"},
    {C::actTerminator, L::aclProjectToolbar, "actTerminator", QT_TRANSLATE_NOOP("QxMain", "&Terminator"), QT_TRANSLATE_NOOP("QxMain", "Add/remove a terminator indication"), "", "terminator"},
    {C::actEditRemark, L::aclProjectToolbar, "actEditRemark", QT_TRANSLATE_NOOP("QxMain", "&Remark..."), QT_TRANSLATE_NOOP("QxMain", "Edit remark"), "F4", "remark"},
    {C::actEditLayers, L::aclProjectToolbar, "actEditLayers", QT_TRANSLATE_NOOP("QxMain", "&Layers..."), QT_TRANSLATE_NOOP("QxMain", "Show/hide layers"), "", "layers"},
    {C::actAssignLayers, L::aclProjectToolbar, "actAssignLayers", QT_TRANSLATE_NOOP("QxMain", "Change &layer..."), QT_TRANSLATE_NOOP("QxMain", "Assign to a layer"), "", "assign-layer"},
    {C::actClearActions, L::aclProjectToolbar, "actClearActions", QT_TRANSLATE_NOOP("QxMain", "&Clear"), QT_TRANSLATE_NOOP("QxMain", "Delete all actions"), "", "clear"},
    {C::actModuleRemark, L::aclProjectToolbar, "actModuleRemark", QT_TRANSLATE_NOOP("QxMain", "Module remark"), "", "", "remark"},

    {C::actAddAction, L::aclActions, "actAddAction", QT_TRANSLATE_NOOP("QxMain", "&Add"), QT_TRANSLATE_NOOP("QxMain", "Add a new action"), "", "add"},
    {C::actEditAction, L::aclActions, "actEditAction", QT_TRANSLATE_NOOP("QxMain", "&Edit"), QT_TRANSLATE_NOOP("QxMain", "Edit selected action"), "", "edit"},
    {C::actDeleteAction, L::aclActions, "actDeleteAction", QT_TRANSLATE_NOOP("QxMain", "&Delete"), QT_TRANSLATE_NOOP("QxMain", "Delete selected action"), "", "delete"},
};
// This checks the number of rows, not their order. CommandInfo() uses the id as an index, so each
// row must also stand at the position of its enumerator: actNewProject has the value 33 and must
// be row 33, counted from 0. Two swapped rows would still compile and give both commands the wrong
// caption, shortcut and picture. CommandCount is derived from actDeleteAction, so that enumerator
// has to stay the last one, or the constant must change with it.
static_assert(std::size(CommandRows) == std::size_t(CommandCount), "one row per command");

} // namespace

// The span views a constant array with static lifetime, so it and the references from
// CommandInfo() stay valid for the whole run.
std::span<const TCommandInfo> CommandTable()
{
    return CommandRows;
}

// A direct index without a range check: the id must be one of the enumerators, not a number cast
// from elsewhere.
const TCommandInfo& CommandInfo(TCommandId id)
{
    return CommandRows[std::size_t(id)];
}

QIcon CommandPicture(TCommandId id)
{
    const char* picture = CommandInfo(id).Picture;
    // The first character is read without a null test, so a row without a picture must hold an
    // empty string and not nullptr, unlike Caption, which may be null. Several commands may name
    // the same file: the three operate commands all use "operate".
    return *picture ? IconResource(QStringLiteral("commands"), QLatin1String(picture)) : QIcon();
}

QIcon SynchronizePicture(int synchronizeImage)
{
    // Any number other than 7 falls back to the command's own picture, so the 8 that
    // ComputeCommandStates() delivers needs no case of its own.
    return synchronizeImage == 7 ? IconResource(QStringLiteral("commands"), QStringLiteral("synchronize-changes"))
                                 : CommandPicture(C::actSynchronize);
}

QIcon AdvancedModePicture(bool advancedMode)
{
    // The way back has no command of its own, so its picture is named here and not in the table.
    return advancedMode ? IconResource(QStringLiteral("commands"), QStringLiteral("normal-mode"))
                        : CommandPicture(C::actAdvancedMode);
}

// Rebuilds the list by filtering the table, so positions count only the commands of the requested
// list. For aclActions this gives add 0, edit 1 and delete 2, although these rows stand at the end
// of the full table. Moving a row within its list therefore moves its picture number too.
void LoadCommandPictures(TImageList& list, TCommandList commands)
{
    // Pictures left from an earlier fill would shift the new ones away from their commands'
    // positions.
    list.Clear();
    for (const TCommandInfo& command : CommandRows) {
        // Commands without a picture are added as well, with a null icon and an empty name.
        // Skipping them would break the numbering: actHeatingMgmt has no picture but takes
        // position 4 of aclCommon, which leaves 5 for actImportNames.
        if (command.List == commands)
            list.Add(CommandPicture(command.Id), QLatin1String(command.Picture));
    }
}

// Starts from a result in which each command is enabled and visible, then applies the rules from
// top to bottom. A command that no rule mentions, such as actExit or actNewProject, therefore
// stays available at all times. Some later rules read results of earlier ones, so the order
// matters there.
TCommandStates ComputeCommandStates(const TCommandState& s)
{
    TCommandStates r;
    // Assigns Enabled and leaves Visible alone. A second call for the same command would replace
    // the first answer, not combine with it, so all conditions of a command belong in one
    // expression.
    auto enable = [&r](std::initializer_list<C> ids, bool value) {
        for (C id : ids)
            r[id].Enabled = value;
    };
    // The Module and Channel fields of the state describe the first selected node and mean nothing
    // without a selection. The rules below therefore pair most of them with these flags.
    const bool module = s.SelectedModules > 0;
    const bool channel = s.SelectedChannels > 0;
    const bool oneModule = s.SelectedModules == 1;

    // These ask only for a connection. Commands such as actReplaceModule and actChangeAddress do
    // not look at the selection here.
    enable({C::actHeatingMgmt, C::actUnassignAddresses, C::actFirmwareUpdates, C::actScan, C::actReplaceModule,
            C::actDimmerReplacementWizard, C::actReplaceModuleWizard, C::actChangeAddress},
           s.Online);
    enable({C::actSaveProject, C::actCloseProject, C::actPowerUsage, C::actEnergyManagement, C::actProgramStepOverview,
            C::actAddModule, C::actEditLayers, C::actProjectInfo, C::actSaveProjectAs, C::actImportNames},
           s.Active);
    enable({C::actCopyModule}, s.Active && s.HasModules);
    // Being connected is not enough for these two; the project must also contain modules.
    enable({C::actSynchronize, C::actSetClock}, s.Online && s.HasModules);
    // Connecting blocks both directions. With a project open, offline and Connecting set, neither
    // this rule nor the next holds, so actConnect, actQuickConnect and actDisconnect are all
    // disabled until the attempt ends. Since one rule needs Online and the other its opposite,
    // connecting and disconnecting are never offered together.
    enable({C::actDisconnect}, s.Online && !s.Connecting);
    enable({C::actConnect, C::actQuickConnect}, s.Active && !s.Online && !s.Connecting);
    enable({C::actExpandAll, C::actCollapseAll}, s.Active && s.HasModules);
    // Unlike expanding and collapsing, searching asks only for modules and not for Active.
    enable({C::actSearchModule}, s.HasModules);
    enable({C::actConfigureModule}, s.CanConfigureSelection);
    enable({C::actEditRemark}, module);
    // The answer comes from the first selected module, even when several are selected.
    enable({C::actTerminator}, module && s.ModuleCanSetTerminator);
    enable({C::actAssignLayers, C::actRemoveModule, C::actEnableWriteProtection, C::actDisableWriteProtection}, module);
    // Any module selection is enough. The channel's own answer counts only when no module is
    // selected.
    enable({C::actRename}, module || (channel && s.ChannelRenamable));
    // Allows no channel or a single one: 0 and 1 pass, 2 does not. The number of selected modules
    // plays no part.
    r.MacroButtonEnabled = s.Active && s.SelectedChannels < 2;
    enable({C::actEnableFeedbackLeds}, s.Online && module);
    // SelectedModulesResettable speaks for the whole selection, so a single module with main
    // address 255 disables the command for all. The separate test for a selection is needed
    // because a statement about every selected module says nothing when there is none.
    enable({C::actFactoryDefaults}, module && s.SelectedModulesResettable);
    // Adds operability to the conditions of the next rule, so whenever this command is enabled,
    // restarting the module is too.
    enable({C::actOperateModule}, s.Online && module && s.ModuleDetected && s.ModuleOperable);
    enable({C::actRestartModule, C::actChangeSerial, C::actRequestTime}, s.Online && module && s.ModuleDetected);
    // Visibility does not depend on the connection. Offline, a module that offers the time still
    // shows the command, but disabled by the rule above.
    r[C::actRequestTime].Visible = module && s.ModuleOffersTime;
    enable({C::actScanModule}, s.Online && module);
    // Kept in the result because the rule for actAddAction reads it further down.
    r.ModuleActionsMenu.Enabled = module && s.ModuleHasModuleActions;
    enable({C::actCopyModuleActions}, module && s.ModuleHubHasActions);
    // The menu can be visible and disabled at once: a module with a test mode shows it offline as
    // well, but it opens up only when the module is detected on a live connection.
    r.TestModeMenu.Enabled = s.Online && module && s.ModuleDetected;
    r.TestModeMenu.Visible = module && s.ModuleHasTestMode;
    // The two are exact opposites and ignore the selection. Without a selected module the enabling
    // entry can still read true, and it is TestModeMenu above that carries the condition on the
    // selection.
    r.TestModeDisableEnabled = s.ModuleTestModeEnabled;
    r.TestModeEnableEnabled = !s.ModuleTestModeEnabled;
    r.ChannelActionsMenu.Enabled = channel && s.ChannelTakesActions;
    enable({C::actCopyChannelActions}, channel && s.ChannelHasActions);
    // Uses the detection flag of the channel's module, not ModuleDetected, which belongs to the
    // first selected module.
    enable({C::actOperateChannel}, s.Online && channel && s.ChannelModuleDetected && s.ChannelOperable);
    r.AdvancedMenu.Visible = s.AdvancedMode;
    // Exactly one module is required, not at least one: with two selected both commands are
    // disabled. No connection is asked for, so they also work offline.
    enable({C::actImportMemory, C::actExportMemory}, s.AdvancedMode && oneModule);
    enable({C::actMemoryDebugger}, s.AdvancedMode);
    // One rule for reading and writing: write protection disables actQuickRead together with the
    // two write commands. Advanced mode is not required.
    enable({C::actQuickRead, C::actQuickWrite, C::actQuickWriteChanges},
           s.Online && oneModule && !s.ModuleWriteProtected && s.ModuleDetected);
    // Must follow the rules for both menus. Enabled starts as true, so reading either menu before
    // its rule has run would enable this command regardless of the selection.
    enable({C::actAddAction}, r.ModuleActionsMenu.Enabled || r.ChannelActionsMenu.Enabled);
    enable({C::actEditAction, C::actDeleteAction}, s.ActionSelected);
    enable({C::actClearActions}, s.ActionPanesHaveNodes);
    // Follows whichever of the two specific commands is available and, for the same reason as
    // actAddAction, must come after both of their rules.
    enable({C::actOperate}, r[C::actOperateModule].Enabled || r[C::actOperateChannel].Enabled);
    // Only visibility follows the setting; the command itself stays enabled. The panel flag below
    // takes the same value, so the two appear and disappear together.
    r[C::actOpenBackup].Visible = s.AutoBackup;
    r.OpenBackupPanelVisible = s.AutoBackup;
    // A docked log alone does not show the tab; a project must be open as well.
    r.LoggingTabVisible = s.Active && s.LoggingDocked;
    r.ClearRecentVisible = s.RecentCount > 0;
    // These numbers must match the test in SynchronizePicture(), which looks for 7.
    r.SynchronizeImage = s.HasSyncChanges ? 7 : 8;
    // Created disabled and hidden; no rule turns it on.
    r[C::actShowHintMarkers] = {false, false};
    return r;
}

// Selected channels take precedence: as soon as there is one, the module list is not looked at.
// With channels of modules A, A and B the answer is false; with A, A and A it is the answer for A.
bool CanConfigureSelection(std::span<const TConfigureTarget> modules, std::span<const TConfigureTarget> channels)
{
    if (channels.size() == 1)
        return channels.front().Configurable;
    if (channels.size() > 1) {
        // Comparing each channel with the first is enough to prove that they share one module.
        // Modules are compared by address, and the pointer is never followed.
        for (const TConfigureTarget& c : channels)
            if (c.Module != channels.front().Module)
                return false;
        // All channels belong to the same module at this point, so the first one's flag speaks for
        // all of them.
        return channels.front().Configurable;
    }
    // Reached only without channels. The size test must come first, as front() on an empty span is
    // undefined; an empty selection and two or more modules both give false.
    return modules.size() == 1 && modules.front().Configurable;
}

} // namespace Quorix
