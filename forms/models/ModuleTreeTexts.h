#pragma once

#include "Quorix/Firmware/History.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Quorix {

class TChannel;
class TModule;
class TModules;

// The columns of the module tree.
enum class TTreeColumn : uint8_t { tcName = 0, tcAddress = 1, tcType = 2, tcBuild = 3, tcSerial = 4, tcLayer = 5 };
inline constexpr int TreeColumnCount = 6;

// Header texts; the address column's follows the address notation.
QString TreeColumnTitle(TTreeColumn column);

// Why a module's addresses are wrong, first rule that applies.
enum class TAddressProblem : uint8_t { apNone, apNoAddress, apAddressZero, apReservedForLearning, apDuplicate };
struct TAddressCheck
{
    TAddressProblem Problem = TAddressProblem::apNone;
    std::vector<uint8_t> Collisions; // with apDuplicate
};
TAddressCheck CheckAddresses(const TModule& module, const TModules& modules);
inline bool HasAddressProblem(const TModule& module, const TModules& modules)
{
    return CheckAddresses(module, modules).Problem != TAddressProblem::apNone;
}

// What the debug window's switches add to a module's type: its touch print's revision, and the
// touch edition of the two-pane glass panel.
struct TTypeSuffixes
{
    bool TouchPrintRevision = false;
    bool TouchEdition = false;
};

struct TTreeTextOptions
{
    bool Online = false;
    int LayerCount = 0;
    TTypeSuffixes Suffixes;
};

QString ModuleCellText(const TModule& module, TTreeColumn column, const TTreeTextOptions& options);
// The texts of fixed form that ModuleCellText can give for the column (every type name, with the
// widest suffixes that are switched on; the widest build and serial; "None"), so that the column can be made wide enough for all; empty for the
// columns of free text.
QStringList ModuleCellTextForms(TTreeColumn column, const TTypeSuffixes& suffixes = {});
// The status column (tcType) of a channel holds its status text while online.
QString ChannelCellText(TChannel& channel, TTreeColumn column, const TTreeTextOptions& options);
// The hint of a module cell; empty where none is shown. The name's hint quotes a piece of the
// module's remark.
QString ModuleCellHint(const TModule& module, TTreeColumn column, const TModules& modules);

// The image of a module's build cell once the firmware catalogue is published: 54 when this
// program does not support the module, else 63 when its type's history does not know its build,
// else 53 when a critical upgrade exists; -1 for none.
int BuildCellImage(const TModule& module, const TFirmwareHistoryTable& histories, bool criticalUpgrade);
// The hint of the build cell for the critical upgrades above the module's build; empty without.
QString BuildCellHint(const std::vector<const TFirmwareHistory*>& criticalUpgrades);

// Which nodes the tree shows.
bool IsChannelNodeVisible(bool hideDisabledChannels, bool disabled, bool visible);
// A layer index beyond the layer list keeps the module visible.
bool IsModuleNodeVisible(int layer, int layerCount, bool layerVisible);

} // namespace Quorix
