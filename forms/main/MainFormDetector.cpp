// The main window's detector page: its commands, and the page following the window.
#include "forms/main/MainForm.h"

#include "forms/main/DetectorPage.h"
#include "forms/models/ModuleTreeModel.h"

#include <QAction>
#include <QTabWidget>
#include <QTreeView>

namespace Quorix {

void TMainForm::BindDetectorCommands()
{
    using C = TCommandId;
    BindCommand(C::actClearDetectedChannels, [this] { FDetectorPage->ClearResults(); });
    BindCommand(C::actRenameDetected, [this] { FDetectorPage->RenameSelected(); });
    BindCommand(C::actDetectorJumpToProject, [this] { FDetectorPage->JumpToProject(); });

    // The detector listens exactly while its page is the navigation's current page.
    connect(FNavigation, &QTabWidget::currentChanged, this, [this] {
        if (FDetectorPage)
            FDetectorPage->SetListening(FNavigation->currentWidget() == FDetectorPage);
    });
    FDetectorPage->OnJump = [this](const TModule* module, const TChannel* channel) {
        if (channel)
            SelectChannelNode(channel);
        else
            SelectModuleNode(module);
    };
    FDetectorPage->OnShowNavigator = [this] { FNavigation->setCurrentIndex(0); };
    FDetectorPage->OnAddAction = [this] {
        UpdateActionStates();
        if (Action(C::actAddAction)->isEnabled())
            Action(C::actAddAction)->trigger();
    };
    FDetectorPage->OnRenamed = [this] {
        FTreeModel->Refresh();
        ApplyTreeFilter();
    };
}

} // namespace Quorix
