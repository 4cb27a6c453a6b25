#include "forms/config/factory/WindowFactory.h"
#include "forms/firmware/FirmwareUpgradeForm.h"
#include "forms/main/MainFormFixture.h"
#include "forms/models/ModuleTreeTexts.h"

#include "app/QxApp/ModuleChecks.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Models/TemperatureSensors.h"
#include "Quorix/Firmware/History.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/Utils/Text.h"
#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"
#include "support/ModalWindows.h"
#include "support/PacketHelpers.h"
#include "support/Screenshots.h"
#include "support/SimulatedBootloader.h"
#include "support/UiThread.h"
#include "tools/simbus/SimulatedBusServer.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class SimulatedBusProgram : public TMainFormFixture
{
protected:
    ~SimulatedBusProgram() override
    {
        Program.kill();
        Program.waitForFinished(10000);
    }

    // The program started as a user starts it, on a free port, on a machine without a display
    // (with the Qt platform the environment names, none when empty), until it has written its
    // project to the file; it runs until the test ends.
    void StartProgram(const QString& file, const QString& platform = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        if (!platform.isEmpty())
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        Program.setProcessEnvironment(environment);
        Program.start(QStringLiteral(QUORIX_SIMULATED_BUS), {"--port", "0", "--project", file});
        ASSERT_TRUE(Program.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(file) || Program.state() == QProcess::NotRunning; },
                                    30000));
        ASSERT_TRUE(QFileInfo::exists(file)) << Program.readAllStandardError().toStdString();
    }

    // No module is marked in the build column of the main window's tree: each runs a build of its
    // type that this version knows.
    static void ExpectEveryBuildKnown(const TProject& project)
    {
        TFirmwareHistoryTable histories;
        LoadHistories(histories);
        for (const TModule* module : project.Modules())
            EXPECT_EQ(BuildCellImage(*module, histories, false), -1)
                << module->FullCaption().toStdString() << " runs build " << FormatHexWord(module->Build()).toStdString();
    }

    // The main window over the project of the server's installation, connected to it, with every
    // module detected by a scan.
    void OpenScanned(QuorixSimulatedBus::TServer& server, std::unique_ptr<TMainForm>& form,
                     const TFirmwareLoader* firmware = nullptr)
    {
        ASSERT_TRUE(server.IsListening());
        QString error;
        const QString file = Path("Simulated.qzp");
        ASSERT_TRUE(server.WriteProject(file, error)) << error.toStdString();
        form = std::make_unique<TMainForm>(
            TMainFormContext{Settings, Version, firmware, nullptr, {"QuorixLink", file}, &Discovery});
        TProject& project = form->Project();
        ASSERT_TRUE(Trigger(*form, TCommandId::actQuickConnect));
        ASSERT_TRUE(WaitUntil([&] { return project.Online(); }, 20000));
        project.BusWrapper().Bus()->SetSendDelay(0);
        ASSERT_TRUE(Trigger(*form, TCommandId::actScan));
        ASSERT_TRUE(WaitUntil(
            [&] {
                return std::all_of(project.Modules().begin(), project.Modules().end(),
                                   [](const TModule* module) { return module->Detected(); });
            },
            30000));
    }

    QProcess Program;
};

// The bytes in which the model's image and the simulated module's memory differ, the first few.
std::string ImageDifferences(const TModule& module, const TSimulatedModule& simulated)
{
    std::string differences;
    int count = 0;
    for (int addr = 0; addr < module.Memory().Size(); ++addr)
        if (module.Memory().Data(addr) != simulated.Byte(addr) && ++count <= 8)
            differences += "byte " + std::to_string(addr) + ": " + std::to_string(module.Memory().Data(addr)) +
                           " in the model, " + std::to_string(simulated.Byte(addr)) + " in the module; ";
    return count > 8 ? differences + std::to_string(count - 8) + " more" : differences;
}

// What the window shows in its controls, each by its path from the window (object names, or class
// and place among its siblings where it has none).
QStringList ControlValues(const QWidget& window)
{
    QStringList shown;
    const std::function<void(const QWidget&, const QString&)> visit = [&](const QWidget& widget, const QString& path) {
        QString value;
        if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
            value = button->text() + (button->isCheckable() ? (button->isChecked() ? " [x]" : " [ ]") : "");
        else if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
            value = combo->currentText();
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget))
            value = spin->text();
        else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
            value = edit->text();
        else if (const auto* slider = qobject_cast<const QAbstractSlider*>(&widget))
            value = QString::number(slider->value());
        else if (const auto* label = qobject_cast<const QLabel*>(&widget))
            value = label->text();
        if (!value.isNull())
            shown << path + ": " + value;
        int place = 0;
        for (const QObject* child : widget.children())
            if (const auto* childWidget = qobject_cast<const QWidget*>(child)) {
                const QString name = child->objectName().isEmpty()
                                         ? QString("%1#%2").arg(child->metaObject()->className()).arg(place)
                                         : child->objectName();
                visit(*childWidget, path + "/" + name);
                ++place;
            }
    };
    visit(window, window.objectName());
    return shown;
}

// The controls whose value differs in the second look: "control: first value -> second value".
std::string ShownDifferences(const QStringList& first, const QStringList& second)
{
    if (first.size() != second.size())
        return "the windows have different controls";
    std::string differences;
    for (qsizetype i = 0; i < first.size(); ++i)
        if (first[i] != second[i])
            differences += QString(first[i] + " -> " + second[i].section(": ", 1)).toStdString() + "\n";
    return differences;
}

// The values a model takes both from its module's status and from its memory image.
std::string StatusValuesKeptInMemory(const TModule& module)
{
    QStringList values;
    if (const auto* dali = dynamic_cast<const TDali*>(&module))
        values << QString("power supply %1").arg(dali->PowerSupplyEnabled())
               << QString("substitute level %1").arg(dali->SubstituteGoToLastActiveLevelEnabled());
    if (const auto* sensor = dynamic_cast<const TKMQ12*>(&module))
        values << QString("target %1").arg(sensor->Sensor().Target())
               << QString("auto-send interval %1").arg(sensor->Sensor().AutoSendInterval());
    return values.join(", ").toStdString();
}

// Asks the module for a byte of its memory and waits for the answer: the module answers in order,
// so whatever it sent before has then been heard.
bool HeardEverythingFrom(TProject& project, TModule& module)
{
    bool answered = false;
    TBusLink link;
    link.OnReceive = [&](TCustomBus*, const TPacket& frame) {
        answered = answered || (frame.Address() == module.MainAddress() && frame.HasCommand() &&
                                frame.Command() == Cmd::MemoryData && frame.Data(1) == 0 && frame.Data(2) == 0);
    };
    project.BusWrapper().RegisterLink(&link);
    module.Send(Frame(TPriority::yqLow, module.MainAddress(), {Cmd::ReadMemory, 0, 0}));
    const bool heard = WaitUntil([&] { return answered; }, 10000);
    project.BusWrapper().UnregisterLink(&link);
    return heard;
}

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
// quick-connects to it and a scan detects every module of the simulated installation. Every module
// runs a build this version knows, as the project says and as the module reports to the scan.
TEST_F(SimulatedBusProgram, TheMainWindowQuickConnectsToItAndAScanDetectsEveryModule)
{
    const QString file = Path("Simulated.qzp");
    ASSERT_NO_FATAL_FAILURE(StartProgram(file));

    auto form = MakeForm({"QuorixLink", file});
    EXPECT_EQ(form->Project().Connection().NetworkHost, "127.0.0.1");
    const int modules = form->Project().Modules().Count();
    EXPECT_GT(modules, 15);
    EXPECT_EQ(ModuleRows(*form), modules);
    ExpectEveryBuildKnown(form->Project());
    form->UpdateActionStates();
    form->Action(TCommandId::actQuickConnect)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 20000));

    form->Project().Scan(0x10, 0x25);
    const auto detected = [&] {
        int count = 0;
        for (const TModule* module : form->Project().Modules())
            count += module->Detected() ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return detected() == modules; }, 60000)) << detected() << " of " << modules;
    ExpectEveryBuildKnown(form->Project());
    form->show();
    form->Tree().expandAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_TRUE(SaveScreenshot(*form, "MainFormSimulatedBus"));
    form->Project().Close();
}

// With a platform that needs a display named in the environment, and no display, the program
// still writes its project and serves: it shows no window.
TEST_F(SimulatedBusProgram, ItStartsWithoutADisplayWhateverPlatformTheEnvironmentNames)
{
    for (const QString platform : {"wayland", "xcb"}) {
        SCOPED_TRACE(platform.toStdString());
        const QString file = Path(platform + ".qzp");
        ASSERT_NO_FATAL_FAILURE(StartProgram(file, platform));
        auto form = MakeForm({"QuorixLink", file});
        TProject& project = form->Project();
        ASSERT_TRUE(Trigger(*form, TCommandId::actQuickConnect));
        ASSERT_TRUE(QTest::qWaitFor([&] { return project.Online(); }, 20000));
        EXPECT_TRUE(HeardEverythingFrom(project, **project.Modules().begin()));
        project.Close();
        Program.kill();
        Program.waitForFinished(10000);
    }
}

// The glass panels as the program wrote them, opened offline, and again once QuorixLink has saved
// the project: every page, also one the panel hides, holds its factory labels as the picture editor
// draws them, so the editor opens on each page without warning of picture data it does not know.
TEST_F(SimulatedBusProgram, EveryPageOfTheUntouchedGlassPanelsOpensItsPictureEditorWithoutAWarning)
{
    const QString file = Path("Simulated.qzp");
    ASSERT_NO_FATAL_FAILURE(StartProgram(file));
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved and opened again" : "as written");
        auto form = MakeForm({"QuorixLink", file});
        std::vector<TOledGlassPanel*> panels;
        for (TModule* module : form->Project().Modules())
            if (auto* panel = dynamic_cast<TOledGlassPanel*>(module))
                panels.push_back(panel);
        ASSERT_FALSE(panels.empty());

        for (TOledGlassPanel* panel : panels) {
            SCOPED_TRACE(panel->Caption().toStdString());
            // Page by page as the Touch Panel page steps through them: the editor's top-left label,
            // and whether it warned before it opened.
            QStringList opened;
            QStringList expected;
            for (int p = 0; p < TOledGlassPanel::PageCount; ++p) {
                // The page counts as read from the panel, so the editor warns of a picture it cannot draw.
                ASSERT_TRUE(panel->PagePicture(p).ModuleRead()) << "page " << p + 1;
                expected << QString("page %1: Chan. %2").arg(p + 1).arg(4 * p + 1);
            }
            form->SelectModuleNode(panel);
            QString page;
            SetDialogAnswerer([&](QDialog& dialog) {
                if (dialog.objectName() == "TBitmapEditorDialog") {
                    opened << page + ": " + dialog.findChild<QLineEdit*>("txtTopLeft")->text();
                    EXPECT_TRUE(SaveScreenshot(dialog, "SimulatedGlassPanelPictureEditor" + page.section(' ', 1)));
                    QTest::mouseClick(dialog.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
                    return;
                }
                EXPECT_TRUE(SaveScreenshot(dialog, "SimulatedGlassPanelWindow"));
                for (int p = 0; p < TOledGlassPanel::PageCount; ++p) {
                    page = QString("page %1").arg(p + 1);
                    const qsizetype messages = Messages.size();
                    QTest::mouseClick(dialog.findChild<QToolButton*>("btnEditBitmap"), Qt::LeftButton);
                    if (Messages.size() > messages)
                        opened << page + ": warned";
                    QTest::mouseClick(dialog.findChild<QPushButton*>("btnNextPage"), Qt::LeftButton);
                }
                QTest::mouseClick(dialog.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
            });
            ASSERT_TRUE(Trigger(*form, TCommandId::actConfigureModule));
            SetDialogAnswerer({});
            EXPECT_EQ(opened.join('\n').toStdString(), expected.join('\n').toStdString());
        }
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        ASSERT_TRUE(Trigger(*form, TCommandId::actSaveProject));
    }
}

// A newcomer tries the program: the project of the simulated installation opened, connected,
// scanned and every module read. What each module reports about itself agrees with what its
// memory holds, and each configuration window closed without an edit leaves the project as it was
// and every image as read.
TEST_F(SimulatedBusProgram, AfterAScanAndAReadLookingAtEveryModuleChangesNothing)
{
    QuorixSimulatedBus::TServer server(0);
    std::unique_ptr<TMainForm> form;
    ASSERT_NO_FATAL_FAILURE(OpenScanned(server, form));
    TProject& project = form->Project();
    for (TModule* module : project.Modules()) {
        SCOPED_TRACE(module->Caption().toStdString());
        form->SelectModuleNode(module);
        ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
        EXPECT_EQ(module->SynchronizationState(), TSynchronizationState::ssComplete);
        EXPECT_EQ(ImageDifferences(*module, *server.Bus().Modules().Module(module->MainAddress())), "");
    }
    // What the modules confirmed is kept with the project.
    ASSERT_TRUE(Trigger(*form, TCommandId::actSaveProject));
    ASSERT_FALSE(project.HasChanges());

    for (TModule* module : project.Modules()) {
        SCOPED_TRACE(module->Caption().toStdString());
        ASSERT_TRUE(CanConfigureModule(*module));
        const TSimulatedModule& simulated = *server.Bus().Modules().Module(module->MainAddress());
        form->SelectModuleNode(module);
        // The window as its user sees it once the module's answers to what it asked are in; closed
        // without an edit, it leaves the image as read and the project as saved.
        const auto look = [&] {
            QStringList shown;
            SetDialogAnswerer([&](QDialog& dialog) {
                EXPECT_TRUE(HeardEverythingFrom(project, *module));
                shown = ControlValues(dialog);
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            });
            EXPECT_TRUE(Trigger(*form, TCommandId::actConfigureModule));
            SetDialogAnswerer({});
            EXPECT_EQ(ImageDifferences(*module, simulated), "") << "the unedited close changed the image";
            EXPECT_FALSE(project.HasChanges()) << "the unedited close changed the project";
            return shown;
        };
        // What the module reports about itself, as a scan and the status poll ask it, and what its
        // memory holds, as a read brings it, agree, and the window shows them alike.
        module->RequestStatus();
        module->RequestSensorStatus();
        ASSERT_TRUE(HeardEverythingFrom(project, *module));
        const std::string reported = StatusValuesKeptInMemory(*module);
        const QStringList afterStatus = look();
        ASSERT_FALSE(afterStatus.isEmpty());
        ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
        EXPECT_EQ(StatusValuesKeptInMemory(*module), reported) << "the status disagrees with the memory";
        EXPECT_EQ(ShownDifferences(afterStatus, look()), "") << "the window shows the status unlike the memory";
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    project.Close();
}

// The project written is in step with the modules: after a scan none is "Unsynced", and the firmware
// wizard offers the module that has newer firmware. Once updated, the module reports its new build,
// also to the next scan, and the update is not offered again.
TEST_F(SimulatedBusProgram, AnUpdateIsOfferedAfterAScanAndNotAgainOnceTheModuleRunsIt)
{
    constexpr uint16_t NewBuild = 0x2615;
    QTemporaryDir folder;
    QString errors;
    const TFirmwareLoader firmware(MakeFirmwareLibrary(
        folder.path(),
        {{"KMQ06_20", HexText(SyntheticFirmware(0x6704, TModuleType::KMQ06_20, NewBuild))}}, &errors));
    ASSERT_TRUE(firmware.LoadErrors().isEmpty()) << errors.toStdString();
    QuorixSimulatedBus::TServer server(0);
    std::unique_ptr<TMainForm> form;
    ASSERT_NO_FATAL_FAILURE(OpenScanned(server, form, &firmware));
    TProject& project = form->Project();
    TModule* strips = project.Modules().GetByAddress(0x22);
    ASSERT_NE(strips, nullptr);
    ASSERT_LT(strips->Build(), NewBuild);
    for (const TModule* module : project.Modules())
        EXPECT_FALSE(module->Memory().HasChanges()) << module->Caption().toStdString();
    form->AdjustFirmwareWizard = [](TFirmwareWizardOptions& options) { options.Timings = SimulatedWindowTimings(); };
    AnswerQuestionsYes();

    // The wizard's groups with the captions of their modules; every offered module is updated when
    // update is set.
    const auto offered = [&](bool update) {
        std::map<QString, QStringList> groups;
        SetDialogAnswerer([&](QDialog& dialog) {
            if (dialog.objectName() != "FirmwareUpgradeSelectionForm") {
                EXPECT_TRUE(RunUntilClosed(dialog)) << dialog.objectName().toStdString();
                return;
            }
            auto* tree = dialog.findChild<QTreeWidget*>("VTM");
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem* group = tree->topLevelItem(i);
                QStringList& captions = groups[group->text(0).section(" (", 0, 0)];
                for (int m = 0; m < group->childCount(); ++m) {
                    captions << group->child(m)->text(0);
                    if (group->child(m)->flags() & Qt::ItemIsUserCheckable)
                        group->child(m)->setCheckState(0, Qt::Checked);
                }
            }
            if (!update)
                return;
            dialog.findChild<QPushButton*>("btnNext")->click();
            auto* finish = dialog.findChild<QPushButton*>("btnFinish");
            ASSERT_TRUE(WaitUntil([&] { return finish->isVisible(); }, 120000));
            EXPECT_EQ(dialog.findChild<QTreeWidget*>("VTP")->topLevelItem(0)->text(2), "Successfully completed");
            finish->click();
        });
        EXPECT_TRUE(Trigger(*form, TCommandId::actFirmwareUpdates));
        SetDialogAnswerer({});
        return groups;
    };
    const std::map<QString, QStringList> before = offered(true);
    EXPECT_EQ(before, (std::map<QString, QStringList>{{"Optional", {strips->FullCaption()}}}));
    EXPECT_EQ(strips->Build(), NewBuild);
    ASSERT_TRUE(Trigger(*form, TCommandId::actScan));
    ASSERT_TRUE(WaitUntil([&] { return strips->Detected(); }, 30000));
    EXPECT_EQ(strips->Build(), NewBuild);
    EXPECT_TRUE(offered(false).empty());
    project.Close();
}

// Every module of the simulated installation restarts from the main window as a module does, and
// confirms it: the window says nothing.
TEST_F(SimulatedBusProgram, RestartModuleIsConfirmedByEveryModule)
{
    QuorixSimulatedBus::TServer server(0);
    std::unique_ptr<TMainForm> form;
    ASSERT_NO_FATAL_FAILURE(OpenScanned(server, form));
    TProject& project = form->Project();
    for (TModule* module : project.Modules()) {
        SCOPED_TRACE(module->Caption().toStdString());
        form->SelectModuleNode(module);
        // Asked to leave its bootloader only once it reported that it entered it.
        const int exits = server.Bus().RequestCount(Cmd::ExitBootloader);
        QStringList shown;
        SetDialogAnswerer([&](QDialog& dialog) {
            shown << dialog.objectName();
            EXPECT_TRUE(RunUntilClosed(dialog));
        });
        ASSERT_TRUE(Trigger(*form, TCommandId::actRestartModule));
        SetDialogAnswerer({});
        EXPECT_EQ(shown, QStringList{"RestartingModuleDialog"});
        EXPECT_GT(server.Bus().RequestCount(Cmd::ExitBootloader), exits);
    }
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    project.Close();
}
