// The pictures of the pages' quick bars: which command takes which, and a window that shows them.
#include "forms/common/QuickbarPictures.h"

#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxMod/ModResource.h"
#include "app/QxMod/SharedPictures.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/Catalogues.h"
#include "support/OnlineInstallation.h"
#include "support/Pictures.h"
#include "support/Screenshots.h"
#include "../ProgramsWindow.h"

#include <QAction>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

// Each row pairs a command name with the picture expected for it, and -1 stands for no picture.
// The verb counts at either end of the name, as in actAddProgramStep and actAlarmAdd, but the more
// specific match wins: actResetAll takes ResetAll rather than Reset, and actEditName takes Rename
// rather than Edit. Without the "act" in front, even "Add" gets -1.
TEST(QuickbarPictures, ACommandTakesThePictureOfItsVerb)
{
    namespace P = QuickbarPicture;
    const std::pair<const char*, int> cases[] = {
        {"actAdd", P::Add},          {"actAlarmAdd", P::Add},         {"actAddProgramStep", P::Add},
        {"actEdit", P::Edit},        {"actCounterEdit", P::Edit},     {"actEditCalendar", P::Edit},
        {"actDelete", P::Delete},    {"actAlarmDelete", P::Delete},   {"actClearProgramSteps", P::Clear},
        {"actReset", P::Reset},      {"actResetCalendar", P::Reset},  {"actResetAll", P::ResetAll},
        {"actEditName", P::Rename},  {"actRename", P::Rename},        {"actRenameCounter", P::Rename},
        {"actSetConsumption", P::Consumption}, {"actAddress", -1},
        {"Add", -1},                 {"", -1},
    };
    for (const auto& [name, picture] : cases)
        EXPECT_EQ(QuickbarPictureOf(name), picture) << name;
}

TEST(QuickbarPictures, ConfigurationWindowsShowThemBesideTheCommandsTexts)
{
    // Catalogues and model classes are set up before the factory makes the module.
    CreateCatalogues();
    RegisterModelClasses();
    const TModResource resources;
    TOnlineInstallation online;
    std::unique_ptr<TModule> made = TModuleFactory::CreateModule(TModuleType::KMQ16_20);
    made->Addresses().SetMainAddress(0x21);
    made->FactoryDefaults();
    made->Deserialize();
    // Add takes over the module, so made is empty afterwards and this pointer is the one to use,
    // for as long as the installation holds the module.
    TModule* module = online.Installation.Modules().Add(std::move(made));
    QTemporaryDir folder;
    // All three paths lie in the temporary folder, which Qt removes with its contents when folder
    // goes out of scope.
    const TApplicationSettings settings{
        {folder.filePath("settings.ini"), folder.filePath("language.ini"), folder.filePath("credentials")}};
    TProgramsWindow window(*module, settings);
    ASSERT_TRUE(window.FormCreate());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::pair<const char*, int> commands[] = {{"actAddProgramStep", QuickbarPicture::Add},
                                                    {"actEditProgramStep", QuickbarPicture::Edit},
                                                    {"actDeleteProgramStep", QuickbarPicture::Delete},
                                                    {"actClearProgramSteps", QuickbarPicture::Clear}};
    for (const auto& [name, picture] : commands) {
        auto* command = window.findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(command, nullptr) << name;
        EXPECT_TRUE(SamePicture(command->icon(), resources.imgQuickbar.Icon(picture))) << name;
        // value(0) gives null for a command that sits in no widget, and the cast gives null if its
        // first widget is not a toolbar, so the assertion below catches both before bar is used.
        auto* bar = qobject_cast<QToolBar*>(command->associatedObjects().value(0));
        ASSERT_NE(bar, nullptr) << name;
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << name;
        // A toolbar that is too narrow hides the buttons that do not fit, so it is not enough that
        // the button exists.
        EXPECT_TRUE(bar->widgetForAction(command)->isVisible()) << name;
    }
    // frameGeometry() includes the window's frame, unlike width().
    EXPECT_LE(window.frameGeometry().width(), 1366);
    EXPECT_TRUE(SaveScreenshot(window, QStringLiteral("ProgramsTabQuickbar")));
}
