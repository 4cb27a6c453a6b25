// The main window's Operate commands and its help markers.
#include "forms/main/MainForm.h"

#include "forms/common/HintImageFrame.h"
#include "forms/operate/OperateRules.h"
#include "forms/operate/OperateWindow.h"

#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Module/Module.h"

#include <QAction>
#include <QApplication>

#include <algorithm>

namespace Quorix {

// FOperatedModules keeps this to one window per module. A second request for the same module
// returns at once and does not apply its preselected channels to the open window.
void TMainForm::OpenOperateWindow(TModule& module, const std::vector<TChannel*>& preselected)
{
    if (std::find(FOperatedModules.begin(), FOperatedModules.end(), &module) != FOperatedModules.end())
        return;
    FOperatedModules.push_back(&module);
    auto* window = new TNewControlDialog(this, module, FResources);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetSelectedChannels(preselected);
    // The module's address is kept only as a key to compare, never dereferenced, so the entry can
    // be removed whatever has become of the module. Without this removal the module could not be
    // opened again.
    window->OnMyClose = [this, key = &module](TNewControlDialog*) {
        FOperatedModules.erase(std::remove(FOperatedModules.begin(), FOperatedModules.end(), key),
                               FOperatedModules.end());
    };
    window->show();
}

void TMainForm::OperateModule()
{
    TModule* module = FSelection.Module();
    if (!module)
        return;
    TChannel* hub = HubChannel(*module);
    // The hub channel is preselected only if it can be operated; otherwise the window opens with
    // no channel selected.
    OpenOperateWindow(*module, hub && CanOperate(*hub) ? std::vector<TChannel*>{hub} : std::vector<TChannel*>{});
}

void TMainForm::OperateChannel()
{
    if (TChannel* channel = FSelection.Channel())
        OpenOperateWindow(channel->Parent(), FSelection.Channels);
}

TNewControlDialog* TMainForm::OperateWindowOf(const TModule& module) const
{
    // Operate windows are children of this window, so no separate list of them is kept. Modules
    // are compared by identity, not by address.
    for (QObject* child : children())
        if (auto* window = dynamic_cast<TNewControlDialog*>(child); window && window->Module() == &module)
            return window;
    return nullptr;
}

void TMainForm::CloseOperateWindows()
{
    // A copy of the child list, since closing a window can change the original during the loop.
    const QObjectList windows = children();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto* window = dynamic_cast<TNewControlDialog*>(*it); window && window->Module())
            window->close();
}

void TMainForm::ToggleHintMarkers()
{
    // The setting changes first, because ApplyHintMarkers reads the new state back from it.
    FSettings.SetShowHintMarkers(!FSettings.ShowHintMarkers());
    ApplyHintMarkers();
}

void TMainForm::ApplyHintMarkers()
{
    const bool show = FSettings.ShowHintMarkers();
    Action(TCommandId::actShowHintMarkers)->setChecked(show);
    // All top-level windows are searched, so markers in dialogs that are already open change too.
    // The cast picks the markers out of the ordinary labels.
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QLabel* label : window->findChildren<QLabel*>())
            if (auto* marker = dynamic_cast<THintImageFrame*>(label))
                marker->UpdateVisibility(show);
}

} // namespace Quorix
