#pragma once

#include "app/QxConfig/ApplicationSettings.h"

#include <QString>

#include <memory>

namespace Quorix {

class TFirmwareLoader;
class TVersionInfo;

// The process-wide objects of the start-up, created in this order and freed in the reverse order:
// version information, settings, the interface language, firmware catalogue (its loader thread
// starts, start-up does not wait for it), action catalogue, program-step action catalogue. The
// catalogues take their texts as they are built, so the language comes first. The model classes
// are registered before the catalogues. One object for the run of the program.
class TApplicationCore
{
public:
    // The program's files are read from programFolder (empty: the running program's folder): the
    // translations and the firmware library "data/QuorixUpdate.rcc" (a missing one leaves the
    // catalogue empty). Raises when the program has no version information.
    explicit TApplicationCore(const QString& programFolder = QString(), const TSettingsLocation& settings = {});
    ~TApplicationCore();
    TApplicationCore(const TApplicationCore&) = delete;
    TApplicationCore& operator=(const TApplicationCore&) = delete;

    const TVersionInfo& VersionInfo() const { return *FVersionInfo; }
    TApplicationSettings& Settings() const { return *FSettings; }
    TFirmwareLoader& FirmwareLoader() const { return *FFirmwareLoader; }
    // Empty, or the notice that the language's translation is missing and the program is English.
    const QString& LocaleProblem() const { return FLocaleProblem; }

private:
    std::unique_ptr<TVersionInfo> FVersionInfo;
    std::unique_ptr<TApplicationSettings> FSettings;
    QString FLocaleProblem;
    std::unique_ptr<TFirmwareLoader> FFirmwareLoader;
};

} // namespace Quorix
