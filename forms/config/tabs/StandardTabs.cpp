/*
 * Connects two standard parts to a configuration window. The programs tab is built first, then its
 * clock alarms page is registered with the window, and last the tab object itself is handed over.
 * The overview button opens a modal form when clicked.
 */
#include "forms/config/tabs/StandardTabs.h"

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/overview/ProgramStepOverviewForm.h"
#include "forms/config/pages/ClockPages.h"
#include "forms/config/tabs/ProgramsHeadPage.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QPushButton>

#include <memory>
#include <utility>

namespace Quorix {

TProgramsHeadForm& AddProgramsHeadForm(TConfigForm& window, QTabWidget& pages)
{
    auto head = std::make_unique<TProgramsHeadForm>(pages, window.Module());
    // Moving the unique_ptr below passes on ownership but not the object's address, so this
    // reference still names the same head afterwards.
    TProgramsHeadForm& result = *head;
    TConfigFormClockAlarms* alarms = head->ClockAlarms();
    alarms->SetModule(&window.Module());
    window.AddPart(alarms->parentWidget(), alarms);
    window.SetProgramsTab(std::move(head));
    return result;
}

QPushButton* AddOverviewButton(TConfigForm& window)
{
    QPushButton* button = window.AddCommandButton(Tr("ConfigFrm", "&Overview"), "btnOverview");
    QObject::connect(button, &QPushButton::clicked, &window, [&window] {
        // A module without an installation makes the click do nothing.
        if (TQuorix* installation = window.Module().Quorix()) {
            TProgramStepOverviewForm overview(&window, *installation, window.Resources());
            ExecDialog(overview);
        }
    });
    return button;
}

} // namespace Quorix
