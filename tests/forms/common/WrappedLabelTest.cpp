/*
 * Applies one change at a time to a label from CreateWrappedTextLabel and to a plain word-wrapped
 * QLabel, and expects both to give equal heights before and after it.
 */
#include "forms/common/Labels.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <functional>
#include <memory>

using namespace Quorix;

// A wrapped label remembers the heights it measured; after any change of what it shows it answers
// a layout as a plain wrapped label does, never with a height measured before the change.
TEST(WrappedLabel, HeightForAWidthFollowsTextFontAndMargins)
{
    const QString text = QStringLiteral("For additional temperature settings you need to assign an address to the "
                                        "temperature channel of this module.");
    struct TCase
    {
        const char* Change;
        // Takes the base QLabel so that the same change can run on both labels.
        std::function<void(QLabel&)> Apply;
    };
    const TCase cases[] = {
        {"text", [&](QLabel& label) { label.setText(text + QLatin1Char(' ') + text); }},
        {"font",
         [](QLabel& label) {
             QFont larger = label.font();
             larger.setPointSizeF(larger.pointSizeF() * 2);
             label.setFont(larger);
         }},
        {"style sheet",
         [](QLabel& label) {
             label.setStyleSheet(QStringLiteral("QLabel { font-size: 30px; }"));
             // The labels are never shown, so polishing is forced to bring the 30px font in before
             // measuring.
             label.ensurePolished();
         }},
        {"margin", [](QLabel& label) { label.setMargin(20); }},
        {"indent", [](QLabel& label) { label.setIndent(60); }},
        {"contents margins", [](QLabel& label) { label.setContentsMargins(40, 10, 40, 10); }},
    };
    for (const TCase& c : cases) {
        // A fresh pair for each case keeps changes from piling up.
        const std::unique_ptr<QLabel> wrapped(CreateWrappedTextLabel(text));
        QLabel plain(text);
        plain.setWordWrap(true);
        ASSERT_TRUE(wrapped->wordWrap());
        ASSERT_TRUE(wrapped->hasHeightForWidth());
        // Asking at both widths first gives the label heights that the change must make stale.
        for (const int width : {120, 300})
            ASSERT_EQ(wrapped->heightForWidth(width), plain.heightForWidth(width)) << c.Change;
        const int before = wrapped->heightForWidth(120);
        c.Apply(*wrapped);
        c.Apply(plain);
        // If the height stayed the same, a stale answer would pass unnoticed. Contents margins of
        // 40 left and right, for example, leave 40 of 120 pixels for text.
        EXPECT_NE(plain.heightForWidth(120), before) << c.Change << " changes nothing to measure";
        for (const int width : {120, 300})
            EXPECT_EQ(wrapped->heightForWidth(width), plain.heightForWidth(width)) << c.Change << " at " << width;
    }
}
