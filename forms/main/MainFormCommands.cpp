// The main window's project, connection, view and help commands.
#include "forms/main/MainForm.h"

#include "forms/common/FileDialogs.h"
#include "forms/main/AddressWarningDialog.h"
#include "forms/connect/AuthorizationKeyForm.h"
#include "forms/connect/ConnectionDialog.h"
#include "forms/main/OldProjectNames.h"
#include "forms/main/QuickConnect.h"
#include "forms/main/SearchDialog.h"
#include "forms/common/WaitDialogs.h"
#include "forms/project/NewProjectDialog.h"
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"

#include "app/QxApp/ActionGuide.h"
#include "app/QxApp/Folders.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/NameRules.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxConfig/History.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxProj/Project.h"
#include "app/QxProj/ProjectErrors.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/Transfer.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/IO/TcpBus.h"
#include "Quorix/IO/USBPnPGroup.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>

namespace Quorix {

namespace {
// Carries out the main window's commands for project files, bus connections, tree display and
// help. BindCommands ties command identifiers to handlers. Creating or opening a project first
// goes through CloseProject, which can refuse, and both ways of opening share OpenProjectFile.
// SaveChanges and SaveProjectAs call each other: the first asks for a name when there is no usable
// one, the second sets the name and lets the first write the file. Connection handlers work on the
// project's bus wrapper and call UpdateOnlineState after an attempt, so that the window follows
// the result.
QString ProjectFilter()
{
    return Tr("QxMain", "QuorixLink Project File (*.qzp);;All Files (*.*)");
}
} // namespace

// The navigation and the detector page must exist before this runs, because BindDetectorCommands
// connects to the one and sets callbacks on the other at once. The lambdas here only capture the
// window, so members such as FTree are looked up when a command runs.
void TMainForm::BindCommands()
{
    using C = TCommandId;
    BindCommand(C::actNewProject, [this] { NewProject(); });
    BindCommand(C::actOpenProject, [this] { OpenProjectFromDialog(); });
    BindCommand(C::actOpenBackup, [this] { OpenBackupFromDialog(); });
    BindCommand(C::actSaveProject, [this] { SaveChanges(); });
    BindCommand(C::actSaveProjectAs, [this] { SaveProjectAs(); });
    BindCommand(C::actCloseProject, [this] { CloseProject(); });
    BindCommand(C::actExit, [this] { close(); });
    BindCommand(C::actImportNames, [this] { ImportNames(); });
    BindCommand(C::actQuickConnect, [this] { QuickConnect(); });
    BindCommand(C::actDisconnect, [this] { Disconnect(); });
    BindCommand(C::actConnect, [this] { Connect(); });
    BindCommand(C::actGoToSarnik, [this] { GoToSarnik(); });
    BindCommand(C::actToggleFilter, [this] { ToggleFilter(); });
    BindCommand(C::actDecimalAddresses, [this] { SetAddressNotation(true); });
    BindCommand(C::actHexadecimalAddresses, [this] { SetAddressNotation(false); });
    BindCommand(C::actAddressHelp, [this] { ShowAddressHelp(); });
    BindCommand(C::actExpandAll, [this] { FTree->expandAll(); });
    BindCommand(C::actCollapseAll, [this] {
        FTree->collapseAll();
        // Collapsing everything also closes the root, so it is opened again to keep its direct
        // children in view. The view shows the proxy, hence the mapping of the source model's
        // index.
        FTree->expand(FTreeProxy->mapFromSource(FTreeModel->RootIndex()));
    });
    BindCommand(C::actSearchModule, [this] {
        FSearchDialog->show();
        // Showing a dialog that is already visible does not bring it forward, so it is also raised
        // and given the focus.
        FSearchDialog->raise();
        FSearchDialog->activateWindow();
    });
    BindCommand(C::actAdvancedMode, [this] { ToggleAdvancedMode(); });
    BindCommand(C::actTroubleshooting, [this] { ShowTroubleshooting(); });
    BindCommand(C::actProjectInfo, [this] { ShowProjectInfo(); });
    BindCommand(C::actSettings, [this] { ShowSettings(); });
    BindCommand(C::actEditRemark, [this] { EditRemark(); });
    BindCommand(C::actModuleRemark, [this] { EditModuleRemark(); });
    BindCommand(C::actAssignLayers, [this] { AssignLayers(); });
    BindCommand(C::actOperateModule, [this] { OperateModule(); });
    BindCommand(C::actOperateChannel, [this] { OperateChannel(); });
    // A selected channel takes precedence; with no channel selected the command falls back to the
    // module.
    BindCommand(C::actOperate, [this] { FSelection.Channels.empty() ? OperateModule() : OperateChannel(); });
    BindCommand(C::actShowHintMarkers, [this] { ToggleHintMarkers(); });
    BindModuleCommands();
    BindDetectorCommands();
    BindToolCommands();
    BindInstallationCommands();
    BindActionCommands();
    BindCommand(C::actMemoryDebugger, [this] { ShowMemoryDebugger(); });
    BindCommand(C::actScan, [this] { Scan(); });
    BindCommand(C::actScanModule, [this] { ScanModule(); });
    BindCommand(C::actQuickRead, [this] { QuickTransfer(TTransferMode::tmRead, false); });
    BindCommand(C::actQuickWrite, [this] { QuickTransfer(TTransferMode::tmWrite, false); });
    // Uses the same write mode as actQuickWrite; only the last argument makes it the command for
    // changes.
    BindCommand(C::actQuickWriteChanges, [this] { QuickTransfer(TTransferMode::tmWrite, true); });
    BindCommand(C::actImportMemory, [this] { ImportMemory(); });
    BindCommand(C::actExportMemory, [this] { ExportMemory(); });
}

// Returns false when the user backs out or the save does not succeed, and callers must then leave
// the current project alone. With no active project there is nothing to ask and the answer is
// true.
bool TMainForm::CloseProject()
{
    if (!FProject->Active())
        return true;
    if (FProject->HasChanges()) {
        const TModalResult answer =
            AskConfirmation(Tr("QxMain", "Do you want to save changes to your project before closing?"), true);
        // An answer of mrNone counts as Cancel, so a question left unanswered never discards
        // changes. Only an explicit No closes without saving.
        if (answer == TModalResult::mrCancel || answer == TModalResult::mrNone)
            return false;
        // SaveChanges may lead to the file dialog; cancelling there returns false and stops the
        // close as well, since the changes are still unsaved.
        if (answer == TModalResult::mrYes && !SaveChanges())
            return false;
    }
    // Comes after the questions, so that a cancelled close leaves the operate windows open.
    CloseOperateWindows();
    return FProject->Close();
}

// Closes the current project before trying the new file, so a failed open ends with no project
// rather than with the previous one. Failures are reported here, and callers only need to stop on
// false.
bool TMainForm::OpenProjectFile(const QString& fileName)
{
    if (!CloseProject())
        return false;
    // Open takes no file name, so the project has to be given it first.
    FProject->SetFileName(fileName);
    bool opened = false;
    QString reason;
    try {
        // Failure arrives in two ways: a false result, which adds no reason to the message, or an
        // exception, whose text is appended to it.
        opened = FProject->Open();
    } catch (const Exception& e) {
        opened = false;
        reason = QStringLiteral("\r\n") + e.Message();
    } catch (const std::exception& e) {
        // Whatever else a file brings about while it opens leaves it unopened, also at start-up,
        // where nothing would catch it and the program would end.
        opened = false;
        reason = QStringLiteral("\r\n") + QString::fromUtf8(e.what());
    }
    if (!opened) {
        // A file that failed after it was read stays closed.
        FProject->Close();
        ShowError(Tr("QxMain", "Failed to open project") + QStringLiteral("\r\n\r\n")
                  + QDir::toNativeSeparators(fileName) + reason);
    }
    return opened;
}

void TMainForm::NewProject()
{
    if (!CloseProject())
        return;
    // The flag stays set until the wizard has been destroyed at the end of the inner block, so
    // code running during its destruction still sees a project being created.
    FCreatingProject = true;
    {
        // The USB group and the discovery are optional: without them the wizard gets a null
        // pointer and an empty set of targets.
        TNewProjectDialog wizard({FSettings, *FProject, FResources ? &FResources->USBGroup() : nullptr,
                                  FDiscovery ? *FDiscovery : TDiscoveryTargets()},
                                 this);
        wizard.setWindowModality(Qt::WindowModal);
        ExecDialog(wizard);
    }
    FCreatingProject = false;
    // The wizard's own result is not looked at. The previous project was closed above, so an
    // active project at this point is the one just created.
    if (FProject->Active()) {
        ShowActionsPage();
        FHistory->Add(FProject->FileName(), true);
    }
    UpdateOnlineState();
}

bool TMainForm::OpenProject(const QString& fileName)
{
    if (!OpenProjectFile(fileName))
        return false;
    // Remembers the folder as the start of the next open dialog: after opening
    // /home/user/plans/house.qzp that is /home/user/plans. A failed open returns earlier and
    // changes neither this folder nor the recent list.
    FSettings.SetProjectPath(QFileInfo(fileName).absolutePath());
    FHistory->Add(fileName, true);
    ShowActionsPage();
    return true;
}

// Differs from OpenProject in that the file is only a source: it does not enter the recent list
// and the project does not keep its name.
bool TMainForm::OpenBackup(const QString& fileName)
{
    if (!OpenProjectFile(fileName))
        return false;
    // Without a name the next SaveChanges goes to the save dialog, so saving does not silently
    // overwrite the backup. Must come after the open, which needs the name.
    FProject->SetFileName(QString());
    FSettings.SetProjectPath(QString());
    ShowActionsPage();
    // The file name was cleared after the project opened, so the caption has to be brought up to
    // date again.
    UpdateCaption();
    return true;
}

// Returns true only when the project was written. CloseProject and SaveProjectAs both rely on
// this, the latter to decide whether the new name is kept.
bool TMainForm::SaveChanges()
{
    const QString fileName = FProject->FileName();
    // A project without a name, or one whose folder has gone, such as a removed drive, cannot be
    // written where it was and goes to the save dialog. That dialog calls back here with the
    // chosen name.
    if (fileName.isEmpty() || !QFileInfo(fileName).absoluteDir().exists())
        return SaveProjectAs();
    bool saved = false;
    // This text serves when Save returns false without an exception; the handlers below replace or
    // extend it.
    QString failure = Tr("QxMain", "Failed to save current project.\r\n\r\nIs the project already open in another "
                                   "instance of QuorixLink?\r\nTry using Save Project As under a new file name.");
    try {
        saved = FProject->Save(FSettings.AutoBackup());
    } catch (const EProjectTextError& e) {
        // The field to change is named; another file would fail the same way.
        failure = Tr("QxMain", "Failed to save current project.") + QStringLiteral("\r\n\r\n") + e.Message();
    } catch (const Exception& e) {
        // The reason (a full disk) after the usual advice.
        failure += QStringLiteral("\r\n\r\n") + e.Message();
    }
    if (!saved)
        ShowError(failure);
    UpdateCaption();
    return saved;
}

// Returns false both when the dialog is cancelled and when writing fails, so a close that asked
// for the save is stopped in either case.
bool TMainForm::SaveProjectAs()
{
    TFileDialogRequest request;
    request.Save = true;
    request.Title = Tr("QxMain", "Save project as");
    request.Filter = ProjectFilter();
    request.DefaultSuffix = QStringLiteral("qzp");
    // The documents folder (a fresh account may not have it yet) with the project's name.
    QString proposed = FProject->Name();
    // The base name runs up to the last dot, so house.v2.qzp proposes house.v2.
    if (proposed.isEmpty())
        proposed = QFileInfo(FProject->FileName()).completeBaseName();
    // A slash in the project's name would be taken for a folder: House/Garage becomes
    // House-Garage.qzp.
    proposed.replace(QLatin1Char('/'), QLatin1Char('-'));
    // With neither a project name nor a file name the dialog gets just the folder, not a file
    // called .qzp.
    request.Folder = QDir(GetSpecialFolderPath(QStandardPaths::DocumentsLocation, true))
                         .filePath(proposed.isEmpty() ? QString() : proposed + QStringLiteral(".qzp"));
    const QString fileName = AskFileName(this, request);
    // Cancelled: nothing was saved, whatever name the project has (its folder may be gone).
    if (fileName.isEmpty())
        return false;
    // SaveChanges writes to the project's current file name, so the new one has to be set before
    // it is known to work. The old name is kept to put back if the save fails.
    const QString previous = FProject->FileName();
    FProject->SetFileName(fileName);
    // The new name goes into the recent list only once the project is in it.
    const bool saved = SaveChanges();
    if (!saved)
        FProject->SetFileName(previous);
    UpdateCaption();
    if (saved)
        FHistory->Add(fileName, true);
    return saved;
}

void TMainForm::OpenProjectFromDialog()
{
    TFileDialogRequest request;
    request.Title = Tr("QxMain", "Open an existing project");
    request.Filter = ProjectFilter();
    request.DefaultSuffix = QStringLiteral("qzp");
    request.Folder = FSettings.ProjectPath();
    const QString fileName = AskFileName(this, request);
    if (!fileName.isEmpty())
        OpenProject(fileName);
}

void TMainForm::OpenBackupFromDialog()
{
    TFileDialogRequest request;
    request.Title = Tr("QxMain", "Open a backed-up project");
    request.Filter = ProjectFilter();
    request.DefaultSuffix = QStringLiteral("qzp");
    // Starts in the backup folder and leaves the remembered project folder out of it. The chosen
    // file goes to OpenBackup rather than OpenProject, so the project loses the backup's name.
    request.Folder = GetBackupFolder();
    const QString fileName = AskFileName(this, request);
    if (!fileName.isEmpty())
        OpenBackup(fileName);
}

void TMainForm::OpenRecentEntry()
{
    const QListWidgetItem* item = FRecentList->currentItem();
    if (!item)
        return;
    // The item's text serves as the file's path and as the key for removing it from the history,
    // so the list has to show the names unshortened.
    const QString fileName = item->text();
    if (QFileInfo::exists(fileName)) {
        OpenProject(fileName);
        return;
    }
    // Reached only when the file is missing. The entry is removed only after a Yes, as the file
    // may be on a drive that is absent for now.
    if (AskConfirmation(Tr("QxMain",
                           "The project file you selected no longer exists. Do you want to remove it from the "
                           "recent list?"),
                        false)
        == TModalResult::mrYes)
        FHistory->Remove(fileName);
}

void TMainForm::ClearRecentList()
{
    if (AskConfirmation(Tr("QxMain", "Do you wish to clear the list of recently opened projects?"), false) ==
        TModalResult::mrYes)
        FHistory->Clear();
    // The list is filled again whatever the answer was; after a No it shows the same entries.
    FillRecentList();
}

// Takes over module names from an older project file into the open project, matching modules by
// address. Modules without an entry in the file keep their names.
void TMainForm::ImportNames()
{
    TFileDialogRequest request;
    request.Title = Tr("QxMain", "Open an existing project");
    request.Filter = Tr("QxMain", "QuorixLink 6/7 Project File (*.yq *.ini);;All Files (*.*)");
    request.DefaultSuffix = QStringLiteral("yq");
    request.Folder = FSettings.ProjectPath();
    const QString fileName = AskFileName(this, request);
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(Tr("QxMain", "The selected file did not contain any valid module names."));
        return;
    }
    const QHash<QString, QString> names = ReadOldProjectNames(file.readAll());
    // One object handles the names of all modules, so that its notice can be read once after the
    // loop.
    TNamesFromFile stored;
    int count = 0;
    for (TModule* module : FProject->Modules()) {
        // The look-up is by exact text: the keys from ReadOldProjectNames must have the form that
        // FormatAddress gives, in lower case.
        const auto found = names.constFind(FormatAddress(module->MainAddress()).toLower());
        if (found == names.constEnd())
            continue;
        // The name is fitted using the module's own caption size, which is why this happens per
        // module and not when the file is read.
        module->SetCaption(stored.Fix(found.value(), module->CaptionSize()));
        // The new name belongs in the module's image like any other rename.
        module->Serialize();
        ++count;
    }
    FTreeModel->Refresh();
    if (count > 0) {
        const QString notice = stored.Notice();
        ShowInformation(Format(Tr("QxMain", "QuorixLink was able to import %d module name(s)."), {count}) +
                        (notice.isEmpty() ? QString() : QStringLiteral("\n\n") + notice));
    } else
        ShowError(Tr("QxMain", "The selected file did not contain any valid module names."));
}

// Connects along the route that ChooseQuickConnect picks from the stored connection and the number
// of USB devices, or hands over to the connection wizard when that is the route.
void TMainForm::QuickConnect()
{
    const TConnection& connection = FProject->Connection();
    const TUSBPnPGroup* usb = FResources ? &FResources->USBGroup() : nullptr;
    // Without resources there is no USB group, which counts as zero devices.
    const TQuickConnectChoice choice = ChooseQuickConnect(connection, usb ? usb->Count() : 0);
    if (choice.Route == TQuickConnectRoute::qcWizard) {
        Connect();
        return;
    }
    // The stored password is used unless the user confirms another in the prompt. An entered key
    // is written back to the project only when the user asks to remember it.
    QString key = connection.NetworkPassword;
    if (choice.AskKey) {
        // Cancel connects without a key.
        QString entered;
        bool remember = false;
        if (AskAuthorizationKey(this, entered, remember)) {
            key = entered;
            if (remember)
                FProject->Connection().NetworkPassword = entered;
        }
    }
    try {
        std::unique_ptr<TCustomBus> bus = BuildQuickConnectBus(choice, connection, key, usb);
        // Pins concern TCP connections only, so other buses skip this. It has to happen before
        // OpenBus, which takes the bus over and starts connecting.
        if (auto* tcp = dynamic_cast<TTcpBus*>(bus.get()))
            tcp->SetCertificatePins(FSettings.CertificatePins());
        OpenBus(std::move(bus));
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

// The result has three states: empty when the wizard was not confirmed, otherwise true or false as
// DoConnect reports. GoToSarnik depends on the difference between giving up and a failed attempt.
std::optional<bool> TMainForm::Connect(bool onlySarnik)
{
    std::optional<bool> attempted;
    {
        TConnectionDialog wizard({FSettings, *FProject, FResources ? &FResources->USBGroup() : nullptr,
                                  FDiscovery ? *FDiscovery : TDiscoveryTargets()},
                                 this);
        wizard.setWindowModality(Qt::WindowModal);
        wizard.SetOnlyShowSarnikConnection(onlySarnik);
        if (ExecDialog(wizard) == QDialog::Accepted)
            attempted = wizard.DoConnect();
        // Freeing the confirmed wizard saves its defaults, after the connection attempt.
    }
    UpdateOnlineState();
    return attempted;
}

void TMainForm::GoToSarnik()
{
    if (!FProject->Active()) {
        ShowError(Tr("QxMain", "To connect to a Sarnik, please open a project first."));
        return;
    }
    TBusWrapper& wrapper = FProject->BusWrapper();
    // Repeats until a network connection of the right kind exists or the user gives up. For
    // example, with a USB connection the first pass asks, disconnects and opens the wizard; a
    // failed attempt starts another pass, which skips the question as nothing is connected, and
    // cancelling the wizard ends the command.
    for (;;) {
        if (wrapper.Connected() && wrapper.ConnectionMethod() != TConnectionMethod::cnNetworkQuorix) {
            if (AskWarningYesNo(Tr("QxMain", "A connection to a Sarnik is required to navigate to it. Do you wish to "
                                            "disconnect from the current bus and open the connection dialog?"))
                != TModalResult::mrYes)
                return;
            Disconnect();
        }
        if (!wrapper.Connected()) {
            const std::optional<bool> attempted = Connect(true);
            // Only an attempt that was made and failed opens the wizard again. An empty result
            // means cancelled and falls through to the return below.
            if (attempted && !*attempted)
                continue;
        }
        if (!wrapper.Connected())
            return;
        // If the connection turned out to be of another kind, the loop goes round and asks about
        // disconnecting it.
        if (wrapper.ConnectionMethod() == TConnectionMethod::cnNetworkQuorix)
            break;
    }
    // A bus that is not TCP has no host to build an address from, so the page stays invalid and
    // nothing is opened.
    const auto* tcp = dynamic_cast<const TTcpBus*>(wrapper.Bus());
    const QUrl page = tcp ? GatewayWebPage(tcp->Host()) : QUrl();
    if (page.isValid())
        QDesktopServices::openUrl(page);
}

// Takes ownership of the bus and passes it on to the connecting dialog; the caller must not use it
// afterwards. A null bus is ignored.
void TMainForm::OpenBus(std::unique_ptr<TCustomBus> bus)
{
    if (!bus)
        return;
    ShowConnectingDialog(this, FProject->BusWrapper(), std::move(bus));
    UpdateOnlineState();
}

void TMainForm::Disconnect()
{
    FProject->BusWrapper().Close();
    UpdateOnlineState();
}

void TMainForm::ToggleFilter()
{
    const bool hide = Action(TCommandId::actToggleFilter)->isChecked();
    FSettings.SetHideDisabledChannels(hide);
    if (FHideDisabled->isChecked() != hide) {
        // The check box mirrors the command. Its signals are blocked so that setting it here does
        // not set off its own handlers for a change already being applied.
        const QSignalBlocker blocker(FHideDisabled);
        FHideDisabled->setChecked(hide);
    }
    FTreeProxy->SetHideDisabledChannels(hide);
    // Filtering can hide the selected node, so the selection is evaluated anew.
    TreeSelectionChanged();
}

void TMainForm::SetAddressNotation(bool decimal)
{
    UseDecimalAddresses = decimal;
    UpdateAddressRegions();
}

// The result tells whether the dialog was confirmed. The help command ignores it;
// ShowAddressWarningInfo uses it to decide whether the warning may go.
bool TMainForm::ShowAddressHelp()
{
    TAddressWarningDialog dialog(this);
    return ExecDialog(dialog) == QDialog::Accepted;
}

void TMainForm::ShowAddressWarningInfo()
{
    if (!ShowAddressHelp())
        return;
    // Reached only after confirmation; closing the help in another way keeps both the setting and
    // the panel.
    FSettings.SetShowAddressWarning(false);
    FAddressWarningPanel->hide();
    UpdateAddressRegions();
}

void TMainForm::ToggleAdvancedMode()
{
    if (FSettings.AdvancedMode()) {
        FSettings.SetAdvancedMode(false);
        FTree->setColumnHidden(int(TTreeColumn::tcSerial), true);
        ShowWarning(Tr("QxMain", "QuorixLink is now in Normal mode."));
        Action(TCommandId::actAdvancedMode)->setText(Tr("QxMain", CommandInfo(TCommandId::actAdvancedMode).Caption));
        Action(TCommandId::actAdvancedMode)->setIcon(AdvancedModePicture(false));
    } else {
        // The debug setting is tested first, so when it is on the question is not shown at all.
        // Leaving advanced mode, above, needs no confirmation.
        const bool on = FSettings.Debug().FastAdvancedMode()
            || AskWarningYesNo(Tr("QxMain",
                                  "Are you sure you want to enter Advanced mode?\r\n\r\nThis mode is "
                                  "intended for advanced users only. Incorrect settings or "
                                  "manipulations in advanced mode may render (parts of) your system "
                                  "unusable."))
                == TModalResult::mrYes;
        // Also stores a refusal, which leaves the setting at false as it was.
        FSettings.SetAdvancedMode(on);
        if (on) {
            FTree->setColumnHidden(int(TTreeColumn::tcSerial), false);
            ShowWarning(Tr("QxMain", "QuorixLink is now in Advanced mode."));
            Action(TCommandId::actAdvancedMode)->setText(Tr("QxMain", "&Normal mode"));
            Action(TCommandId::actAdvancedMode)->setIcon(AdvancedModePicture(true));
        }
    }
    UpdateCaption();
}

void TMainForm::ShowTroubleshooting()
{
    // The list's order has to match the numeric values of the language setting: 1 gives nl and
    // thus quorix-troubleshooting-guide-nl.pdf. A value outside the list falls back to en.
    const QString code = QStringList{QStringLiteral("en"), QStringLiteral("nl"), QStringLiteral("fr")}.value(
        int(FSettings.Language()), QStringLiteral("en"));
    const QString name = Format(QStringLiteral("quorix-troubleshooting-guide-%s.pdf"), {code});
    // Beside the program, never the current folder; the maker's online copy is not built in. The
    // message names the folder, so that the user can put the guide there.
    const QString folder = GetManualsFolder();
    const QString local = QDir(folder).filePath(name);
    if (!QFileInfo::exists(local))
        ShowError(Format(Tr("QxMain", "The file %s was not found in the folder %s."),
                         {name, QDir::toNativeSeparators(folder)}));
    else if (!OpenWithDesktop(QUrl::fromLocalFile(local)))
        ShowError(Format(Tr("QxMain", "The troubleshooting guide %s could not be opened."),
                         {QDir::toNativeSeparators(local)}));
}

} // namespace Quorix
