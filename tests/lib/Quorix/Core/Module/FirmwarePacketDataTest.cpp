/*
 * Checks the byte table for firmware packets and the encode and decode functions that apply it to
 * the data after the command byte.
 */
#include "Quorix/Core/Module/FirmwarePacketData.h"

#include "Quorix/IO/Packet.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(FirmwarePacketData, TransformIsItsOwnInverseAndChangesTheBytes)
{
    // Going through all 256 values proves that applying the table twice restores a byte.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(FirmwareDataTransform[FirmwareDataTransform[b]], b) << b;
    EXPECT_EQ(FirmwareDataTransform[0x00], 0x5A);
    EXPECT_EQ(FirmwareDataTransform[0x01], 0xDA);
    EXPECT_EQ(FirmwareDataTransform[0xF0], 0x55);
}

TEST(FirmwarePacketData, OnlyDataAfterTheCommandIsTransformed)
{
    TPacket packet;
    packet.SetDataSize(8);
    // Steps of 31 give eight different bytes; the last, 0x60 + 217, wraps to 0x39.
    for (int i = 0; i < 8; ++i)
        packet.SetData(i, uint8_t(0x60 + i * 31));
    const TPacket original = packet;

    EncodeFirmwarePacketData(packet);
    EXPECT_EQ(packet.Data(0), original.Data(0));
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(packet.Data(i), FirmwareDataTransform[original.Data(i)]);
    DecodeFirmwarePacketData(packet);
    EXPECT_EQ(packet.Raw(), original.Raw());

    TPacket commandOnly;
    commandOnly.SetDataSize(1);
    commandOnly.SetData(0, 0x66);
    commandOnly.SetData(1, 0x12); // beyond the data size
    const TPacket before = commandOnly;
    EncodeFirmwarePacketData(commandOnly);
    // Raw is compared because the byte at index 1 lies outside the data size and must stay 0x12.
    EXPECT_EQ(commandOnly.Raw(), before.Raw());
}
