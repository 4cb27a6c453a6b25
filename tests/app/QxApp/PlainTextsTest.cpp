// A title that quotes a text the program did not write shows it as written, also when the window is
// marked as modified.
#include "app/QxApp/PlainTexts.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

using namespace Quorix;

namespace {

TEST(PlainWindowTitle, ShowsEveryModifiedMarkPlaceAsWritten)
{
    QWidget window;
    window.winId();
    for (const bool modified : {false, true}) {
        window.setWindowModified(modified);
        for (const char* text : {"T[*]x.qzp", "[*]", "[*][*]", "[*[*]]", "[*]*]", "a[*", "[*][*][*]x", "plain"}) {
            SCOPED_TRACE(text);
            window.setWindowTitle(PlainWindowTitle(QString::fromUtf8(text)));
            EXPECT_EQ(window.windowHandle()->title(), QString::fromUtf8(text));
        }
    }
}

} // namespace
