/*
 * Moves the action links of an old dimmer module to its replacement in four wizard pages: pick the
 * old module and its switch positions, pick the new one, convert, then choose the follow-up steps.
 * The constructor builds the pages and hangs the behaviour on them as callbacks. Entering the
 * third page runs Convert, which fixes both modules and fills the log, so the links change there
 * and not at Finish. accept then writes the replacement's memory if asked and notes whether the
 * old module is to go. The modules belong to the installation; the wizard just points at them.
 */
#include "forms/tools/DimmerReplacementWizard.h"

#include "forms/common/DialogButtons.h"
#include "forms/common/UnfinishedWork.h"
#include "forms/tasks/MemoryTransferDialog.h"
#include "forms/tools/DimmerConversion.h"
#include "forms/tools/WizardPages.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace Quorix {

namespace {
// QWizard by default moves on to the next higher id, so the order of these values is the order of
// the pages.
enum TDimmerPageId : int { dpOldModule, dpNewModule, dpConversion, dpSynchronize };


// Each item carries its module as a void pointer made from TModule*, which ComboModule casts back
// to exactly that type. With no matching module the box stays empty, its index stays -1 and the
// page's Complete callback returns false.
void FillModules(QComboBox& box, const TQuorix& installation, std::initializer_list<TModuleType> types)
{
    for (TModule* module : installation.Modules())
        if (std::find(types.begin(), types.end(), module->TypeId()) != types.end())
            box.addItem(module->FullCaption(), QVariant::fromValue(static_cast<void*>(module)));
}

TModule* ComboModule(const QComboBox& box)
{
    // Without a current item currentData is an invalid QVariant, whose value<void*>() is null, so
    // the caller gets a null module.
    return static_cast<TModule*>(box.currentData().value<void*>());
}
} // namespace

TDimmerReplacementWizard::TDimmerReplacementWizard(QWidget* owner, TQuorix& installation)
    : QWizard(owner)
{
    setObjectName(QStringLiteral("DimmerReplacementWizard"));
    setWindowTitle(Tr("QxDimmerWizard", "Dimmer Replacement Wizard"));
    setWizardStyle(QWizard::ModernStyle);
    SetWizardButtonTexts(*this);
    const QString wizardTitle = Tr("QxDimmerWizard", "VOR20 Module Replacement Wizard");
    const QString subtitle =
        Tr("QxDimmerWizard", "This wizard will guide you through the necessary steps to replace your module without "
                             "losing any data.");

    auto* first = new TCallbackWizardPage;
    first->setTitle(wizardTitle);
    first->setSubTitle(subtitle);
    auto* firstLayout = new QFormLayout(first);
    FOldModules = new QComboBox(first);
    FOldModules->setObjectName(QStringLiteral("cmbOldModule"));
    FillModules(*FOldModules, installation, {TModuleType::KMQ07, TModuleType::VOR20});
    firstLayout->addRow(new QLabel(Tr("QxDimmerWizard", "Select the VOR20 module that will be replaced:"), first));
    firstLayout->addRow(FOldModules);
    firstLayout->addRow(new QLabel(Tr("QxDimmerWizard", "Position of the rotator switches on the module:"), first));
    FMode = CreateRotarySwitchBox(first, "cmbMode");
    FTime = CreateRotarySwitchBox(first, "cmbTime");
    firstLayout->addRow(Tr("QxDimmerWizard", "MODE:"), FMode);
    firstLayout->addRow(Tr("QxDimmerWizard", "TIME:"), FTime);
    first->Complete = [this] { return FOldModules->currentIndex() >= 0; };

    auto* second = new TCallbackWizardPage;
    second->setTitle(wizardTitle);
    second->setSubTitle(subtitle);
    auto* secondLayout = new QVBoxLayout(second);
    FNewModules = new QComboBox(second);
    FNewModules->setObjectName(QStringLiteral("cmbNewModule"));
    FillModules(*FNewModules, installation, {TModuleType::VIZ21, TModuleType::KMQ44});
    secondLayout->addWidget(new QLabel(Tr("QxDimmerWizard", "Select the replacement VIZ21(-R) module:"), second));
    secondLayout->addWidget(FNewModules);
    secondLayout->addStretch();
    second->Complete = [this] { return FNewModules->currentIndex() >= 0; };
    // Asks just before the page that converts. After a conversion, going Back and Next passes
    // without a question, as Convert does nothing the second time.
    second->Validate = [this] {
        if (FConverted)
            return true;
        return AskWarningOkCancel(Tr("QxDimmerWizard", "Start conversion?")) == TModalResult::mrOk;
    };

    auto* third = new TCallbackWizardPage;
    third->setTitle(Tr("QxDimmerWizard", "Conversion complete"));
    third->setSubTitle(Tr("QxDimmerWizard", "View the conversion log for details"));
    auto* thirdLayout = new QVBoxLayout(third);
    thirdLayout->addWidget(new QLabel(Tr("QxDimmerWizard", "Conversion log:"), third));
    FLog = new QPlainTextEdit(third);
    FLog->setObjectName(QStringLiteral("memLog"));
    FLog->setReadOnly(true);
    thirdLayout->addWidget(FLog);
    third->Entered = [this] { Convert(); };

    auto* fourth = new TCallbackWizardPage;
    fourth->setTitle(Tr("QxDimmerWizard", "Synchronize changes"));
    fourth->setSubTitle(Tr("QxDimmerWizard", "Synchronize changes and update your project"));
    auto* fourthLayout = new QVBoxLayout(fourth);
    fourthLayout->addWidget(new QLabel(Tr("QxDimmerWizard", "Please select additional steps:"), fourth));
    FWrite = new QCheckBox(Tr("QxDimmerWizard", "Write changes to the module (recommended)"), fourth);
    FWrite->setObjectName(QStringLiteral("chkWrite"));
    FRemove = new QCheckBox(Tr("QxDimmerWizard", "Remove the defective module from the project (recommended)"), fourth);
    FRemove->setObjectName(QStringLiteral("chkRemove"));
    for (QCheckBox* box : {FWrite, FRemove}) {
        box->setChecked(true);
        fourthLayout->addWidget(box);
    }
    fourthLayout->addStretch();

    setPage(dpOldModule, first);
    setPage(dpNewModule, second);
    setPage(dpConversion, third);
    setPage(dpSynchronize, fourth);
    // While a page is shown, QWizard asks again whether it is complete only when the page signals
    // a change, so each new choice has to be passed on.
    connect(FOldModules, &QComboBox::currentIndexChanged, first, [first] { first->Changed(); });
    connect(FNewModules, &QComboBox::currentIndexChanged, second, [second] { second->Changed(); });
}

void TDimmerReplacementWizard::Convert()
{
    // Once only: Back and Next again must not add the links a second time.
    if (FConverted)
        return;
    FConverted = true;
    FDefective = ComboModule(*FOldModules);
    FReplacement = ComboModule(*FNewModules);
    if (!FDefective || !FReplacement)
        return;
    // The time switch comes first in this list, though the page shows MODE above TIME. The box
    // indexes are passed on as the switch positions.
    const TRotarySwitches switches{FTime->currentIndex(), FMode->currentIndex()};
    FLog->setPlainText(ConvertDimmer(*FDefective, *FReplacement, switches).join(QLatin1Char('\n')));
    // The modules are fixed from here on.
    FOldModules->setEnabled(false);
    FNewModules->setEnabled(false);
    FMode->setEnabled(false);
    FTime->setEnabled(false);
}

// A failed or partial write does not keep the wizard open: the conversion stands, the open step is
// reported, and the wizard closes as accepted. FReplacement is null if no conversion took place,
// and then nothing is written.
void TDimmerReplacementWizard::accept()
{
    const TUnfinishedWorkHold hold;
    if (FReplacement && FWrite->isChecked() && !WriteAllMemory(this, *FReplacement))
        ReportUnfinished(Tr("QxDimmerWizard", "Converted; the module's memory was not (fully) written: write it "
                                              "with Synchronize"));
    // Set only here, so after a cancelled wizard RemoveModule() still returns false.
    FRemoveModule = FRemove->isChecked();
    QWizard::accept();
}

} // namespace Quorix
