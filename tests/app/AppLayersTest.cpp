/*
 * Checks the include rules of the app folder against the layer table in its README. ReadLayerTable
 * supplies the layers and CheckIncludeLayers returns the files without a layer and the includes
 * that break the order.
 */
#include "support/LayerTable.h"

#include <gtest/gtest.h>

namespace {

TEST(AppLayers, AUnitIncludesItsOwnFilesAndLowerLayersOnly)
{
    const std::map<QString, int> layers =
        QuorixTest::ReadLayerTable(QStringLiteral(QUORIX_SOURCE_DIR "/app/README.md"));
    // Stops here when no layers were read, since the check below has nothing to compare with.
    ASSERT_FALSE(layers.empty()) << "no layer table in app/README.md";
    const QuorixTest::TLayerBreaches breaches = QuorixTest::CheckIncludeLayers(QStringLiteral("app"), layers);
    EXPECT_TRUE(breaches.Unplaced.isEmpty()) << "files in no layer:\n" << breaches.Unplaced.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(breaches.Wrong.isEmpty()) << "includes of a unit of the same or a higher layer:\n"
                                          << breaches.Wrong.join(QLatin1Char('\n')).toStdString();
}

} // namespace
