#pragma once

#include "Quorix/Utils/Address.h"

namespace QuorixTest {

// Hexadecimal address texts while the object lives; the notation in force before comes back
// afterwards.
class THexadecimalAddresses
{
public:
    THexadecimalAddresses() { Quorix::UseDecimalAddresses = false; }
    ~THexadecimalAddresses() { Quorix::UseDecimalAddresses = FSaved; }
    THexadecimalAddresses(const THexadecimalAddresses&) = delete;
    THexadecimalAddresses& operator=(const THexadecimalAddresses&) = delete;

private:
    bool FSaved = Quorix::UseDecimalAddresses;
};

} // namespace QuorixTest
