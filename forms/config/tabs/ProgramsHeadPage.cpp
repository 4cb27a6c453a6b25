/*
 * Builds the "Programs" tab with two nested page controls: the outer one holds the program steps
 * and an "Advanced" sheet, and the inner one on that sheet holds the clock alarms and the sun
 * calendar. The constructor makes the whole tree, and the later calls act on widgets it kept
 * pointers to.
 */
#include "forms/config/tabs/ProgramsHeadPage.h"

#include "forms/config/tabs/TabFactories.h"
#include "forms/config/pages/ClockPages.h"

#include "Quorix/Translate.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const HeadContext = "ProgramsHeadForm";

// A tab sheet holding one page control that fills it.
QTabWidget* AddPagesTab(QTabWidget& pages, QWidget* sheet, const QString& caption, const char* name)
{
    auto* inner = new QTabWidget;
    inner->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    pages.addTab(sheet, caption);
    return inner;
}

} // namespace

// The initialisers depend on the order in which the header declares the members: the page control
// needs the main sheet, and the program steps need the page control.
TProgramsHeadForm::TProgramsHeadForm(QTabWidget& pages, TModule& module)
    : FMainTabSheet(new QWidget),
      FPageControlPrograms(AddPagesTab(pages, FMainTabSheet, Tr(HeadContext, "Programs"), "PageControlPrograms")),
      FAdvancedTabSheet(new QWidget), FProgramSteps(AddProgramStepsTab(*FPageControlPrograms, module))
{
    FMainTabSheet->setObjectName(QStringLiteral("MainTabSheet"));
    FAdvancedTabSheet->setObjectName(QStringLiteral("AdvancedTabSheet"));
    QTabWidget* advanced =
        AddPagesTab(*FPageControlPrograms, FAdvancedTabSheet, Tr(HeadContext, "Advanced"), "PageControlAdvanced");
    FClockAlarms = AddClockAlarmsTab(*advanced, module);
    FSunriseSunset = AddSunriseSunsetTab(*advanced, module);
}

void TProgramsHeadForm::SetAdvancedMode(bool value)
{
    // The index is looked up on the spot because setTabVisible takes a position, not a widget.
    FPageControlPrograms->setTabVisible(FPageControlPrograms->indexOf(FAdvancedTabSheet), value);
}

void TProgramsHeadForm::SetResources(const TModResource* resources)
{
    FSunriseSunset->SetResources(resources);
}

} // namespace Quorix
