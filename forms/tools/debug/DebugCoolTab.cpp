/*
 * Builds a page of tools around one current module of the installation. Filling the module box and
 * choosing from it keep the current module pointer in step with the list, and the handlers that
 * need a module test that pointer at the click. Choosing a module also fills the build box from
 * the firmware history of its type, and a changed build is written back to the module. Whoever
 * adds or removes modules has to call FillModules afterwards.
 */
#include "forms/tools/debug/DebugCoolTab.h"

#include "forms/tools/debug/DebugOutput.h"
#include "forms/tools/debug/DebugTestModules.h"
#include "forms/tools/debug/ModelDumps.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Quorix {

TDebugCoolTab::TDebugCoolTab(QWidget* parent, TQuorix& installation, const TFirmwareHistoryTable& histories,
                             TDebugOutput& output, std::function<void(QWidget* owner)> showEdgeLitEditor)
    : QWidget(parent), FInstallation(installation), FHistories(histories),
      FShowEdgeLitEditor(std::move(showEdgeLitEditor)), FModules(new QComboBox(this)), FBuilds(new QComboBox(this))
{
    setObjectName(QStringLiteral("Cool sheez"));
    FModules->setObjectName(QStringLiteral("cbModule"));
    FModules->setMinimumContentsLength(24);
    FBuilds->setObjectName(QStringLiteral("cbBuild"));
    FBuilds->setEditable(true);
    auto* changeBuild = new QPushButton(Tr("QxDebug", "Change build"), this);
    changeBuild->setObjectName(QStringLiteral("btnChangeBuild"));

    auto* build = new QHBoxLayout;
    build->addWidget(FBuilds, 1);
    build->addWidget(changeBuild);
    auto* form = new QFormLayout;
    form->addRow(Tr("QxDebug", "Module:"), FModules);
    form->addRow(Tr("QxDebug", "Build:"), build);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    FButtons = new QGridLayout;
    layout->addLayout(FButtons);
    layout->addStretch();

    AddDebugButton(*FButtons, Tr("QxDebug", "Print sunrise-sunset cycle 365d"), "btnPrintSunriseSunset",
                   [this, &output] {
                       if (FModule)
                           output.Run([this] { return PrintSunriseSunsetCycle(*FModule); });
                   });
    // The editor is supplied from outside and may be left out; calling an empty std::function
    // would throw std::bad_function_call.
    AddDebugButton(*FButtons, Tr("QxDebug", "EL Oled "), "btnELOled", [this] {
        if (FShowEdgeLitEditor)
            FShowEdgeLitEditor(this);
    });
    AddDebugButton(*FButtons, Tr("QxDebug", "Check channel ID/internal id's"), "btnCheckChannelIds",
                   [&output] { output.Run(PrintChannelIds); });
    AddDebugButton(*FButtons, Tr("QxDebug", "Make module non-virtual and detect it"), "btnMakeNonVirtual", [this] {
        if (FModule)
            MakeNonVirtualAndDetect(*FModule);
    });
    AddDebugButton(*FButtons, Tr("QxDebug", "Print module usages"), "btnPrintModuleUsages",
                   [&output] { output.Run(PrintModuleUsages); });
    // Nothing here catches it: it goes the way of every unhandled exception, to the crash report.
    AddDebugButton(*FButtons, Tr("QxDebug", "Test global exception"), "btnTestGlobalException",
                   [] { throw Exception(Tr("QxDebug", "Something went wrong!")); });

    // The activated signal comes from a choice by the user only. Setting the index in code, as
    // FillModules does, never reaches ChooseModule, so FillModules looks after FModule itself.
    connect(FModules, &QComboBox::activated, this, [this](int index) { ChooseModule(index); });
    connect(changeBuild, &QPushButton::clicked, this, [this] { ChangeBuild(); });
    FillModules();
}

void TDebugCoolTab::FillModules()
{
    const QSignalBlocker blocker(FModules);
    FModules->clear();
    int current = -1;
    for (TModule* module : FInstallation.Modules()) {
        // Only the addresses are compared. FModule may point to a module that has just been
        // removed, so it must not be dereferenced before it is found in the list.
        if (module == FModule)
            current = FModules->count();
        FModules->addItem(module->Caption());
    }
    // The former module is no longer in the installation. Clearing the pointer makes the button
    // handlers do nothing instead of using it.
    if (current < 0)
        FModule = nullptr;
    // Needed even for -1: a combo box selects its first entry when it is filled from empty, and
    // would then show a module although none is current.
    FModules->setCurrentIndex(current);
}

void TDebugCoolTab::ChooseModule(int index)
{
    TModules& modules = FInstallation.Modules();
    // The index in the box serves as the position in the installation, which relies on FillModules
    // adding the modules in that order without gaps. An index outside the list leaves no current
    // module.
    FModule = index >= 0 && index < modules.Count() ? modules.Item(index) : nullptr;
    FBuilds->clear();
    if (!FModule)
        return;
    const TFirmwareHistories& builds = FHistories[std::size_t(FModule->TypeId())];
    for (int i = 0; i < builds.Count(); ++i)
        FBuilds->addItem(FormatHexWord(builds.Item(i).Build()));
    // The box is editable, so this sets its text even when the module's build is not among the
    // history entries.
    FBuilds->setCurrentText(FormatHexWord(FModule->Build()));
}

void TDebugCoolTab::ChangeBuild()
{
    if (!FModule)
        return;
    // The text is read as hexadecimal, so "0140" means 320, with 0 as the fallback value. A build
    // that the history does not list can be typed too.
    FModule->SetBuild(ParseHexDef(FBuilds->currentText(), 0));
    // Has to follow SetBuild, so that it works with the new build.
    FModule->Serialize();
}

} // namespace Quorix
