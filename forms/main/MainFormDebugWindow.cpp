// The main window's debug command: the debug window, with the windows of other features that its
// tests open.
#include "forms/main/MainForm.h"

#include "forms/config/dialogs/DaliColorPicker.h"
#include "forms/config/dialogs/EdgeLitPictureEditor.h"
#include "forms/tools/debug/DebugDialog.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxConfig/DebugSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Models/DaliChannels.h"

namespace Quorix {

namespace {

void ShowDebugDaliColorPicker(QWidget* owner, TDaliChannel& device)
{
    TDaliColorPickerDialog picker(owner);
    picker.SetDevice(&device);
    const TDaliColorLevel& color = device.Scenes().Item(0);
    picker.SetR(color.Red);
    picker.SetG(color.Green);
    picker.SetB(color.Blue);
    picker.SetW(color.White);
    ExecDialog(picker);
}

void ShowDebugEdgeLitEditor(QWidget* owner)
{
    TEdgeLitBitmapEditorDialog editor(owner);
    editor.ShowModal();
}

} // namespace

void TMainForm::ShowDebugWindow()
{
    if (FSettings.AdvancedMode() && FSettings.Debug().AllowDebugDialog()) {
        {
            TDebugDialog dialog(this, {FSettings, *FProject, ShowDebugDaliColorPicker, ShowDebugEdgeLitEditor});
            ExecDialog(dialog);
        }
        ApplyTypeSuffixes();
        RebuildTree();
        UpdateActionStates();
    }
    // The window may have changed the switch: every run of the command applies it, window or not.
    FProject->SetAllow255Packets(FSettings.Debug().DontWarnAddress255());
}

} // namespace Quorix
