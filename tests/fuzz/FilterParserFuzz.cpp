#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Expressiontree.h"

#include <QString>

#include <cstddef>
#include <cstdint>

// The program links without the model core: every address belongs to a KMQ16, so that
// "module.type" comparisons have a module to look at.
bool Quorix::FindModuleTypeAt(const TModules*, uint8_t, TModuleType& type)
{
    type = TModuleType::KMQ16;
    return true;
}

namespace {

// A frame of every length, its bytes taken from the input where there is enough of it.
Quorix::TPacketLogEvent FuzzEvent(const uint8_t* data, size_t size, int dataSize)
{
    Quorix::TPacket packet;
    packet.SetDataSize(uint8_t(dataSize));
    for (int i = 0; i < dataSize; ++i)
        packet.SetData(i, i < int(size) ? data[i] : uint8_t(i));
    packet.SetAddress(size > 0 ? data[0] : 0);
    packet.Finalize();
    return {Quorix::TTimestamp::FromMSecs(int64_t(size) * 86399999), dataSize % 2 ? Quorix::TPacketDirection::pIn
                                                                                    : Quorix::TPacketDirection::pOut,
            packet};
}

} // namespace

// Any text is a filter or a rejected one; a filter evaluates every frame without reading outside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto tree = Quorix::TLexer::CreateExpressionTree(text);
    if (tree->IsValid() != (tree->Root() != nullptr))
        __builtin_trap();
    Quorix::TFilterContext context;
    for (int dataSize = 0; dataSize <= Quorix::MaxDataSize; ++dataSize) {
        const Quorix::TPacketLogEvent event = FuzzEvent(data, size, dataSize);
        context.SetEvent(&event);
        (void)tree->Evaluate(context);
    }
    return 0;
}
