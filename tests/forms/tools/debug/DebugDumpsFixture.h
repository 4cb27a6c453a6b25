#pragma once

#include "support/Catalogues.h"

#include "Quorix/Actions/Loader.h"
#include "Quorix/Firmware/History.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

namespace QuorixTest {

// The built-in action catalogue and firmware build history that the debug dumps read.
class DebugDumpsFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { CreateCatalogues(); }

    DebugDumpsFixture() { Quorix::LoadHistories(Histories); }

    const Quorix::TQuorixActionsLoader& Catalogue() const { return *Quorix::ActionsLoader; }

    Quorix::TFirmwareHistoryTable Histories;
};

// Each of the printed lines has the whole format of the pattern.
inline void ExpectEveryLineMatches(const QStringList& lines, const QString& pattern)
{
    const QRegularExpression format(QRegularExpression::anchoredPattern(pattern));
    for (const QString& line : lines)
        EXPECT_TRUE(format.match(line).hasMatch()) << line.toStdString();
}

} // namespace QuorixTest
