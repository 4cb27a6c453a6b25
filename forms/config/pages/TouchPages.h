#pragma once

#include "forms/config/framework/ConfigForm.h"

#include "Quorix/AdvancedCapParameters.h"
#include "Quorix/CapParameters.h"

#include <array>
#include <vector>

class QAbstractButton;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

namespace Quorix {

class IAdvancedCapParameters;
class ICapParameters;

// After a touch page changed and serialised its module: writes the changed bytes through the
// memory transfer window, then restarts the module so that its touch controller takes the new
// registers. A failed or cancelled write still restarts the module.
// The touch pages are laid out by hand, not rows: they are bound to no binder, for what they edit
// is written to the module when "Apply" is clicked, not saved with the window; and no row kind
// draws a preset track bar with its three captions under it, nor a register shown beside its
// fields in hexadecimal and binary as they change.
void WriteTouchSettings(QWidget* owner, TModule& module);

// A touch sensitivity chosen from three presets on a track bar and applied at once; the bus is
// needed for that, so offline the page only says to connect. Bus traffic: "Apply" writes the
// module's memory and restarts it.
class TTouchPresetFrame : public TConfigPart
{
public:
    void UpdateActions() override;

protected:
    explicit TTouchPresetFrame(QWidget* parent);

    // Puts the track bar at the preset the record equals (silently); Medium when it equals neither.
    void ShowPreset(bool equalsLow, bool equalsExtra);
    // Stores the preset in the module and serialises it.
    virtual void StorePreset(TTouchSensitivity sensitivity) = 0;

private:
    void ApplyClicked();

    QWidget* FAdjust;
    QSlider* FPresets;
    QLabel* FConnect;
};

// The touch sensitivity of the panels with the ten-register touch controller.
class TCap1188SensFrame : public TTouchPresetFrame
{
public:
    explicit TCap1188SensFrame(QWidget* parent = nullptr);

    void ModuleAssigned() override;
    void Load() override;

protected:
    void StorePreset(TTouchSensitivity sensitivity) override;

private:
    TCapParameters Preset(TTouchSensitivity sensitivity, TCapParameters start) const;

    ICapParameters* FIntf = nullptr;
    TCapParameters FCapParameters;
};

// The touch sensitivity of the panels with the 28-register touch controller (edge-lit panels and
// the newest glass panel with motion sensor).
class TCap1188AdvSensFrame : public TTouchPresetFrame
{
public:
    explicit TCap1188AdvSensFrame(QWidget* parent = nullptr);

    void ModuleAssigned() override;

protected:
    void StorePreset(TTouchSensitivity sensitivity) override;

private:
    IAdvancedCapParameters* FIntf = nullptr;
};

// The ten touch registers one by one: the seven button thresholds and the fields of the three
// parameter registers, each register also shown in hexadecimal and binary. Offline the page only
// says to connect. Bus traffic: "Apply" writes the module's memory and restarts it.
class TCap1188CalibFrame : public TConfigPart
{
public:
    static constexpr int MaxThreshold = 127;

    explicit TCap1188CalibFrame(QWidget* parent = nullptr);

    void ModuleAssigned() override;
    void Load() override;
    void UpdateActions() override;

private:
    // The change handler of the threshold edits: a value beyond the range is refused with an error.
    void ThresholdChange(const QString& text);
    // The record from the controls; refreshes the register texts.
    void Gather();
    void ShowRegisters();
    void ApplyClicked();

    ICapParameters* FIntf = nullptr;
    TCapParameters FCapParameters;
    QWidget* FAdjust;
    QLabel* FConnect;
    std::array<QSpinBox*, 7> FThresholds{};
    // Per field of CapRegisterFields(): its combo or check box.
    std::vector<QWidget*> FFields;
    std::array<QLabel*, 3> FHex{};
    std::array<QLabel*, 3> FBinary{};
};

} // namespace Quorix
