#pragma once

#include "support/TestLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace QuorixTest {

// Renders a window into <name>.png in the screenshot folder beside the test program, so that
// windows can be looked at without a display; true when the file was written.
inline bool SaveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = ScreenshotFolder();
    QDir().mkpath(folder);
    return image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

inline bool SaveScreenshot(QWidget& widget, const QString& name)
{
    return SaveScreenshot(widget.grab().toImage(), name);
}

} // namespace QuorixTest
