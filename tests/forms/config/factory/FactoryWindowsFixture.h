#pragma once

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/Module.h"
#include "support/Catalogues.h"
#include "support/SimulatedInstallation.h"
#include "support/UiThread.h"
#include "tools/simbus/SimulatedBusServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace QuorixTest {

// What the tests of the factory's windows share: the catalogues and model classes, the shared
// pictures as the main window hands them on, settings of their own and a project.
class TFactoryWindowsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        Quorix::RegisterModelClasses();
        Pictures = std::make_unique<const Quorix::TModResource>();
    }
    static void TearDownTestSuite() { Pictures.reset(); }
    ~TFactoryWindowsTest() override
    {
        Quorix::SetDialogAnswerer({});
        Quorix::SetMessageBoxAnswerer({});
    }

    QTemporaryDir Folder;
    Quorix::TApplicationSettings Settings{
        {Folder.filePath("settings.ini"), Folder.filePath("language.ini"), Folder.filePath("credentials")}};
    Quorix::TProject Project;
    static inline std::unique_ptr<const Quorix::TModResource> Pictures;
};

// The first and the last address of the simulated installation's modules.
constexpr uint8_t SimulatedFirstAddress = 0x10;
constexpr uint8_t SimulatedLastAddress = 0x25;

// Connects the project to the simulated bus and scans it until every module of the installation is
// detected, as a user does after opening the project the simulated bus wrote.
inline void ConnectAndScan(Quorix::TProject& project, const QuorixSimulatedBus::TServer& server)
{
    ASSERT_TRUE(OpenSimulatedBus(project, SimulatedTcpClient(server.Port()), 0));
    project.Scan(SimulatedFirstAddress, SimulatedLastAddress);
    ASSERT_TRUE(WaitUntil(
        [&] {
            return std::count_if(project.Modules().begin(), project.Modules().end(),
                                 [](const Quorix::TModule* module) { return module->Detected(); }) >=
                   server.ModuleCount();
        },
        30000));
}

// Opens the project the simulated bus writes into fileName, connected and with every module
// detected.
inline void OpenSimulatedProject(Quorix::TProject& project, QuorixSimulatedBus::TServer& server, const QString& fileName)
{
    ASSERT_TRUE(server.IsListening());
    QString error;
    project.SetFileName(fileName);
    ASSERT_TRUE(server.WriteProject(fileName, error)) << error.toStdString();
    ASSERT_TRUE(project.Open());
    ConnectAndScan(project, server);
}

} // namespace QuorixTest
