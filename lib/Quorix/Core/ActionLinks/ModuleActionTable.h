#pragma once

#include <cstdint>

// The module-level action table: the one table in which modules whose channels count their
// actions per module (altModule) keep every action link of every channel. An entry holds the
// initiator's bus address and channel id, the action number (bit 7: execute on release, for the
// module types that support it) and one byte per parameter of the catalogue action.
namespace Quorix {

class TChannel;
class TChannelAction;
class TMemoryBlock;
class TModule;

// Entry size in bytes for the module's type: 5, 6 or 7.
int ModuleActionEntrySize(const TModule& module);

// The table at a fixed address, limit of channel 0 x 5 bytes long. Both raise Exception "The
// module does not support module-level actions" for a module whose channel 0 does not count its
// actions per module; the writer raises when the catalogue does not know a link's action, the
// reader when an entry names no determinable subject.
void WriteModuleActions(TModule& module, int32_t address);
void ReadModuleActions(TModule& module, int32_t address);
// The table inside a counted actions block: the count in its size region (least significant
// byte first), the entries in its data region.
void WriteModuleActionsBlock(TModule& module, TMemoryBlock& block);
void ReadModuleActionsBlock(TModule& module, const TMemoryBlock& block);
// The common writer and reader of budget bytes from address; only whole entries within the
// budget and the memory image are written or read. The writer writes nothing when it raises and
// returns the number of entries it wrote.
int WriteModuleActionTable(TModule& module, int32_t address, int32_t budget);
void ReadModuleActionTable(TModule& module, int32_t address, int32_t budget);
// Below build 0x2325 a counted block that is not full gets endByte, writable, right after its
// last record.
void WriteBlockEndMarker(TModule& module, const TMemoryBlock& block, uint8_t endByte);

// Own links: the links in a channel's list of which the channel is the subject.
int CountModuleActions(const TModule& module);
int CountOwnActions(const TChannel& channel);
int CountOwnActionsWithId(const TChannel& channel, int32_t actionId);
// Same initiator, same subject and action maps of the same id outside the categories that allow
// duplicates (17 and 18); false for incomplete links or when the catalogue does not know them.
bool IsDuplicateAction(const TChannelAction* a, const TChannelAction* b);

} // namespace Quorix
