/*
 * Shows the application settings and writes each change straight back, so closing has nothing left
 * to save. The constructor builds both tabs, lets Load copy the stored values into the controls,
 * and only then connects the signals that write to the settings. A language change takes a longer
 * path, because its notice is shown in the new language while the program goes on in the old one.
 * The settings object is held by reference and must outlive the form.
 */
#include "forms/project/SettingsForm.h"

#include "forms/common/DialogButtons.h"

#include "app/QxApp/Locale.h"
#include "app/QxApp/MessageBoxes.h"
#include "app/QxApp/SilentSetters.h"
#include "app/QxConfig/ApplicationSettings.h"

#include "Quorix/Translate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {
constexpr int MostBackupRevisions = 999;
} // namespace

TSettingsForm::TSettingsForm(QWidget* owner, TApplicationSettings& settings, std::function<void()> applyLanguage)
    : QDialog(owner), FSettings(settings), FApplyLanguage(std::move(applyLanguage))
{
    // An empty function would throw when called, so the default is put in here and LanguageChanged
    // can call it without a check. The lambda captures this and is kept in a member, so it lives
    // no longer than the form.
    if (!FApplyLanguage)
        FApplyLanguage = [this] { InitLocale(FSettings); };
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(Tr("QxProject", "Settings"));
    auto* layout = new QVBoxLayout(this);
    FTabs = new QTabWidget(this);
    FTabs->setObjectName(QStringLiteral("pcSettings"));
    FTabs->addTab(BuildGeneralTab(), Tr("QxProject", "General"));
    FTabs->addTab(BuildAdvancedTab(), Tr("QxProject", "Advanced"));
    layout->addWidget(FTabs, 1);
    layout->addWidget(CreateAcceptRow(*this, Tr("QxProject", "Close"), QStringLiteral("btnClose")));
    // The controls are filled before the connections are made. This matters most for the spin box,
    // whose valueChanged also fires on changes made by code, whereas clicked and activated report
    // only what the user does.
    Load();
    connect(FAutoBackup, &QCheckBox::clicked, this, [this] { AutoBackupClicked(); });
    connect(FRevisions, &QSpinBox::valueChanged, this,
            [this](int value) { FSettings.SetMaxBackupRevisions(value); });
    connect(FLanguage, &QComboBox::activated, this, [this](int index) { LanguageChanged(index); });
    connect(FFlashQ32ToQ42, &QCheckBox::clicked, this, [this](bool checked) { FSettings.SetFlashQ32ToQ42(checked); });
}

QWidget* TSettingsForm::BuildGeneralTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    FAutoBackup = new QCheckBox(Tr("QxProject", "When saving a project, automatically save a copy as back-up"), page);
    FAutoBackup->setObjectName(QStringLiteral("chkAutoBackup"));
    grid->addWidget(FAutoBackup, 0, 0, 1, 3);
    FRevisionsLabel = new QLabel(Tr("QxProject", "revisions to keep:"), page);
    FRevisions = new QSpinBox(page);
    FRevisions->setObjectName(QStringLiteral("speRevisions"));
    FRevisions->setRange(1, MostBackupRevisions);
    FRevisionsLabel->setBuddy(FRevisions);
    FRevisionsUnit = new QLabel(Tr("QxProject", "revisions"), page);
    auto* revisions = new QHBoxLayout;
    revisions->setContentsMargins(20, 0, 0, 0);
    revisions->addWidget(FRevisionsLabel);
    revisions->addWidget(FRevisions);
    revisions->addWidget(FRevisionsUnit);
    revisions->addStretch(1);
    grid->addLayout(revisions, 1, 0, 1, 3);
    auto* languageLabel = new QLabel(Tr("QxProject", "Application language:"), page);
    FLanguage = new QComboBox(page);
    FLanguage->setObjectName(QStringLiteral("cmbLanguage"));
    // The position in this list is converted to and from TProgramLanguage by a plain cast in Load
    // and LanguageChanged. The items must therefore stay in the order of the enum's values, and
    // sorting the list would store the wrong language.
    FLanguage->addItems({Tr("QxProject", "English"), Tr("QxProject", "Dutch"), Tr("QxProject", "French")});
    languageLabel->setBuddy(FLanguage);
    grid->addWidget(languageLabel, 2, 0);
    grid->addWidget(FLanguage, 2, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TSettingsForm::BuildAdvancedTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsAdvanced"));
    auto* layout = new QVBoxLayout(page);
    FFlashQ32ToQ42 = new QCheckBox(Tr("QxProject", "Flash Q32 firmware to Q42 modules (this session only)"), page);
    FFlashQ32ToQ42->setObjectName(QStringLiteral("chkFlashQ32ToQ42"));
    layout->addWidget(FFlashQ32ToQ42);
    layout->addStretch(1);
    return page;
}

void TSettingsForm::Load()
{
    const bool autoBackup = FSettings.AutoBackup();
    const int revisions = FSettings.MaxBackupRevisions();
    const TProgramLanguage language = FSettings.Language();
    SetCheckedSilently(*FAutoBackup, autoBackup);
    // Below the spin box's least value it shows 1; nothing is stored until the user changes it.
    SetSpinEditValueSilently(*FRevisions, revisions);
    EnableRevisions(autoBackup);
    SetComboIndexSilently(*FLanguage, int(language));
    SetCheckedSilently(*FFlashQ32ToQ42, FSettings.FlashQ32ToQ42());
    // Index 1 is the "Advanced" tab, which follows from the order of the addTab calls in the
    // constructor. The tab is built in either case and only hidden outside advanced mode, so its
    // check box always exists.
    FTabs->setTabVisible(1, FSettings.AdvancedMode());
}

// Load and AutoBackupClicked both come through here, so the revision row follows the check box
// from the start. Disabling the row leaves the stored number of revisions alone.
void TSettingsForm::EnableRevisions(bool enabled)
{
    FRevisionsLabel->setEnabled(enabled);
    FRevisions->setEnabled(enabled);
    FRevisionsUnit->setEnabled(enabled);
}

void TSettingsForm::AutoBackupClicked()
{
    const bool on = FAutoBackup->isChecked();
    FSettings.SetAutoBackup(on);
    EnableRevisions(on);
}

// The activated signal also arrives when the user picks the language already shown, so the notice
// appears then too.
void TSettingsForm::LanguageChanged(int index)
{
    // A negative index means no item and has no matching language to cast to.
    if (index < 0)
        return;
    const auto chosen = TProgramLanguage(index);
    // The notice comes in the chosen language; the running program keeps its own, which after an
    // earlier choice of this run is no longer the stored one.
    FSettings.SetLanguage(chosen);
    // The apply function takes no argument and reads the stored language, so each switch has to
    // store first and apply second. If the program runs in English and the user picks French,
    // French is stored and applied, the notice is shown, English is stored and applied again, and
    // finally French is stored.
    FApplyLanguage();
    ShowInformation(Tr("QxProject", "This change will take effect upon next QuorixLink start."));
    FSettings.SetLanguage(RunningLanguage());
    FApplyLanguage();
    // Stored without applying it: the choice is kept for the next start while the running program
    // stays in its own language.
    FSettings.SetLanguage(chosen);
}

} // namespace Quorix
