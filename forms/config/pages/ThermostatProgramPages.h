#pragma once

#include "forms/config/framework/ConfigForm.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace Quorix {

class TKMQ12;
class TKMQ14;
class TProgramStepsOverviewFrame;
class TSensorProgram;

// The thermostat controller's sensor list: one row per temperature sensor module of the
// installation, with the controller's program for it shown or hidden, its zone and its steps (into
// the model at once). The bus: the set-zone packet of a sensor after "&Change zone" (online only).
// Laid out by hand: a list of sensors with their program steps, written as the user edits, is no row.
class TSensorProgramsPage : public TConfigPart
{
public:
    static constexpr int MaxVisibleSensors = 32;

    explicit TSensorProgramsPage(QWidget* parent = nullptr);

    void Load() override;
    void UpdateActions() override;

private:
    TKMQ14& Controller() const;
    TKMQ12* SelectedSensor() const;
    void PaintRow(QTreeWidgetItem& row) const;
    void SensorSelected();
    void ShowSensor();
    void HideSensor();
    void ChangeZone();

    QAction* FShow;
    QAction* FHide;
    QAction* FChangeZone;
    QTreeWidget* FList;
    TProgramStepsOverviewFrame* FOverview;
};

// The controller's zone programs: their names (all but the first can be renamed) and steps.
// Laid out by hand: program names and steps written as the user edits are no rows.
class TZoneProgramsPage : public TConfigPart
{
public:
    explicit TZoneProgramsPage(QWidget* parent = nullptr);

    void Load() override;
    void UpdateActions() override;

private:
    TKMQ14& Controller() const;
    void PaintRow(QTreeWidgetItem& row) const;
    void ZoneSelected();
    void Renamed(QTreeWidgetItem& row, int column);

    QAction* FRename;
    QTreeWidget* FList;
    TProgramStepsOverviewFrame* FOverview;
};

} // namespace Quorix
