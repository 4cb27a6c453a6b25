#pragma once

#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Enums.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <vector>

namespace QuorixTest {

// Bytes of a HEX file by address.
using THexBytes = std::map<int64_t, uint8_t>;

// One Intel HEX record line (without line end), with its checksum.
QByteArray HexRecord(uint8_t type, uint16_t address, const std::vector<uint8_t>& data);
// The HEX text of the bytes: data records of up to 16 bytes along runs of addresses, an
// extended-address record (type 04) before the first record and wherever the upper 16 bits
// change, an end-of-file record; CR LF line ends.
QByteArray HexText(const THexBytes& bytes);
// The same data records in descending address order, with an extended-address record wherever
// the upper 16 bits change: legal HEX whose addresses go down.
QByteArray HexTextDescending(const THexBytes& bytes);

// The byte the synthetic images hold at an address (never 0xFF).
uint8_t PatternByte(int64_t address);
// Fills from..to (inclusive) with the pattern.
void FillPattern(THexBytes& bytes, int64_t from, int64_t to);

// A synthetic image of a processor model for a module type, as it lies in a HEX file: the pattern
// over what the model keeps (for the models that write runs: 0x1000-0x10FF and 0x2000-0x27F0, and
// 0x4000-0x40FF where the build lies there, above 0x08000000), the build at the model's build
// location, and a few bytes below what the model keeps.
THexBytes SyntheticFirmware(Quorix::TMicroControllerModel model, Quorix::TModuleType type, uint16_t build);

} // namespace QuorixTest
