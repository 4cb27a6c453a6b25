#pragma once

#include <QFrame>

#include <functional>
#include <memory>

class QAction;
class QTreeWidget;

namespace Quorix {

class TKMQ14;
class TProgramStep;
template <typename T>
class TLimitedList;
using TProgramSteps = TLimitedList<std::unique_ptr<TProgramStep>>;

enum class TProgramStepsOverviewType { psotSensor, psotZone };

// The older weekday steps of one zone or one sensor of the thermostat controller: add, edit, delete
// and clear them, into the model at once. Sends nothing to the bus.
// Laid out by hand: a plain frame that writes program steps into the model as the user edits.
class TProgramStepsOverviewFrame : public QFrame
{
public:
    explicit TProgramStepsOverviewFrame(QWidget* parent = nullptr);

    void SetModule(TKMQ14* module) { FModule = module; }
    void SetOverviewType(TProgramStepsOverviewType value) { FOverviewType = value; }
    // Shows the list (none: nothing to show); not owned.
    void SetProgramSteps(TProgramSteps* steps);
    void Refresh();
    // After every rebuild.
    std::function<void()> OnChange;

private:
    void UpdateActions();
    void AddStep();
    void EditStep();
    void DeleteStep();
    void ClearSteps();

    TKMQ14* FModule = nullptr;
    TProgramSteps* FProgramSteps = nullptr;
    TProgramStepsOverviewType FOverviewType = TProgramStepsOverviewType::psotZone;
    QAction* FAdd;
    QAction* FDelete;
    QAction* FEdit;
    QAction* FClear;
    QTreeWidget* FList;
};

} // namespace Quorix
