#pragma once

#include "support/ClippedTexts.h"
#include "support/Screenshots.h"
#include "support/TestHome.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace QuorixTest {

// Nested layouts settle one after the other, as between the user's events: a text that wraps onto
// more lines asks its page for room, which asks its window in turn.
inline void SettleLayouts()
{
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A window as its user sees it in the run's language: it shows every text whole (ClippedTexts)
// and still fits the laptop screen when every page has been shown, gives no two texts one
// accelerator where one is translated (in Dutch and French) and shows no text of the program that
// the translation did not know since `since` was made (before the window was). Its screenshot is
// written as <name>.png.
inline void ExpectWindowLooksRight(QWidget& window, const QString& name, const TUnknownTextsSince& since)
{
    SCOPED_TRACE(name.toStdString());
    SettleLayouts();
    const QStringList clipped = ClippedTexts(window);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    const QWidget& shown = *window.window();
    EXPECT_LE(shown.frameGeometry().width(), LaptopScreenWidth);
    EXPECT_LE(shown.frameGeometry().height(), LaptopScreenHeight);
    EXPECT_TRUE(SaveScreenshot(window, name));
    const QStringList unknown = since.Texts();
    EXPECT_TRUE(unknown.isEmpty()) << "texts the translation does not know:\n" << unknown.join(u'\n').toStdString();
}

// The window stands on the screen's free area, and a desktop's title bar and borders, which
// offscreen windows lack, would still find room there.
inline void ExpectStandsWholeOn(const QWidget& window, const QScreen& screen)
{
    constexpr QSize desktopFrame(16, 48);
    const QRect free = screen.availableGeometry();
    const QRect frame = window.frameGeometry();
    EXPECT_EQ(window.screen(), &screen);
    EXPECT_TRUE(free.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_LE(frame.top() + window.height() + desktopFrame.height(), free.bottom() + 1) << "no room for a title bar";
    EXPECT_LE(frame.left() + window.width() + desktopFrame.width(), free.right() + 1);
}

// The window in the top left corner of the screen's free area.
inline void PutWindowOn(QWidget& window, QScreen& screen)
{
    window.setScreen(&screen);
    window.move(screen.availableGeometry().topLeft());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.screen() == &screen; }));
}

} // namespace QuorixTest
