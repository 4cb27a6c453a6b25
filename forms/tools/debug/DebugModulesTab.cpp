/*
 * Lays out a grid of debug buttons and ties each one to a test action. Buttons that add modules
 * hand the installation to a creating function and pass the returned count to Created, which tells
 * the owner through ModulesChanged. Buttons that list something run a dump through the shared
 * output box. The rest start a check of their own, send addresses or open the colour picker on a
 * temporary gateway.
 */
#include "forms/tools/debug/DebugModulesTab.h"

#include "forms/tools/debug/DebugOutput.h"
#include "forms/tools/debug/DebugTestModules.h"
#include "forms/tools/debug/ModelDumps.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QVBoxLayout>

namespace Quorix {

// The button handlers keep references to the installation, the histories and the output, so all
// three must outlive the tab.
TDebugModulesTab::TDebugModulesTab(QWidget* parent, TQuorix& installation, const TFirmwareHistoryTable& histories,
                                   TDebugOutput& output, TShowDaliColorPicker showDaliColorPicker)
    : QWidget(parent), FInstallation(installation), FHistories(histories),
      FShowDaliColorPicker(std::move(showDaliColorPicker))
{
    setObjectName(QStringLiteral("Modules"));
    auto* layout = new QVBoxLayout(this);
    FButtons = new QGridLayout;
    layout->addLayout(FButtons);
    layout->addStretch();

    AddDebugButton(*FButtons, Tr("QxDebug", "Create 255 $FF modules"), "btnCreateFFModules",
                   [this] { Created(CreateUnaddressedModules(FInstallation)); });
    AddDebugButton(*FButtons, Tr("QxDebug", "Create 254 assigned modules"), "btnCreateAssignedModules",
                   [this] { Created(CreateAssignedModules(FInstallation)); });
    AddDebugButton(*FButtons, Tr("QxDebug", "Give all modules in project addr $FF"), "btnGiveAllModulesFF",
                   [this] { GiveAllModulesEmptyAddress(); });
    AddDebugButton(*FButtons, QStringLiteral("sButton4"), "sButton4", [&output] { output.Run(PrintModuleTypeNames); });
    AddDebugButton(*FButtons, QStringLiteral("btnLedFeedbackCheck"), "btnLedFeedbackCheck",
                   [&output] { output.Run(PrintLedFeedbackCheck); });
    AddDebugButton(*FButtons, Tr("QxDebug", "Create all module types"), "btnCreateAllModuleTypes",
                   [this] { Created(CreateAllModuleTypes(FInstallation, FHistories)); });
    // Created comes before the message, so the owner has already been told of the new modules
    // while the box is open. The count is shown even when it is 0.
    AddDebugButton(*FButtons, Tr("QxDebug", "Create all modules"), "btnCreateAllModules", [this] {
        const int count = CreateAllModules(FInstallation, FHistories);
        Created(count);
        ShowInformation(Format(Tr("QxDebug", "Created %d modules."), {count}));
    });
    AddDebugButton(*FButtons, Tr("QxDebug", "Test DALI new installation addressing"), "btnTestDaliAddressing", [] {
        if (!DaliAddressingLeavesDevicesAbsent())
            ShowError(Tr("QxDebug", "Not absent"));
    });
    AddDebugButton(*FButtons, Tr("QxDebug", "Test DALI colour picker"), "btnTestDaliColorPicker",
                   [this] { TestDaliColorPicker(); });
    // Clears the box first, so the result stands alone; the other listings are appended to what is
    // there.
    AddDebugButton(*FButtons, Tr("QxDebug", "Test Action Limit"), "btnTestActionLimit", [this, &output] {
        output.Clear();
        output.Run([this] { return PrintActionLimitCheck(FHistories); });
    });
    AddDebugButton(*FButtons, QStringLiteral("btnCheckPir"), "btnCheckPir",
                   [&output] { output.Run(PrintPirParameterSets); });
}

// Nothing is reported for a count of 0, and ModulesChanged may be left unset.
void TDebugModulesTab::Created(int count)
{
    if (count > 0 && ModulesChanged)
        ModulesChanged();
}

// Any answer but Yes, including closing the question, leaves before the first module is touched.
void TDebugModulesTab::GiveAllModulesEmptyAddress()
{
    // The modules on the bus take the address at once: only after the user agreed.
    if (AskWarningYesNo(Tr("QxDebug", "Every module of the project whose address is set over the bus is sent its "
                                      "planned address, FF when none is planned. Continue?"))
        != TModalResult::mrYes)
        return;
    for (TModule* module : FInstallation.Modules())
        module->ApplyNewAddresses();
}

void TDebugModulesTab::TestDaliColorPicker()
{
    // The gateway is owned here and destroyed on return, while the picker gets only a reference to
    // its device 0. The callback must therefore finish with the device before it returns, as a
    // modal dialog does.
    const std::unique_ptr<TDali> gateway = MakeColorPickerGateway();
    if (gateway && FShowDaliColorPicker)
        FShowDaliColorPicker(this, gateway->Device(0));
}

} // namespace Quorix
