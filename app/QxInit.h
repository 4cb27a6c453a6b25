#pragma once

#include "app/QxConfig/ApplicationSettings.h"

#include <QString>

#include <memory>

namespace Quorix {

class TFirmwareLoader;
class TVersionInfo;

// The process-wide objects of the start-up, created in this order and freed in the reverse order:
// version information, settings, firmware catalogue (its loader thread starts, start-up does not
// wait for it), action catalogue, program-step action catalogue. The model classes are registered
// before the catalogues. One object for the run of the program.
class TApplicationCore
{
public:
    // The firmware library is read from firmwareLibrary (an absolute path; a missing file leaves
    // the catalogue empty). Raises when the program has no version information.
    TApplicationCore(const QString& firmwareLibrary, const TSettingsLocation& settings = {});
    ~TApplicationCore();
    TApplicationCore(const TApplicationCore&) = delete;
    TApplicationCore& operator=(const TApplicationCore&) = delete;

    const TVersionInfo& VersionInfo() const { return *FVersionInfo; }
    TApplicationSettings& Settings() const { return *FSettings; }
    TFirmwareLoader& FirmwareLoader() const { return *FFirmwareLoader; }

    // The firmware library of the installed program: "data/QuorixUpdate.rcc" beside it.
    static QString DefaultFirmwareLibrary();

private:
    std::unique_ptr<TVersionInfo> FVersionInfo;
    std::unique_ptr<TApplicationSettings> FSettings;
    std::unique_ptr<TFirmwareLoader> FFirmwareLoader;
};

} // namespace Quorix
