#pragma once

#include "Quorix/Core/Models/ModelClasses.h"
#include "support/QtWorkerThreads.h"
#include "support/TestLanguage.h"

#include <gtest/gtest.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

namespace QuorixTest {

// Windows are shown offscreen on one screen of a common service laptop, 1366 by 768 pixels, so
// that what does not fit there shows in the tests. Beside it, to the right, stands the smallest
// laptop screen the program is made for, 1280 by 720 pixels: a window opened from a window placed
// there opens there. The screens are described in a file of the home.
inline constexpr int LaptopScreenWidth = 1366;
inline constexpr int LaptopScreenHeight = 768;
inline constexpr QSize SmallLaptopScreen(1280, 720);
inline void UseLaptopScreen(const QTemporaryDir& home)
{
    const QString path = home.filePath(QStringLiteral("offscreen.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral(R"({"screens": [{"name": "Laptop", "x": 0, "y": 0, "width": %1, "height": %2,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
                                     {"name": "Small laptop", "x": %1, "y": 0, "width": %3, "height": %4,
                                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(LaptopScreenWidth)
                       .arg(LaptopScreenHeight)
                       .arg(SmallLaptopScreen.width())
                       .arg(SmallLaptopScreen.height())
                       .toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toUtf8());
}

// Points the home and XDG folders at the given temporary folder, so that no test writes into the
// user's home. Call before the Qt application object exists.
inline void UseTemporaryHome(const QTemporaryDir& home)
{
    UseLaptopScreen(home);
    qputenv("HOME", home.path().toUtf8());
    for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = home.path() + QLatin1Char('/') + QLatin1String(xdg);
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv(xdg, dir.toUtf8());
    }
}

// The main of a test program: one Qt application object of the given class for every test,
// offscreen, with the home and XDG folders in a temporary folder, the module factory's model
// classes entered as the program enters them, and English unless a test language is asked for.
template <typename Application>
int RunTestsInTemporaryHome(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    UseTemporaryHome(home);
    Application app(argc, argv);
    const TTestLanguage language;
    if (!language.Error().isEmpty()) {
        qCritical().noquote() << language.Error();
        return 1;
    }
    Quorix::RegisterModelClasses();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    EndQtWorkerThreads();
    return result;
}

} // namespace QuorixTest
