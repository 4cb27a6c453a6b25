/*
 * Decides whether a project's master clock setup calls for advice, puts the question to the user
 * and carries out the answer. AdviseMasterClock builds the form, then HasOptimizations computes
 * the finding and prepares the window; with no finding the form is not run. The finding stays in
 * FOptimization, which selects the texts and later tells done which reminder to silence. FModules
 * and the combo box are filled together in the same order, so a chosen row is also the index of
 * the module that Apply makes the master clock.
 */
#include "forms/config/dialogs/MasterClockAdvice.h"

#include "forms/common/Labels.h"
#include "forms/config/framework/OtherModules.h"

#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/MasterClock.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Quorix {

namespace {

const char* const AdviceContext = "MasterClockOptimizationForm";

// Lets code that holds const modules ask the question; the cast is needed because the module is
// passed on as a non-const pointer.
bool IsMasterClock(const TModule* module)
{
    return IsModuleMasterClock(const_cast<TModule*>(module));
}

} // namespace

// A module counts when it implements IMasterClock, whether or not it is switched on as a clock at
// present. Callers use positions in the result as combo box rows, so the order matters.
std::vector<TModule*> MasterClockModules(const TModules& modules)
{
    std::vector<TModule*> result;
    for (TModule* module : modules)
        if (dynamic_cast<IMasterClock*>(module))
            result.push_back(module);
    return result;
}

TMasterClockOptimizationType ComputeMasterClockOptimization(const TModules& modules, const TProject& project)
{
    using O = TMasterClockOptimizationType;
    const std::vector<TModule*> capable = MasterClockModules(modules);
    const auto masters = std::count_if(capable.begin(), capable.end(), IsMasterClock);
    bool hasGateway = false;
    bool gatewayIsMaster = false;
    // One gateway acting as master is enough: with two KMQ53 modules of which one is on,
    // gatewayIsMaster ends up true and no gateway advice follows.
    for (const TModule* module : capable) {
        if (module->TypeId() != TModuleType::KMQ53)
            continue;
        hasGateway = true;
        gatewayIsMaster = gatewayIsMaster || IsMasterClock(module);
    }
    // The first match wins, and a silenced finding falls through to the next test. With a KMQ53
    // that is off and two other clocks on, the result is mcotNoSarnikMasterClock, or
    // mcotMultipleClocks once the gateway advice is ignored.
    if (hasGateway && !gatewayIsMaster && !project.IgnoreNoSarnikMasterClock())
        return O::mcotNoSarnikMasterClock;
    if (masters > 1 && !project.IgnoreMultipleMasterClocks())
        return O::mcotMultipleClocks;
    // Without a capable module there is nothing to choose from, so an empty list gives no advice.
    if (!capable.empty() && masters == 0 && !project.IgnoreNoMasterClock())
        return O::mcotNoClock;
    return O::mcotNone;
}

int RecommendedMasterClock(const std::vector<TModule*>& modules)
{
    // Gives the position of the first match, or -1 when there is none, because 0 is a valid
    // position.
    const auto first = [&](auto pred) {
        const auto it = std::find_if(modules.begin(), modules.end(), pred);
        return it == modules.end() ? -1 : int(it - modules.begin());
    };
    if (const int gateway = first([](const TModule* m) { return m->TypeId() == TModuleType::KMQ53; }); gateway >= 0)
        return gateway;
    const int clock = first([](const TModule* m) {
        return m->TypeId() == TModuleType::KMQ54 || m->TypeId() == TModuleType::KMQ55;
    });
    // Turns "not found" into row 0. An empty list also gives 0, so the caller has to compare the
    // result with the number of rows.
    return std::max(clock, 0);
}

// Builds the widgets for all three findings at once; the buttons have no text and no label is
// singled out until Setup has run, so HasOptimizations must come before the form is shown.
TMasterClockOptimizationForm::TMasterClockOptimizationForm(QWidget* owner, TProject& project)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FProject(project),
      FMultiple(CreateTextLabel(Tr(AdviceContext, "There is more than 1 master clock configured in this installation.\r\n"
                                             "We advise you to have 1 single masterclock.\r\n"
                                             "Select the master clock you wish to keep:"))),
      FNewSarnik(CreateTextLabel(Tr(AdviceContext,
                               "You have a KMQ53 Sarnik IoT Gateway that is not configured as master clock. \r\n"
                               "We advise you to use this module as master clock.\r\n"
                               "Set the KMQ53 as master clock (and remove other master clocks, if present)?"))),
      FNoClock(CreateTextLabel(Tr(AdviceContext, "There is no master clock configured in this installation.\r\n"
                                            "We advise you to have 1 single masterclock.\r\n"
                                            "Select the master clock you wish to use:"))),
      FMasterClocks(new QComboBox), FDoNotShowAgain(new QCheckBox(Tr(AdviceContext, "do not show again in this project"))),
      FOk(new QPushButton), FCancel(new QPushButton)
{
    setObjectName(QStringLiteral("TMasterClockOptimizationForm"));
    setWindowTitle(Tr(AdviceContext, "Master clock optimization"));
    FMultiple->setObjectName(QStringLiteral("lblMultipleMasterClocks"));
    FNewSarnik->setObjectName(QStringLiteral("lblNewSarnik"));
    FNoClock->setObjectName(QStringLiteral("lblNoClock"));
    FMasterClocks->setObjectName(QStringLiteral("cbMasterClocks"));
    FDoNotShowAgain->setObjectName(QStringLiteral("chkDoNotShowThisAgain"));
    FOk->setObjectName(QStringLiteral("btnOk"));
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    FOk->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    for (QLabel* text : {FMultiple, FNewSarnik, FNoClock})
        layout->addWidget(text);
    layout->addWidget(FMasterClocks);
    layout->addWidget(FDoNotShowAgain);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOk);
    buttons->addWidget(FCancel);
    layout->addLayout(buttons);
    // Keeps the window at the size its visible contents need, since Setup hides the labels that do
    // not apply.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(FOk, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TMasterClockOptimizationForm::HasOptimizations()
{
    FOptimization = ComputeMasterClockOptimization(FProject.Modules(), FProject);
    if (FOptimization == TMasterClockOptimizationType::mcotNone)
        return false;
    Setup();
    return true;
}

void TMasterClockOptimizationForm::Setup()
{
    using O = TMasterClockOptimizationType;
    FMultiple->setVisible(FOptimization == O::mcotMultipleClocks);
    FNewSarnik->setVisible(FOptimization == O::mcotNoSarnikMasterClock);
    FNoClock->setVisible(FOptimization == O::mcotNoClock);
    // The gateway question is a plain yes or no, so the list is hidden, but its current row still
    // tells Apply which module to use.
    FMasterClocks->setVisible(FOptimization != O::mcotNoSarnikMasterClock);
    const bool multiple = FOptimization == O::mcotMultipleClocks;
    FOk->setText(multiple ? Tr(AdviceContext, "&Ok") : Tr(AdviceContext, "Yes"));
    FCancel->setText(multiple ? Tr(AdviceContext, "&Cancel") : Tr(AdviceContext, "No"));

    // Refilled on each run together with the combo box, so that rows and FModules indexes keep
    // matching.
    FModules = MasterClockModules(FProject.Modules());
    FMasterClocks->clear();
    for (const TModule* module : FModules)
        FMasterClocks->addItem(Format(Tr(AdviceContext, "%s (%s)"),
                                      {module->FullCaption(), IsMasterClock(module) ? Tr(AdviceContext, "On")
                                                                                    : Tr(AdviceContext, "Off")}));
    const int recommended = RecommendedMasterClock(FModules);
    // Fails only for an empty list. Otherwise the row gets a suffix, for example "caption (Off)
    // (Recommended)", and is preselected.
    if (recommended < FMasterClocks->count()) {
        FMasterClocks->setItemText(recommended, FMasterClocks->itemText(recommended) + QStringLiteral(" (") +
                                                    Tr(AdviceContext, "Recommended") + QLatin1Char(')'));
        FMasterClocks->setCurrentIndex(recommended);
    }
}

// Switches the chosen module on and the other capable modules off, which leaves one master clock.
void TMasterClockOptimizationForm::Apply()
{
    const int chosen = FMasterClocks->currentIndex();
    if (chosen < 0 || chosen >= int(FModules.size()))
        return;
    TModule* master = FModules[std::size_t(chosen)];
    ChangeOtherModules(FProject.Modules(), nullptr, [master](TModule& module) {
        auto* clock = dynamic_cast<IMasterClock*>(&module);
        // Skips modules that cannot be a clock or are already in the wanted state. A non-chosen
        // clock that is on compares true with false and is changed; one that is off compares false
        // with false and is left alone.
        if (!clock || clock->GetMasterClock().IsMasterClock() == (&module == master))
            return false;
        clock->GetMasterClock().SetIsMasterClock(&module == master);
        return true;
    });
}

// Accepting and rejecting both end here, so the check box counts even when the user declines the
// advice. Only the preference for the finding on display is set; the other findings can still come
// up later.
void TMasterClockOptimizationForm::done(int result)
{
    if (FDoNotShowAgain->isChecked()) {
        using O = TMasterClockOptimizationType;
        if (FOptimization == O::mcotMultipleClocks)
            FProject.SetIgnoreMultipleMasterClocks(true);
        else if (FOptimization == O::mcotNoSarnikMasterClock)
            FProject.SetIgnoreNoSarnikMasterClock(true);
        else if (FOptimization == O::mcotNoClock)
            FProject.SetIgnoreNoMasterClock(true);
    }
    QDialog::done(result);
}

void AdviseMasterClock(QWidget* owner, TModule& module)
{
    auto* project = dynamic_cast<TProject*>(module.Quorix());
    if (!project)
        return;
    TMasterClockOptimizationForm advice(owner, *project);
    if (advice.HasOptimizations())
        ExecDialog(advice);
}

} // namespace Quorix
