#pragma once

#include "Quorix/Core/Models/ModelClasses.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace QuorixTest {

// Points the home and XDG folders at the given temporary folder, so that no test writes into the
// user's home. Call before the Qt application object exists.
inline void UseTemporaryHome(const QTemporaryDir& home)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.path() + QLatin1Char('/') + QLatin1String(xdg);
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(xdg, dir.toUtf8());
    }
}

// The main of a test program: one Qt application object of the given class for every test,
// offscreen, with the home and XDG folders in a temporary folder, and the module factory's model
// classes entered as the program enters them.
template <typename Application>
int RunTestsInTemporaryHome(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    UseTemporaryHome(home);
    Application app(argc, argv);
    Quorix::RegisterModelClasses();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace QuorixTest
