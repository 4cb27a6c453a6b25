/*
 * Turns a command byte into a short English text through a table with one slot for each possible
 * byte value. The names are written as a list of byte and text pairs, which the first lookup
 * spreads over the 256 slots; later lookups are a single array access. Slots that no pair fills
 * stay null, and GetCommandName turns a null into a text that shows the byte in hexadecimal. The
 * result therefore always has something to display, and callers need no check for unknown
 * commands.
 */
#include "Quorix/Commands/CommandNames.h"

#include "Quorix/Commands/Commands.h"

#include "Quorix/Format.h"

#include <array>

namespace Quorix {

namespace {

// One pair of the source list. It is kept apart from the lookup array so that names can be written
// in any order beside their constants, without counting slots.
struct TCommandName
{
    // Being a byte, this is a valid index into the 256 slots whatever its value. The braces in the
    // list also make the compiler reject a constant that does not fit, since that would be a
    // narrowing conversion.
    uint8_t Command;
    // Points to a string literal, which lives as long as the program, so the lookup array can copy
    // the pointer without owning anything. The text has to stay within Latin-1, as that is how
    // GetCommandName reads it.
    const char* Name;
};

// To name a further command, add a pair here; nothing else needs to change, and its place in the
// list does not matter. Should two pairs carry the same byte, the later one would win, because it
// overwrites the slot. Texts may repeat: SetDimValue and SetDimValueA5 both read "Set dim value",
// and StatusRequestA2 and StatusRequest both read "Status request". A text therefore cannot be
// used to find its command byte again.
constexpr TCommandName CommandNames[] = {
    {Cmd::ButtonStatus, "Button status"},
    {Cmd::SwitchRelayOff, "Switch relay off"},
    {Cmd::SwitchRelayOn, "Switch relay on"},
    {Cmd::StartTimer, "Start timer"},
    {Cmd::SwitchBlindOff, "Switch blind off"},
    {Cmd::BlindUp, "Blind up"},
    {Cmd::BlindDown, "Blind down"},
    {Cmd::SetDimValue, "Set dim value"},
    {Cmd::StartDimmerTimer, "Start dimmer timer"},
    {Cmd::BusOff, "Bus off"},
    {Cmd::BusActive, "Bus active"},
    {Cmd::BufferFull, "Buffer full"},
    {Cmd::BufferReady, "Buffer ready"},
    {Cmd::StartBlinkTimer, "Start blink timer"},
    {Cmd::InterfaceStatus, "Interface status"},
    {Cmd::SliderStatus, "Slider status"},
    {Cmd::StopDimming, "Stop dimming"},
    {Cmd::SetPreviousDimValue, "Set previous dim value"},
    {Cmd::ForcedOff, "Forced off"},
    {Cmd::CancelForcedOff, "Cancel forced off"},
    {Cmd::ForcedOn, "Forced on"},
    {Cmd::CancelForcedOn, "Cancel forced on"},
    {Cmd::Inhibit, "Inhibit"},
    {Cmd::CancelInhibit, "Cancel inhibit"},
    {Cmd::SetBlindPosition, "Set blind position"},
    {Cmd::SetColor, "Set color"},
    {Cmd::EnterBootloaderRequest, "Enter bootloader request"},
    {Cmd::BootloaderInfo, "Bootloader info"},
    {Cmd::EnterBootloader, "Enter bootloader"},
    {Cmd::AbortBootloader, "Abort bootloader"},
    {Cmd::ExitBootloader, "Exit bootloader"},
    {Cmd::BootloaderStarted, "Bootloader started"},
    {Cmd::BootloaderWriteMemoryBlock, "Write memory block"},
    {Cmd::MemoryBlockStatus, "Memory block status"},
    {Cmd::WriteConfirmation, "Write confirmation"},
    {Cmd::BootloaderReadMemoryBlock, "Read memory block"},
    {Cmd::WriteAddress, "Write address"},
    {Cmd::WriteSubaddress, "Write subaddress"},
    {Cmd::WriteSubaddress2, "Write subaddress 2"},
    {Cmd::WriteSubaddress3, "Write subaddress 3"},
    {Cmd::StatusRequestA2, "Status request"},
    {Cmd::StatusResponse, "Status response"},
    {Cmd::SetDimValueA5, "Set dim value"},
    {Cmd::ModuleSubtype3, "Module subtype 3"},
    {Cmd::ModuleSubtype2, "Module subtype 2"},
    {Cmd::SensorRawData, "Sensor raw data"},
    {Cmd::LightValueRequest, "Light value request"},
    {Cmd::PowerUp, "Power up"},
    {Cmd::SensorReadoutInTextString, "Sensor readout in text string"},
    {Cmd::EnableSunriseSunset, "Enable/disable sunrise/sunset"},
    {Cmd::DaylightSavingsStatus, "Daylight savings status"},
    {Cmd::ModuleSubtype, "Module subtype"},
    {Cmd::DisableProgram, "Disable program"},
    {Cmd::EnableProgram, "Enable program"},
    {Cmd::SelectProgram, "Select program"},
    {Cmd::RFRcvStatus, "RF rcv status"},
    {Cmd::RFLearningMode, "RF learning mode"},
    {Cmd::RFCode, "RF code"},
    {Cmd::Date, "Date"},
    {Cmd::VariableDimmerStatus, "Variable dimmer status"},
    {Cmd::SensorSettingsPart4, "Sensor settings part 4"},
    {Cmd::SensorConfigRequest, "Sensor config request"},
    {Cmd::SensorConfigStatus, "Sensor config status"},
    {Cmd::SensorProgramAvailability, "Sensor progam availability"},
    {Cmd::EnergyCounterStatusRequest, "Energy counter status request"},
    {Cmd::EnergyCounterStatus, "Energy counter status"},
    {Cmd::SetSensorProgramLocation, "Set sensor program location"},
    {Cmd::ReadProgramStep, "Read program step"},
    {Cmd::ProgramStepInfo, "Program step info"},
    {Cmd::WriteProgramStep, "Write program step"},
    {Cmd::SetAlarmClock, "Set alarm clock"},
    {Cmd::TemperatureControllerStatus, "Temperature controller status"},
    {Cmd::SetSensorZone, "Set sensor zone"},
    {Cmd::SensorSettingsPart3, "Sensor settings part 3"},
    {Cmd::StatisticsRequest, "Statistics request"},
    {Cmd::StatisticsData, "Statistics data"},
    {Cmd::ReadMemoryBlock, "Read memory block"},
    {Cmd::WriteMemoryBlock, "Write memory block"},
    {Cmd::MemoryDump, "Memory dump"},
    {Cmd::MemoryBlock, "Memory block"},
    {Cmd::LCDPart1, "LCD part 1"},
    {Cmd::LCDPart2, "LCD part 2"},
    {Cmd::LCDPart3, "LCD part 3"},
    {Cmd::LCDPart4, "LCD part 4"},
    {Cmd::EnableTimerChannels, "Enable timer channels"},
    {Cmd::ResetLCDBacklight, "Reset LCD backlight"},
    {Cmd::ResetPushbuttonBacklight, "Reset pushbutton backlight"},
    {Cmd::SetButtonBacklight, "Set button backlight"},
    {Cmd::BacklightStatusRequest, "Backlight status request"},
    {Cmd::BacklightStatus, "Backlight status"},
    {Cmd::ClockRequest, "Clock request"},
    {Cmd::RealtimeClockStatus, "Realtime clock status"},
    {Cmd::ErrorCounterRequest, "Error counter request"},
    {Cmd::ErrorCounter, "Error counter"},
    {Cmd::ComfortMode, "Comfort mode"},
    {Cmd::DayMode, "Day mode"},
    {Cmd::NightMode, "Night mode"},
    {Cmd::SafeMode, "Safe mode"},
    {Cmd::CoolingMode, "Cooling mode"},
    {Cmd::HeatingMode, "Heating mode"},
    {Cmd::LockLocalControl, "Lock local control"},
    {Cmd::UnlockLocalControl, "Unlock local control"},
    {Cmd::SetDefaultSleepTime, "Set default sleep time"},
    {Cmd::SetTemp, "Set temp"},
    {Cmd::TemperatureRequest, "Temperature request"},
    {Cmd::SensorTemperature, "Sensor temperature"},
    {Cmd::RequestSettings, "Request settings"},
    {Cmd::SensorSettings1, "Sensor settings 1"},
    {Cmd::SensorSettings2, "Sensor settings 2"},
    {Cmd::TempSensorStatus, "Temp sensor status"},
    {Cmd::IRModuleStatus, "IR module status"},
    {Cmd::BlindStatus, "Blind status"},
    {Cmd::InputSwitchStatus, "Input switch status"},
    {Cmd::DimmerStatus, "Dimmer status"},
    {Cmd::NameRequest, "Name request"},
    {Cmd::NamePart1, "Name part 1"},
    {Cmd::NamePart2, "Name part 2"},
    {Cmd::NamePart3, "Name part 3"},
    {Cmd::SetLCDBacklight, "Set LCD backlight"},
    {Cmd::UpdateLed, "Update led"},
    {Cmd::ClearLed, "Clear led"},
    {Cmd::SetLed, "Set led"},
    {Cmd::BlinkLedSlow, "Blink led slow"},
    {Cmd::BlinkLedFast, "Blink led fast"},
    {Cmd::BlinkLedVeryFast, "Blink led very fast"},
    {Cmd::StatusRequest, "Status request"},
    {Cmd::RelayStatus, "Relay status"},
    {Cmd::WriteMemory, "Write memory"},
    {Cmd::ReadMemory, "Read memory"},
    {Cmd::MemoryData, "Memory data"},
    {Cmd::ModuleType, "Module type"},
};

// Names indexed by command byte; nullptr where a byte has no name.
const std::array<const char*, 256>& NameTable()
{
    // Built once, on the first call, and shared by all later ones. The language guarantees that
    // threads arriving during that first call wait until the array is complete. Because it is
    // const afterwards, concurrent reads need no lock.
    static const std::array<const char*, 256> table = [] {
        // The empty braces set all 256 pointers to null. Without them the slots that no pair fills
        // would hold indeterminate values, and the null test in GetCommandName would mean nothing.
        std::array<const char*, 256> t{};
        for (const TCommandName& n : CommandNames)
            t[n.Command] = n.Name;
        return t;
    }();
    // The reference stays valid after the return because the array is static, so no caller has to
    // copy 256 pointers.
    return table;
}

} // namespace

QString GetCommandName(uint8_t command)
{
    // No range check is needed here: a uint8_t runs from 0 to 255 and the array has exactly 256
    // slots. A null pointer is the sole sign of a byte without a name.
    if (const char* name = NameTable()[command])
        return QString::fromLatin1(name);
    // The byte is widened to unsigned so that it is passed as a number and not as a character
    // type. The specifier sets no minimum width.
    return Format(QStringLiteral("Unknown %x"), {unsigned(command)});
}

} // namespace Quorix
