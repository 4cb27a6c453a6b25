/*
 * Checks the two conversions between a remark as edited, with line feeds, and as the project keeps
 * it, with CR LF. The plain functions run over a table in both directions; the dialog is then
 * driven with key events and clicks, each step working on the text the step before left.
 */
#include "forms/project/RemarkDialog.h"

#include "support/Screenshots.h"

#include "Quorix/Translate.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Quorix;

TEST(RemarkTexts, LineBreaksBecomeLineFeedsInTheBoxAndCrLfInTheProject)
{
    const struct
    {
        const char* Box;
        const char* Remark;
    } typed[] = {
        {"", ""},
        {"one line", "one line"},
        {"first\nsecond", "first\r\nsecond"},
        // Blank lines the user typed stay.
        {"first\n\nsecond", "first\r\n\r\nsecond"},
        {"\n\n\n", "\r\n\r\n\r\n"},
    };
    for (const auto& c : typed) {
        EXPECT_EQ(RemarkFromEditText(c.Box), c.Remark) << c.Box;
        EXPECT_EQ(RemarkToEditText(c.Remark), c.Box) << c.Box;
    }
    // Only this direction meets mixed breaks: a lone CR, a lone LF and a CR LF pair each give one
    // line feed, so the pair must not become two.
    EXPECT_EQ(RemarkToEditText("old\rmac\nunix\r\nwindows"), "old\nmac\nunix\nwindows");
}

TEST(RemarkDialog, TypedBlankLinesSurviveAndClearAndCancelDoWhatTheySay)
{
    TRemarkDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), Tr("QxProject", "Add a remark"));
    dialog.SetRemark("first line\r\nsecond line");
    auto* box = dialog.findChild<QPlainTextEdit*>("memRemark");
    ASSERT_NE(box, nullptr);
    // Qt's selectedText() has a paragraph separator where the text has a line feed, so sizes are
    // compared: 10 + 1 + 11 = 22.
    EXPECT_EQ(box->textCursor().selectedText().size(), QString("first line\nsecond line").size()) << "all selected";
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(QuorixTest::SaveScreenshot(dialog, "RemarkDialog"));

    // Typing replaces the selection; Enter twice leaves a blank line.
    box->setFocus();
    QTest::keyClicks(box, "Fuse");
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, "in the cellar");
    EXPECT_EQ(dialog.Remark(), "Fuse\r\n\r\nin the cellar");

    dialog.findChild<QPushButton*>("btnClear")->click();
    EXPECT_EQ(dialog.Remark(), "");
    dialog.findChild<QPushButton*>("btnCancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
