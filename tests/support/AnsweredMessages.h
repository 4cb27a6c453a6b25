#pragma once

#include "app/QxApp/MessageBoxes.h"

#include <QMessageBox>
#include <QStringList>

#include <gtest/gtest.h>

namespace QuorixTest {

// Answers every message box with Answer and keeps its text in Messages, for the test's length.
class AnsweredMessages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Quorix::SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return Answer;
        });
    }
    void TearDown() override { Quorix::SetMessageBoxAnswerer(nullptr); }

    QStringList Messages;
    QMessageBox::StandardButton Answer = QMessageBox::Ok;
};

} // namespace QuorixTest
