#pragma once

#include "support/ClippedTexts.h"
#include "support/Screenshots.h"
#include "support/TestHome.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace QuorixTest {

// A window as its user sees it in the run's language: it shows every text whole (ClippedTexts)
// and still fits the laptop screen when every page has been shown, gives no two texts one
// accelerator where one is translated (in Dutch and French) and shows no text of the program that
// the translation did not know since `since` was made (before the window was). Its screenshot is
// written as <name>.png.
inline void ExpectWindowLooksRight(QWidget& window, const QString& name, const TUnknownTextsSince& since)
{
    SCOPED_TRACE(name.toStdString());
    // Nested layouts settle one after the other, as between the user's events: a text that
    // wraps onto more lines asks its page for room, which asks its window in turn.
    for (int level = 0; level < 8; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QStringList clipped = ClippedTexts(window);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
    const QWidget& shown = *window.window();
    EXPECT_LE(shown.frameGeometry().width(), LaptopScreenWidth);
    EXPECT_LE(shown.frameGeometry().height(), LaptopScreenHeight);
    EXPECT_TRUE(SaveScreenshot(window, name));
    const QStringList unknown = since.Texts();
    EXPECT_TRUE(unknown.isEmpty()) << "texts the translation does not know:\n" << unknown.join(u'\n').toStdString();
}

} // namespace QuorixTest
