#include "Quorix/Commands/CommandNames.h"

#include "Quorix/Format.h"

#include <array>

namespace Quorix {

namespace {

struct TCommandName
{
    uint8_t Command;
    const char* Name;
};

constexpr TCommandName CommandNames[] = {
    {0x00, "Button status"},
    {0x01, "Switch relay off"},
    {0x02, "Switch relay on"},
    {0x03, "Start timer"},
    {0x04, "Switch blind off"},
    {0x05, "Blind up"},
    {0x06, "Blind down"},
    {0x07, "Set dim value"},
    {0x08, "Start dimmer timer"},
    {0x09, "Bus off"},
    {0x0A, "Bus active"},
    {0x0B, "Buffer full"},
    {0x0C, "Buffer ready"},
    {0x0D, "Start blink timer"},
    {0x0E, "Interface status"},
    {0x0F, "Slider status"},
    {0x10, "Stop dimming"},
    {0x11, "Set previous dim value"},
    {0x12, "Forced off"},
    {0x13, "Cancel forced off"},
    {0x14, "Forced on"},
    {0x15, "Cancel forced on"},
    {0x16, "Inhibit"},
    {0x17, "Cancel inhibit"},
    {0x1C, "Set blind position"},
    {0x1E, "Set color"},
    {0x60, "Enter bootloader request"},
    {0x61, "Bootloader info"},
    {0x62, "Enter bootloader"},
    {0x63, "Abort bootloader"},
    {0x64, "Exit bootloader"},
    {0x65, "Bootloader started"},
    {0x66, "Write memory block"},
    {0x67, "Memory block status"},
    {0x68, "Write confirmation"},
    {0x69, "Read memory block"},
    {0x6A, "Write address"},
    {0x6B, "Write subaddress"},
    {0x6C, "Write subaddress 2"},
    {0x6D, "Write subaddress 3"},
    {0xA2, "Status request"},
    {0xA3, "Status response"},
    {0xA5, "Set dim value"},
    {0xA6, "Module subtype 3"},
    {0xA7, "Module subtype 2"},
    {0xA9, "Sensor raw data"},
    {0xAA, "Light value request"},
    {0xAB, "Power up"},
    {0xAC, "Sensor readout in text string"},
    {0xAE, "Enable/disable sunrise/sunset"},
    {0xAF, "Daylight savings status"},
    {0xB0, "Module subtype"},
    {0xB1, "Disable program"},
    {0xB2, "Enable program"},
    {0xB3, "Select program"},
    {0xB4, "RF rcv status"},
    {0xB5, "RF learning mode"},
    {0xB6, "RF code"},
    {0xB7, "Date"},
    {0xB8, "Variable dimmer status"},
    {0xB9, "Sensor settings part 4"},
    {0xBA, "Sensor config request"},
    {0xBB, "Sensor config status"},
    {0xBC, "Sensor progam availability"},
    {0xBD, "Energy counter status request"},
    {0xBE, "Energy counter status"},
    {0xBF, "Set sensor program location"},
    {0xC0, "Read program step"},
    {0xC1, "Program step info"},
    {0xC2, "Write program step"},
    {0xC3, "Set alarm clock"},
    {0xC4, "Temperature controller status"},
    {0xC5, "Set sensor zone"},
    {0xC6, "Sensor settings part 3"},
    {0xC7, "Statistics request"},
    {0xC8, "Statistics data"},
    {0xC9, "Read memory block"},
    {0xCA, "Write memory block"},
    {0xCB, "Memory dump"},
    {0xCC, "Memory block"},
    {0xCD, "LCD part 1"},
    {0xCE, "LCD part 2"},
    {0xCF, "LCD part 3"},
    {0xD0, "LCD part 4"},
    {0xD1, "Enable timer channels"},
    {0xD2, "Reset LCD backlight"},
    {0xD3, "Reset pushbutton backlight"},
    {0xD4, "Set button backlight"},
    {0xD5, "Backlight status request"},
    {0xD6, "Backlight status"},
    {0xD7, "Clock request"},
    {0xD8, "Realtime clock status"},
    {0xD9, "Error counter request"},
    {0xDA, "Error counter"},
    {0xDB, "Comfort mode"},
    {0xDC, "Day mode"},
    {0xDD, "Night mode"},
    {0xDE, "Safe mode"},
    {0xDF, "Cooling mode"},
    {0xE0, "Heating mode"},
    {0xE1, "Lock local control"},
    {0xE2, "Unlock local control"},
    {0xE3, "Set default sleep time"},
    {0xE4, "Set temp"},
    {0xE5, "Temperature request"},
    {0xE6, "Sensor temperature"},
    {0xE7, "Request settings"},
    {0xE8, "Sensor settings 1"},
    {0xE9, "Sensor settings 2"},
    {0xEA, "Temp sensor status"},
    {0xEB, "IR module status"},
    {0xEC, "Blind status"},
    {0xED, "Input switch status"},
    {0xEE, "Dimmer status"},
    {0xEF, "Name request"},
    {0xF0, "Name part 1"},
    {0xF1, "Name part 2"},
    {0xF2, "Name part 3"},
    {0xF3, "Set LCD backlight"},
    {0xF4, "Update led"},
    {0xF5, "Clear led"},
    {0xF6, "Set led"},
    {0xF7, "Blink led slow"},
    {0xF8, "Blink led fast"},
    {0xF9, "Blink led very fast"},
    {0xFA, "Status request"},
    {0xFB, "Relay status"},
    {0xFC, "Write memory"},
    {0xFD, "Read memory"},
    {0xFE, "Memory data"},
    {0xFF, "Module type"},
};

// Names indexed by command byte; nullptr where a byte has no name.
const std::array<const char*, 256>& NameTable()
{
    static const std::array<const char*, 256> table = [] {
        std::array<const char*, 256> t{};
        for (const TCommandName& n : CommandNames)
            t[n.Command] = n.Name;
        return t;
    }();
    return table;
}

} // namespace

QString GetCommandName(uint8_t command)
{
    if (const char* name = NameTable()[command])
        return QString::fromLatin1(name);
    return Format(QStringLiteral("Unknown %x"), {unsigned(command)});
}

} // namespace Quorix
