#pragma once

#include "forms/config/framework/ConfigForm.h"

#include "Quorix/EnergyCounter/Settings.h"

#include <functional>
#include <map>
#include <vector>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

class TAutoSendFrame;
class TChannel;

// "Counters": the module's energy counters with their alarms in one tree, the counter settings,
// initial-value and alarm dialogs on them, and the module's auto-send setting. Names and dialogs
// write straight into the model. Immediate commands: those of the initial-value dialog and of the
// auto-send page.
// Laid out by hand: a tree of counters and alarms edited through dialogs is no row.
class TPowerSettingsFrame : public TConfigPart
{
public:
    explicit TPowerSettingsFrame(QWidget* parent = nullptr);

    // After a name was edited in the tree.
    std::function<void()> OnChannelNameChanged;
    // After a counter's settings dialog changed the channel's type (push button or counter).
    std::function<void()> OnChannelTypeChanged;

    void ModuleAssigned() override;
    void Load() override;
    void UpdateActions() override;
    void FillTree();

private:
    enum TRowKind { rkCounter = 0, rkAlarm = 1 };

    TChannel* SelectedChannel() const;
    int SelectedKind() const;
    QTreeWidgetItem* AddRow(QTreeWidgetItem* parent, TRowKind kind, TChannel* channel);
    void NameEdited(QTreeWidgetItem* item, int column);
    void DoubleClicked(QTreeWidgetItem* item, int column);
    void EditCounter();
    void SetConsumption();
    void AddAlarm();
    void EditAlarm();
    void DeleteAlarm();
    // Selects the counter's row and expands it.
    void SelectCounter(TChannel* counter);

    std::vector<TChannel*> FCounters;
    std::map<TChannel*, std::vector<TChannel*>> FCounterAlarms;
    TEnergyCounterPulseType FPulseType = TEnergyCounterPulseType::cptRegular;
    TAutoSendFrame* FAutoSend;
    QTreeWidget* FTree;
    QAction* FCounterEdit;
    QAction* FEditName;
    QAction* FSetConsumption;
    QAction* FAlarmAdd;
    QAction* FAlarmEdit;
    QAction* FAlarmDelete;
};

} // namespace Quorix
