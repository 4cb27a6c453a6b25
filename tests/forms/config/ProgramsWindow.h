/*
 * Builds a TConfigForm whose client area holds one tab widget, which AddProgramsHeadForm fills, so
 * the tab can be tested by itself.
 */
#pragma once

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/tabs/StandardTabs.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace QuorixTest {

// A configuration window of nothing but the "Programs" tab.
class TProgramsWindow : public Quorix::TConfigForm
{
public:
    TProgramsWindow(Quorix::TModule& module, const Quorix::TApplicationSettings& settings)
        : TConfigForm(nullptr, module, settings)
    {
        // Created without a parent; adding it to the layout gives it to the client area.
        Pages = new QTabWidget;
        (new QVBoxLayout(ClientArea()))->addWidget(Pages);
        AddProgramsHeadForm(*this, *Pages);
    }
    QTabWidget* Pages;
};

} // namespace QuorixTest
