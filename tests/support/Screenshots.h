#pragma once

#include "support/MarkupLabels.h"
#include "support/Mnemonics.h"
#include "support/ShortcutMarks.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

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

// Whether the rendered windows are checked for texts that share an accelerator: in the runs in
// Dutch and French, whose translators could not see which texts share a window.
inline bool ChecksAccelerators()
{
    const QString language = TestLanguage();
    return language == QStringLiteral("nl") || language == QStringLiteral("fr");
}

// Fails the test for every accelerator that two texts of the widget's window share where one of them
// is translated: two texts that are still English share it in English too, as the window has always had it.
inline void ExpectDistinctAccelerators(QWidget& widget)
{
    QWidget& window = *widget.window();
    const QStringList clashes = MnemonicClashes(window, IsTranslation);
    const QString name = window.objectName().isEmpty() ? QString::fromUtf8(window.metaObject()->className())
                                                       : window.objectName();
    for (const QString& clash : clashes)
        ADD_FAILURE() << "window " << name.toStdString() << " gives two texts one accelerator: " << clash.toStdString();
}

// Also checks the window's accelerators (ChecksAccelerators), that no label reads its text as
// markup but the program's own rich labels, and that no caption takes a name's "&" for a shortcut mark.
inline bool SaveScreenshot(QWidget& widget, const QString& name)
{
    if (ChecksAccelerators())
        ExpectDistinctAccelerators(widget);
    const QStringList markup = MarkupLabels(widget);
    EXPECT_TRUE(markup.isEmpty()) << "labels that read their text as markup in " << name.toStdString() << ":\n"
                                  << markup.join(u'\n').toStdString();
    const QStringList marks = NamesReadAsShortcutMarks(widget);
    EXPECT_TRUE(marks.isEmpty()) << "captions that take a name's \"&\" for a shortcut mark in " << name.toStdString()
                                 << ":\n" << marks.join(u'\n').toStdString();
    return SaveScreenshot(widget.grab().toImage(), name);
}

} // namespace QuorixTest
