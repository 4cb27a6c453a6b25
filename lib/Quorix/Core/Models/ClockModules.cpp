/*
 * Keeps a clock module's caption, update time, time zone, daylight-saving and master-clock
 * settings in step with a small memory image whose layout depends on the build. Two build
 * thresholds give three cases: no image, one truncated to 68 bytes, and one truncated to 72 bytes
 * that adds the time-zone fields. Serializing and deserializing choose the layout by the target
 * build passed in, while sizes and write protection go by the module's own build. The interface
 * modules share the handling of the module-type frame but have no image.
 */
#include "Quorix/Core/Models/ClockModules.h"

#include "Quorix/Core/Blocks/ValueCodecs.h"
#include "Quorix/Core/Models/ModelPattern.h"
#include "Quorix/Memory.h"

#include <QTime>

namespace Quorix {

namespace {

constexpr int32_t ClkCaption = 0;
constexpr int32_t ClkUpdateHour = 64;
constexpr int32_t ClkUpdateMinute = 65;
// Builds 0x1908 to 0x1947.
constexpr int32_t ClkOldMasterClock = 67;
// From build 0x1948.
constexpr int32_t ClkTimezoneHour = 66;
constexpr int32_t ClkTimezoneMinute = 67;
constexpr int32_t ClkDSTOffsetHour = 68;
constexpr int32_t ClkDSTOffsetMinute = 69;
constexpr int32_t ClkDSTActive = 70;
constexpr int32_t ClkMasterClock = 71;
constexpr int ClkMemorySize = 1024;
constexpr int ClkOldTruncatedSize = 68;
constexpr int ClkTruncatedSize = 72;
// An update time never written reads as 03:00.
constexpr uint8_t ClkUnwritten = 0xFF;
constexpr int ClkDefaultUpdateHour = 3;
// Flags byte of the module-type frame.
constexpr uint8_t ClkModulePortFlag = 0x10;
constexpr uint8_t ClkRTCTypeBits = 0x0D;

// Replaces each unwritten byte on its own, then turns an out-of-range part into 0 so that the
// result is a valid QTime. Bytes 0xFF and 0xFF give 03:00, 0xFF and 30 give 03:30, and 24 and 30
// give 00:30.
QTime ClkUpdateTime(uint8_t hour, uint8_t minute)
{
    const int h = hour == ClkUnwritten ? ClkDefaultUpdateHour : hour;
    const int m = minute == ClkUnwritten ? 0 : minute;
    return QTime(h <= 23 ? h : 0, m <= 59 ? m : 0);
}

} // namespace

// ---- TKMQ54Base --------------------------------------------------------------------------------

TKMQ54Base::TKMQ54Base(TModuleType typeId) : TModule(typeId)
{
    SetDynamicAddress(true);
}

int TKMQ54Base::GetMemorySize() const
{
    return Build() >= FirstMemoryBuild ? ClkMemorySize : 0;
}

int TKMQ54Base::GetTruncatedMemorySize() const
{
    if (Build() < FirstMemoryBuild)
        return 0;
    // Each size ends just past the layout's last field: 67 + 1 for the old master-clock flag, 71 +
    // 1 for the newer one.
    return Build() >= FirstTimeZoneBuild ? ClkTruncatedSize : ClkOldTruncatedSize;
}

void TKMQ54Base::SetBuild(int value)
{
    TModule::SetBuild(value);
    // The caption lives in the image, so a build without an image gets a caption size of 0.
    SetCaptionSize(value >= FirstMemoryBuild ? NewerCaptionSize : 0);
}

void TKMQ54Base::HandleModuleType(const TPacket& packet)
{
    const TModuleTypeFrame frame = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20);
    ApplyModuleTypeFrame(*this, frame);
    // A frame without a flags byte leaves the terminator, port flag and clock type at their
    // earlier values.
    if (!frame.Flags)
        return;
    SetTerminator((*frame.Flags & TerminatorFlag) != 0);
    if (Build() < FirstMemoryBuild)
        return;
    FIsConnectedThroughModulePort = (*frame.Flags & ClkModulePortFlag) != 0;
    FRTCType = uint8_t((*frame.Flags & ClkRTCTypeBits) >> 1);
}

// The protected range covers offsets 66 to 69, so the daylight-saving switch at 70 and the
// master-clock flag at 71 stay outside it.
void TKMQ54Base::WriteProtect()
{
    TModule::WriteProtect();
    // This module's time zone and daylight-saving offset are never written.
    if (TypeId() == TModuleType::KMQ53 && Build() >= FirstTimeZoneBuild)
        Memory().WriteProtect(ClkTimezoneHour, ClkDSTOffsetMinute, true);
}

void TKMQ54Base::DoFactoryDefaults()
{
    TModule::DoFactoryDefaults();
    SetCaption(QString());
    FMasterClock.SetIsMasterClock(true);
    FMasterClock.SetUpdateTime(QTime(ClkDefaultUpdateHour, 0));
    FDSTActive = true;
    FTimezoneHour = 1;
    FTimezoneMinute = 0;
    FDSTOffsetHour = 1;
    FDSTOffsetMinute = 0;
}

void TKMQ54Base::DoSerialize(int targetBuild)
{
    if (targetBuild < FirstMemoryBuild)
        return;
    TModuleMemory& memory = Memory();
    memory.WriteString(Caption(), ClkCaption, NewerCaptionSize, 0);
    memory.WriteTime(ClkUpdateHour, ClkUpdateMinute, FMasterClock.UpdateTime());
    // Offset 67 is the master-clock flag in the old layout and the time-zone minute in the newer
    // one. The return keeps the two uses apart, and DoDeserialize must branch at the same build.
    if (targetBuild < FirstTimeZoneBuild) {
        memory.SetData(ClkOldMasterClock, FMasterClock.IsMasterClock() ? 1 : 0);
        return;
    }
    // The hours are signed fields, so they go through a byte conversion that DoDeserialize
    // reverses; the minutes are stored as they are.
    memory.SetData(ClkTimezoneHour, ShortIntToByte(FTimezoneHour));
    memory.SetData(ClkTimezoneMinute, FTimezoneMinute);
    memory.SetData(ClkDSTOffsetHour, ShortIntToByte(FDSTOffsetHour));
    memory.SetData(ClkDSTOffsetMinute, FDSTOffsetMinute);
    memory.SetData(ClkDSTActive, FDSTActive ? 1 : 0);
    memory.SetData(ClkMasterClock, FMasterClock.IsMasterClock() ? 1 : 0);
}

void TKMQ54Base::DoDeserialize(int targetBuild)
{
    if (targetBuild < FirstMemoryBuild)
        return;
    const TModuleMemory& memory = Memory();
    FMasterClock.SetUpdateTime(ClkUpdateTime(memory.Data(ClkUpdateHour), memory.Data(ClkUpdateMinute)));
    SetCaption(memory.ReadString(ClkCaption, NewerCaptionSize, QString()));
    if (targetBuild < FirstTimeZoneBuild) {
        // Bit 0 alone decides: a byte of 0xFF reads as master clock, 0x02 does not.
        FMasterClock.SetIsMasterClock(memory.Data(ClkOldMasterClock) & 0x01);
        return;
    }
    FTimezoneHour = int8_t(ByteToShortInt(memory.Data(ClkTimezoneHour)));
    FTimezoneMinute = memory.Data(ClkTimezoneMinute);
    FDSTOffsetHour = int8_t(ByteToShortInt(memory.Data(ClkDSTOffsetHour)));
    FDSTOffsetMinute = memory.Data(ClkDSTOffsetMinute);
    FDSTActive = memory.Data(ClkDSTActive) & 0x01;
    FMasterClock.SetIsMasterClock(memory.Data(ClkMasterClock) & 0x01);
}

// ---- TInterfaceModule --------------------------------------------------------------------------

TInterfaceModule::TInterfaceModule(TModuleType typeId) : TModule(typeId)
{
    SetDynamicAddress(true);
}

void TInterfaceModule::HandleModuleType(const TPacket& packet)
{
    // No build check follows here, unlike in TKMQ54Base: the port flag is taken from each frame
    // that has flags.
    const TModuleTypeFrame frame = ReadModuleTypeFrame(packet, TModuleTypeLayout::mtlGeneration20);
    ApplyModuleTypeFrame(*this, frame);
    if (!frame.Flags)
        return;
    SetTerminator((*frame.Flags & TerminatorFlag) != 0);
    FIsConnectedThroughModulePort = (*frame.Flags & ClkModulePortFlag) != 0;
}

} // namespace Quorix
