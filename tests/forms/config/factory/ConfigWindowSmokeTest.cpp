// The window factory table and a smoke test over it: every module type, at its model's build, at
// the build gates its table row and the hand list of gates outside rows name, and on each side of
// every gate its window's rows tell (a gate its window's code asks that neither names fails the
// test), opens its window (when it has one) from the factory image,
// keeps its size on every tab, fits the laptop screen, shows every text of every page whole (labels,
// buttons, group titles, tab rows, column captions, list cells), shows no text the translation does
// not know (in Dutch and French), gives no two of its texts the same accelerator,
// hears what its module sends by itself while it is open (a status answer with the program bits
// of the image; the DALI gateway also reads its devices back and runs an addressing), closes with
// "&Close" without an edit and leaves the memory image as the model holds it then. Looking is not
// changing: a status answer that agrees with the image changes no stored byte. A window that is
// registered is tested here without a test of its own; the test also runs in Dutch and in French.
// Last, every window of the simulated installation, online.
#include "FactoryWindowsFixture.h"

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/factory/WindowFactory.h"

#include "app/QxMod/ModResource.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxMod/ModResource.h"
#include "app/QxProj/Project.h"

#include "Quorix/Commands/Commands.h"
#include "Quorix/Core/Blocks/SettingPackets.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/Dali.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/Observers.h"
#include "Quorix/Core/Programs/Capabilities.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware/History.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Interfaces/Time.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/ConfigWindowBuilds.h"
#include "support/Mnemonics.h"
#include "support/NamedChild.h"
#include "support/PacketHelpers.h"
#include "support/ProgramBits.h"
#include "support/ShortcutMarks.h"
#include "support/TestHome.h"
#include "support/TimeTyping.h"
#include "support/UiThread.h"
#include "support/WindowLook.h"
#include "tools/simbus/SimulatedBusServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Bytes that an unedited save changes on purpose: the model corrects a stored value. Each row says
// which value and why; later windows add their rows here.
struct TExpectedChange
{
    TModuleType Type;
    int Address;
    const char* Why;
};
const TExpectedChange ExpectedChanges[] = {
    {TModuleType::UNUSED, -1, "none yet"},
    {TModuleType::kmMETEO, 129, "the weather station's calibration gain is always saved as 128"},
    {TModuleType::KMQ47, 32, "a virtual button's reaction time other than 0 is saved as 255 (disabled)"},
    {TModuleType::KMQ47, 33, "a virtual button's reaction time other than 0 is saved as 255 (disabled)"},
    {TModuleType::KMQ33, 756, "the OLED panel's sensor pages are shown whenever a sensor is (its own one by default)"},
    {TModuleType::KMQ37, 756, "the OLED panel's sensor pages are shown whenever a sensor is (its own one by default)"},
    {TModuleType::KMQ38, 756, "the OLED panel's sensor pages are shown whenever a sensor is (its own one by default)"},
    {TModuleType::KMQ38_2, 756, "the OLED panel's sensor pages are shown whenever a sensor is (its own one by default)"},
};

// Accelerators that the windows' English texts share, as the windows have always had them ("&Close"
// is every window's own button, "&Overview" the program windows'), and those of the pages' bar
// commands, whose captions keep their letters.
const QStringList EnglishAcceleratorClashes = {
    QStringLiteral("Alt+C: &Change zone | &Clear"),
    QStringLiteral("Alt+C: &Change zone | &Close"),
    QStringLiteral("Alt+C: &Clear | &Close"),
    QStringLiteral("Alt+C: &Close | &Consumption"),
    QStringLiteral("Alt+C: &Close | &Counters"),
    QStringLiteral("Alt+C: &Close | &Counters && alarms"),
    QStringLiteral("Alt+C: &Close | Edit &color"),
    QStringLiteral("Alt+C: &Consumption | &Counters && alarms"),
    QStringLiteral("Alt+C: &Counters | &Counters && alarms"),
    QStringLiteral("Alt+O: &Overview | All &On"),
    QStringLiteral("Alt+R: &Remove | &Rename"),
};

// A clock module whose model refuses every image it reads, as it would a damaged one.
class TRefusingClockModule : public TKMQ54
{
protected:
    void DoDeserialize(int) override { throw Exception("damaged image"); }
};

bool ChangeExpected(TModuleType type, int address)
{
    for (const TExpectedChange& change : ExpectedChanges)
        if (change.Type == type && change.Address == address)
            return true;
    return false;
}

TRawMemory ImageOf(const TModule& module)
{
    return module.Memory().ReadArray(0, module.Memory().Size());
}

// The bytes of the module's image that differ from before, apart from the expected ones.
std::string Differences(const TModule& module, const TRawMemory& before, bool expectedToo)
{
    const TRawMemory after = ImageOf(module);
    if (after.size() != before.size())
        return "the image changed its size";
    std::string differences;
    for (std::size_t addr = 0; addr < after.size(); ++addr)
        if (after[addr] != before[addr] && (expectedToo || !ChangeExpected(module.TypeId(), int(addr))))
            differences += "byte " + std::to_string(addr) + " changed from " + std::to_string(before[addr]) + " to " +
                           std::to_string(after[addr]) + "; ";
    return differences;
}

// What a module sends when it is asked for its status, in each of the frames that carry program
// bits (the module status holds them where the model says, the others at a fixed data byte).
std::vector<TPacket> StatusAnswers(TModule& module)
{
    // The bits of the image, as a module that runs what its memory holds reports them.
    const uint8_t bits = ProgramBitsOf(module);
    auto* programs = dynamic_cast<IPrograms*>(&module);
    const std::pair<uint8_t, int> frames[] = {
        {Cmd::InputSwitchStatus, programs ? programs->GetProgramStatusPacketNum() : 0},
        {Cmd::DimmerStatus, 6}, {Cmd::RelayStatus, 7}, {Cmd::BlindStatus, 7}, {Cmd::RFRcvStatus, 6}};
    std::vector<TPacket> answers;
    for (const auto& [command, programByte] : frames) {
        // Data byte 1 = 1: the frame speaks of the whole module.
        std::vector<uint8_t> data{command, 1, 0, 0, 0, 0, 0, 0};
        if (programByte > 1 && programByte < int(data.size()))
            data[std::size_t(programByte)] = bits;
        answers.push_back(Frame(TPriority::yqLow, module.MainAddress(), data));
    }
    return answers;
}

// A message (a refused image, a page that could not be set up) fails the test instead of waiting.
void FailOnMessages()
{
    SetMessageBoxAnswerer([](QMessageBox& box) {
        ADD_FAILURE() << box.text().toStdString();
        return QMessageBox::Ok;
    });
}

// The DALI gateway's device 1 has a name before its window opens.
void NameDaliDevice(TModule& module)
{
    if (auto* dali = dynamic_cast<TDali*>(&module)) {
        dali->Device(0).SetCaption(QStringLiteral("Kitchen"));
        module.Serialize();
    }
}

// Every channel bears a name with an "&", which the window's captions show as written.
void NameChannelsWithAmpersands(TModule& module)
{
    int i = 0;
    for (TChannel* channel : module.Channels())
        channel->SetCaption(NamesWithAmpersand().at(i++ % NamesWithAmpersand().size()));
    module.Serialize();
}

// While the DALI gateway's window is open: device 1 is found as a colour device and its page is
// shown; "Read" brings its colour back changed; a new installation's addressing run resets it
// and finds it again. The page shows old values all along.
void RunDaliGateway(QDialog& window, TModule& module)
{
    if (!dynamic_cast<TDali*>(&module))
        return;
    const auto gatewaySends = [&](std::vector<uint8_t> data) {
        module.TranslatePacket(Frame(TPriority::yqLow, module.MainAddress(), std::move(data)));
    };
    constexpr uint8_t Configuring = 0x04;
    gatewaySends({Cmd::SensorSettings1, 1, 25, 8});
    gatewaySends({Cmd::SensorSettings1, 1, 16, 200, 1, 2, 3, 4});
    auto& tree = Child<QTreeView>(window, "VST");
    tree.selectionModel()->setCurrentIndex(tree.model()->index(0, 0, tree.model()->index(0, 0)),
                                           QItemSelectionModel::ClearAndSelect);
    gatewaySends({Cmd::SensorSettings1, 1, 16, 200, 9, 9, 9, 9});
    Child<QPushButton>(window, "btnAddressing").click();
    Child<QRadioButton>(window, "radioNewInstallation").click();
    SetMessageBoxAnswerer([](QMessageBox&) { return QMessageBox::Yes; });
    Child<QPushButton>(window, "btnStartAddressing").click();
    FailOnMessages();
    gatewaySends({Cmd::DimmerStatus, 1, 0, 0, 0, 0, 0, Configuring});
    gatewaySends({Cmd::SensorSettings1, 1, 25, 8});
    gatewaySends({Cmd::DimmerStatus, 1, 0, 0, 0, 0, 0, 0});
}

class ConfigWindowSmoke : public TFactoryWindowsTest
{
protected:
    // A module of the type and build with its factory image, read back as a scan would, in the project.
    TModule* AddModule(TModuleType type, int build)
    {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(type);
        if (!module)
            return nullptr;
        module->Addresses().SetMainAddress(uint8_t(0x10 + Project.Modules().Count()));
        module->SetBuild(build);
        module->FactoryDefaults();
        module->Deserialize();
        return Project.Modules().Add(std::move(module));
    }
};

// The window keeps its size whichever tab of whichever page control shows: it is sized once, for
// the largest page.
void ExpectOneSizeForEveryTab(QDialog& dialog)
{
    const TUnpainted unpainted(dialog);
    const QSize size = dialog.size();
    for (QTabWidget* pages : dialog.findChildren<QTabWidget*>()) {
        const int current = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            if (!pages->isTabVisible(i))
                continue;
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog.size(), size)
                << pages->objectName().toStdString() << " " << pages->tabText(i).toStdString();
        }
        pages->setCurrentIndex(current);
    }
}

TEST_F(ConfigWindowSmoke, TheTableNamesEveryTypeOnceAndOnlyKnownWindows)
{
    std::set<std::string> named;
    for (std::size_t i = 0; i < ConfigWindowTable().size(); ++i) {
        const TConfigWindowRow& row = ConfigWindowTable()[i];
        EXPECT_EQ(std::size_t(row.Type), i);
        for (const char* window : {row.Window, row.WindowBelow})
            if (window)
                named.insert(window);
    }
    std::set<std::string> classes;
    for (const TConfigWindowClass& window : ConfigWindowClasses())
        EXPECT_TRUE(classes.insert(window.Name).second) << window.Name << " twice";
    EXPECT_EQ(named, classes);
}

TEST_F(ConfigWindowSmoke, BuildRulesPickTheWindow)
{
    const auto name = [](TModuleType type, int build) {
        const TConfigWindowClass* window = ConfigWindowClassOf(type, build);
        return std::string(window ? window->Name : "none");
    };
    EXPECT_EQ(name(TModuleType::KMQ33, 0x1350), "TConfigFormOLED");
    EXPECT_EQ(name(TModuleType::KMQ33, 0x1351), "TConfigFormOLED_V2");
    EXPECT_EQ(name(TModuleType::KMQ54, 0x1907), "none");
    EXPECT_EQ(name(TModuleType::KMQ54, 0x1908), "TConfigFormQ54");
    EXPECT_EQ(name(TModuleType::KMQ02, 0x1908), "none");
    EXPECT_EQ(name(TModuleType::KMQ16, 0x1409), "TConfigFormRY_V2");
}

TEST_F(ConfigWindowSmoke, ATypeWithoutAWindowOpensNothing)
{
    bool shown = false;
    SetDialogAnswerer([&](QDialog&) { shown = true; });
    TModule* module = AddModule(TModuleType::KMQ02, 0x1409);
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(CanConfigureModule(*module));
    EXPECT_EQ(ShowConfigurationForm(nullptr, *module, Settings, Pictures.get()), int(TModalResult::mrCancel));
    EXPECT_FALSE(shown);
}

TEST_F(ConfigWindowSmoke, AModuleWhoseImageWasRefusedOpensNoWindowAndSaysWhy)
{
    auto refusing = std::make_unique<TRefusingClockModule>();
    refusing->Addresses().SetMainAddress(0x30);
    refusing->SetBuild(0x1908);
    refusing->FactoryDefaults();
    EXPECT_FALSE(refusing->Deserialize(refusing->Build(), false));
    TModule* module = Project.Modules().Add(std::move(refusing));
    ASSERT_TRUE(module->ImageRefused());
    ASSERT_TRUE(CanConfigureModule(*module));
    const TRawMemory before = module->Memory().ReadArray(0, module->Memory().Size());

    bool shown = false;
    QString told;
    SetDialogAnswerer([&](QDialog&) { shown = true; });
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        told = box.text();
        return QMessageBox::Ok;
    });
    EXPECT_EQ(ShowConfigurationForm(nullptr, *module, Settings, Pictures.get()), int(TModalResult::mrCancel));
    EXPECT_FALSE(shown);
    EXPECT_EQ(told, ImageRefusedMessage());
    EXPECT_EQ(module->Memory().ReadArray(0, module->Memory().Size()), before);
}

TEST_F(ConfigWindowSmoke, AWindowTellsTheBuildGatesOfItsRowsAndThoseItsCodeAsks)
{
    struct TCase
    {
        TModuleType Type;
        int Build;
        int Gate;
        bool Row;
        const char* What;
    };
    for (const TCase& c : {TCase{TModuleType::KMPIR_20, 0x2012, 0x2012, true, "the cycle protection"},
                           TCase{TModuleType::KMQ06_20, 0x2615, 0x2527, false, "the colour modes"}}) {
        SCOPED_TRACE(c.What);
        TModule* module = AddModule(c.Type, c.Build);
        ASSERT_NE(module, nullptr);
        std::unique_ptr<TConfigForm> window =
            ConfigWindowClassOf(module->TypeId(), module->Build())->Make(nullptr, *module, Settings);
        ASSERT_TRUE(window->FormCreate());
        const std::vector<int> gates = c.Row ? window->RowGates() : window->CheckedGates();
        EXPECT_NE(std::find(gates.begin(), gates.end(), c.Gate), gates.end());
    }
}

// Windows and pages ask every build gate through ReachesBuild, so that the window knows it; only the
// framework compares the build. (Dialogs and rules take the build they need from their caller.)
TEST_F(ConfigWindowSmoke, WindowsAndPagesCompareNoBuildThemselves)
{
    const QRegularExpression comparison(
        QStringLiteral(R"(\bBuild\(\)\s*[<>]|\bbuild\s*[<>]|\s[<>]=?\s*[\w.()>-]*\bBuild\(\)|\s[<>]=?\s*build\b)"));
    const QString root = QStringLiteral(QUORIX_SOURCE_DIR "/forms/config/");
    QStringList found;
    for (const char* folder : {"framework", "pages", "tabs", "windows"}) {
        QDirIterator files(root + QLatin1String(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.endsWith(QLatin1String("framework/ConfigForm.cpp")))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (int i = 0; i < lines.size(); ++i)
                if (!lines[i].trimmed().startsWith(QLatin1String("//")) && comparison.match(lines[i]).hasMatch())
                    found << QStringLiteral("%1:%2: %3").arg(path.mid(root.size())).arg(i + 1).arg(lines[i].trimmed());
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST_F(ConfigWindowSmoke, EveryRegisteredWindowOpensAndClosesWithoutChangingTheImage)
{
    FailOnMessages();
    TFirmwareHistoryTable known;
    LoadHistories(known);
    int opened = 0;
    for (const TConfigWindowRow& row : ConfigWindowTable()) {
        std::unique_ptr<TModule> probe = TModuleFactory::CreateModule(row.Type);
        if (!probe)
            continue;
        std::set<int> builds = ConfigWindowBuilds(row, probe->Build());
        // A model of build 0 writes no image: the window also opens at the newest build the
        // type is known in, so that its close is seen in the image.
        const TFirmwareHistories& history = known[std::size_t(row.Type)];
        int newest = 0;
        int oldest = 0;
        for (int i = 0; i < history.Count(); ++i) {
            const int build = int(history.Item(i).Build());
            newest = std::max(newest, build);
            oldest = i == 0 ? build : std::min(oldest, build);
        }
        if ((builds.empty() || *builds.rbegin() == 0) && history.Count() > 0)
            builds.insert(newest);
        // Each window opened tells the build gates of its rows: the type opens again on each side
        // of every gate that lies within its known firmware (a page shared with older modules has
        // gates that a newer type never crosses).
        std::set<int> done;
        for (auto next = builds.begin(); next != builds.end();
             next = std::find_if(builds.begin(), builds.end(), [&done](int b) { return !done.contains(b); })) {
            const int build = *next;
            done.insert(build);
            const TConfigWindowClass* window = ConfigWindowClassOf(row.Type, build);
            if (!window || !window->Make)
                continue;
            const std::string name = std::string(window->Name) + "_" + QString::number(int(row.Type)).toStdString() +
                                     "_" + QString::number(build, 16).toStdString();
            SCOPED_TRACE(name);
            TModule* module = AddModule(row.Type, build);
            ASSERT_NE(module, nullptr);
            ASSERT_TRUE(CanConfigureModule(*module));
            NameDaliDevice(*module);
            NameChannelsWithAmpersands(*module);
            const TRawMemory before = ImageOf(*module);
            TRawMemory atClose;
            bool looked = false;
            const TUnknownTextsSince since;
            SetDialogAnswerer([&](QDialog& dialog) {
                if (const auto* form = dynamic_cast<const TConfigForm*>(&dialog)) {
                    const std::vector<int> told = form->RowGates();
                    for (const int gate : told) {
                        if (history.Count() == 0 || oldest <= gate)
                            builds.insert({gate - 1, gate});
                        EXPECT_FALSE(IsListedGate(row.Type, gate))
                            << "a row tells build " << QString::number(gate, 16).toStdString()
                            << ": WindowBuildGates lists only the gates no row carries";
                    }
                    // A gate of the window's code that no row tells is opened only from the hand list.
                    for (const int gate : form->CheckedGates()) {
                        const bool opened = std::find(told.begin(), told.end(), gate) != told.end() ||
                                            gate == row.FromBuild || IsListedGate(row.Type, gate) ||
                                            (history.Count() > 0 && gate < oldest);
                        EXPECT_TRUE(opened) << "the window checks build " << QString::number(gate, 16).toStdString()
                                            << ", which no row tells and WindowBuildGates does not list";
                    }
                }
                ExpectOneSizeForEveryTab(dialog);
                ExpectWindowLooksRight(dialog, QString::fromStdString(name), since);
                ExpectOnlyTimeBoxes(dialog);
                looked = true;
                // In Dutch and French the look checks them.
                if (!ChecksAccelerators()) {
                    QStringList clashes = MnemonicClashes(dialog);
                    for (const QString& english : EnglishAcceleratorClashes)
                        clashes.removeAll(english);
                    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
                }
                for (const TPacket& answer : StatusAnswers(*module))
                    module->TranslatePacket(answer);
                // The model as the module's own frames left it, without the window's pages.
                module->Serialize();
                EXPECT_EQ(Differences(*module, before, true), "") << "a status answer like the image changed a stored byte";
                RunDaliGateway(dialog, *module);
                module->Serialize();
                atClose = ImageOf(*module);
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            });
            int result = 0;
            EXPECT_NO_THROW(result = ShowConfigurationForm(nullptr, *module, Settings, Pictures.get()));
            EXPECT_EQ(result, int(TModalResult::mrOk));
            EXPECT_TRUE(looked);
            EXPECT_EQ(Differences(*module, atClose, false), "") << "the unedited close changed the image";
            ++opened;
        }
    }
    EXPECT_GT(opened, 0);
}

// The simulated installation as a user meets it: its project opened, connected, every module
// detected. A module with a clock is asked for it first, as Module time does. Each window opens
// while its module answers the status request from what its memory holds, shows what its
// program-status byte holds as what the module runs, and closes without an edit.
class SimulatedInstallationWindows : public ConfigWindowSmoke
{
};

TEST_F(SimulatedInstallationWindows, LookingAtEveryModuleOnlineChangesNoByte)
{
    FailOnMessages();
    QuorixSimulatedBus::TServer server(0);
    OpenSimulatedProject(Project, server, Folder.filePath("Simulated.qzp"));
    for (TModule* module : Project.Modules()) {
        if (!CanConfigureModule(*module))
            continue;
        SCOPED_TRACE(module->Caption().toStdString());
        const uint8_t address = module->MainAddress();
        const TSimulatedModule& simulated = *server.Bus().Modules().Module(address);
        std::vector<TPacket> answered = simulated.StatusFrames();
        const bool clock = dynamic_cast<ITime*>(module) != nullptr;
        if (clock) {
            const std::vector<TPacket> time = simulated.ClockFrames();
            answered.insert(answered.end(), time.begin(), time.end());
        }
        const auto answers = std::count_if(answered.begin(), answered.end(),
                                           [&](const TPacket& frame) { return frame.Address() == address; });
        int heard = 0;
        TModuleLink link;
        link.OnReceive = [&](const TPacket& frame) { heard += frame.Address() == address; };
        module->ModuleLinks().Add(&link);
        const TRawMemory before = ImageOf(*module);
        if (clock)
            Tx_ClockRequest(*module);
        SetDialogAnswerer([&](QDialog& dialog) {
            EXPECT_TRUE(WaitUntil([&] { return heard >= answers; }, 10000));
            const auto shows = [&](const char* label, bool stored) {
                if (const auto* shown = dialog.findChild<QLabel*>(QString::fromLatin1(label))) {
                    EXPECT_EQ(shown->text(), stored ? "Active" : "Inactive") << label;
                }
            };
            if (simulated.KeepsProgramStatus()) {
                shows("lblStatusAlarm1", GetAlarm1FromInterface(module).Enabled());
                shows("lblStatusAlarm2", GetAlarm2FromInterface(module).Enabled());
                shows("lblSunriseStatus", GetSolarCalendarFromInterface(module).Sunrise());
                shows("lblSunsetStatus", GetSolarCalendarFromInterface(module).Sunset());
            }
            QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
        });
        EXPECT_EQ(ShowConfigurationForm(nullptr, *module, Settings, Pictures.get()), int(TModalResult::mrOk));
        module->ModuleLinks().Remove(&link);
        EXPECT_EQ(Differences(*module, before, false), "");
    }
    Project.Close();
}

} // namespace
