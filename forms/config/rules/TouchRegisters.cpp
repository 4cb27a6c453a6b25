#include "forms/config/rules/TouchRegisters.h"

#include "Quorix/CapParameters.h"

namespace Quorix {

const std::vector<TCapRegisterField>& CapRegisterFields()
{
    static const std::vector<TCapRegisterField> fields{
        {"cbGain", "Gain", 0, 6, 2, {"1", "2", "4", "8"}},
        {"cbDeltaSens", "Delta sensitivity", 0, 3, 3, {"128x", "64x", "32x", "16x", "8x", "4x", "2x", "1x"}},
        {"chkDisDigNoise", "DIS_DIG_NOISE", 0, 2, 1, {}},
        {"chkDisAnaNoise", "DIS_ANA_NOISE", 0, 1, 1, {}},
        {"chkMaxDurEn", "MAX_DUR_EN", 0, 0, 1, {}},
        {"chkDisRFNoise", "DIS_RF_NOISE", 1, 7, 1, {}},
        {"cbMaxDur",
         "MAX_DUR",
         1,
         3,
         4,
         {"560ms", "840ms", "1120ms", "1400ms", "1680ms", "2240ms", "2800ms", "3360ms", "3920ms", "4480ms", "5600ms",
          "6720ms", "7840ms", "8906ms", "10080ms", "11200ms"}},
        {"cbCsBnTh", "CS_BN_TH", 1, 1, 2, {"25%", "37.5%", "50%", "62.5%"}},
        {"chkMultBlkEn", "MULT_BLK", 2, 7, 1, {}},
        {"cbAverage", "Average", 2, 4, 3, {"1", "2", "4", "8", "16", "32", "64", "128"}},
        {"cbSampleTime", "Sample time", 2, 2, 2, {"320\u00B5s", "640\u00B5s", "1.28ms", "2.56ms"}},
        {"cbCycleTime", "Cycle time", 2, 0, 2, {"35ms", "70ms", "105ms", "140ms"}},
    };
    return fields;
}

uint8_t CapParam(const TCapParameters& parameters, int param)
{
    return param == 0 ? parameters.Param1 : param == 1 ? parameters.Param2 : parameters.Param3;
}

void SetCapParam(TCapParameters& parameters, int param, uint8_t value)
{
    (param == 0 ? parameters.Param1 : param == 1 ? parameters.Param2 : parameters.Param3) = value;
}

int CapFieldValue(const TCapRegisterField& field, uint8_t byte)
{
    return (byte >> field.Shift) & ((1 << field.Width) - 1);
}

uint8_t WithCapFieldValue(const TCapRegisterField& field, uint8_t byte, int value)
{
    const int mask = ((1 << field.Width) - 1) << field.Shift;
    return uint8_t((byte & ~mask) | ((value << field.Shift) & mask));
}

QString CapRegisterHex(uint8_t byte)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

QString CapRegisterBinary(uint8_t byte)
{
    return QStringLiteral("%1").arg(byte, 8, 2, QLatin1Char('0'));
}

} // namespace Quorix
