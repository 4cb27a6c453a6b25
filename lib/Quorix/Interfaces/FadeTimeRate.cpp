/*
 * Replaces one nibble of the packed byte and keeps the other, after checking that the new value
 * fits in four bits.
 */
#include "Quorix/Interfaces/FadeTimeRate.h"

#include "Quorix/Exception.h"
#include "Quorix/Format.h"
#include "Quorix/Translate.h"

#include <QCoreApplication>

namespace Quorix {

namespace {

void CheckNibble(int value, const char* message)
{
    if (value < 0 || value > 15)
        throw Exception(Format(Tr("Quorix.Interfaces.FadeTimeRate", message), {value}));
}

} // namespace

void TFadeTimeRate::SetFadeTime(int value)
{
    CheckNibble(value, QT_TRANSLATE_NOOP("Quorix.Interfaces.FadeTimeRate", "Invalid fade time \"%d\""));
    // With 0x5A stored, a fade time of 3 gives 0x30 | 0x0A = 0x3A.
    FValue = uint8_t(value << 4 | (FValue & 0x0F));
}

void TFadeTimeRate::SetFadeRate(int value)
{
    CheckNibble(value, QT_TRANSLATE_NOOP("Quorix.Interfaces.FadeTimeRate", "Invalid fade rate \"%d\""));
    FValue = uint8_t((FValue & 0xF0) | value);
}

} // namespace Quorix
