/*
 * Puts a settings page and a clock page on one shared tab widget, declares both as parts of the
 * form, and saves and reloads the settings page on tab changes.
 */
#include "forms/config/windows/DisplayButtonWindow.h"

#include "forms/config/pages/DisplayButtonPage.h"
#include "forms/config/pages/MasterClockPage.h"

#include "Quorix/Translate.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

TConfigFormPD::TConfigFormPD(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormPD"));
    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControl"));
    FPage = new TDisplayButtonPage(*pages);
    FPage->setParent(pages);
    auto* clock = new TMasterClockFrame;
    pages->addTab(clock, Tr("ConfigFormPD", "Clock"));
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages);
    // widget(0) is whatever tab stands first, so a tab inserted in front would change the widget
    // FPage is declared with.
    DeclarePart(pages->widget(0), FPage);
    DeclarePart(clock, clock);
    // The tab change saves and shows again, so names typed on one tab head the columns of another.
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        if (!Created())
            return;
        // Saving has to come first: loading shows the stored values again, so edits not yet saved
        // would be lost.
        FPage->Save();
        FPage->Load();
    });
}

} // namespace Quorix
