#pragma once

#include "Quorix/Enums.h"

#include <cstdint>
#include <optional>

namespace Quorix {

// Which picture a tree asks for.
enum class TImageKind : uint8_t { ikNormal = 0, ikSelected = 1, ikState = 2, ikOverlay = 3 };

// The shared image lists that tree nodes and panel pages take their pictures from (TModResource).
enum class TImageListId : uint8_t {
    None = 0,
    ModuleType = 1,
    ChannelType = 2,
    NavigationTree = 3,
    Options = 4,
    GlassPanels = 5,   // ilGP
    EdgeLitPanels = 6, // ilEL
};

// A picture: a list and a position in it; -1 is no picture.
struct TImageIndex
{
    TImageListId List = TImageListId::None;
    int Index = -1;

    bool operator==(const TImageIndex&) const = default;
};

// What decides the picture of a module.
struct TModuleImageState
{
    TModuleType TypeId = TModuleType::UNUSED;
    bool IsVirtual = false; // dynamic address and serial number 0
    bool Online = false;    // the installation's bus is connected
    bool InBootloader = false;
    bool Detected = false;
    bool WriteProtected = false;
};

// Whether a channel is a DALI gateway's device, or its group or broadcast.
enum class TDaliChannelKind : uint8_t { dckNone = 0, dckDevice = 1, dckGroup = 2 };

// What decides the picture of a channel.
struct TChannelImageState
{
    TChannelType ChannelType = TChannelType::chPushButton;
    int ChannelIdx = 0;    // the channel's number, from 1
    int OwnImageIndex = 0; // the channel's own ImageIndex
    TDaliChannelKind DaliKind = TDaliChannelKind::dckNone;
    TDaliDeviceType DaliDeviceType = TDaliDeviceType::dtAbsent; // of a device
    bool IsRelayModuleInput = false;                            // the input of the relay module with input
    std::optional<TResponseTime> ResponseTime;                  // of a channel that has one
    TModuleImageState Module;
};

// The picture of a module model in the module-type list: its own, else its category's (inputs,
// blinds, dimmers, relays in this order); -1 for a type without either.
int GetModuleTypeImageIndex(TModuleType typeId);

// Normal and selected: the model's picture. Overlay: virtual, in the bootloader or not detected
// (while online), or write-protected. State: none.
TImageIndex GetModuleImageIndex(TImageKind kind, const TModuleImageState& module);
// Normal and selected: the picture of a DALI node, the module's own for the module-wide channel,
// the panel button's position for panels, the kind's picture, else the channel's own. Overlay: the
// response time, or the address conflict of a DALI device. State: none.
TImageIndex GetChannelImageIndex(TImageKind kind, const TChannelImageState& channel);
// The picture of a program step by its time base; none for the state kind.
TImageIndex GetOptionImageIndex(TImageKind kind, TTimeBase timeBase);

// The pictures of the main tree's project node and of its other nodes.
constexpr int NavigationProjectImage = 0;
constexpr int NavigationOtherImage = 9;

} // namespace Quorix
