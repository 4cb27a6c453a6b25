#pragma once

#include "forms/config/framework/ConfigForm.h"

#include <array>
#include <functional>

class QAction;
class QLabel;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

// The power-supply manager's alarms in a list: name, state, supply and condition; names are edited
// in place, the rest in the alarm dialog. Both write straight into the model. The bus: none.
class TPSUAlarmFrame : public TConfigPart
{
public:
    explicit TPSUAlarmFrame(QWidget* parent = nullptr);

    // After an alarm got a new name in the list.
    std::function<void()> OnChannelNameChanged;

    void ModuleAssigned() override;
    void UpdateActions() override;
    void FillList();

private:
    void NameEdited(QTreeWidgetItem* item, int column);
    void EditName();
    void EditAlarm();

    QTreeWidget* FList;
    QAction* FEditName;
    QAction* FAlarmEdit;
};

// The window of the power-supply manager (KMQ04_20): the supplies' ratings, the live readings and
// the alarms. The bus: a status request every second while the window is open.
// The ratings are rows; the readings tab is laid out by hand: it shows what the module reports and
// binds nothing.
class TConfigFormQ77_20 : public TConfigForm
{
public:
    static constexpr int StatusInterval = 1000;

    TConfigFormQ77_20(QWidget* owner, TModule& module, const TApplicationSettings& settings);

protected:
    void StatusChanged(const TStatusSource& source) override;
    // The poll ends when the window closes, before it is freed.
    void hideEvent(QHideEvent* event) override;

private:
    // One supply's readings: load, voltage, amperage, wattage.
    using TReadingLabels = std::array<QLabel*, 4>;

    void RequestStatusPacketTimerTimer();

    QTimer* FStatusTimer;
    QLabel* FNotice;
    QLabel* FMode;
    QLabel* FOperationTime;
    std::array<TReadingLabels, 3> FReadings{};
};

} // namespace Quorix
