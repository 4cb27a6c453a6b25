/*
 * Checks the state object of a memory transfer: what a new one holds, and how the Start methods
 * set range, mode and speed. Each start puts Addr at the beginning of the range, and HasMore then
 * tells whether Addr is still inside it.
 */
#include "Quorix/Core/Module/Transfer.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(Transfer, NewStateIsIdle)
{
    TTransfer t;
    EXPECT_FALSE(t.Active);
    EXPECT_EQ(t.Mode, TTransferMode::tmRead);
    EXPECT_EQ(t.TransferSpeed(), TTransferSpeed::tsSingle);
    EXPECT_EQ(t.InitialTransferSpeed(), TTransferSpeed::tsSingle);
    EXPECT_FALSE(t.Full || t.HasInitiated);
}

TEST(Transfer, StartsSetRangeModeAndSpeed)
{
    TTransfer t;
    t.SetInitialTransferSpeed(TTransferSpeed::tsBulk);
    t.StartRead(0, 255);
    EXPECT_TRUE(t.Active);
    EXPECT_EQ(t.Addr, 0);
    EXPECT_EQ(t.AddrFrom, 0);
    EXPECT_EQ(t.AddrTo, 255);
    EXPECT_EQ(t.Mode, TTransferMode::tmRead);
    EXPECT_TRUE(t.HasInitiated);
    EXPECT_EQ(t.TransferSpeed(), TTransferSpeed::tsBulk);

    // AddrTo belongs to the range, so 255 is still to be done and the transfer ends at 256; Addr
    // must therefore hold more than a byte.
    t.Addr = 255;
    EXPECT_TRUE(t.HasMore());
    t.Addr = 256;
    EXPECT_FALSE(t.HasMore());

    t.SetTransferSpeed(TTransferSpeed::tsSingle); // lowered by the engine
    t.StartWrite(16, 31, true);
    EXPECT_EQ(t.Mode, TTransferMode::tmWrite);
    EXPECT_TRUE(t.Full);
    EXPECT_EQ(t.Addr, 16);
    // The start went back to the initial speed, dropping the lowered one.
    EXPECT_EQ(t.TransferSpeed(), TTransferSpeed::tsBulk);

    t.StartRead(0, 10);
    EXPECT_TRUE(t.Full); // a read leaves it as it was
    t.Active = false;
    t.StartUnitiatedRead(0, 99);
    EXPECT_TRUE(t.Active);
    EXPECT_FALSE(t.HasInitiated);
    EXPECT_EQ(t.Mode, TTransferMode::tmRead);
}
