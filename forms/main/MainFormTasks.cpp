// The main window's commands that scan the bus and move module memory.
#include "forms/main/MainForm.h"

#include "forms/common/FileDialogs.h"
#include "forms/main/SoftwareUpdateForm.h"
#include "forms/tasks/MemoryTransferDialog.h"
#include "forms/tasks/QuickTransfer.h"
#include "forms/tasks/ScanProgressDialog.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/ModuleChecks.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Format.h"
#include "Quorix/Memory.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QDir>
#include <QFileInfo>

namespace Quorix {

namespace {
// The title arrives untranslated and is looked up here, so callers mark it with QT_TRANSLATE_NOOP
// in the same QxMain context; otherwise the text would be missing from the translation files.
TFileDialogRequest MemoryFileRequest(bool save, const char* title)
{
    TFileDialogRequest request;
    request.Save = save;
    request.Title = Tr("QxMain", title);
    request.Filter = Tr("QxMain", "QuorixLink Memory File (*.mod);;All Files (*.*)");
    request.DefaultSuffix = QStringLiteral("mod");
    return request;
}
} // namespace

void TMainForm::Scan()
{
    ScanBus(this, *FProject, 0, 255);
    ApplyTreeFilter();
    ScheduleUpdate();
}

void TMainForm::ScanModule()
{
    // Only the main address of the selected module is scanned, unlike Scan, which covers 0 to 255.
    if (const TModule* module = FSelection.Module())
        FProject->Scan(module->MainAddress());
}

void TMainForm::QuickTransfer(TTransferMode mode, bool onlyChanges)
{
    // The nodes are collapsed around the whole transfer. The work sits in RunQuickTransfer because
    // it has several early returns, and the restore has to follow each of them.
    CollapseModuleNodes();
    RunQuickTransfer(mode, onlyChanges);
    RestoreModuleNodes();
}

void TMainForm::RunQuickTransfer(TTransferMode mode, bool onlyChanges)
{
    TModule* module = FSelection.Module();
    // The facts are gathered first and QuickTransferStep alone decides on them. Without a module,
    // the module facts keep their initial values.
    TQuickTransferFacts facts;
    facts.Online = FProject->Online();
    facts.SelectedModules = int(FSelection.Modules.size());
    if (module) {
        facts.ImageEmpty = module->Memory().Size() == 0;
        facts.WriteProtected = module->WriteProtected();
        // The known builds are there from the start: this never waits for the firmware images.
        facts.Supported = !FFirmware || IsModuleSupported(*module, FFirmware->HistoryTable());
        facts.UniqueAddress = HasUniqueMainAddress(*FProject, *module);
    }
    // Only qtTransfer leaves the switch and goes on; the other steps return, so the tree update at
    // the end follows a transfer dialog only.
    switch (QuickTransferStep(facts)) {
    case TQuickTransferStep::qtNothing: return;
    case TQuickTransferStep::qtOutOfDate: ShowSoftwareUpdateForm(this, FSettings); return;
    case TQuickTransferStep::qtAddressError:
        ShowError(Tr("QxMain",
                     "A module can not be synchronized if it has address FF(hex) or 255(dec), or if the address "
                     "is not unique."));
        return;
    case TQuickTransferStep::qtTransfer: break;
    }
    {
        // The block ends the dialog's life before the tree is filtered and updated.
        TMemoryTransferDialog dialog(this);
        dialog.setWindowModality(Qt::WindowModal);
        // This needs a module, so QuickTransferStep must not answer qtTransfer for the facts of an
        // empty selection.
        dialog.SetModules({module});
        dialog.SetMode(mode);
        dialog.SetOnlyWriteChanges(onlyChanges);
        ExecDialog(dialog);
    }
    ApplyTreeFilter();
    ScheduleUpdate();
}

void TMainForm::ImportMemory()
{
    TModule* module = FSelection.Module();
    if (!module)
        return;
    const QString fileName =
        AskFileName(this, MemoryFileRequest(false, QT_TRANSLATE_NOOP("QxMain", "Import memory file")));
    // An empty name means that no file was chosen.
    if (fileName.isEmpty())
        return;
    // A file of another size belongs to another module type or build: loading it would scramble
    // the module's settings.
    const qint64 fileSize = QFileInfo(fileName).size();
    // The sizes must match exactly: a file of 1024 bytes is refused for a module of 2048 bytes,
    // and so is the reverse. A file that does not exist counts as 0 bytes.
    if (fileSize != module->Memory().Size()) {
        ShowError(Format(Tr("QxMain",
                            "The memory file holds %d bytes, but the memory of this module holds %d bytes. The "
                            "file was not loaded."),
                         {static_cast<long long>(fileSize), module->Memory().Size()}));
        return;
    }
    // An equal size does not prove that the file comes from the same module type and build, so
    // that part is left to the user to confirm.
    if (AskWarningYesNo(Tr("QxMain", "Before you continue, please confirm that the selected file is\r\n100% compatible "
                                  "with this module.\r\n\r\nThe build and module type of the module that this file "
                                  "was created from\r\nmust match exactly with the target module's build and module "
                                  "type.")) != TModalResult::mrYes)
        return;
    try {
        module->Memory().LoadFromFile(fileName);
    } catch (const Exception& e) {
        ShowError(e.Message());
        // A failed load ends here, before Deserialize, so the module's settings are not read from
        // a memory that may be only partly loaded.
        return;
    }
    // The settings are read anew from the loaded memory. Without this step the module would keep
    // its old settings, and the next Serialize would put them back over the imported bytes.
    module->Deserialize();
    ApplyTreeFilter();
    ScheduleUpdate();
}

void TMainForm::ExportMemory()
{
    TModule* module = FSelection.Module();
    if (!module)
        return;
    TFileDialogRequest request = MemoryFileRequest(true, QT_TRANSLATE_NOOP("QxMain", "Dump memory file"));
    // The proposed name joins the formatted main address and the type name with an underscore,
    // which tells exports of several modules apart.
    const QString proposed = Format(QStringLiteral("%s_%s.mod"), {FormatAddress(module->MainAddress()),
                                                                  QString(ModuleTypeInfo(module->TypeId()).Name)});
    // The request's folder carries the proposed file name as well, joined to the project path.
    request.Folder = QDir(FSettings.ProjectPath()).filePath(proposed);
    const QString fileName = AskFileName(this, request);
    if (fileName.isEmpty())
        return;
    // Changed settings must reach the memory before it is saved, or the file would hold older
    // values. It happens after the file name is known, so a cancelled export leaves the memory as
    // it was.
    module->Serialize();
    try {
        module->Memory().SaveToFile(fileName);
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
}

} // namespace Quorix
