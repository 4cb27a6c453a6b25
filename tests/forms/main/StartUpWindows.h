#pragma once

#include "forms/info/BusErrorForm.h"
#include "forms/main/BusDumpDialog.h"
#include "forms/main/MainForm.h"
#include "forms/packetlog/LoggingForm.h"
#include "forms/project/LayerSelectorForm.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxProj/Project.h"

#include <memory>

namespace QuorixTest {

// The long-lived windows that the start-up makes beside the main window, over its project.
struct TStartUpWindows
{
    // In the start-up's order.
    void MakeStartUpWindows(Quorix::TMainForm& form, Quorix::TApplicationSettings& settings)
    {
        BusDump = std::make_unique<Quorix::TBusDumpDialog>(&form, form.Project());
        Logging = std::make_unique<Quorix::TLoggingForm>(form.Project(), settings);
        form.SetLoggingForm(Logging.get());
        BusError = std::make_unique<Quorix::TBusErrorForm>(&form, form.Project(), settings);
        LayerManager = std::make_unique<Quorix::TLayerSelectorForm>(&form, form.Project());
        form.SetLayerManager(LayerManager.get());
    }
    // The project closes first, then the windows go in the reverse order, before the main window.
    void FreeStartUpWindows(Quorix::TMainForm& form)
    {
        form.Project().Close();
        LayerManager.reset();
        BusError.reset();
        Logging.reset();
        BusDump.reset();
    }

    std::unique_ptr<Quorix::TBusDumpDialog> BusDump;
    std::unique_ptr<Quorix::TLoggingForm> Logging;
    std::unique_ptr<Quorix::TBusErrorForm> BusError;
    std::unique_ptr<Quorix::TLayerSelectorForm> LayerManager;
};

} // namespace QuorixTest
