/*
 * Shows the temperature sensors of an installation in a tree and keeps the rows current with a
 * repeating timer. The constructor collects the sensors, asks each for its status and fills the
 * rows; after that every tick asks one sensor and rewrites all rows from what the sensor objects
 * hold. Tree row and index in FSensors are the same number throughout, and the polling, the texts
 * and the lock command rely on that. The bar column has no text of its own: a delegate paints it
 * straight from the sensor whose pointer is stored in the row.
 */
#include "forms/tools/HeatingMgmtForm.h"

#include "forms/common/ColumnWidths.h"
#include "forms/common/DialogButtons.h"
#include "forms/tools/HeatingRules.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/StatusIcons.h"
#include "app/QxMod/TreeIcons.h"
#include "app/QxMod/WindowPictures.h"

#include "Quorix/Core/Installation/Installation.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Format.h"
#include "Quorix/IO/Packet.h"
#include "Quorix/Packets.h"
#include "Quorix/Translate.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

enum THeatingColumn : int { hcSensor = 0, hcMode = 1, hcCurrent = 2, hcTarget = 3, hcBar = 4, hcLocked = 5 };
constexpr int HeatingSensorRole = Qt::UserRole;

// The pointer is stored only in the sensor column, so an index from another column is first moved
// to column 0 of its row. It travels as a quintptr and has to be read back as that same type; a
// row without the value gives 0 and so a null sensor.
TSensor* SensorOf(const QModelIndex& index)
{
    return reinterpret_cast<TSensor*>(index.siblingAtColumn(0).data(HeatingSensorRole).value<quintptr>());
}

// The rows are this high unless their texts need more.
constexpr int HeatingRowHeight = 18;

// Paints the temperature bar: the target as a strip along the bottom, the temperature above it.
class THeatingBarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The base class goes first, so that background and selection are drawn beneath the bars
        // and do not cover them.
        QStyledItemDelegate::paint(painter, option, index);
        const TSensor* sensor = SensorOf(index);
        if (!sensor)
            return;
        // Two pixels are kept free on each side. In a column 201 wide the inner width is 197,
        // which HeatingBar turns into 2 pixels per degree, so a target of 21.5 gives a strip of 43
        // pixels.
        const QRect cell = option.rect.adjusted(2, 2, -2, -2);
        const THeatingBar bar = HeatingBar(cell.width(), sensor->Target(), sensor->Temperature());
        // QRect::bottom() is the last row of pixels inside the rectangle, so starting one above it
        // with a height of 2 fills exactly the two lowest rows.
        painter->fillRect(QRect(cell.left(), cell.bottom() - 1, bar.TargetLength, 2), HeatingTargetColor);
        // Leaves out the two rows of the target strip and then one more pixel all round. An 18
        // pixel row has a cell of 14, leaving 12 above the strip and a temperature bar 10 high.
        const QRect above = QRect(cell.left(), cell.top(), cell.width(), cell.height() - 2).adjusted(1, 1, -1, -1);
        painter->fillRect(QRect(above.left(), above.top(), bar.TemperatureLength, above.height()), bar.TemperatureColor);
    }
};

} // namespace

// The sensors are gathered once, here; the list is not rebuilt later. The installation itself is
// not kept, only pointers to its sensors, which the form does not own.
THeatingMgmtForm::THeatingMgmtForm(QWidget* owner, TQuorix& installation, const TModResource* resources)
    : QDialog(owner), FResources(resources), FTree(new QTreeWidget(this)), FRefresh(new QTimer(this))
{
    setObjectName(QStringLiteral("HeatingMgmtForm"));
    setWindowTitle(Tr("QxTools", "Heating Management"));
    FTree->setObjectName(QStringLiteral("TT"));
    FTree->setHeaderLabels({Tr("QxTools", "Sensor"), Tr("QxTools", "Mode"), Tr("QxTools", "Current"),
                            Tr("QxTools", "Target"), QString(), Tr("QxTools", "Locked")});
    FTree->setRootIsDecorated(false);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With uniform heights the tree measures one row and uses that height for all, which suits
    // rows that share the same size hint.
    FTree->setUniformRowHeights(true);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->setItemDelegateForColumn(hcBar, new THeatingBarDelegate(FTree));
    QHeaderView* header = FTree->header();
    header->setStretchLastSection(false);
    // Each column is as wide as its picture and its widest text need, at least as wide as designed.
    QStringList modes;
    for (const TSensorMode mode : {TSensorMode::smSafe, TSensorMode::smNight, TSensorMode::smDay, TSensorMode::smComfort})
        modes << HeatingModeText(mode);
    // A sensor reads -64.0 to 63.5 degrees; 8 stands for the widest digit.
    const QStringList temperatures{HeatingTemperatureText(-64.0), HeatingTemperatureText(-58.8)};
    const int pictureWidth = WindowPicture::MeasuredTemperature.Width;
    for (const auto& [column, width] :
         {std::pair{hcSensor, 250}, {hcMode, std::max(75, ColumnWidthForTexts(*FTree, modes, true))},
          {hcCurrent, std::max(70, ColumnWidthForTexts(*FTree, temperatures, pictureWidth))},
          {hcTarget, std::max(70, ColumnWidthForTexts(*FTree, temperatures, false))}, {hcBar, 201}, {hcLocked, 60}})
        FTree->setColumnWidth(column, width);
    header->setSectionResizeMode(hcBar, QHeaderView::Stretch);
    // Comes after the widths above, because setColumnWidth would otherwise replace whatever was
    // widened for a caption.
    WidenColumnsToCaptions(*header);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FTree, 1);
    layout->addWidget(CreateAcceptRow(*this, Tr("QxTools", "&Close"), QStringLiteral("btnClose")));
    connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowMenu(at); });

    for (TModule* module : installation.Modules()) {
        auto* sensorModule = dynamic_cast<TKMQ12*>(module);
        if (!sensorModule)
            continue;
        TSensor* sensor = &sensorModule->Sensor();
        // The sensor and its tree item are added in the same pass, which makes their positions
        // equal. Adding one without the other, or sorting the tree, would make ShowRows write one
        // sensor's values into another's row.
        FSensors.push_back(sensor);
        auto* item = new QTreeWidgetItem(FTree);
        item->setData(hcSensor, HeatingSensorRole, QVariant::fromValue(reinterpret_cast<quintptr>(sensor)));
        item->setTextAlignment(hcCurrent, Qt::AlignCenter);
        item->setTextAlignment(hcTarget, Qt::AlignCenter);
        item->setBackground(hcCurrent, QColor(240, 240, 240));
        item->setSizeHint(hcSensor, QSize(0, HeatingRowHeight));
        if (FResources) {
            item->setIcon(hcSensor, FResources->Icon(GetModuleImageIndex(TImageKind::ikNormal, *module)));
            item->setIcon(hcCurrent, WindowIcon(WindowPicture::MeasuredTemperature));
        }
        // Every sensor is asked once at the start, so the first values need not wait for a full
        // round of the timer.
        sensor->RequestStatus();
    }
    ShowRows();
    // As wide as the longest name of a sensor needs.
    QStringList names;
    for (int row = 0; row < FTree->topLevelItemCount(); ++row)
        names << FTree->topLevelItem(row)->text(hcSensor);
    // Can only be measured after ShowRows has filled in the names. The present width is the lower
    // limit, so short names never narrow the column.
    FTree->setColumnWidth(hcSensor, std::max(FTree->columnWidth(hcSensor), ColumnWidthForTexts(*FTree, names, true)));
    FRefresh->setInterval(RefreshInterval);
    connect(FRefresh, &QTimer::timeout, this, [this] { Tick(); });
    FRefresh->start();
    resize(860, 420);
}

// Asks one sensor per tick, which spreads the requests: with an interval of 1000 ms and five
// sensors, each is asked about every five seconds. With three sensors FCurrentNode runs -1, 1, 2,
// -1 while rows 0, 1, 2 and then 0 again are asked.
void THeatingMgmtForm::Tick()
{
    // Without sensors there is no row 0 to ask, and indexing the empty vector would be undefined.
    if (!FSensors.empty()) {
        const int row = FCurrentNode < 0 ? 0 : FCurrentNode;
        FSensors[std::size_t(row)]->RequestStatus();
        FCurrentNode = NextHeatingRow(row, int(FSensors.size()));
    }
    // Rewrites all rows, not just the one asked, so values that reached other sensors since the
    // last tick appear too. An answer that comes after this call is shown by a later tick.
    ShowRows();
}

void THeatingMgmtForm::ShowRows()
{
    for (int row = 0; row < FTree->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = FTree->topLevelItem(row);
        const TSensor& sensor = *FSensors[std::size_t(row)];
        item->setText(hcSensor, Format(Tr("QxTools", "%s, %s"), {sensor.Parent().FullCaption(), sensor.GetFullCaption()}));
        item->setText(hcMode, HeatingModeText(sensor.Mode()));
        item->setText(hcCurrent, HeatingTemperatureText(sensor.Temperature()));
        item->setText(hcTarget, HeatingTemperatureText(sensor.Target()));
        if (FResources) {
            item->setIcon(hcMode, FResources->ilOptions.Icon(ThermostatModeIcon(sensor.Mode(), false)));
            // An empty icon is set when unlocked; leaving the cell alone would keep the padlock of
            // an earlier pass.
            item->setIcon(hcLocked, sensor.ModeLocked() ? FResources->ilOptions.Icon(OptionIcon::Locked) : QIcon());
        }
    }
    // The bar cells have no item data that changes with the temperature, so the view has to be
    // told to repaint them.
    FTree->viewport()->update();
}

void THeatingMgmtForm::ShowMenu(const QPoint& position)
{
    const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
    // The menu works on the selected row, so it is not opened when nothing is selected.
    if (selected.size() != 1)
        return;
    const int row = FTree->indexOfTopLevelItem(selected.front());
    QMenu menu(this);
    // Operating a sensor from here has no behaviour of its own.
    menu.addAction(Tr("QxTools", "&Operate"));
    QAction* lock = menu.addAction(Tr("QxTools", "&Lock/unlock"));
    connect(lock, &QAction::triggered, this, [this, row] { ToggleLock(row); });
    // The position arrives in the coordinates of the tree's viewport, not of the tree, so the
    // header height must not be counted here.
    menu.exec(FTree->viewport()->mapToGlobal(position));
}

// Also callable from outside with any number, hence the range check before indexing. The new state
// is the opposite of what the sensor object holds at this moment, and the packet goes to the main
// address of the sensor's module.
void THeatingMgmtForm::ToggleLock(int row)
{
    if (row < 0 || row >= int(FSensors.size()))
        return;
    TSensor& sensor = *FSensors[std::size_t(row)];
    const std::unique_ptr<TPacket> packet = BuildLockLocalControlPacket(sensor.Parent().MainAddress(), !sensor.ModeLocked());
    sensor.Send(*packet);
    // Only repaints; the padlock itself is set by ShowRows, at the next tick, from the state the
    // sensor then reports.
    FTree->viewport()->update();
}

} // namespace Quorix
