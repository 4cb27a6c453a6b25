#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

class QIcon;

namespace Quorix {

class TImageList;

// Every command of the main window. The table below gives each its list, caption, hint and
// shortcut; a command does something once the window binds a handler to it.
enum class TCommandId : uint8_t {
    // aclCommon
    actExit, actShowAboutDlg, actOperateChannel, actImportMemory, actHeatingMgmt, actImportNames, actExportMemory,
    actQuickRead, actQuickWrite, actClearDetectedChannels, actProjectInfo, actToggleFilter, actMemoryDebugger,
    actChangeSerial, actQuickWriteChanges, actLegend, actGroupedView, actSimpleView, actEnableWriteProtection,
    actDisableWriteProtection, actDebugWindow, actOperateModule, actRequestTime, actCopyChannelActions,
    actCopyModuleActions, actShowHintMarkers, actRestartModule, actSettings, actOpenBackup, actSaveProjectAs,
    actScanModule, actRenameDetected, actDetectorJumpToProject,
    // aclRibbon
    actNewProject, actOpenProject, actSaveProject, actCloseProject, actQuickConnect, actConnect, actDisconnect,
    actSynchronize, actScan, actSetClock, actReplaceModule, actPowerUsage, actAdvancedMode, actFirmwareUpdates,
    actUnassignAddresses, actManuals, actDimmerReplacementWizard, actReplaceModuleWizard, actProgramStepOverview,
    actTroubleshooting, actGoToSarnik, actEnableFeedbackLeds, actEnergyManagement, actCopyModule,
    // aclProjectToolbar
    actAddModule, actRemoveModule, actExpandAll, actCollapseAll, actSearchModule, actRename, actChangeAddress,
    actConfigureModule, actMacroWizard, actMacroAllOn, actMacroAllOff, actMacroBlindsUp, actMacroBlindsDown,
    actMacroMonitoring, actMacroAllOffAndMonitoring, actDecimalAddresses, actHexadecimalAddresses, actAddressHelp,
    actFactoryDefaults, actOperate, actTerminator, actEditRemark, actEditLayers, actAssignLayers, actClearActions,
    actModuleRemark,
    // aclActions
    actAddAction, actEditAction, actDeleteAction,
};
inline constexpr int CommandCount = int(TCommandId::actDeleteAction) + 1;

// The list a command belongs to; it only decides the pictures of its buttons.
enum class TCommandList : uint8_t { aclCommon, aclRibbon, aclProjectToolbar, aclActions };

struct TCommandInfo
{
    TCommandId Id;
    TCommandList List;
    const char* Name;     // the action's object name
    const char* Caption;  // English source text; nullptr where the caption is the name (a service command)
    const char* Hint;     // empty where none is set
    const char* Shortcut; // QKeySequence text, empty where none is set
    const char* Picture;  // its file in resources/icons/commands, empty where it has none
};

// Every command, in the order of TCommandId.
std::span<const TCommandInfo> CommandTable();
const TCommandInfo& CommandInfo(TCommandId id);

// The picture of a command's buttons and menu items; a null icon where it has none. The pictures
// are drawn to scale, so the ribbon's large buttons take the same picture.
QIcon CommandPicture(TCommandId id);
// The picture of "Synchronize" for TCommandStates::SynchronizeImage: 7 while changes wait to be
// written, else the command's own.
QIcon SynchronizePicture(int synchronizeImage);
// The picture of "Advanced mode": the command's own while the program is in normal mode, the
// picture of the way back ("Normal mode") while it is in advanced mode.
QIcon AdvancedModePicture(bool advancedMode);
// Fills the image list with the pictures of the commands of one list in table order: a command's
// position in its list is the position of its picture (the project tool bar's address notation
// pictures 15 and 16).
void LoadCommandPictures(TImageList& list, TCommandList commands);

// What the enabling rules ask of the window, the project and the selection. The window fills it
// from the model once per pass; the rules read nothing else.
struct TCommandState
{
    bool Online = false;     // the installation's bus is assigned and connected
    bool Active = false;     // a project is open
    bool Connecting = false; // the bus wrapper is connecting
    bool HasModules = false;
    bool AdvancedMode = false;
    bool AutoBackup = false;
    bool HasSyncChanges = false;
    int SelectedModules = 0;
    int SelectedChannels = 0;
    bool LoggingDocked = false;
    int RecentCount = 0;
    // Of the first selected module.
    bool ModuleDetected = false;
    bool ModuleCanSetTerminator = false;
    bool ModuleOperable = false;
    bool ModuleOffersTime = false;
    bool ModuleHasModuleActions = false; // the catalogue lists module-level actions for its type
    bool ModuleHubHasActions = false;
    bool ModuleWriteProtected = false;
    bool ModuleHasTestMode = false;
    bool ModuleTestModeEnabled = false;
    // Every selected module has a main address other than 255 and a memory image.
    bool SelectedModulesResettable = false;
    bool CanConfigureSelection = false;
    // Of the first selected channel.
    bool ChannelRenamable = false;
    bool ChannelModuleDetected = false;
    bool ChannelOperable = false;
    bool ChannelTakesActions = false; // can be a subject or an initiator
    bool ChannelHasActions = false;
    // The action panes.
    bool ActionSelected = false;
    bool ActionPanesHaveNodes = false;
};

struct TCommandEnabling
{
    bool Enabled = true;
    bool Visible = true;
};

// The answer of one enabling pass: every command, and the controls that follow the same rules.
struct TCommandStates
{
    std::array<TCommandEnabling, CommandCount> Commands{};
    TCommandEnabling ModuleActionsMenu;
    TCommandEnabling ChannelActionsMenu;
    TCommandEnabling TestModeMenu;
    bool TestModeDisableEnabled = false;
    bool TestModeEnableEnabled = false;
    TCommandEnabling AdvancedMenu;
    bool MacroButtonEnabled = true;
    bool LoggingTabVisible = false;
    bool OpenBackupPanelVisible = false;
    bool ClearRecentVisible = false;
    // Picture of "Synchronize": 7 with changes still to write, else 8.
    int SynchronizeImage = 8;

    const TCommandEnabling& operator[](TCommandId id) const { return Commands[std::size_t(id)]; }
    TCommandEnabling& operator[](TCommandId id) { return Commands[std::size_t(id)]; }
};

// The enabling rules of the main window.
TCommandStates ComputeCommandStates(const TCommandState& state);

// What configuring asks of one selected node: its module and whether that module can be configured
// (it has a configuration window and a main address other than 0 and 255).
struct TConfigureTarget
{
    const void* Module = nullptr;
    bool Configurable = false;
};
// One module selected: that module; one channel selected: its module (this wins); several
// channels: all of one module, which must be configurable; otherwise false.
bool CanConfigureSelection(std::span<const TConfigureTarget> modules, std::span<const TConfigureTarget> channels);

} // namespace Quorix
