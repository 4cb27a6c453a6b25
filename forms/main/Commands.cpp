#include "forms/main/Commands.h"

#include "app/QxMod/ImageList.h"

#include <QIcon>

#include <cstddef>

namespace Quorix {

namespace {

using C = TCommandId;
using L = TCommandList;

const TCommandInfo CommandRows[] = {
    {C::actExit, L::aclCommon, "actExit", "E&xit", "Exit this application", "Alt+F4", "exit"},
    {C::actShowAboutDlg, L::aclCommon, "actShowAboutDlg", "&About...", "", "", "about"},
    {C::actOperateChannel, L::aclCommon, "actOperateChannel", "&Operate", "Operate the selected channel", "", "operate"},
    {C::actImportMemory, L::aclCommon, "actImportMemory", "&Load memory dump...", "", "Ctrl+I", "load-memory-dump"},
    {C::actHeatingMgmt, L::aclCommon, "actHeatingMgmt", "&Heating Management", "", "F11", ""},
    {C::actImportNames, L::aclCommon, "actImportNames", "&Import old project file...", "", "", "import-old-project"},
    {C::actExportMemory, L::aclCommon, "actExportMemory", "&Create memory dump...", "", "Ctrl+E", ""},
    {C::actQuickRead, L::aclCommon, "actQuickRead", "&Quick Read...", "", "Ctrl+R", ""},
    {C::actQuickWrite, L::aclCommon, "actQuickWrite", "&Quick Write", "", "Ctrl+W", ""},
    {C::actClearDetectedChannels, L::aclCommon, "actClearDetectedChannels", "&Clear", "", "", ""},
    {C::actProjectInfo, L::aclCommon, "actProjectInfo", "&Info", "", "F12", "project-info"},
    {C::actToggleFilter, L::aclCommon, "actToggleFilter", "&Hide disabled channels (reaction time = \"never\")", "", "Alt+F", ""},
    {C::actMemoryDebugger, L::aclCommon, "actMemoryDebugger", "&Memory Debugger", "", "Ctrl+M", ""},
    {C::actChangeSerial, L::aclCommon, "actChangeSerial", "Change &serial", "", "", ""},
    {C::actQuickWriteChanges, L::aclCommon, "actQuickWriteChanges", "&Quick Write (changes)", "", "Ctrl+Alt+W", ""},
    {C::actLegend, L::aclCommon, "actLegend", "&Legend", "", "", ""},
    {C::actGroupedView, L::aclCommon, "actGroupedView", "&Grouped", "", "", "grouped-view"},
    {C::actSimpleView, L::aclCommon, "actSimpleView", "&Simple", "", "", "simple-view"},
    {C::actEnableWriteProtection, L::aclCommon, "actEnableWriteProtection", "&Enable", "", "", ""},
    {C::actDisableWriteProtection, L::aclCommon, "actDisableWriteProtection", "&Disable", "", "", ""},
    {C::actDebugWindow, L::aclCommon, "actDebugWindow", "actDebugWindow", "", "Ctrl+Alt+D", ""},
    {C::actOperateModule, L::aclCommon, "actOperateModule", "&Operate", "Operate the selected module", "", "operate"},
    {C::actRequestTime, L::aclCommon, "actRequestTime", "Request Time", "", "", ""},
    {C::actCopyChannelActions, L::aclCommon, "actCopyChannelActions", "Copy", "", "", ""},
    {C::actCopyModuleActions, L::aclCommon, "actCopyModuleActions", "Copy", "", "", ""},
    {C::actShowHintMarkers, L::aclCommon, "actShowHintMarkers", "Show hint markers", "", "Ctrl+F12", ""},
    {C::actRestartModule, L::aclCommon, "actRestartModule", "&Restart module", "", "", ""},
    {C::actSettings, L::aclCommon, "actSettings", "Settings", "", "", "settings"},
    {C::actOpenBackup, L::aclCommon, "actOpenBackup", "Open back-up", "", "", "open-backup"},
    {C::actSaveProjectAs, L::aclCommon, "actSaveProjectAs", "Save project as", "", "", "save-project-as"},
    {C::actScanModule, L::aclCommon, "actScanModule", "&Scan", "", "", ""},
    {C::actRenameDetected, L::aclCommon, "actRenameDetected", "&Rename", "", "", ""},
    {C::actDetectorJumpToProject, L::aclCommon, "actDetectorJumpToProject", "Goto in project", "", "", ""},

    {C::actNewProject, L::aclRibbon, "actNewProject", "&New", "Create a new project", "", "new-project"},
    {C::actOpenProject, L::aclRibbon, "actOpenProject", "&Open", "Open an existing project", "", "open-project"},
    {C::actSaveProject, L::aclRibbon, "actSaveProject", "&Save", "Save changes", "Ctrl+S", "save-project"},
    {C::actCloseProject, L::aclRibbon, "actCloseProject", "&Close", "Close current project", "", "close-project"},
    {C::actQuickConnect, L::aclRibbon, "actQuickConnect", "&Quick connect", "Connect using remembered connection settings", "", "quick-connect"},
    {C::actConnect, L::aclRibbon, "actConnect", "Co&nnect", "Connect", "", "connect"},
    {C::actDisconnect, L::aclRibbon, "actDisconnect", "&Disconnect", "Disconnect", "", "disconnect"},
    {C::actSynchronize, L::aclRibbon, "actSynchronize", "Synchronize", "Synchronize changes", "", "synchronize"},
    {C::actScan, L::aclRibbon, "actScan", "Scan", "Scan the connected Quorix for modules", "F5", "scan"},
    {C::actSetClock, L::aclRibbon, "actSetClock", "Sync clock", "Synchronize the time to the connected Quorix", "", "sync-clock"},
    {C::actReplaceModule, L::aclRibbon, "actReplaceModule", "&Replace a module", "Replace a (defective) module", "", "replace-module"},
    {C::actPowerUsage, L::aclRibbon, "actPowerUsage", "&Power consumption", "Calculate the power consumption of the Quorix installation", "Alt+P", "power-consumption"},
    {C::actAdvancedMode, L::aclRibbon, "actAdvancedMode", "&Advanced mode", "Go into advanced mode ", "Shift+Ctrl+F10", "advanced-mode"},
    {C::actFirmwareUpdates, L::aclRibbon, "actFirmwareUpdates", "&Firmware updates", "Update the firmware of your Quorix modules", "", "firmware-updates"},
    {C::actUnassignAddresses, L::aclRibbon, "actUnassignAddresses", "Unassign addresses", "Unassign all module addresses", "", "unassign-addresses"},
    {C::actManuals, L::aclRibbon, "actManuals", "Manuals", "View manuals", "", "manuals"},
    {C::actDimmerReplacementWizard, L::aclRibbon, "actDimmerReplacementWizard", "Replace dimmer", "Dimmer Replacement Wizard (VOR20->VIZ21(-R))", "", "replace-dimmer"},
    {C::actReplaceModuleWizard, L::aclRibbon, "actReplaceModuleWizard", "Replace module", "", "", "replace-module"},
    {C::actProgramStepOverview, L::aclRibbon, "actProgramStepOverview", "Program steps", "", "", "program-steps"},
    {C::actTroubleshooting, L::aclRibbon, "actTroubleshooting", "&Troubleshooting", "", "", "troubleshooting"},
    {C::actGoToSarnik, L::aclRibbon, "actGoToSarnik", "Go to Sarnik", "", "", "go-to-sarnik"},
    {C::actEnableFeedbackLeds, L::aclRibbon, "actEnableFeedbackLeds", "Enable feedback leds", "", "", "feedback-leds"},
    {C::actEnergyManagement, L::aclRibbon, "actEnergyManagement", "Energy Management", "", "", "energy-management"},
    {C::actCopyModule, L::aclRibbon, "actCopyModule", "Copy a module", "Copy the settings and actions of a module to another module", "", "copy-module"},

    {C::actAddModule, L::aclProjectToolbar, "actAddModule", "&Add Module...", "Add a new module", "", "add-module"},
    {C::actRemoveModule, L::aclProjectToolbar, "actRemoveModule", "&Remove Module(s)", "Remove selected module(s)", "", "remove-module"},
    {C::actExpandAll, L::aclProjectToolbar, "actExpandAll", "&Expand All", "Expand all", "", "expand-all"},
    {C::actCollapseAll, L::aclProjectToolbar, "actCollapseAll", "&Collapse All", "Collapse All", "", "collapse-all"},
    {C::actSearchModule, L::aclProjectToolbar, "actSearchModule", "&Search", "Find a module or channel", "Ctrl+F", "search"},
    {C::actRename, L::aclProjectToolbar, "actRename", "&Rename", "Rename", "", "rename"},
    {C::actChangeAddress, L::aclProjectToolbar, "actChangeAddress", "&Change Address...", "Change the address of the selected module. This can only be done when connected.", "F3", "change-address"},
    {C::actConfigureModule, L::aclProjectToolbar, "actConfigureModule", "&Configure...", "Configure additional module settings", "F6", "configure"},
    {C::actMacroWizard, L::aclProjectToolbar, "actMacroWizard", "Macro wizard", "", "", "macro-wizard"},
    {C::actMacroAllOn, L::aclProjectToolbar, "actMacroAllOn", "Add 'All on'", "", "", "macro-all-on"},
    {C::actMacroAllOff, L::aclProjectToolbar, "actMacroAllOff", "Add 'All off'", "", "", "macro-all-off"},
    {C::actMacroBlindsUp, L::aclProjectToolbar, "actMacroBlindsUp", "Add 'All blinds up'", "", "", "macro-blinds-up"},
    {C::actMacroBlindsDown, L::aclProjectToolbar, "actMacroBlindsDown", "Add 'All blinds down'", "", "", "macro-blinds-down"},
    {C::actMacroMonitoring, L::aclProjectToolbar, "actMacroMonitoring", "Add 'Status monitoring'", "", "", "macro-monitoring"},
    {C::actMacroAllOffAndMonitoring, L::aclProjectToolbar, "actMacroAllOffAndMonitoring", "Add 'All off with monitoring'", "", "", "macro-all-off-monitoring"},
    {C::actDecimalAddresses, L::aclProjectToolbar, "actDecimalAddresses", "&Decimal addresses", "", "Alt+D", "decimal-addresses"},
    {C::actHexadecimalAddresses, L::aclProjectToolbar, "actHexadecimalAddresses", "&Hexadecimal addresses (default)", "", "Alt+H", "hexadecimal-addresses"},
    {C::actAddressHelp, L::aclProjectToolbar, "actAddressHelp", "What is this?", "", "", "address-help"},
    {C::actFactoryDefaults, L::aclProjectToolbar, "actFactoryDefaults", "&Factory Defaults", "Reset module to factory defaults", "", "factory-defaults"},
    {C::actOperate, L::aclProjectToolbar, "actOperate", "Operate", "", "", "operate"},
    {C::actTerminator, L::aclProjectToolbar, "actTerminator", "&Terminator", "Add/remove a terminator indication", "", "terminator"},
    {C::actEditRemark, L::aclProjectToolbar, "actEditRemark", "&Remark...", "Edit remark", "F4", "remark"},
    {C::actEditLayers, L::aclProjectToolbar, "actEditLayers", "&Layers...", "Show/hide layers", "", "layers"},
    {C::actAssignLayers, L::aclProjectToolbar, "actAssignLayers", "Change &layer...", "Assign to a layer", "", "assign-layer"},
    {C::actClearActions, L::aclProjectToolbar, "actClearActions", "&Clear", "Delete all actions", "", "clear"},
    {C::actModuleRemark, L::aclProjectToolbar, "actModuleRemark", "Module remark", "", "", "remark"},

    {C::actAddAction, L::aclActions, "actAddAction", "&Add", "Add a new action", "", "add"},
    {C::actEditAction, L::aclActions, "actEditAction", "&Edit", "Edit selected action", "", "edit"},
    {C::actDeleteAction, L::aclActions, "actDeleteAction", "&Delete", "Delete selected action", "", "delete"},
};
static_assert(std::size(CommandRows) == std::size_t(CommandCount), "one row per command");

} // namespace

std::span<const TCommandInfo> CommandTable()
{
    return CommandRows;
}

const TCommandInfo& CommandInfo(TCommandId id)
{
    return CommandRows[std::size_t(id)];
}

QIcon CommandPicture(TCommandId id)
{
    const char* picture = CommandInfo(id).Picture;
    return *picture ? IconResource(QStringLiteral("commands"), QLatin1String(picture)) : QIcon();
}

QIcon SynchronizePicture(int synchronizeImage)
{
    return synchronizeImage == 7 ? IconResource(QStringLiteral("commands"), QStringLiteral("synchronize-changes"))
                                 : CommandPicture(C::actSynchronize);
}

QIcon AdvancedModePicture(bool advancedMode)
{
    return advancedMode ? IconResource(QStringLiteral("commands"), QStringLiteral("normal-mode"))
                        : CommandPicture(C::actAdvancedMode);
}

void LoadCommandPictures(TImageList& list, TCommandList commands)
{
    list.Clear();
    for (const TCommandInfo& command : CommandRows) {
        if (command.List == commands)
            list.Add(CommandPicture(command.Id), QLatin1String(command.Picture));
    }
}

TCommandStates ComputeCommandStates(const TCommandState& s)
{
    TCommandStates r;
    auto enable = [&r](std::initializer_list<C> ids, bool value) {
        for (C id : ids)
            r[id].Enabled = value;
    };
    const bool module = s.SelectedModules > 0;
    const bool channel = s.SelectedChannels > 0;
    const bool oneModule = s.SelectedModules == 1;

    enable({C::actHeatingMgmt, C::actUnassignAddresses, C::actFirmwareUpdates, C::actScan, C::actReplaceModule,
            C::actDimmerReplacementWizard, C::actReplaceModuleWizard, C::actChangeAddress},
           s.Online);
    enable({C::actSaveProject, C::actCloseProject, C::actPowerUsage, C::actEnergyManagement, C::actProgramStepOverview,
            C::actAddModule, C::actEditLayers, C::actProjectInfo, C::actSaveProjectAs, C::actImportNames},
           s.Active);
    enable({C::actCopyModule}, s.Active && s.HasModules);
    enable({C::actSynchronize, C::actSetClock}, s.Online && s.HasModules);
    enable({C::actDisconnect}, s.Online && !s.Connecting);
    enable({C::actConnect, C::actQuickConnect}, s.Active && !s.Online && !s.Connecting);
    enable({C::actExpandAll, C::actCollapseAll}, s.Active && s.HasModules);
    enable({C::actSearchModule}, s.HasModules);
    enable({C::actConfigureModule}, s.CanConfigureSelection);
    enable({C::actEditRemark}, module);
    enable({C::actTerminator}, module && s.ModuleCanSetTerminator);
    enable({C::actAssignLayers, C::actRemoveModule, C::actEnableWriteProtection, C::actDisableWriteProtection}, module);
    enable({C::actRename}, module || (channel && s.ChannelRenamable));
    r.MacroButtonEnabled = s.Active && s.SelectedChannels < 2;
    enable({C::actEnableFeedbackLeds}, s.Online && module);
    enable({C::actFactoryDefaults}, module && s.SelectedModulesResettable);
    enable({C::actOperateModule}, s.Online && module && s.ModuleDetected && s.ModuleOperable);
    enable({C::actRestartModule, C::actChangeSerial, C::actRequestTime}, s.Online && module && s.ModuleDetected);
    r[C::actRequestTime].Visible = module && s.ModuleOffersTime;
    enable({C::actScanModule}, s.Online && module);
    r.ModuleActionsMenu.Enabled = module && s.ModuleHasModuleActions;
    enable({C::actCopyModuleActions}, module && s.ModuleHubHasActions);
    r.TestModeMenu.Enabled = s.Online && module && s.ModuleDetected;
    r.TestModeMenu.Visible = module && s.ModuleHasTestMode;
    r.TestModeDisableEnabled = s.ModuleTestModeEnabled;
    r.TestModeEnableEnabled = !s.ModuleTestModeEnabled;
    r.ChannelActionsMenu.Enabled = channel && s.ChannelTakesActions;
    enable({C::actCopyChannelActions}, channel && s.ChannelHasActions);
    enable({C::actOperateChannel}, s.Online && channel && s.ChannelModuleDetected && s.ChannelOperable);
    r.AdvancedMenu.Visible = s.AdvancedMode;
    enable({C::actImportMemory, C::actExportMemory}, s.AdvancedMode && oneModule);
    enable({C::actMemoryDebugger}, s.AdvancedMode);
    enable({C::actQuickRead, C::actQuickWrite, C::actQuickWriteChanges},
           s.Online && oneModule && !s.ModuleWriteProtected && s.ModuleDetected);
    enable({C::actAddAction}, r.ModuleActionsMenu.Enabled || r.ChannelActionsMenu.Enabled);
    enable({C::actEditAction, C::actDeleteAction}, s.ActionSelected);
    enable({C::actClearActions}, s.ActionPanesHaveNodes);
    enable({C::actOperate}, r[C::actOperateModule].Enabled || r[C::actOperateChannel].Enabled);
    r[C::actOpenBackup].Visible = s.AutoBackup;
    r.OpenBackupPanelVisible = s.AutoBackup;
    r.LoggingTabVisible = s.Active && s.LoggingDocked;
    r.ClearRecentVisible = s.RecentCount > 0;
    r.SynchronizeImage = s.HasSyncChanges ? 7 : 8;
    // Created disabled and hidden; no rule turns it on.
    r[C::actShowHintMarkers] = {false, false};
    return r;
}

bool CanConfigureSelection(std::span<const TConfigureTarget> modules, std::span<const TConfigureTarget> channels)
{
    if (channels.size() == 1)
        return channels.front().Configurable;
    if (channels.size() > 1) {
        for (const TConfigureTarget& c : channels)
            if (c.Module != channels.front().Module)
                return false;
        return channels.front().Configurable;
    }
    return modules.size() == 1 && modules.front().Configurable;
}

} // namespace Quorix
