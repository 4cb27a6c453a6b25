#pragma once

#include "Quorix/Enums.h"
#include "Quorix/Firmware/History.h"

#include <QString>

#include <array>
#include <cstdint>

namespace Quorix {

class TBusAddresses;
class TQuorix;

// The entries of the add-module dialog that a check reads. Address edits whose slot kind the
// chosen type lacks are hidden: they are neither checked nor placed.
struct TNewModuleEntry
{
    enum TField : uint8_t { nfType, nfMain, nfPage34, nfPage56, nfPage78, nfSensor, nfAlarm, nfBuild };

    bool TypeSelected = false;
    TModuleType Type = TModuleType::UNUSED;
    QString Main;
    std::array<QString, 3> Pages; // 3-4, 5-6, 7-8
    QString Sensor;
    QString Alarm;
    bool HasPages = false;
    bool HasSensor = false;
    bool HasAlarm = false;
    QString Build;
};

// The address slot kinds of a type, learnt from a model of it.
struct TSlotKinds
{
    bool HasPages = false;
    bool HasSensor = false;
    bool HasAlarm = false;
};
TSlotKinds SlotKindsOf(const TBusAddresses& addresses);

struct TNewModuleCheck
{
    QString Error; // empty when the entry is accepted
    TNewModuleEntry::TField Field = TNewModuleEntry::nfType;
};

// The checks of "&OK", first refusal first. The build must be a hexadecimal number of one to four
// digits; the newest-build check applies unless allowAnyBuild and only to a type whose build
// history is known.
TNewModuleCheck CheckNewModule(const TNewModuleEntry& entry, const TQuorix& installation,
                               const TFirmwareHistoryTable* histories, bool allowAnyBuild);

// The address list of the new module: the type's defaults, then the main address in slot 0 and
// each shown edit in the slot of its kind (page edits in the page slots in order). Texts are read
// in the current notation, a text that is no address giving 0.
void PlaceNewModuleAddresses(TBusAddresses& addresses, const TNewModuleEntry& entry);

// The build text read as hexadecimal, 0 when it is not.
int NewModuleBuild(const QString& text);

} // namespace Quorix
