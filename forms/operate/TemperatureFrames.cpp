/*
 * Shows a temperature sensor's live state and sends changes of its mode, target and heating or
 * cooling. Two kinds of channel share the frame: where FPanel is set the panel's own interface is
 * used, otherwise FModuleSensor. Status changes arrive through FLink and redraw everything in
 * UpdateDisplay, while the buttons only send commands. ReleaseSensor cuts the link and clears the
 * sensor pointers, so handlers test FSensor before they use any of them.
 */
#include "forms/operate/TemperatureFrames.h"

#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/PanelThermostat.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Packets.h"
#include "Quorix/Rounding.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace Quorix {

namespace {
QString DegreesText(double value)
{
    return Format(Tr("QxOperate", "%.1f°C"), {value});
}

// The table order has to follow the numeric values of TSensorMode. The mask keeps the index inside
// the four names: a value of 5 gives 5 & 3 = 1, the second name. The names are only marked for
// translation in the table and are translated here, on each call.
QString ModeText(TSensorMode mode)
{
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("QxOperate", "Frost/standby"), QT_TRANSLATE_NOOP("QxOperate", "Night/I"),
        QT_TRANSLATE_NOOP("QxOperate", "Day/II"), QT_TRANSLATE_NOOP("QxOperate", "Comfort/III")};
    return Tr("QxOperate", names[std::size_t(mode) & 3]).toUpper();
}
} // namespace

TTemperatureDialog::TTemperatureDialog(QWidget* parent) : QDialog(parent), FValue(new QDoubleSpinBox(this))
{
    setObjectName(QStringLiteral("TTemperatureDialog"));
    setWindowTitle(Tr("QxOperate", "Adjust Temperature"));
    FValue->setObjectName(QStringLiteral("seTemperature"));
    // The spin box clamps to this range, so a sensor target of 72 passed to SetTemperature would
    // show as 60.
    FValue->setRange(0, 60);
    FValue->setSingleStep(0.5);
    FValue->setDecimals(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr("QxOperate", "Enter new temperature:"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(FValue);
    row->addWidget(new QLabel(Tr("QxOperate", "°C"), this));
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(Tr("QxOperate", "&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(Tr("QxOperate", "&Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

double TTemperatureDialog::Temperature() const
{
    return FValue->value();
}

// Doubling, rounding and halving gives half degrees: 21.3 becomes 42.6, then 43, then 21.5.
void TTemperatureDialog::SetTemperature(double value)
{
    FValue->setValue(double(Round(value * 2)) / 2);
}

// FSensor, FModuleSensor and FPanel are views of one channel, found by dynamic_cast. Past the
// checks, either FPanel and FSensorMode are both set, or FPanel is null and FModuleSensor is set.
// The other methods rely on this and dereference without testing again.
TTemperatureOperationFrame::TTemperatureOperationFrame(QWidget* parent, TChannel& sensor)
    : TBaseOperationDialog(parent, Tr("QxOperate", "Temperature"),
                           Tr("QxOperate", "Set the mode and target value for the temperature sensor of this module")),
      FSensor(&sensor), FModuleSensor(dynamic_cast<TSensor*>(&sensor)),
      FPanel(dynamic_cast<TTemperatureSensorWithOutputs*>(&sensor))
{
    // Checked before any widget is built. A panel must offer ISensorMode too, because NextMode
    // reads and writes its mode through that interface.
    if (FPanel) {
        FSensorMode = dynamic_cast<ISensorMode*>(&sensor);
        if (!FSensorMode)
            throw Exception(Tr("QxOperate", "Sensor does not support sensor mode"));
    } else if (!FModuleSensor) {
        throw Exception(Tr("QxOperate", "No suitable sensor found"));
    }
    setObjectName(FPanel ? QStringLiteral("TGlassSensorOperationDialog") : QStringLiteral("TSensorOperationDialog"));

    auto* grid = new QGridLayout;
    FTemperature = new QLabel(OperationPanel());
    FTemperature->setObjectName(QStringLiteral("lblTemperature"));
    QFont big = FTemperature->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    FTemperature->setFont(big);
    FTarget = new QLabel(OperationPanel());
    FTarget->setObjectName(QStringLiteral("lblTarget"));
    FTarget->setToolTip(Tr("QxOperate", "Valid until next change of mode"));
    FMode = new QLabel(OperationPanel());
    FMode->setObjectName(QStringLiteral("lblMode"));
    // The heater's and the cooler's thermometer from the program's pictures, their state as text
    // where there are none.
    const TModResource* resources = TModResource::Instance();
    const auto output = [this, resources](const char* name, const char* text, int picture) {
        auto* label = new QLabel(OperationPanel());
        label->setObjectName(QLatin1String(name));
        label->setToolTip(Tr("QxOperate", text));
        if (resources)
            label->setPixmap(resources->imgThermometers.Icon(picture).pixmap(QSize(17, 33)));
        else
            label->setText(label->toolTip());
        // The frame's height is fixed while the outputs are off: their place is kept.
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
        return label;
    };
    FHeater = output("imgHeater", QT_TRANSLATE_NOOP("QxOperate", "Heater on"), SharedPicture::ThermometerHeat);
    FCooler = output("imgCooler", QT_TRANSLATE_NOOP("QxOperate", "Cooler on"), SharedPicture::ThermometerCool);
    grid->addWidget(FTemperature, 0, 0, 2, 1);
    grid->addWidget(FTarget, 0, 1);
    grid->addWidget(FMode, 1, 1);
    grid->addWidget(FHeater, 2, 0);
    grid->addWidget(FCooler, 2, 1);
    PanelLayout()->addLayout(grid);

    auto* buttons = new QGridLayout;
    auto* mode = new QPushButton(Tr("QxOperate", "Set &mode"), OperationPanel());
    mode->setObjectName(QStringLiteral("btnMode"));
    auto* target = new QPushButton(Tr("QxOperate", "Set &target"), OperationPanel());
    target->setObjectName(QStringLiteral("btnTarget"));
    FHeating = new QPushButton(Tr("QxOperate", "&Heating"), OperationPanel());
    FHeating->setObjectName(QStringLiteral("btnHeating"));
    FCooling = new QPushButton(Tr("QxOperate", "&Cooling"), OperationPanel());
    FCooling->setObjectName(QStringLiteral("btnCooling"));
    // A button group is exclusive by default: checking one button unchecks the other, so
    // UpdateDisplay only has to check the right one.
    auto* group = new QButtonGroup(this);
    for (QPushButton* button : {FHeating, FCooling}) {
        button->setCheckable(true);
        group->addButton(button);
    }
    buttons->addWidget(mode, 0, 0);
    buttons->addWidget(target, 0, 1);
    buttons->addWidget(FHeating, 1, 0);
    buttons->addWidget(FCooling, 1, 1);
    PanelLayout()->addLayout(buttons);
    // FLockLocal stays null without a TSensor; UpdateDisplay touches it only in its TSensor
    // branch.
    if (FModuleSensor) {
        FLockLocal = new QCheckBox(Tr("QxOperate", "Lock local control"), OperationPanel());
        FLockLocal->setObjectName(QStringLiteral("chkLockLocal"));
        PanelLayout()->addWidget(FLockLocal);
        // Uses clicked, which setChecked doesn't emit, so a status update that moves the check
        // mark sends no packet back to the module.
        connect(FLockLocal, &QCheckBox::clicked, this, [this](bool lock) {
            if (FSensor)
                FSensor->Parent().Send(*BuildLockLocalControlPacket(FSensor->Parent().MainAddress(), lock));
        });
    }
    connect(mode, &QPushButton::clicked, this, [this] { NextMode(); });
    connect(target, &QPushButton::clicked, this, [this] { SetTarget(); });
    connect(FHeating, &QPushButton::clicked, this, [this] { SetHeating(true); });
    connect(FCooling, &QPushButton::clicked, this, [this] { SetHeating(false); });

    // Linked only after the widgets exist, because the callback writes to them, and before the
    // status request, so that the answer finds the callback in place.
    FLink = TChannelLinkHolder(FSensor->Links());
    FLink.Link().OnStatusChanged = [this](TChannel*) { UpdateDisplay(); };
    FSensor->RequestStatus();
    // Shows the values the channel object holds now, without waiting for a status change.
    UpdateDisplay();
}

// The link's callback captures this frame, so it is dropped before the members go.
TTemperatureOperationFrame::~TTemperatureOperationFrame()
{
    ReleaseSensor();
}

// May be called repeatedly: later calls return at once. The link is dropped first, then the
// pointers that its callback would read. The widgets stay and keep their last values.
void TTemperatureOperationFrame::ReleaseSensor()
{
    if (!FSensor)
        return;
    FLink = {};
    FSensor = nullptr;
    FModuleSensor = nullptr;
    FPanel = nullptr;
    FSensorMode = nullptr;
}

void TTemperatureOperationFrame::UpdateDisplay()
{
    if (!FSensor)
        return;
    double temperature = 0;
    double target = 0;
    TSensorMode mode = TSensorMode::smSafe;
    bool heater = false;
    bool cooler = false;
    // Only sdCooler checks the Cooling button at the end; any other disposition checks Heating.
    TSensorDisposition disposition = TSensorDisposition::sdHeater;
    if (FPanel) {
        temperature = FPanel->Temperature();
        target = FPanel->Target();
        mode = FPanel->Mode();
        heater = FPanel->GetHeaterOn();
        cooler = FPanel->GetCoolerOn();
        disposition = FPanel->Disposition();
    } else {
        temperature = FModuleSensor->Temperature();
        target = FModuleSensor->Target();
        mode = FModuleSensor->Mode();
        heater = FModuleSensor->HeaterOn();
        cooler = FModuleSensor->CoolerOn();
        disposition = FModuleSensor->Disposition();
        // Keeps the check box silent while it follows the sensor's lock state.
        const QSignalBlocker blocker(FLockLocal);
        FLockLocal->setChecked(FModuleSensor->ModeLocked());
    }
    FTemperature->setText(DegreesText(temperature));
    FTarget->setText(DegreesText(target));
    FMode->setText(ModeText(mode));
    FHeater->setVisible(heater);
    FCooler->setVisible(cooler);
    (disposition == TSensorDisposition::sdCooler ? FCooling : FHeating)->setChecked(true);
}

// Steps through the four modes and wraps round: from 3, (3 + 1) % 4 = 0. The label isn't changed
// here; it follows when the sensor's status changes.
void TTemperatureOperationFrame::NextMode()
{
    if (!FSensor)
        return;
    if (FPanel) {
        FSensorMode->SetSensorMode(TSensorMode((int(FSensorMode->GetSensorMode()) + 1) % 4));
        return;
    }
    FModuleSensor->Tx_Mode(TSensorMode((int(FModuleSensor->Mode()) + 1) % 4));
}

// Asks for a target and sends it. The dialog runs its own event loop, so the sensor may be
// released or the whole frame deleted before ExecDialog returns; what follows checks for each of
// these.
void TTemperatureOperationFrame::SetTarget()
{
    if (!FSensor)
        return;
    // On the heap: when the module goes while the dialog is open, the dialog goes with the frame.
    QPointer<TTemperatureDialog> dialog = new TTemperatureDialog(this);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->SetTemperature(FPanel ? FPanel->Target() : FModuleSensor->Target());
    // Becomes null when the frame is deleted, which can be tested without touching any member.
    const QPointer<TTemperatureOperationFrame> guard(this);
    const int result = ExecDialog(*dialog);
    // Must come before any use of a member. The dialog is a child of the frame, so if the frame is
    // gone the dialog has been deleted with it.
    if (!guard || !dialog)
        return;
    // Takes over the dialog, so that each return below deletes it instead of leaving it with the
    // frame until the frame dies.
    const std::unique_ptr<TTemperatureDialog> owned(dialog.data());
    // The frame can outlive its sensor: ReleaseSensor may have run while the dialog was open.
    if (!FSensor || result != QDialog::Accepted)
        return;
    const double target = owned->Temperature();
    // A TSensor object is given the new target as well; the packet below goes out for both kinds
    // of sensor.
    if (FModuleSensor)
        FModuleSensor->SetTarget(target);
    TModule& module = FSensor->Parent();
    module.Send(*BuildSetTemperaturePacket(module.MainAddress(), 0, TemperatureToByte(target)));
}

// A panel has a separate command for each direction; for a TSensor a packet goes to its module.
void TTemperatureOperationFrame::SetHeating(bool heating)
{
    if (!FSensor)
        return;
    if (FPanel) {
        if (heating)
            FPanel->Tx_HeatingMode();
        else
            FPanel->Tx_CoolingMode();
        return;
    }
    TModule& module = FSensor->Parent();
    // The packet builder is given the opposite of heating: true for cooling, false for heating.
    module.Send(*BuildCoolingHeatingModePacket(module.MainAddress(), !heating));
}

} // namespace Quorix
