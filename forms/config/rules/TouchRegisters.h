#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace Quorix {

struct TCapParameters;

// One field of the three parameter registers of the touch controller, as the register page
// edits it: a combo of items (in value order) or, without items, a check box of one bit.
struct TCapRegisterField
{
    const char* Name;
    const char* Caption;
    int Param; // 0 to 2: Param1 to Param3
    int Shift; // the field's lowest bit
    int Width; // bits
    std::vector<const char*> Items;
};

// The fields in register order, each register from its highest bit down. Bits that no field
// covers are written as 0.
const std::vector<TCapRegisterField>& CapRegisterFields();

uint8_t CapParam(const TCapParameters& parameters, int param);
void SetCapParam(TCapParameters& parameters, int param, uint8_t value);
int CapFieldValue(const TCapRegisterField& field, uint8_t byte);
// The byte with the field's bits replaced by value (cut to the field's width).
uint8_t WithCapFieldValue(const TCapRegisterField& field, uint8_t byte, int value);

// "0x" and two upper-case hexadecimal digits.
QString CapRegisterHex(uint8_t byte);
// Eight binary digits, the most significant first.
QString CapRegisterBinary(uint8_t byte);

} // namespace Quorix
