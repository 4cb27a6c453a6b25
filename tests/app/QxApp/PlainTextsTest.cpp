// Texts the program did not write, as Qt shows them: in a window title, also when the window is
// marked as modified, in a tooltip and in a caption.
#include "app/QxApp/PlainTexts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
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

// The label Qt shows a tooltip in, once it shows the text.
QLabel* ShownTip(QWidget& owner, const QString& tip)
{
    QToolTip::showText(owner.mapToGlobal(QPoint(10, 10)), tip, &owner);
    QLabel* shown = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
                shown = qobject_cast<QLabel*>(widget);
        return shown && shown->text() == tip;
    }));
    return shown;
}

// The tooltip shows the text's characters on the text's own lines: a name without a blank that
// is wider than Qt's choice of width for a rich tooltip stands whole.
TEST(PlainToolTip, ShowsTheTextWholeOnItsOwnLines)
{
    QWidget owner;
    owner.resize(200, 100);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    const struct
    {
        QString Text;
        int Lines;
    } cases[] = {
        {QStringLiteral("<b>B</b>x<i>y</i"), 1},                       // a 16-character name, cut
        {QStringLiteral("WWWWWW<b>WWWWWWWWWW"), 1},                    // wide letters
        {QStringLiteral("WWWWWWWWWWWWWWWW"), 1},                       // no markup
        {QStringLiteral("Hall <i>y</i>  two blanks\nR&D x"), 2},       // line ends and blanks kept
        {QStringLiteral("<img src=/dev/zero>\r\n&lt; &amp;\n\nend"), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const QString tip = PlainToolTip(c.Text);
        QTextDocument document;
        if (Qt::mightBeRichText(tip))
            document.setHtml(tip);
        else
            document.setPlainText(tip);
        EXPECT_EQ(document.toPlainText(), QString(c.Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QLabel* label = ShownTip(owner, tip);
        ASSERT_NE(label, nullptr);
        const QFontMetrics metrics(label->font());
        int widest = 0;
        for (const QString& line : c.Text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
        EXPECT_GE(label->contentsRect().width(), widest);
        EXPECT_LT(label->contentsRect().height(), (c.Lines + 1) * metrics.lineSpacing());
        QToolTip::hideText();
    }
}

TEST(PlainCaption, ShowsEveryAmpersandAndTakesNoShortcut)
{
    for (const QString& name : {QStringLiteral("R&D x"), QStringLiteral("Bed & bath"), QStringLiteral("&&&"),
                                QStringLiteral("Hall")}) {
        SCOPED_TRACE(name.toStdString());
        const QString caption = PlainCaption(name);
        EXPECT_TRUE(QKeySequence::mnemonic(caption).isEmpty());
        EXPECT_EQ(QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&")), name);
    }
}

} // namespace
