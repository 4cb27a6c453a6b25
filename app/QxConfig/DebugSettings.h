/*
 * Gives named getters and setters for Boolean switches that live in the application settings. Each
 * pair goes through Read and Write, which hand a key text to the settings' general Boolean calls.
 * No value is cached here, so a getter asks the settings anew at every call. Getter and setter of
 * a pair must use the same key text, and changing that text loses the choice already stored under
 * the old one.
 */
#pragma once

#include "app/QxConfig/ApplicationSettings.h"

#include <QString>

namespace Quorix {

// The service and debug switches: Booleans of the settings, false unless the debug window sets them.
class TDebugSettings
{
public:
    // Keeps a reference, so the settings object must outlive this one.
    explicit TDebugSettings(TApplicationSettings& settings) : FSettings(settings) {}

    bool AllowDebugDialog() const { return Read("AllowDebugDialog"); }
    void SetAllowDebugDialog(bool value) { Write("AllowDebugDialog", value); }
    bool DontWarnAddress255() const { return Read("DontWarnAddress255"); }
    void SetDontWarnAddress255(bool value) { Write("DontWarnAddress255", value); }
    // The stored key is FastServiceMode, unlike the method names; renaming the methods must leave
    // it alone.
    bool FastAdvancedMode() const { return Read("FastServiceMode"); }
    void SetFastAdvancedMode(bool value) { Write("FastServiceMode", value); }
    bool ShowConfigPoints() const { return Read("ShowConfigPoints"); }
    void SetShowConfigPoints(bool value) { Write("ShowConfigPoints", value); }
    bool ShowCalibrationSettings() const { return Read("ShowCalibrationSettings"); }
    void SetShowCalibrationSettings(bool value) { Write("ShowCalibrationSettings", value); }
    bool AllowSameFirmwareUpdate() const { return Read("AllowSameFirmwareUpdate"); }
    void SetAllowSameFirmwareUpdate(bool value) { Write("AllowSameFirmwareUpdate", value); }
    // Here too the key, ShowGPxRIndicator, is shorter than the method names.
    bool ShowGPxRevisionIndicator() const { return Read("ShowGPxRIndicator"); }
    void SetShowGPxRevisionIndicator(bool value) { Write("ShowGPxRIndicator", value); }
    bool AutoStartFirmwareUpdate() const { return Read("AutoStartFirmwareUpdate"); }
    void SetAutoStartFirmwareUpdate(bool value) { Write("AutoStartFirmwareUpdate", value); }
    bool AddModuleDialogShowModuleBuilds() const { return Read("AddModuleDialogShowModuleBuilds"); }
    void SetAddModuleDialogShowModuleBuilds(bool value) { Write("AddModuleDialogShowModuleBuilds", value); }
    bool ShowQ31TouchVersion() const { return Read("ShowQ31TouchVersion"); }
    void SetShowQ31TouchVersion(bool value) { Write("ShowQ31TouchVersion", value); }
    bool ShowHiddenPIRSettings() const { return Read("ShowHiddenPIRSettings"); }
    void SetShowHiddenPIRSettings(bool value) { Write("ShowHiddenPIRSettings", value); }
    bool ShowUnreleasedModules() const { return Read("ShowUnreleasedModules"); }
    void SetShowUnreleasedModules(bool value) { Write("ShowUnreleasedModules", value); }
    bool DecodeFirmwarePacketsInLog() const { return Read("DecodeFirmwarePacketsInLog"); }
    void SetDecodeFirmwarePacketsInLog(bool value) { Write("DecodeFirmwarePacketsInLog", value); }

private:
    // The false is the default passed along for a switch that has no stored value. Names are taken
    // as Latin-1, so keys should stay plain ASCII.
    bool Read(const char* name) const { return FSettings.ReadGeneralRegistryBool(QLatin1String(name), false); }
    void Write(const char* name, bool value) { FSettings.WriteGeneralRegistryBool(QLatin1String(name), value); }

    TApplicationSettings& FSettings;
};

} // namespace Quorix
