#pragma once

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/PacketLog/PacketLog.h"

#include "support/TestModel.h"

#include <random>

namespace QuorixBench {

// A busy bus over a day: frames of 0 to 8 data bytes to random addresses, both directions.
inline Quorix::TPacketLog MakeBusyPacketLog(int events)
{
    using namespace Quorix;
    std::mt19937 rng(7);
    TPacketLog log;
    const int64_t start = TTimestamp::FromDateAndTime(QDate(2024, 6, 1), QTime(0, 0)).MSecs();
    for (int i = 0; i < events; ++i) {
        TPacket p;
        p.SetPriority(TPriority(rng() % 4));
        p.SetAddress(uint8_t(rng()));
        p.SetDataSize(uint8_t(rng() % 9));
        for (int d = 0; d < p.DataSize(); ++d)
            p.SetData(d, uint8_t(rng()));
        p.Finalize();
        log.Add(TTimestamp::FromMSecs(start + int64_t(i) * 86), rng() % 2 ? TPacketDirection::pOut : TPacketDirection::pIn, p);
    }
    return log;
}

// An installation of 120 modules on the addresses 0x10 to 0x87, of the types the table knows.
inline void AddBusyModules(Quorix::TModules& modules)
{
    using namespace Quorix;
    for (int i = 0; i < 120; ++i) {
        const auto type = TModuleType(1 + i % 24);
        modules.Add(TModule::CreateNew<QuorixTest::TTestModel>(type))->SetMainAddress(uint8_t(0x10 + i));
    }
}

// Ten comparisons of every kind, as a user writes them.
inline constexpr const char* TenTermFilter =
    "(packet.direction == in & packet.addr <> [$01, $02, $03] & packet.command == [$FB, $ED, $0A])"
    " | (module.type == [KMQ16, KMQ08] & packet.byte >= [5, $80])"
    " | (packet.timestamp >= [hi, 1230] & packet.timestamp < [ymd, 20240602])"
    " | !(packet.addr == $21 | packet.command <> $00) & packet.byte == [1, $F8]";

} // namespace QuorixBench
