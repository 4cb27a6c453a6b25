// The main window's packet log page and memory viewer.
#include "forms/main/MainForm.h"

#include "forms/packetlog/LoggingForm.h"
#include "forms/packetlog/MemoryDebugDialog.h"

#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Translate.h"

#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace Quorix {

// Takes the log window, or null to let go of it. The page is built on the first call and reused
// afterwards; FWorkspace must exist.
void TMainForm::SetLoggingForm(TLoggingForm* form)
{
    FLoggingForm = form;
    if (!FLoggingPage) {
        FLoggingPage = new QWidget(FWorkspace);
        FLoggingPage->setObjectName(QStringLiteral("tabLogging"));
        auto* layout = new QVBoxLayout(FLoggingPage);
        layout->setContentsMargins(0, 0, 0, 0);
        const int index = FWorkspace->addTab(FLoggingPage, Tr("QxMain", "Logging"));
        // Only the "Logging" tab has a close button: it detaches the packet log window.
        FWorkspace->setTabsClosable(true);
        // setTabsClosable gives each tab a button, so those of the other pages are removed again.
        // A tab added after this would have one.
        for (int i = 0; i < FWorkspace->count(); ++i) {
            if (i != index)
                FWorkspace->tabBar()->setTabButton(i, QTabBar::RightSide, nullptr);
        }
        connect(FWorkspace, &QTabWidget::tabCloseRequested, this, [this](int i) {
            if (FLoggingForm && FWorkspace->widget(i) == FLoggingPage)
                FLoggingForm->Detach();
        });
    }
    if (form) {
        form->OnDockChanged = [this] {
            UpdateLoggingTab();
            ScheduleUpdate();
        };
        // Docks now if the window is already showing; otherwise showEvent does it. FLoggingDocked
        // keeps the two from both docking.
        if (isVisible() && !FLoggingDocked) {
            FLoggingDocked = true;
            form->SetTabControl(FLoggingPage);
            form->Attach();
        }
    }
    UpdateLoggingTab();
}

TLoggingForm* TMainForm::LoggingForm() const
{
    return FLoggingForm;
}

// Runs at each showing of the window, but the flag lets just the first one with a log form dock
// it.
void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (FLoggingForm && !FLoggingDocked) {
        FLoggingDocked = true;
        FLoggingForm->SetTabControl(FLoggingPage);
        FLoggingForm->Attach();
    }
}

void TMainForm::UpdateLoggingTab()
{
    if (!FLoggingPage)
        return;
    // Hiding keeps the page in the tab widget, so indexOf still finds it when the tab returns.
    const bool visible = FProject->Active() && FLoggingForm && !FLoggingForm->IsDetached();
    FWorkspace->setTabVisible(FWorkspace->indexOf(FLoggingPage), visible);
}

void TMainForm::ShowMemoryDebugger()
{
    TModule* module = FSelection.Module();
    if (!module)
        return;
    TMemoryDebugDialog dialog(*module, this);
    dialog.setWindowModality(Qt::WindowModal);
    ExecDialog(dialog);
    // Repaints the tree in case the dialog changed something it displays.
    FTree->viewport()->update();
}

} // namespace Quorix
