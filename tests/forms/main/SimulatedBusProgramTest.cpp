#include "forms/main/MainFormFixture.h"

#include "app/QxApp/ModuleChecks.h"

#include "Quorix/Firmware/History.h"
#include "support/Screenshots.h"
#include "tools/simbus/SimulatedBusServer.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTreeView>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class SimulatedBusProgram : public TMainFormFixture
{
};

struct TSimBusArgumentsCase
{
    QStringList Arguments;
    int Port; // -1: refused
    QString ProjectFile;
};

} // namespace

TEST_F(SimulatedBusProgram, ArgumentsAndTheirErrors)
{
    const QString defaultFile = QuorixSimulatedBus::DefaultProjectFile;
    const int defaultPort = QuorixSimulatedBus::DefaultPort;
    const std::vector<TSimBusArgumentsCase> cases{
        {{}, defaultPort, defaultFile},
        {{"--port", "0"}, 0, defaultFile},
        {{"--project", "/tmp/a b.qzp", "--port", "65535"}, 65535, "/tmp/a b.qzp"},
        {{"--port", "65536"}, -1, {}},
        {{"--port", "-1"}, -1, {}},
        {{"--port", "port"}, -1, {}},
        {{"--port"}, -1, {}},
        {{"--project", ""}, -1, {}},
        {{"--verbose", "1"}, -1, {}},
    };
    for (const TSimBusArgumentsCase& c : cases) {
        QString error;
        const auto options = QuorixSimulatedBus::ParseArguments(QStringList{"QuorixSimulatedBus"} + c.Arguments, error);
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        ASSERT_EQ(options.has_value(), c.Port >= 0) << error.toStdString();
        if (options) {
            EXPECT_EQ(options->Port, c.Port);
            EXPECT_EQ(options->ProjectFile, c.ProjectFile);
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST_F(SimulatedBusProgram, AnExistingFileIsNeverOverwritten)
{
    WriteFile("Mine.qzp", "my project");
    QuorixSimulatedBus::TServer server(0);
    ASSERT_TRUE(server.IsListening());
    QString error;
    EXPECT_FALSE(server.WriteProject(Path("Mine.qzp"), error));
    EXPECT_FALSE(error.isEmpty());
    QFile file(Path("Mine.qzp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "my project");
}

// The program as a user starts it: it writes its project, the main window opens that project,
// quick-connects to it and a scan detects every module of the simulated installation.
TEST_F(SimulatedBusProgram, TheMainWindowQuickConnectsToItAndAScanDetectsEveryModule)
{
    const QString file = Path("Simulated.qzp");
    QProcess program;
    program.start(QStringLiteral(QUORIX_SIMULATED_BUS), {"--port", "0", "--project", file});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(file) || program.state() == QProcess::NotRunning; }, 30000));
    ASSERT_TRUE(QFileInfo::exists(file)) << program.readAllStandardError().toStdString();

    auto form = MakeForm({"QuorixLink", file});
    EXPECT_EQ(form->Project().Connection().NetworkHost, "127.0.0.1");
    const int modules = form->Project().Modules().Count();
    EXPECT_GT(modules, 15);
    EXPECT_EQ(ModuleRows(*form), modules);
    form->UpdateActionStates();
    form->Action(TCommandId::actQuickConnect)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 20000));

    form->Project().Scan(0x10, 0x24);
    const auto detected = [&] {
        int count = 0;
        for (const TModule* module : form->Project().Modules())
            count += module->Detected() ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return detected() == modules; }, 60000)) << detected() << " of " << modules;
    // Every module is one this version supports: Synchronize opens without the out-of-date notice.
    TFirmwareHistoryTable histories;
    LoadHistories(histories);
    for (const TModule* module : form->Project().Modules())
        EXPECT_TRUE(IsModuleSupported(*module, histories)) << module->FullCaption().toStdString();
    form->show();
    form->Tree().expandAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(SaveScreenshot(*form, "MainFormSimulatedBus"));
    form->Project().Close();
    program.kill();
    program.waitForFinished(10000);
}
