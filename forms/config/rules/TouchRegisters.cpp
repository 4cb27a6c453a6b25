/*
 * Describes how the settings of the touch pages are packed into three parameter bytes, and reads
 * and changes them. CapRegisterFields is the table of fields; for a field, take its byte with
 * CapParam, extract the setting with CapFieldValue, or insert one with WithCapFieldValue and store
 * the byte with SetCapParam. The last two functions show a whole byte as hexadecimal and binary
 * text.
 */
#include "forms/config/rules/TouchRegisters.h"

#include "Quorix/CapParameters.h"

#include <QtGlobal>

namespace Quorix {

namespace {

// The captions and items are texts of the touch pages, which translate them.
const char* const TouchRegisterContext = "TouchPages";

} // namespace

// Built on the first call and kept until the program ends, so the reference and pointers into the
// table stay valid.
const std::vector<TCapRegisterField>& CapRegisterFields()
{
    // The three numbers of an entry are the parameter byte, as CapParam counts it, the lowest bit
    // and the width in bits. Fields of one byte must not overlap: in byte 0, gain takes bits 6 and
    // 7, delta sensitivity 3 to 5, and three switches bits 2, 1 and 0. A field with items lists
    // one for every value its width allows, 4 for 2 bits and 16 for 4, in the order of the values;
    // a one-bit switch has none. The macro only marks the texts for translation, so they are
    // stored untranslated.
    static const std::vector<TCapRegisterField> fields{
        {"cbGain", QT_TRANSLATE_NOOP(TouchRegisterContext, "Gain"), 0, 6, 2,
         {QT_TRANSLATE_NOOP(TouchRegisterContext, "1"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "2"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "4"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "8")}},
        {"cbDeltaSens", QT_TRANSLATE_NOOP(TouchRegisterContext, "Delta sensitivity"), 0, 3, 3,
         {QT_TRANSLATE_NOOP(TouchRegisterContext, "128x"), QT_TRANSLATE_NOOP(TouchRegisterContext, "64x"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "32x"), QT_TRANSLATE_NOOP(TouchRegisterContext, "16x"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "8x"), QT_TRANSLATE_NOOP(TouchRegisterContext, "4x"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "2x"), QT_TRANSLATE_NOOP(TouchRegisterContext, "1x")}},
        {"chkDisDigNoise", QT_TRANSLATE_NOOP(TouchRegisterContext, "DIS_DIG_NOISE"), 0, 2, 1, {}},
        {"chkDisAnaNoise", QT_TRANSLATE_NOOP(TouchRegisterContext, "DIS_ANA_NOISE"), 0, 1, 1, {}},
        {"chkMaxDurEn", QT_TRANSLATE_NOOP(TouchRegisterContext, "MAX_DUR_EN"), 0, 0, 1, {}},
        {"chkDisRFNoise", QT_TRANSLATE_NOOP(TouchRegisterContext, "DIS_RF_NOISE"), 1, 7, 1, {}},
        {"cbMaxDur", QT_TRANSLATE_NOOP(TouchRegisterContext, "MAX_DUR"), 1, 3, 4,
         {QT_TRANSLATE_NOOP(TouchRegisterContext, "560ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "840ms"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "1120ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "1400ms"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "1680ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "2240ms"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "2800ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "3360ms"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "3920ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "4480ms"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "5600ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "6720ms"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "7840ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "8906ms"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "10080ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "11200ms")}},
        {"cbCsBnTh", QT_TRANSLATE_NOOP(TouchRegisterContext, "CS_BN_TH"), 1, 1, 2,
         {QT_TRANSLATE_NOOP(TouchRegisterContext, "25%"), QT_TRANSLATE_NOOP(TouchRegisterContext, "37.5%"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "50%"), QT_TRANSLATE_NOOP(TouchRegisterContext, "62.5%")}},
        {"chkMultBlkEn", QT_TRANSLATE_NOOP(TouchRegisterContext, "MULT_BLK"), 2, 7, 1, {}},
        {"cbAverage", QT_TRANSLATE_NOOP(TouchRegisterContext, "Average"), 2, 4, 3,
         {QT_TRANSLATE_NOOP(TouchRegisterContext, "1"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "2"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "4"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "8"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "16"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "32"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "64"), QT_TRANSLATE_NOOP(TouchRegisterContext, "128")}},
        {"cbSampleTime", QT_TRANSLATE_NOOP(TouchRegisterContext, "Sample time"), 2, 2, 2,
         {QT_TRANSLATE_NOOP(TouchRegisterContext, "320\u00B5s"), QT_TRANSLATE_NOOP(TouchRegisterContext, "640\u00B5s"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "1.28ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "2.56ms")}},
        {"cbCycleTime", QT_TRANSLATE_NOOP(TouchRegisterContext, "Cycle time"), 2, 0, 2,
         {QT_TRANSLATE_NOOP(TouchRegisterContext, "35ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "70ms"),
          QT_TRANSLATE_NOOP(TouchRegisterContext, "105ms"), QT_TRANSLATE_NOOP(TouchRegisterContext, "140ms")}},
    };
    return fields;
}

// Counts from 0, while the members count from 1. Any number other than 0 and 1 selects Param3,
// here and in SetCapParam.
uint8_t CapParam(const TCapParameters& parameters, int param)
{
    return param == 0 ? parameters.Param1 : param == 1 ? parameters.Param2 : parameters.Param3;
}

// The conditional yields the member itself and not a copy, as all three have the same type, so the
// assignment changes parameters. The selection must match that of CapParam.
void SetCapParam(TCapParameters& parameters, int param, uint8_t value)
{
    (param == 0 ? parameters.Param1 : param == 1 ? parameters.Param2 : parameters.Param3) = value;
}

int CapFieldValue(const TCapRegisterField& field, uint8_t byte)
{
    // Shifts the field down to bit 0 and masks off the fields above it. For byte 0xD8, gain (shift
    // 6, width 2) gives 3, the item "8"; delta sensitivity (shift 3, width 3) gives 27 & 7 = 3,
    // the item "16x".
    return (byte >> field.Shift) & ((1 << field.Width) - 1);
}

uint8_t WithCapFieldValue(const TCapRegisterField& field, uint8_t byte, int value)
{
    // For sample time, shift 2 and width 2, the mask is 0x0C.
    const int mask = ((1 << field.Width) - 1) << field.Shift;
    // Clears the field, then inserts the value; the other bits stay, also those that belong to no
    // field, such as bit 0 of byte 1. Setting sample time to 1 in 0xFF gives 0xF3 | 0x04 = 0xF7.
    // The second mask keeps a value that is too large out of the neighbouring fields: 5 would be
    // stored as 1.
    return uint8_t((byte & ~mask) | ((value << field.Shift) & mask));
}

QString CapRegisterHex(uint8_t byte)
{
    // Two digits with a leading zero, so 10 reads "0x0A". Only the digits are put in upper case;
    // the prefix is joined afterwards and keeps its small x.
    return QStringLiteral("0x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

QString CapRegisterBinary(uint8_t byte)
{
    // Padded to eight digits so that each bit keeps its position: 5 reads "00000101".
    return QStringLiteral("%1").arg(byte, 8, 2, QLatin1Char('0'));
}

} // namespace Quorix
