#include "app/QxApp/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <vector>

using namespace Quorix;

namespace {

struct TMessageBoxCase
{
    const char* Name;
    std::function<TModalResult(const QString&)> Show;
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
        SetMessageBoxAnswerer([this, button](QMessageBox& box) {
            Text = box.text();
            Icon = box.icon();
            Buttons = box.standardButtons();
            Default = box.defaultButton() != nullptr ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton;
            return button;
        });
    }
    void TearDown() override { SetMessageBoxAnswerer(nullptr); }

    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
};

} // namespace

TEST_F(MessageBoxes, IconsButtonsAndResults)
{
    const std::vector<TMessageBoxCase> cases = {
        {"ShowInformation", ShowInformation, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
        {"ShowError", ShowError, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
        {"ShowWarning", ShowWarning, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
        {"AskWarningYesNo", AskWarningYesNo, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {"AskWarningOkCancel", AskWarningOkCancel, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Ok},
        {"AskConfirmation", [](const QString& t) { return AskConfirmation(t, false); }, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {"AskConfirmation with cancel", [](const QString& t) { return AskConfirmation(t, true); }, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes},
    };
    for (const TMessageBoxCase& c : cases) {
        Answer(QMessageBox::Ok);
        c.Show(QStringLiteral("Module 0A does not answer."));
        EXPECT_EQ(Text, QStringLiteral("Module 0A does not answer.")) << c.Name;
        EXPECT_EQ(Icon, c.Icon) << c.Name;
        EXPECT_EQ(Buttons, c.Buttons) << c.Name;
        EXPECT_EQ(Default, c.Default) << c.Name;
    }
}

TEST_F(MessageBoxes, ResultIsTheButtonPressed)
{
    const std::vector<std::pair<QMessageBox::StandardButton, TModalResult>> answers = {
        {QMessageBox::Yes, TModalResult::mrYes},
        {QMessageBox::No, TModalResult::mrNo},
        {QMessageBox::Cancel, TModalResult::mrCancel},
    };
    for (const auto& [button, result] : answers) {
        Answer(button);
        EXPECT_EQ(AskConfirmation(QStringLiteral("Save the changes?"), true), result);
    }
    Answer(QMessageBox::Ok);
    EXPECT_EQ(ShowError(QStringLiteral("Failed to open project")), TModalResult::mrOk);
    EXPECT_EQ(int(TModalResult::mrCancel), 2);
}
