/*
 * Lets the user choose, name and order the sensors of other modules that a panel shows, on a
 * shared page with one variant for temperature sensors and one for analog sensors. A variant
 * supplies the candidate rows, the sensor list of the module and the drawing of its columns; the
 * shared page sorts, paints, hides, renames and moves. ModuleAssigned has to run first, because it
 * fetches the interface or list that the rest works on. After that, edits go straight into the
 * module's list or channels, the tree is brought in line, and OnChange is told.
 */
#include "forms/config/pages/RemoteSensorPages.h"

#include "forms/common/Labels.h"
#include "forms/common/NameDelegate.h"
#include "forms/config/framework/OtherModules.h"
#include "forms/config/framework/ChannelLists.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"

#include "Quorix/Core/Blocks/RemoteSensors.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/EdgeLitOled.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Address.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace Quorix {

namespace {

// The edge-lit OLED panel lets the user hide the controls of its own sensor from this build on.
constexpr int LocalControlBuild = 0x1928;

constexpr TTextContext RemoteText("RemoteSensorPages");

QAction* RemoteAction(QToolBar& bar, const char* name, const QString& text)
{
    QAction* action = bar.addAction(text);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The button has no parent yet. It gets one when the layout it is added to is installed on the
// page, and the page then owns it.
QPushButton* RemoteButton(const char* name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

TChannel* ChannelOfItem(const QTreeWidgetItem& item)
{
    // Reads back the pointer that Paint stores in column 0 as a quintptr. The item does not own
    // the channel, so it must not be used after the channel is gone.
    return reinterpret_cast<TChannel*>(item.data(0, Qt::UserRole).value<quintptr>());
}

// Whether the module has the analog sensor channels a panel can show, and which.
bool IsShownAnalogChannel(const TModule& module, const TChannel& channel)
{
    const TChannelType type = channel.GetChannelType();
    if (module.TypeId() == TModuleType::kmMETEO)
        return type == TChannelType::chMeteoSensorIlluminance || type == TChannelType::chMeteoSensorRain
               || type == TChannelType::chMeteoSensorWind;
    return module.TypeId() == TModuleType::KMQ46 && type == TChannelType::chAnalogIn;
}

} // namespace

// The columns must contain the translated text "Sensor" exactly, since its position becomes
// FSensorColumn: 2 on the temperature page, 1 on the analog page. Without a match indexOf gives
// -1, and the name column would be lost.
TRemoteSensorPage::TRemoteSensorPage(const QString& heading, const QString& info, const QStringList& columns,
                                     QWidget* parent)
    : TConfigPart(parent), FTree(new QTreeWidget), FUp(RemoteButton("btnListUp", RemoteText("Move &up"))),
      FDown(RemoteButton("btnListDown", RemoteText("Move &down"))),
      FSensorColumn(int(columns.indexOf(RemoteText("Sensor"))))
{
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FShow = RemoteAction(*bar, "actShowSensor", RemoteText("&Show"));
    FHide = RemoteAction(*bar, "actHideSensor", RemoteText("&Hide"));
    FEditName = RemoteAction(*bar, "actEditName", RemoteText("&Edit name"));
    // ShowSelected only changes the list and the rows, so sorting and painting follow here. The
    // index is -1 because one action can show several rows.
    connect(FShow, &QAction::triggered, this, [this] {
        ShowSelected();
        Sort();
        Paint();
        Fire(TRemoteSensorChange::rscShownOrRenamed, -1);
    });
    connect(FHide, &QAction::triggered, this, [this] { HideSelected(); });
    connect(FEditName, &QAction::triggered, this, [this] { EditName(); });
    connect(FUp, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(FDown, &QPushButton::clicked, this, [this] { Move(1); });

    FTree->setObjectName(QStringLiteral("VST"));
    FTree->setRootIsDecorated(false);
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With no edit triggers, a click or key press opens no editor. Names are edited only through
    // EditName, which calls editItem itself.
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTree->setHeaderLabels(columns);
    FTree->header()->setSectionsMovable(false);
    FTree->setColumnWidth(0, 30);
    FTree->setColumnWidth(FSensorColumn, 200);
    FTree->setItemDelegateForColumn(FSensorColumn, new TNameDelegate(FTree));
    FTree->setMinimumWidth(460);
    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { RequestUpdate(); });
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        NameEdited(item, column);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FUp);
    buttons->addWidget(FDown);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(bar);
    left->addWidget(FTree, 1);
    left->addLayout(buttons);
    auto* infoLabel = CreateWrappedTextLabel(info);
    infoLabel->setObjectName(QStringLiteral("lblInfo"));
    infoLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    infoLabel->setMaximumWidth(320);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(infoLabel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateTitleLabel(heading, this));
    layout->addLayout(body, 1);
}

void TRemoteSensorPage::SetActionNames(const char* show, const char* hide, const char* editName)
{
    // Replaces the object names given in the constructor, so that the actions of two variants of
    // this page can be told apart by name.
    FShow->setObjectName(QString::fromLatin1(show));
    FHide->setObjectName(QString::fromLatin1(hide));
    FEditName->setObjectName(QString::fromLatin1(editName));
}

void TRemoteSensorPage::Load()
{
    Rebuild();
}

void TRemoteSensorPage::Rebuild()
{
    // Replaces all rows, so any TRow pointer taken earlier is invalid afterwards.
    FRows = Candidates();
    // An entry whose sensor offers no row any more is still shown, and kept, as the panel holds it.
    for (const auto& entry : List())
        if (std::none_of(FRows.begin(), FRows.end(), [&](const TRow& row) { return row.Sensor == entry->Sensor; }))
            FRows.push_back(TRow{entry->Sensor, true, false, TControlKind::ckDisplayOnly});
    Sort();
    Paint();
}

void TRemoteSensorPage::Sort()
{
    // The own sensor gets key -1 and so precedes main addresses from 0 up. The sort is stable
    // because several analog channels share the main address of one module and should keep their
    // channel order.
    std::stable_sort(FRows.begin(), FRows.end(), [](const TRow& a, const TRow& b) {
        const int left = a.Own ? -1 : a.Sensor->Parent().MainAddress();
        const int right = b.Own ? -1 : b.Sensor->Parent().MainAddress();
        return left < right;
    });
    std::vector<TRow> sorted;
    sorted.reserve(FRows.size());
    // Moves the matching rows from FRows to the end of the sorted rows, keeping their order. Each
    // row therefore lands in the first group that claims it.
    const auto take = [&](auto predicate) {
        for (auto it = FRows.begin(); it != FRows.end();)
            if (predicate(*it)) {
                sorted.push_back(*it);
                it = FRows.erase(it);
            } else {
                ++it;
            }
    };
    take([](const TRow& row) { return row.Own && row.Visible; });
    // Shown remote sensors follow the order of the list, not their addresses. With the own sensor
    // visible, a list holding main addresses 9 and 4, and hidden rows at 2 and 7, the result is
    // own, 9, 4, 2, 7.
    for (const auto& entry : List())
        take([&](const TRow& row) { return !row.Own && row.Sensor == entry->Sensor; });
    // Takes whatever is left, still in address order; a hidden own sensor comes first among these.
    take([](const TRow&) { return true; });
    FRows = std::move(sorted);
}

void TRemoteSensorPage::Paint()
{
    std::vector<TChannel*> selected;
    for (const TRow* row : SelectedRows())
        selected.push_back(row->Sensor);
    // Filling the items emits itemChanged, which is connected to NameEdited. Without this flag,
    // painting would write the names back into the channels and fire change events.
    FPainting = true;
    FTree->clear();
    const QBrush grey = FTree->palette().brush(QPalette::Disabled, QPalette::Text);
    for (const TRow& row : FRows) {
        auto* item = new QTreeWidgetItem(FTree);
        item->setData(0, Qt::UserRole, QVariant::fromValue(quintptr(row.Sensor)));
        // editItem opens an editor only on an item with the editable flag.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        const int index = List().IndexOfSensor(row.Sensor);
        // The number is the position in the list counted from 1, so list index 0 shows as 1. The
        // own sensor and hidden rows pass 0, which PaintRow turns into an empty text.
        PaintRow(*item, row, row.Visible && !row.Own && index >= 0 ? index + 1 : 0);
        item->setText(FSensorColumn, row.Sensor->GetCaption());
        item->setIcon(FSensorColumn, SensorPicture(row));
        item->setData(FSensorColumn, NameSizeRole, row.Sensor->CaptionSize());
        // Runs after PaintRow, so the grey also covers the texts and colours a variant has set.
        if (!row.Visible)
            for (int column = 0; column < FTree->columnCount(); ++column)
                item->setForeground(column, grey);
        if (std::find(selected.begin(), selected.end(), row.Sensor) != selected.end()) {
            item->setSelected(true);
            // NoUpdate moves the current item without touching the selection. The default call
            // would drop the other selected rows.
            FTree->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
    }
    FPainting = false;
    RequestUpdate();
}

QIcon TRemoteSensorPage::SensorPicture(const TRow& row) const
{
    return ChannelPicture(Resources(), *row.Sensor);
}

// Item positions serve as indexes into FRows, so the tree and FRows must be in the same order when
// this is called. The pointers lead into the vector and end with the next Sort or Rebuild.
std::vector<TRemoteSensorPage::TRow*> TRemoteSensorPage::SelectedRows()
{
    std::vector<TRow*> rows;
    for (QTreeWidgetItem* item : FTree->selectedItems()) {
        const int index = FTree->indexOfTopLevelItem(item);
        if (index >= 0 && index < int(FRows.size()))
            rows.push_back(&FRows[std::size_t(index)]);
    }
    return rows;
}

// The index depends on the kind: -1 after showing, the row in the tree after hiding or renaming,
// and the list position before the step after a move.
void TRemoteSensorPage::Fire(TRemoteSensorChange kind, int index)
{
    if (OnChange)
        OnChange(*this, kind, index);
}

void TRemoteSensorPage::AddEntry(TRow& row)
{
    // The caller checks the address and CanAdd beforehand. The new entry starts with its controls
    // not shown, and the caller also has to sort and paint.
    List().Add(std::make_unique<TRemoteSensor>(TRemoteSensor{row.Sensor, false}));
    row.Visible = true;
}

void TRemoteSensorPage::ShowLimitReached() const
{
    Quorix::ShowError(RemoteText("You have reached the maximum number of visible sensors (%1) on this module")
                  .arg(List().Limit()));
}

void TRemoteSensorPage::HideRow(TRow& row)
{
    // A sensor that is not in the list is left alone. The Visible flag is cleared by HideSelected,
    // not here.
    const int index = List().IndexOfSensor(row.Sensor);
    if (index >= 0)
        List().Delete(index);
}

void TRemoteSensorPage::HideSelected()
{
    // The row pointers stay valid because sorting waits until after the loop. The index fired is
    // thus the position the row had before hiding.
    for (TRow* row : SelectedRows()) {
        if (!row->Visible)
            continue;
        HideRow(*row);
        row->Visible = false;
        Fire(TRemoteSensorChange::rscHidden, int(row - FRows.data()));
    }
    Sort();
    Paint();
}

void TRemoteSensorPage::EditName()
{
    const QList<QTreeWidgetItem*> items = FTree->selectedItems();
    if (items.size() == 1)
        FTree->editItem(items.first(), FSensorColumn);
}

void TRemoteSensorPage::NameEdited(QTreeWidgetItem* item, int column)
{
    // Changes made by the page itself and changes in other columns, such as a check box, are not
    // renames.
    if (FPainting || column != FSensorColumn)
        return;
    TChannel* channel = ChannelOfItem(*item);
    const QString name = item->text(FSensorColumn);
    ChangeChannel(*Module(), *channel, [channel, &name] { channel->SetCaption(name); });
    FPainting = true;
    // The caption is read back so that the row shows what the channel really holds. The flag keeps
    // this setText from coming back here as another edit.
    item->setText(FSensorColumn, channel->GetCaption());
    FPainting = false;
    Fire(TRemoteSensorChange::rscShownOrRenamed, FTree->indexOfTopLevelItem(item));
}

TRemoteSensorPage::TRow* TRemoteSensorPage::SingleShownRemote(int& listIndex)
{
    // Gives a row only if exactly one is selected and it is a visible sensor of another module.
    // The own sensor has no place in the list order, so it cannot be moved. On null, listIndex may
    // be unchanged or -1.
    const std::vector<TRow*> rows = SelectedRows();
    if (rows.size() != 1 || !rows.front()->Visible || rows.front()->Own)
        return nullptr;
    listIndex = List().IndexOfSensor(rows.front()->Sensor);
    return listIndex >= 0 ? rows.front() : nullptr;
}

void TRemoteSensorPage::Move(int delta)
{
    int index = -1;
    TRow* row = SingleShownRemote(index);
    const int target = index + delta;
    if (!row || target < 0 || target >= List().Count())
        return;
    // The target is still right after the entry is taken out. Moving index 1 down in a list of
    // three leaves two entries, and inserting at 2 puts it at the end.
    std::unique_ptr<TRemoteSensor> entry = List().Extract(index);
    List().Insert(target, std::move(entry));
    // The sensor is copied because Rebuild replaces FRows and row then points nowhere. The new
    // item is found by this pointer.
    TChannel* sensor = row->Sensor;
    Rebuild();
    FTree->clearSelection();
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (ChannelOfItem(*FTree->topLevelItem(i)) == sensor) {
            FTree->setCurrentItem(FTree->topLevelItem(i));
            break;
        }
    Fire(delta < 0 ? TRemoteSensorChange::rscMovedUp : TRemoteSensorChange::rscMovedDown, index);
}

void TRemoteSensorPage::UpdateActions()
{
    const std::vector<TRow*> rows = SelectedRows();
    const bool anyHidden = std::any_of(rows.begin(), rows.end(), [](const TRow* row) { return !row->Visible; });
    const bool anyShown = std::any_of(rows.begin(), rows.end(), [](const TRow* row) { return row->Visible; });
    const bool several = rows.size() > 1;
    // With several rows selected, a variant can have both actions enabled whatever the rows'
    // state. Otherwise Show needs at least one hidden row and Hide at least one visible one, so a
    // mixed selection enables both.
    FShow->setEnabled(several && SeveralEnableShowAndHide() ? true : anyHidden);
    FHide->setEnabled(several && SeveralEnableShowAndHide() ? true : anyShown);
    FEditName->setEnabled(rows.size() == 1);
    int index = -1;
    const bool movable = SingleShownRemote(index) != nullptr;
    FUp->setEnabled(movable && index > 0);
    FDown->setEnabled(movable && index < List().Count() - 1);
}

// ---- temperature sensors ----

TRemoteSensorFrame::TRemoteSensorFrame(QWidget* parent)
    : TRemoteSensorPage(
          RemoteText("Adjusting your temperature sensors"),
          RemoteText("For every selected (visible) temperature sensor, an extra sensor page will be added.\r\n\r\n"
                     "To control the local temperature sensor (set mode, change target temperature, etc.), make sure a "
                     "valid thermostat address has been assigned, then select the sensor with type 'Local' to the "
                     "left and press Show.\r\n\r\n"
                     "Remote temperature sensors of glass control modules and KMQ12 can be fully controlled if they "
                     "have been assigned a valid address (set mode, change target temperature, etc.).\r\n\r\n"
                     "Other remote temperature sensors can only be displayed."),
          {QString(), RemoteText("Type"), RemoteText("Sensor"), RemoteText("Main"), RemoteText("Temp."),
           RemoteText("Control")},
          parent)
{
    setObjectName(QStringLiteral("TRemoteSensorFrame"));
    Tree()->setColumnWidth(1, 70);
    Tree()->setColumnWidth(2, 150);
    Tree()->setColumnWidth(3, 50);
    Tree()->setColumnWidth(4, 50);
    // The click changes the setting in the model, and the repaint draws the check box from it.
    // NameEdited ignores the box, as it is not in the sensor column.
    connect(Tree(), &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int column) {
        if (column == ControlColumn)
            ToggleControl();
    });
    connect(Tree(), &QTreeWidget::itemDoubleClicked, this, [this] { ToggleControl(); });
}

void TRemoteSensorFrame::ModuleAssigned()
{
    // List and Candidates use FIntf without checking it, so a module lacking the interface is
    // refused here with an exception.
    FIntf = dynamic_cast<IRemoteSensors*>(Module());
    if (!FIntf)
        throw Exception(RemoteText("Module does not support remote sensors"));
}

TRemoteSensors& TRemoteSensorFrame::List() const
{
    return FIntf->GetRemoteSensors();
}

std::vector<TRemoteSensorPage::TRow> TRemoteSensorFrame::Candidates() const
{
    std::vector<TRow> rows;
    if (TChannel* own = FIntf->GetLocalSensor()) {
        // The own sensor can be controlled only on an edge-lit OLED panel whose build reaches
        // LocalControlBuild. This is tested before the address, so on other modules it is
        // display-only even when it has no address.
        const bool controllable = dynamic_cast<TEdgeLitOled*>(Module()) && ReachesBuild(LocalControlBuild);
        const TControlKind kind = !controllable               ? TControlKind::ckDisplayOnly
                                  : own->Address() == NoAddress ? TControlKind::ckNoAddress
                                                              : TControlKind::ckLocal;
        rows.push_back(TRow{own, FIntf->GetLocalSensorIsVisible(), true, kind});
    }
    // Without an installation, only the own sensor can be offered.
    if (TQuorix* installation = Module()->Quorix())
        for (TModule* module : installation->Modules()) {
            auto* sensor = dynamic_cast<ITemperatureSensor*>(module);
            // The module itself is left out because its own sensor already has a row above.
            TChannel* channel = sensor && module != Module() ? sensor->GetTemperatureSensor() : nullptr;
            if (!channel)
                continue;
            const TControlKind kind = !sensor->GetCanUseForRemoteControl() ? TControlKind::ckDisplayOnly
                                      : channel->Address() == NoAddress    ? TControlKind::ckNoAddress
                                                                           : TControlKind::ckRemote;
            rows.push_back(TRow{channel, List().ContainsSensor(channel), false, kind});
        }
    return rows;
}

void TRemoteSensorFrame::PaintRow(QTreeWidgetItem& item, const TRow& row, int number) const
{
    item.setText(0, number > 0 ? QString::number(number) : QString());
    item.setText(1, row.Own ? RemoteText("Local") : RemoteText("Remote"));
    item.setText(3, FormatAddress(row.Sensor->Parent().MainAddress()));
    item.setText(4, FormatAddress(row.Sensor->Address()));
    if (!row.Visible)
        item.setIcon(0, Resources() ? Resources()->Icon({TImageListId::Options, OptionIcon::HiddenSensor}) : QIcon());
    // These rows get no check state, so no box is drawn for them.
    if (!row.Visible || row.Kind == TControlKind::ckDisplayOnly)
        return;
    bool checked = false;
    if (row.Kind == TControlKind::ckRemote) {
        const TRemoteSensor* entry = List().FindBySensor(row.Sensor);
        checked = entry && entry->ShowControls;
    } else if (row.Kind == TControlKind::ckLocal) {
        // The setting says "hide" while the box says "show", hence the negation. Only a
        // TEdgeLitOled gets ckLocal; the reference cast throws std::bad_cast if the interface is
        // missing.
        checked = !dynamic_cast<IEdgeLitOledThermostat&>(*Module()).GetHideLocalControl();
    }
    item.setCheckState(ControlColumn, checked ? Qt::Checked : Qt::Unchecked);
    // A sensor without an address gets an unchecked grey box, and ToggleControl does nothing for
    // it.
    if (row.Kind == TControlKind::ckNoAddress)
        item.setForeground(ControlColumn, Tree()->palette().brush(QPalette::Disabled, QPalette::Text));
}

QIcon TRemoteSensorFrame::SensorPicture(const TRow& row) const
{
    // The picture is that of the module the sensor belongs to, in place of the channel picture
    // used by the shared page.
    return ModulePicture(Resources(), row.Sensor->Parent());
}

void TRemoteSensorFrame::ShowSelected()
{
    bool limitReported = false;
    for (TRow* row : SelectedRows()) {
        if (row->Visible)
            continue;
        // The own sensor is a flag on the module and not a list entry, so the limit of the list
        // does not apply to it.
        if (row->Own) {
            FIntf->SetLocalSensorVisibility(true);
            // The main address of the module decides here, not that of the sensor. A sensor
            // without its own address can therefore be added and then appears as ckNoAddress.
            row->Visible = true;
        } else if (row->Sensor->Parent().MainAddress() == NoAddress) {
            Quorix::ShowError(RemoteText("This temperature sensor can not be added because it has not been given a "
                                         "valid address yet.\r\nPlease assign an address to the temperature sensor "
                                         "in the address management dialog."));
        } else if (List().CanAdd()) {
            AddEntry(*row);
        } else if (!limitReported) {
            // The loop goes on after the limit, since an own sensor further down can still be
            // shown. The flag keeps the message to one per action.
            ShowLimitReached();
            limitReported = true;
        }
    }
}

void TRemoteSensorFrame::HideRow(TRow& row)
{
    // The own sensor has no list entry to delete, so its visibility is switched off on the module.
    if (row.Own)
        FIntf->SetLocalSensorVisibility(false);
    else
        TRemoteSensorPage::HideRow(row);
}

void TRemoteSensorFrame::ToggleControl()
{
    const std::vector<TRow*> rows = SelectedRows();
    if (rows.empty() || !rows.front()->Visible)
        return;
    // Only the first selected row is switched, even if several are selected.
    const TRow& row = *rows.front();
    if (row.Kind == TControlKind::ckRemote) {
        if (TRemoteSensor* entry = List().FindBySensor(row.Sensor))
            entry->ShowControls = !entry->ShowControls;
    } else if (row.Kind == TControlKind::ckLocal) {
        auto& thermostat = dynamic_cast<IEdgeLitOledThermostat&>(*Module());
        thermostat.SetHideLocalControl(!thermostat.GetHideLocalControl());
    } else {
        return;
    }
    Paint();
}

// ---- analog sensors ----

TRemoteAnalogSensorFrame::TRemoteAnalogSensorFrame(QWidget* parent)
    : TRemoteSensorPage(RemoteText("Adjusting your analog sensors"),
                        RemoteText("For every selected analog sensor, an extra sensor page will be added.\r\n\r\n"
                                   "These sensors can only be displayed and not controlled."),
                        {QString(), RemoteText("Sensor"), RemoteText("Address")}, parent)
{
    setObjectName(QStringLiteral("TRemoteAnalogSensorFrame"));
    SetActionNames("actShowAnalogSensor", "actHideAnalogSensor", "actEditNameAnalogSensor");
}

void TRemoteAnalogSensorFrame::ModuleAssigned()
{
    // FList points into the module, which keeps ownership of the list. It has to be set before
    // List or Candidates is called.
    auto* intf = dynamic_cast<IRemoteAnalogSensors*>(Module());
    if (!intf)
        throw Exception(RemoteText("Module does not support Remote Analog Sensors"));
    FList = &intf->GetRemoteAnalogSensors();
}

TRemoteSensors& TRemoteAnalogSensorFrame::List() const
{
    return *FList;
}

std::vector<TRemoteSensorPage::TRow> TRemoteAnalogSensorFrame::Candidates() const
{
    std::vector<TRow> rows;
    if (TQuorix* installation = Module()->Quorix())
        for (TModule* module : installation->Modules()) {
            if (module == Module())
                continue;
            // One module can give several rows here, one for each matching channel, unlike the
            // temperature page with at most one per module.
            for (TChannel* channel : module->Channels())
                if (IsShownAnalogChannel(*module, *channel))
                    rows.push_back(TRow{channel, FList->ContainsSensor(channel), false, TControlKind::ckDisplayOnly});
        }
    return rows;
}

void TRemoteAnalogSensorFrame::PaintRow(QTreeWidgetItem& item, const TRow& row, int number) const
{
    item.setText(0, number > 0 ? QString::number(number) : QString());
    const TChannel& sensor = *row.Sensor;
    item.setText(2, QStringLiteral("[%1] %2").arg(FormatAddress(sensor.Parent().MainAddress()),
                                                  FormatAddress(sensor.Address())));
}

void TRemoteAnalogSensorFrame::ShowSelected()
{
    // A list that is already full is reported once, before any row is looked at and before any
    // address message.
    if (!FList->CanAdd()) {
        ShowLimitReached();
        return;
    }
    for (TRow* row : SelectedRows()) {
        if (row->Visible)
            continue;
        // The address of the channel itself is required here, whereas the temperature page asks
        // for the main address of the module. A refused row does not stop the rows after it.
        if (row->Sensor->Address() == NoAddress) {
            Quorix::ShowError(RemoteText("This analog sensor can not be added because it has not been given a valid "
                                         "address yet.\r\nPlease assign an address to the sensor in the address "
                                         "management dialog."));
        } else if (FList->CanAdd()) {
            AddEntry(*row);
        } else {
            // Checked per row: the rows before stay added, the rest are refused with one message.
            ShowLimitReached();
            break;
        }
    }
}

} // namespace Quorix
