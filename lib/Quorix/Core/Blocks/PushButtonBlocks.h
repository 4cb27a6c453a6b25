#pragma once

#include "Quorix/Core/Blocks/PushButtonSettings.h"
#include "Quorix/Core/Channel/SubChannels.h"

#include <cstdint>

// The push-button blocks of the module memory images: a compact layout with one bit per button
// in shared mask bytes (module types 22, 23, 24, 34 and 48) and a 20-byte record per button
// (all others); and the text pages of the LCD panel. Every button channel offers
// IPushButtonSettings and IResponseTime; a channel without them raises Exception.
namespace Quorix {

class TModuleMemory;

using TPushButtonView = TSubChannels<TChannel>;

// The layout of the module type of the first button.
void WritePushButtonBlock(TModuleMemory& memory, const TPushButtonView& buttons, int32_t address);
void ReadPushButtonBlock(const TModuleMemory& memory, const TPushButtonView& buttons, int32_t address);

// The record layout.
void WritePushButtons20(TModuleMemory& memory, const TPushButtonView& buttons, int32_t address);
void ReadPushButtons20(const TModuleMemory& memory, const TPushButtonView& buttons, int32_t address);

// 32 bytes per page: line 1, then line 2. keepLastPlace: the image's last byte, the last place of
// the last page's second line, is the module's change marker; that line keeps 15 characters.
void WriteLcdPages(TModuleMemory& memory, const TLcdPages& pages, int32_t address, bool keepLastPlace = false);
void ReadLcdPages(const TModuleMemory& memory, TLcdPages& pages, int32_t address, bool keepLastPlace = false);

} // namespace Quorix
