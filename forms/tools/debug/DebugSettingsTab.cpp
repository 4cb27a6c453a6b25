/*
 * Builds a column of check boxes from a static table that pairs each debug switch with its texts
 * and with the getter and setter of the settings object. The constructor reads each switch once
 * through the getter to set its box, and from then on a click goes straight to the setter. A value
 * changed elsewhere while the tab exists does not reach the box. A new switch needs only a row in
 * the table and its two accessors.
 */
#include "forms/tools/debug/DebugSettingsTab.h"

#include "app/QxConfig/DebugSettings.h"

#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace Quorix {

namespace {

// The member pointers let one loop serve all switches; they are called on the settings object that
// the constructor is given.
struct TDebugSwitchRow
{
    const char* Name; // the registry value, also the box's object name
    const char* Caption;
    const char* Hint;
    bool (TDebugSettings::*Read)() const;
    void (TDebugSettings::*Write)(bool);
};

using S = TDebugSettings;
// The row order is the order of the boxes on the tab. QT_TRANSLATE_NOOP only marks the texts for
// the translation tools; they are translated when the boxes are made. Name cannot be derived from
// the accessors: FastServiceMode goes with FastAdvancedMode, and ShowGPxRIndicator with
// ShowGPxRevisionIndicator.
const TDebugSwitchRow DebugSwitchRows[] = {
    {"ShowConfigPoints", QT_TRANSLATE_NOOP("QxDebug", "Show Q46 config points"),
     QT_TRANSLATE_NOOP("QxDebug", "Shows the Q46 Sensor's configuration points"), &S::ShowConfigPoints,
     &S::SetShowConfigPoints},
    {"ShowCalibrationSettings", QT_TRANSLATE_NOOP("QxDebug", "Show calibration (Q46, GPx-R)"),
     QT_TRANSLATE_NOOP("QxDebug", "Shows calibration settings of the module"), &S::ShowCalibrationSettings,
     &S::SetShowCalibrationSettings},
    {"FastServiceMode", QT_TRANSLATE_NOOP("QxDebug", "Fast Advanced Mode"),
     QT_TRANSLATE_NOOP("QxDebug", "Doesn't give a message when going into Advanced Mode"), &S::FastAdvancedMode,
     &S::SetFastAdvancedMode},
    {"DontWarnAddress255", QT_TRANSLATE_NOOP("QxDebug", "Don't warn address 255"),
     QT_TRANSLATE_NOOP("QxDebug", "Doesn't warn when the project contains modules with address FF, and processes "
                                  "packets with address 255."),
     &S::DontWarnAddress255, &S::SetDontWarnAddress255},
    {"AllowSameFirmwareUpdate",
     QT_TRANSLATE_NOOP("QxDebug", "Allow same firmware update in multiple firmware update dlg"), "",
     &S::AllowSameFirmwareUpdate, &S::SetAllowSameFirmwareUpdate},
    {"ShowGPxRIndicator", QT_TRANSLATE_NOOP("QxDebug", "Show GPx-1 touch revision indicator"),
     QT_TRANSLATE_NOOP("QxDebug", "Shows GPx-1 touch revision indication in main form"), &S::ShowGPxRevisionIndicator,
     &S::SetShowGPxRevisionIndicator},
    {"AutoStartFirmwareUpdate", QT_TRANSLATE_NOOP("QxDebug", "Auto-start firmware update"),
     QT_TRANSLATE_NOOP("QxDebug", "Automatically starts a firmware upgrade after entering the firmware update screen"),
     &S::AutoStartFirmwareUpdate, &S::SetAutoStartFirmwareUpdate},
    {"AddModuleDialogShowModuleBuilds", QT_TRANSLATE_NOOP("QxDebug", "Selectable module builds in 'Add Module'"),
     QT_TRANSLATE_NOOP("QxDebug", "Allows the selection (and edit) of module build in 'Add Module' dialog"),
     &S::AddModuleDialogShowModuleBuilds, &S::SetAddModuleDialogShowModuleBuilds},
    {"ShowQ31TouchVersion", QT_TRANSLATE_NOOP("QxDebug", "Show Q31 touch print version"),
     QT_TRANSLATE_NOOP("QxDebug", "Shows Q31 touch version"), &S::ShowQ31TouchVersion, &S::SetShowQ31TouchVersion},
    {"ShowHiddenPIRSettings", QT_TRANSLATE_NOOP("QxDebug", "Show hidden PIR settings"),
     QT_TRANSLATE_NOOP("QxDebug", "Shows hidden PIR settings"), &S::ShowHiddenPIRSettings,
     &S::SetShowHiddenPIRSettings},
    {"ShowUnreleasedModules", QT_TRANSLATE_NOOP("QxDebug", "Show unreleased modules"),
     QT_TRANSLATE_NOOP("QxDebug", "Shows unreleased modules"), &S::ShowUnreleasedModules, &S::SetShowUnreleasedModules},
};

} // namespace

TDebugSettingsTab::TDebugSettingsTab(QWidget* parent, TDebugSettings& settings) : QWidget(parent)
{
    setObjectName(QStringLiteral("ApplicationSettings"));
    auto* layout = new QVBoxLayout(this);
    for (const TDebugSwitchRow& row : DebugSwitchRows) {
        auto* box = new QCheckBox(Tr("QxDebug", row.Caption), this);
        box->setObjectName(QLatin1String(row.Name));
        // An empty hint, as in the AllowSameFirmwareUpdate row, leaves the box without a tooltip.
        if (*row.Hint)
            box->setToolTip(Tr("QxDebug", row.Hint));
        box->setChecked((settings.*row.Read)());
        // The clicked signal comes from the user's click and not from setChecked, so filling the
        // boxes stores nothing. The handler keeps references to the settings and to the table row:
        // the settings must outlive the tab, and the table must stay static.
        connect(box, &QCheckBox::clicked, this, [&settings, &row](bool checked) { (settings.*row.Write)(checked); });
        layout->addWidget(box);
    }
    layout->addStretch();
}

} // namespace Quorix
