#include "forms/common/ScreenRoom.h"

#include "support/WindowLook.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

using namespace Quorix;
using namespace QuorixTest;

// A shown window whose layout grows in a corner of either screen moves back onto the screen's free
// area, title bar and frame included, as little as it needs; one larger than the free area keeps
// its title bar on it.
TEST(ScreenRoom, AWindowThatGrowsStaysOnItsScreen)
{
    struct TCase
    {
        const char* Name;
        QSize Panel;
        bool Larger;
    };
    for (QScreen* screen : QGuiApplication::screens())
        for (const TCase& c : {TCase{"fits", {300, 200}, false}, TCase{"larger than the screen", {3000, 1000}, true}}) {
            SCOPED_TRACE(screen->name().toStdString() + ": " + c.Name);
            const QRect free = screen->availableGeometry();
            QDialog window;
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(new QLabel(QStringLiteral("Details"), &window));
            auto* panel = new QWidget(&window);
            panel->setMinimumSize(c.Panel);
            panel->hide();
            layout->addWidget(panel);
            KeepOnScreenAsItGrows(window);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            PutWindowOn(window, *screen);
            const QPoint corner = free.bottomRight() + QPoint(1, 1) - QPoint(window.width() + 16, window.height() + 48);
            window.move(corner);
            QCoreApplication::processEvents();
            ExpectStandsWholeOn(window, *screen);

            panel->show();
            SettleLayouts();
            if (c.Larger) {
                EXPECT_EQ(window.pos(), free.topLeft());
                continue;
            }
            ExpectStandsWholeOn(window, *screen);
            EXPECT_EQ(window.x() + window.width() + 16, free.right() + 1) << "as little as it needs";
            EXPECT_EQ(window.y() + window.height() + 48, free.bottom() + 1);
        }
}
