#pragma once

#include "forms/config/pages/PanelThermostatPages.h"

#include "Quorix/Enums.h"

#include <QPixmap>
#include <QRect>
#include <QString>

#include <vector>

class QCheckBox;
class QRadioButton;

namespace Quorix {

class IRemoteSensors;
class TCaptionedPicture;
class TModResource;
struct TThermostat;

// One touch area of the thermostat buttons on a panel's picture, relative to its top-left corner.
struct TThermostatButtonArea
{
    QString Text;
    QRect Area;
};
// Where the picture of a panel of the type shows its four thermostat buttons.
std::vector<TThermostatButtonArea> ThermostatButtonAreas(TModuleType type);
// That picture: the glass panel with a display (215 x 215) for the types 40 and 61, the edge-lit
// panel with a display (250 x 250) for 55 and 82, the glass panel of generation 20 (250 x 250) for
// the others.
QPixmap ThermostatButtonsPicture(const TModResource& resources, TModuleType type);

// What a short press of the mode-cycle button does on panels with one; disabled while the module's
// mode-cycle button is off. The bus: none.
// Laid out by hand: each choice of the mode-cycle group has a hint marker beside it, which the
// builder's radio rows do not draw.
class TTemperatureLocalControlSlimFrame : public TThermostatPart
{
public:
    explicit TTemperatureLocalControlSlimFrame(QWidget* parent = nullptr);

    // The module's mode-cycle-button flag; only read.
    void SetModeCycleEnabled(const bool* enabled) { FModeCycleEnabled = enabled; }

protected:
    void BindFields() override;
    QString BlockedReason() const override;

private:
    const bool* FModeCycleEnabled = nullptr;
    QRadioButton* FAutomatic;
    QRadioButton* FTemporary;
};

// Lock, reaction and mode behaviour of the thermostat buttons of OLED panels, with a picture of the
// buttons; disabled while the panel hides its local sensor. The bus: none.
// Laid out by hand: a captioned picture of the buttons with their explanations, and choices with
// hint markers beside them, which no row kind draws.
class TTemperatureLocalControlFrame : public TThermostatPart
{
public:
    explicit TTemperatureLocalControlFrame(QWidget* parent = nullptr);

    // The panel's thermostat settings (locked, temporary mode, key press).
    void SetThermostat(TThermostat* thermostat) { FThermostatSettings = thermostat; }
    // Also asks for IRemoteSensors: "Module does not support remote sensors" without it.
    void ModuleAssigned() override;

protected:
    void BindFields() override;
    QString BlockedReason() const override;

private:
    void PlaceButtonPicture();

    TThermostat* FThermostatSettings = nullptr;
    IRemoteSensors* FRemoteSensors = nullptr;
    TCaptionedPicture* FPicture;
    QCheckBox* FLocked;
    QRadioButton* FShortPress;
    QRadioButton* FLongPress;
    QRadioButton* FAutomatic;
    QRadioButton* FTemporary;
};

} // namespace Quorix
