/*
 * Reads version information through TVersionInfo from the running test program, whose texts are
 * compared with fixed values, and from a text file, for which SetFileName must throw.
 */
#include "app/VerInfo.h"

#include "support/ExceptionMessage.h"

#include "Quorix/UpdateCheck.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace Quorix;

TEST(VersionInfo, RunningProgramCarriesTheBuiltVersion)
{
    const TVersionInfo info(QCoreApplication::applicationFilePath());
    TVersionNumbers numbers;
    EXPECT_TRUE(TryParseVersion(info.FileVersion(), numbers)) << info.FileVersion().toStdString();
    EXPECT_EQ(info.ProductVersion(), info.FileVersion());
    EXPECT_EQ(info.ProductName(), QStringLiteral("QuorixLink"));
    EXPECT_EQ(info.CompanyName(), QStringLiteral("Kestrova"));
    EXPECT_EQ(info.GetTranslation(), QStringLiteral("040904B0"));
    EXPECT_EQ(info.Comments(), QString());
    EXPECT_EQ(info.GetPrettyFileVersion(),
              QStringLiteral("%1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]));
}

TEST(VersionInfo, FileWithoutVersionBlock)
{
    TVersionInfo info;
    EXPECT_TRUE(info.FileVersion().isEmpty());
    const QString other = QStringLiteral(QUORIX_SOURCE_DIR "/CMakeLists.txt");
    EXPECT_EQ(QuorixTest::MessageOf([&] { info.SetFileName(other); }),
              QStringLiteral("Failed to obtain version information for '%1'").arg(other));
    // The refused file leaves the object usable, with its texts still empty.
    EXPECT_TRUE(info.ProductName().isEmpty());
}
