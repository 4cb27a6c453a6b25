#pragma once

#include "Quorix/Enums.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorix {

// One firmware build known to exist for a module type.
class TFirmwareHistory
{
public:
    explicit TFirmwareHistory(uint16_t build) : FBuild(build) {}

    uint16_t Build() const { return FBuild; }
    // A module with this build cannot take another firmware.
    bool IsNotFurtherUpdatable() const { return FIsNotFurtherUpdatable; }
    bool IsCritical() const { return FIsCritical; }
    const QString& Information() const { return FInformation; }

    void SetNotFurtherUpdateable() { FIsNotFurtherUpdatable = true; }
    void SetCritical(const QString& information)
    {
        FIsCritical = true;
        FInformation = information;
    }

private:
    uint16_t FBuild;
    bool FIsNotFurtherUpdatable = false;
    bool FIsCritical = false;
    QString FInformation;
};

// The known builds of one module type in table order.
class TFirmwareHistories
{
public:
    TFirmwareHistory& Add(uint16_t build);
    int Count() const { return int(FItems.size()); }
    const TFirmwareHistory& Item(int index) const { return *FItems[std::size_t(index)]; }
    // The first entry with the build, or nullptr.
    const TFirmwareHistory* FindBuild(uint16_t build) const;
    TFirmwareHistory* FindBuild(uint16_t build);
    bool ContainsBuild(uint16_t build) const { return FindBuild(build) != nullptr; }

private:
    std::vector<std::unique_ptr<TFirmwareHistory>> FItems;
};

// One list of known builds per module type value 0 to 97.
using TFirmwareHistoryTable = std::array<TFirmwareHistories, ModuleTypeCount>;

// Fills the table with the built-in known builds.
void LoadHistories(TFirmwareHistoryTable& histories);

} // namespace Quorix
