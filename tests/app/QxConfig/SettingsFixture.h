#pragma once

#include "app/QxConfig/ApplicationSettings.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace QuorixTest {

// Settings in files of a temporary folder: the user's settings, settings.ini and the file form of
// the credentials. Raw() reads and writes the user's settings behind the settings object's back.
class TSettingsFixture : public ::testing::Test
{
protected:
    Quorix::TSettingsLocation Location() const
    {
        return {SettingsFile(), Folder.filePath(QStringLiteral("settings.ini")), CredentialsFile()};
    }
    QString SettingsFile() const { return Folder.filePath(QStringLiteral("user.ini")); }
    QString CredentialsFile() const { return Folder.filePath(QStringLiteral("config/credentials")); }

    std::unique_ptr<Quorix::TApplicationSettings> MakeSettings() const
    {
        return std::make_unique<Quorix::TApplicationSettings>(Location());
    }
    std::unique_ptr<QSettings> Raw() const { return std::make_unique<QSettings>(SettingsFile(), QSettings::IniFormat); }

    QTemporaryDir Folder;
};

} // namespace QuorixTest
