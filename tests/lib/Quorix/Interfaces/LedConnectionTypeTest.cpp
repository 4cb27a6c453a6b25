/*
 * Checks that a connection built with a list of permitted types takes those types, and that
 * assigning another type throws and leaves the earlier value in place.
 */
#include "Quorix/Interfaces/LedConnectionType.h"

#include "Quorix/Exception.h"

#include <gtest/gtest.h>

using namespace Quorix;

TEST(LedConnection, AcceptsOnlyTheAllowedTypes)
{
    TLedConnection connection({TLedConnectionType::lctCommonAnode, TLedConnectionType::lctOutput});
    connection.SetValue(TLedConnectionType::lctOutput);
    try {
        connection.SetValue(TLedConnectionType::lctCommonCathode);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Given LedConnectionType not allowed.");
    }
    // The refused assignment must leave the stored value as it was.
    EXPECT_EQ(connection.Value(), TLedConnectionType::lctOutput);
    connection.SetValue(TLedConnectionType::lctCommonAnode);
    EXPECT_EQ(connection.Value(), TLedConnectionType::lctCommonAnode);
}
