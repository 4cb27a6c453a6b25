/*
 * Edits the programs that a thermostat controller keeps for temperature sensors and for zones. Two
 * pages are built alike: the selected row of the list decides whose steps the overview beside it
 * edits, and the overview reports back through OnChange so that the row is painted again. Rows
 * hold no state of their own: a sensor row carries its module's address, a zone row is known by
 * its position, and both are painted from the model, which takes edits at once. A controller
 * module must be assigned before Load, which fills the list and then sets the overview and actions
 * for the selection.
 */
#include "forms/config/pages/ThermostatProgramPages.h"

#include "forms/common/NameDelegate.h"
#include "forms/common/pickers/ZoneSelectionDialog.h"
#include "forms/config/framework/OtherModules.h"
#include "forms/config/framework/ChannelLists.h"
#include "forms/config/pages/ProgramStepsOverviewFrame.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Models/ThermostatController.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr TTextContext PagesText("ThermostatProgramPages");

// The toolbar makes the action and owns it, so the pages keep plain pointers. The object name is a
// fixed key, independent of the translated text.
QAction* PageAction(QToolBar& bar, const char* name, const QString& text, const QString& hint)
{
    QAction* action = bar.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    return action;
}

// Made without a parent; LayOut puts the list into the page's layout, which makes the page its
// owner.
QTreeWidget* ProgramList(const char* name, const QStringList& columns)
{
    auto* list = new QTreeWidget;
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    return list;
}

// The list on the left, the steps of its selected row on the right.
void LayOut(QWidget& page, QToolBar* bar, QTreeWidget* list, TProgramStepsOverviewFrame* overview)
{
    auto* left = new QVBoxLayout;
    left->addWidget(bar);
    left->addWidget(list);
    // Constructing the layout on the page installs it there, and the widgets added become children
    // of the page. The equal stretch factors share spare width evenly.
    auto* layout = new QHBoxLayout(&page);
    layout->addLayout(left, 1);
    layout->addWidget(overview, 1);
}

// Casts the number in column 0 back without a type check. Load must therefore store it from a
// TKMQ12 pointer, not from a TModule pointer, whose address may differ. It is valid only as long
// as the module exists.
TKMQ12* SensorOfRow(const QTreeWidgetItem& row)
{
    return reinterpret_cast<TKMQ12*>(row.data(0, Qt::UserRole).value<quintptr>());
}

// The caption of the zone program at the sensor's zone; "None" without a program or for the zone of
// all zones or one past the list.
QString SensorZoneText(TKMQ14& controller, const TSensorProgram* program, int zone)
{
    const TZonePrograms& zones = controller.ZonePrograms();
    // With a Count of 5, zones 1 to 4 give their caption, while 0 and 5 give "None".
    if (!program || zone < 1 || zone >= zones.Count())
        return PagesText("None");
    return zones.GetProgram(zone).Caption();
}

} // namespace

TSensorProgramsPage::TSensorProgramsPage(QWidget* parent)
    : TConfigPart(parent),
      FList(ProgramList("VTS", {PagesText("Sensor"), PagesText("Zone"), PagesText("Steps")})),
      FOverview(new TProgramStepsOverviewFrame)
{
    setObjectName(QStringLiteral("TSensorProgramsPage"));
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FShow = PageAction(*bar, "actShow", PagesText("&Show"), PagesText("Add sensor"));
    FHide = PageAction(*bar, "actHide", PagesText("&Hide"), PagesText("Remove selected sensor"));
    FChangeZone = PageAction(*bar, "actChangeZone", PagesText("&Change zone"),
                             PagesText("Change the selected sensor's zone"));
    connect(FShow, &QAction::triggered, this, [this] { ShowSensor(); });
    connect(FHide, &QAction::triggered, this, [this] { HideSensor(); });
    connect(FChangeZone, &QAction::triggered, this, [this] { ChangeZone(); });
    FList->setMinimumWidth(320);
    FList->setColumnWidth(0, 180);
    FList->setColumnWidth(1, 80);
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { SensorSelected(); });
    FOverview->SetOverviewType(TProgramStepsOverviewType::psotSensor);
    // The overview edits the steps in the model itself; painting the row again brings its step
    // count up to date.
    FOverview->OnChange = [this] {
        if (QTreeWidgetItem* row = FList->currentItem())
            PaintRow(*row);
    };
    LayOut(*this, bar, FList, FOverview);
}

TKMQ14& TSensorProgramsPage::Controller() const
{
    // The reference cast throws std::bad_cast for a module of another kind, and Module() must not
    // be null here.
    return dynamic_cast<TKMQ14&>(*Module());
}

void TSensorProgramsPage::Load()
{
    FOverview->SetModule(&Controller());
    FList->clear();
    // A module that belongs to no installation leaves the list empty.
    if (TQuorix* installation = Module()->Quorix())
        for (TModule* module : installation->Modules())
            if (auto* sensor = dynamic_cast<TKMQ12*>(module)) {
                auto* row = new QTreeWidgetItem(FList);
                // Must be set before PaintRow, which finds the sensor through it.
                row->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(sensor)));
                row->setIcon(0, ModulePicture(Resources(), *sensor));
                PaintRow(*row);
            }
    // Brings the overview and the actions in line with the new list, where the earlier selection
    // is gone.
    SensorSelected();
}

void TSensorProgramsPage::PaintRow(QTreeWidgetItem& row) const
{
    TKMQ12& sensor = *SensorOfRow(row);
    // Whether the controller has a program for the sensor is the whole difference between shown
    // and hidden. Without one the row reads "None" and 0 steps in the disabled text colour, but
    // stays in the list so that it can be selected and shown.
    const TSensorProgram* program = Controller().SensorPrograms().FindBySensor(sensor);
    row.setText(0, sensor.FullCaption());
    // The zone number comes from the sensor module, its caption from the controller's zone
    // programs.
    row.setText(1, SensorZoneText(Controller(), program, sensor.Sensor().Settings().Zone));
    row.setText(2, QString::number(program ? program->ProgramSteps().Count() : 0));
    const QBrush text = program ? FList->palette().text() : FList->palette().brush(QPalette::Disabled, QPalette::Text);
    for (int column = 0; column < FList->columnCount(); ++column)
        row.setForeground(column, text);
}

TKMQ12* TSensorProgramsPage::SelectedSensor() const
{
    QTreeWidgetItem* row = FList->currentItem();
    // Qt keeps the current item apart from the selection: a row can be current and yet deselected.
    // Both are checked, so a deselected row counts as no sensor.
    return row && row->isSelected() ? SensorOfRow(*row) : nullptr;
}

void TSensorProgramsPage::SensorSelected()
{
    TKMQ12* sensor = SelectedSensor();
    TSensorProgram* program = sensor ? Controller().SensorPrograms().FindBySensor(*sensor) : nullptr;
    // A hidden sensor or no selection passes null, which leaves the overview without steps to
    // edit.
    FOverview->SetProgramSteps(program ? &program->ProgramSteps() : nullptr);
    UpdateActions();
}

void TSensorProgramsPage::UpdateActions()
{
    TKMQ12* sensor = SelectedSensor();
    // Controller() is reached only with a selected sensor, thus only after Load has made rows;
    // without a module the actions are simply disabled.
    const bool shown = sensor && Controller().SensorPrograms().FindBySensor(*sensor);
    const TQuorix* installation = Module() ? Module()->Quorix() : nullptr;
    FShow->setEnabled(sensor && !shown);
    FHide->setEnabled(shown);
    // Needs the bus because ChangeZone also sends a packet to the sensor.
    FChangeZone->setEnabled(shown && installation && installation->Online());
}

void TSensorProgramsPage::ShowSensor()
{
    TKMQ12* sensor = SelectedSensor();
    if (!sensor || !FShow->isEnabled())
        return;
    // Checked before adding: with 31 programs the 32nd can still be added, with 32 the request is
    // refused and the model stays as it is.
    if (Controller().SensorPrograms().Count() >= MaxVisibleSensors) {
        Quorix::ShowError(PagesText("You have reached the maximum number of visible sensors (%1) on this module")
                      .arg(MaxVisibleSensors));
        return;
    }
    // The result is not used; the call is made so that the controller has a program for the
    // sensor, which PaintRow and SensorSelected then look up.
    Controller().SensorPrograms().GetBySensor(*sensor);
    PaintRow(*FList->currentItem());
    SensorSelected();
}

void TSensorProgramsPage::HideSensor()
{
    TKMQ12* sensor = SelectedSensor();
    if (!sensor || !FHide->isEnabled())
        return;
    if (AskConfirmation(PagesText("Are you sure you want to hide this sensor? This will also remove all program steps. "
                                  "This action cannot be undone."),
                        false) != TModalResult::mrYes)
        return;
    TSensorPrograms& programs = Controller().SensorPrograms();
    // Delete takes an index, so the program is searched by its sensor. The loop ends right after
    // the deletion, before the changed count and positions could matter.
    for (int i = 0; i < programs.Count(); ++i)
        if (programs[i]->Sensor() == sensor) {
            programs.Delete(i);
            break;
        }
    PaintRow(*FList->currentItem());
    // Takes the overview off the steps of the program just deleted and turns Hide back into Show.
    SensorSelected();
}

void TSensorProgramsPage::ChangeZone()
{
    TKMQ12* sensor = SelectedSensor();
    if (!sensor || !FChangeZone->isEnabled())
        return;
    TZoneSelectionDialog dialog(Controller().ZonePrograms(), this);
    dialog.SetZone(sensor->Sensor().Settings().Zone);
    // A negative zone means that none was chosen, so it is treated like a cancelled dialog.
    if (ExecDialog(dialog) != QDialog::Accepted || dialog.Zone() < 0)
        return;
    const int zone = dialog.Zone();
    // The zone is part of the sensor module's memory image as well.
    ChangeOtherModules(Module()->Quorix()->Modules(), Module(), [sensor, zone](TModule& module) {
        // Reports a change only for the chosen sensor; the other modules are left alone.
        if (&module != sensor)
            return false;
        sensor->Sensor().Settings().Zone = zone;
        return true;
    });
    // Tells the sensor itself over the bus. Negative zones were turned away above, before the
    // number is narrowed to a byte.
    sensor->Sensor().Send(*BuildSetSensorZonePacket(sensor->MainAddress(), uint8_t(zone)));
    PaintRow(*FList->currentItem());
}

TZoneProgramsPage::TZoneProgramsPage(QWidget* parent)
    : TConfigPart(parent), FList(ProgramList("VTZ", {PagesText("Zone"), PagesText("Steps")})),
      FOverview(new TProgramStepsOverviewFrame)
{
    setObjectName(QStringLiteral("TZoneProgramsPage"));
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FRename = PageAction(*bar, "actRename", PagesText("&Rename"), PagesText("Rename this zone program"));
    // The action is the only way into the name editor, since the list's own edit triggers are off.
    // The enabled state keeps the fixed row 0 out.
    connect(FRename, &QAction::triggered, this, [this] {
        if (FRename->isEnabled())
            FList->editItem(FList->currentItem(), 0);
    });
    FList->setColumnWidth(0, 180);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setItemDelegateForColumn(0, new TNameDelegate(FList));
    connect(FList, &QTreeWidget::itemSelectionChanged, this, [this] { ZoneSelected(); });
    // itemChanged also fires when code sets a text, not only after the user's edit. That is why
    // Load and PaintRow block the list's signals.
    connect(FList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* row, int column) { Renamed(*row, column); });
    FOverview->SetOverviewType(TProgramStepsOverviewType::psotZone);
    FOverview->OnChange = [this] {
        if (QTreeWidgetItem* row = FList->currentItem())
            PaintRow(*row);
    };
    LayOut(*this, bar, FList, FOverview);
}

TKMQ14& TZoneProgramsPage::Controller() const
{
    return dynamic_cast<TKMQ14&>(*Module());
}

void TZoneProgramsPage::Load()
{
    FOverview->SetModule(&Controller());
    // Without this, filling the rows would reach Renamed and write captions back into the model.
    // It also silences selection changes, so ZoneSelected is called by hand at the end.
    const QSignalBlocker quiet(FList);
    FList->clear();
    for (int zone = 0; zone < Controller().ZonePrograms().Count(); ++zone) {
        auto* row = new QTreeWidgetItem(FList);
        // Zone 0 stands for all zones: its name is fixed.
        if (zone > 0)
            row->setFlags(row->flags() | Qt::ItemIsEditable);
        row->setData(0, NameSizeRole, TKMQ14::ZoneNameSize);
        // A zone's steps are the controller's.
        row->setIcon(0, ModulePicture(Resources(), Controller()));
        // The row must already be in the list, as PaintRow takes its position for the zone number.
        PaintRow(*row);
    }
    ZoneSelected();
}

void TZoneProgramsPage::PaintRow(QTreeWidgetItem& row) const
{
    // Restores the earlier blocked state when it ends, so within Load the signals stay blocked.
    const QSignalBlocker quiet(FList);
    // Row position and zone number are the same thing on this page; sorting or filtering the list
    // would pair rows with the wrong programs.
    const TZoneProgram& zone = Controller().ZonePrograms().GetProgram(FList->indexOfTopLevelItem(&row));
    row.setText(0, zone.Caption());
    row.setText(1, QString::number(zone.ProgramSteps().Count()));
}

void TZoneProgramsPage::ZoneSelected()
{
    QTreeWidgetItem* row = FList->currentItem();
    FOverview->SetProgramSteps(row && row->isSelected() ? &Controller()
                                                                 .ZonePrograms()
                                                                 .GetProgram(FList->indexOfTopLevelItem(row))
                                                                 .ProgramSteps()
                                                        : nullptr);
    UpdateActions();
}

void TZoneProgramsPage::UpdateActions()
{
    QTreeWidgetItem* row = FList->currentItem();
    // Row 0 is excluded, in line with the missing editable flag in Load.
    FRename->setEnabled(row && row->isSelected() && FList->indexOfTopLevelItem(row) > 0);
}

void TZoneProgramsPage::Renamed(QTreeWidgetItem& row, int column)
{
    const int zone = FList->indexOfTopLevelItem(&row);
    // Only a name in column 0 is taken over. Zone 0 keeps its name, and the -1 for a row that is
    // not top level is turned away too.
    if (column != 0 || zone <= 0)
        return;
    Controller().ZonePrograms().GetProgram(zone).SetCaption(row.text(0));
}

} // namespace Quorix
