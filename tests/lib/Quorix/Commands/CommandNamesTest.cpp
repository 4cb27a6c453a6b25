/*
 * Checks the names of command bytes from two sides: samples must give their exact text, and a
 * sweep over the byte range counts the named ones, so a single name added or lost shows even
 * outside the samples.
 */
#include "Quorix/Commands/CommandNames.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(CommandNames, NamedAndUnknownBytes)
{
    const std::pair<uint8_t, const char*> cases[] = {
        {0xFF, "Module type"}, {0x00, "Button status"}, {0x07, "Set dim value"}, {0xA5, "Set dim value"},
        {0xC9, "Read memory block"}, {0xCA, "Write memory block"}, {0xCB, "Memory dump"},
        {0xBC, "Sensor progam availability"}, {0xE4, "Set temp"}, {0xB4, "RF rcv status"},
        {0x1A, "Unknown 1A"}, {0x6E, "Unknown 6E"}, {0xA4, "Unknown A4"}, {0x05, "Blind up"},
        {0x1F, "Unknown 1F"}, {0x5F, "Unknown 5F"}, {0xAD, "Unknown AD"},
    };
    for (const auto& [command, name] : cases)
        EXPECT_EQ(GetCommandName(command), name) << int(command);
}

TEST(CommandNames, ExactlyTheListedBytesHaveNames)
{
    int named = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    for (int b = 0; b < 256; ++b)
        if (!GetCommandName(uint8_t(b)).startsWith(QLatin1String("Unknown ")))
            ++named;
    EXPECT_EQ(named, 131);
}
