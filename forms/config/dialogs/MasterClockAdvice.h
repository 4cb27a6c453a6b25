#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace Quorix {

class TModule;
class TModules;
class TProject;

enum class TMasterClockOptimizationType { mcotNone, mcotMultipleClocks, mcotNoSarnikMasterClock, mcotNoClock };

// What the advice proposes for the installation's master clocks, by priority: a gateway KMQ53
// that is not master clock, several master clocks, no master clock at all; each silenced by its
// project preference.
TMasterClockOptimizationType ComputeMasterClockOptimization(const TModules& modules, const TProject& project);

// The modules that can be master clock, in installation order.
std::vector<TModule*> MasterClockModules(const TModules& modules);
// The item of the advice to preselect: the first KMQ53, else the first KMQ54 or KMQ55, else 0.
int RecommendedMasterClock(const std::vector<TModule*>& modules);

// "Master clock optimization": proposes one master clock and applies the choice to every capable
// module of the project, serialising each module it changes. Made when it is needed; shown only
// when HasOptimizations.
class TMasterClockOptimizationForm : public QDialog
{
public:
    TMasterClockOptimizationForm(QWidget* owner, TProject& project);

    // Computes the optimisation and sets the window up for it; false when there is nothing to advise.
    bool HasOptimizations();

    void done(int result) override;

private:
    void Setup();
    void Apply();

    TProject& FProject;
    std::vector<TModule*> FModules;
    TMasterClockOptimizationType FOptimization = TMasterClockOptimizationType::mcotNone;
    QLabel* FMultiple;
    QLabel* FNewSarnik;
    QLabel* FNoClock;
    QComboBox* FMasterClocks;
    QCheckBox* FDoNotShowAgain;
    QPushButton* FOk;
    QPushButton* FCancel;
};

// Shows the advice modally when it has something to advise (through the answerable modal run);
// nothing for a module outside a project.
void AdviseMasterClock(QWidget* owner, TModule& module);

} // namespace Quorix
