/*
 * Runs the message box functions without a user and checks what each box shows and what it
 * returns. The fixture installs an answerer that receives the box, copies its text, icon, buttons
 * and picture into the fixture's fields, and gives back the button to press. A test therefore
 * calls Answer first, then the box function, and reads the fields afterwards; each further box
 * overwrites them. The first test goes through the look of every kind of box in its table, the
 * second through the way from a button to a TModalResult.
 */
#include "app/QxApp/MessageBoxes.h"
#include "app/QxMod/WindowPictures.h"

#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <functional>
#include <vector>

using namespace Quorix;
using QuorixTest::SaveScreenshot;

namespace {

struct TMessageBoxCase
{
    const char* Name;
    // Takes the text alone so that one loop can call all the functions; those with a title or a
    // cancel flag are wrapped in a lambda that fixes it.
    std::function<TModalResult(const QString&)> Show;
    // Our own picture, or (none) the platform's icon.
    const TWindowPicture* Picture;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default;
};

// Answers every box with the given button and keeps what the box showed.
class MessageBoxes : public ::testing::Test
{
protected:
    void Answer(QMessageBox::StandardButton button)
    {
        // The box is at hand only inside this callback, so whatever a test wants to compare has to
        // be copied out here.
        SetMessageBoxAnswerer([this, button](QMessageBox& box) {
            Text = box.text();
            Icon = box.icon();
            Picture = box.iconPixmap().toImage();
            // Fits the box to its content before it is drawn, so that the picture holds all of it.
            box.adjustSize();
            Look = box.grab().toImage();
            Buttons = box.standardButtons();
            Default = box.defaultButton() != nullptr ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton;
            return button;
        });
    }
    // The answerer holds a pointer to this fixture, which is gone after the test; left in place,
    // the next box would write into a dead object.
    void TearDown() override { SetMessageBoxAnswerer(nullptr); }

    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QImage Picture;
    QImage Look;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

} // namespace

// Information and warning show our own pictures; question and error the platform's.
TEST_F(MessageBoxes, IconsButtonsAndResults)
{
    // A box with a picture of its own reports NoIcon, so the warning cases below expect NoIcon
    // together with a picture, and the others a platform icon without one.
    const TWindowPicture* information = &WindowPicture::Information;
    const TWindowPicture* warning = &WindowPicture::Warning;
    const std::vector<TMessageBoxCase> cases = {
        {"ShowInformation", ShowInformation, information, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok},
        {"ShowError", ShowError, nullptr, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
        {"ShowWarning", ShowWarning, warning, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok},
        {"AskWarningYesNo", AskWarningYesNo, warning, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Yes},
        {"AskWarningOkCancel", AskWarningOkCancel, warning, QMessageBox::NoIcon, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Ok},
        {"AskRetrySkipCancel", [](const QString& t) { return AskRetrySkipCancel(QStringLiteral("Reading"), t); },
         warning, QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
        {"AskConfirmation", [](const QString& t) { return AskConfirmation(t, false); }, nullptr,
         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {"AskConfirmation with cancel", [](const QString& t) { return AskConfirmation(t, true); }, nullptr,
         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
    };
    const int size = QApplication::style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    for (const TMessageBoxCase& c : cases) {
        // Ok is given even to boxes that have no such button: the result is ignored here, and the
        // answer serves only to end the box.
        Answer(QMessageBox::Ok);
        c.Show(QStringLiteral("Module 0A does not answer."));
        EXPECT_EQ(Text, QStringLiteral("Module 0A does not answer.")) << c.Name;
        EXPECT_EQ(Icon, c.Icon) << c.Name;
        if (c.Picture) {
            // The picture is drawn at the style's message box icon size, because images of
            // different sizes never compare equal.
            const QImage own = WindowIcon(*c.Picture).pixmap(QSize(size, size)).toImage();
            // Two null images are equal, so without this check a picture that failed to load on
            // both sides would pass.
            ASSERT_FALSE(own.isNull()) << c.Name;
            EXPECT_EQ(Picture, own) << c.Name;
        }
        EXPECT_EQ(Buttons, c.Buttons) << c.Name;
        EXPECT_EQ(Default, c.Default) << c.Name;
        EXPECT_TRUE(SaveScreenshot(Look, QStringLiteral("MessageBox_%1").arg(QString::fromLatin1(c.Name).replace(' ', '_'))));
    }
}

TEST_F(MessageBoxes, ResultIsTheButtonPressed)
{
    const std::vector<std::pair<QMessageBox::StandardButton, TModalResult>> answers = {
        {QMessageBox::Yes, TModalResult::mrYes},
        {QMessageBox::No, TModalResult::mrNo},
        {QMessageBox::Cancel, TModalResult::mrCancel},
    };
    // The cancel flag is true so that the box really has all three buttons answered here.
    for (const auto& [button, result] : answers) {
        Answer(button);
        EXPECT_EQ(AskConfirmation(QStringLiteral("Save the changes?"), true), result);
    }
    Answer(QMessageBox::Ok);
    EXPECT_EQ(ShowError(QStringLiteral("Failed to open project")), TModalResult::mrOk);
    // The number itself is pinned, so a change in the order of the enum's values shows up here.
    EXPECT_EQ(int(TModalResult::mrCancel), 2);
}
