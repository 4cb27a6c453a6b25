#pragma once

#include "Quorix/Enums.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorix {

class TModules;

// The bus current of one module type: how many modules of it the installation has.
class TPowerUsageDetail
{
public:
    TPowerUsageDetail(TModuleType typeId, int count) : FTypeId(typeId), FCount(count) {}

    TModuleType TypeId() const { return FTypeId; }
    int Count() const { return FCount; }
    // The line's current.
    int TotalCurrentMilliamps() const;
    // The line's current in amperes.
    double TotalCurrent() const { return TotalCurrentMilliamps() / 1000.0; }

private:
    TModuleType FTypeId;
    int FCount;
};

// The bus current that the modules of an installation draw: one line per module type present,
// in type order, and the total. Currents are summed in whole milliamperes, so that the number of
// power units is exact (0.28 A needs 7 units of 0.04 A, not 8).
class TPowerUsageSummary
{
public:
    // modules: the modules to sum, which the summary does not own. Computes the summary once.
    explicit TPowerUsageSummary(const TModules& modules);
    virtual ~TPowerUsageSummary();
    TPowerUsageSummary(const TPowerUsageSummary&) = delete;
    TPowerUsageSummary& operator=(const TPowerUsageSummary&) = delete;

    // Recomputes the lines and the total, then notifies.
    void Refresh();
    int Count() const { return int(FItems.size()); }
    // Raises ERangeError for an index outside the lines.
    const TPowerUsageDetail& GetItem(int idx) const;
    int TotalCurrentMilliamps() const { return FTotalCurrentMilliamps; }
    // Amperes.
    double TotalCurrent() const { return FTotalCurrentMilliamps / 1000.0; }
    // Power units of 0.04 A, rounded up.
    int Units() const;
    // Power supplies of 100 units, rounded up.
    int PowerSupplies() const;
    const TModules& Modules() const { return FModules; }

    std::function<void(TPowerUsageSummary* sender)> OnChange;

protected:
    virtual void Changed();

private:
    std::vector<std::unique_ptr<TPowerUsageDetail>> FItems;
    int FTotalCurrentMilliamps = 0;
    const TModules& FModules;
};

} // namespace Quorix
