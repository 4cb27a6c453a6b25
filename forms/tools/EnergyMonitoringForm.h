#pragma once

#include <QWizard>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace Quorix {

class TEnergyGraph;
class TEnergyMonitoringBuilder;
class TQuorix;

// "Energy Management": edits the installation's energy-monitoring set-up in place (counters,
// consumers, limits, panel functions). Every edit goes straight into the builder and stays in the
// project also when the wizard is cancelled; only "&Finish" applies the set-up to the modules and
// serialises them.
class TEnergyMonitoringForm : public QWizard
{
public:
    TEnergyMonitoringForm(QWidget* owner, TQuorix& installation, TEnergyMonitoringBuilder& builder);

    // Asks before closing; the entries stay in the builder.
    void reject() override;

private:
    QWizardPage* CreateWelcomePage();
    QWizardPage* CreateCountersPage();
    QWizardPage* CreateConsumersPage();
    QWizardPage* CreateLimitsPage();
    QWizardPage* CreateFunctionsPage();
    QWizardPage* CreateCompletePage();

    void AddCounter();
    void EditCounter();
    void DeleteCounter();
    void FillCounters();
    void AddConsumer();
    void EditConsumer();
    void DeleteConsumer();
    void FillConsumers();
    // After every change of the consumers or the idle consumption.
    void ConsumersChanged();
    void FillLevels();
    void FillFunctions();
    void AutoMaxChanged(bool automatic);
    void ShowMaxConsumption();
    void UpdateButtons();
    void FillChanges();
    // Applies the set-up and serialises the modules; false, with the builder's message shown, when
    // the set-up cannot be applied.
    bool Finish();

    TQuorix& FInstallation;
    TEnergyMonitoringBuilder& FBuilder;
    QTreeWidget* FCounters = nullptr;
    QPushButton* FEditCounter = nullptr;
    QPushButton* FDeleteCounter = nullptr;
    QTreeWidget* FConsumers = nullptr;
    QPushButton* FEditConsumer = nullptr;
    QPushButton* FDeleteConsumer = nullptr;
    QSpinBox* FIdle = nullptr;
    QSpinBox* FMax = nullptr;
    QCheckBox* FAuto = nullptr;
    QSpinBox* FMinInjection = nullptr;
    QTreeWidget* FLevels = nullptr;
    TEnergyGraph* FGraph = nullptr;
    QTreeWidget* FFunctions = nullptr;
    QTreeWidget* FChanges = nullptr;
};

} // namespace Quorix
