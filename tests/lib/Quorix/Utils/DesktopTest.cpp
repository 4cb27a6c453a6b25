/*
 * Checks the form of the documents folder path and that bitmap comparison looks at both size and
 * pixels.
 */
#include "Quorix/Exception.h"
#include "Quorix/Utils/Desktop.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace Quorix;

TEST(Desktop, MyDocumentsFolderHasNoTrailingSeparator)
{
    const QString folder = GetMyDocumentsFolder();
    EXPECT_FALSE(folder.isEmpty());
    EXPECT_FALSE(folder.endsWith(u'/'));
}

TEST(Desktop, BitmapsEqual)
{
    QImage a(4, 3, QImage::Format_RGB32);
    a.fill(Qt::red);
    QImage b = a.copy();
    EXPECT_TRUE(BitmapsEqual(&a, &b));
    b.setPixel(2, 1, qRgb(0, 0, 255));
    EXPECT_FALSE(BitmapsEqual(&a, &b));
    // Twelve red pixels as in a, so only the dimensions tell the two apart.
    QImage c(3, 4, QImage::Format_RGB32);
    c.fill(Qt::red);
    EXPECT_FALSE(BitmapsEqual(&a, &c));
    try {
        // Must throw; if it returns, the next line fails the test.
        BitmapsEqual(&a, nullptr);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Params can't be nil");
    }
}
