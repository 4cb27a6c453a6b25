// The window factory table and a smoke test over it: every module type, at its model's build and at
// each build gate of its row, opens its window (when it has one) from the factory image, keeps its
// size on every tab, gives no two of its texts the same accelerator, closes with "&Close" without
// an edit and leaves the memory image as it was. A window that is registered is tested here without
// a test of its own; the test also runs in Dutch and in French.
#include "forms/config/framework/ConfigForm.h"
#include "forms/config/framework/WindowFactory.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ClockModules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Exception.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"
#include "support/Mnemonics.h"
#include "support/Screenshots.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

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
};

// Accelerators that the windows' English texts share, as the windows have always had them ("&Close"
// is every window's own button). A translation gives each its own key: the runs in Dutch and French
// accept these only while the texts are still English.
const QStringList EnglishAcceleratorClashes = {
    QStringLiteral("Alt+C: &Clear | &Close"),
    QStringLiteral("Alt+C: &Close | &Counters"),
    QStringLiteral("Alt+C: &Close | &Counters && alarms"),
    QStringLiteral("Alt+C: &Counters | &Counters && alarms"),
    QStringLiteral("Alt+R: &Remove | &Rename"),
};

// Builds at which a window shows other controls, beyond the build rules of the factory table.
const std::pair<TModuleType, int> WindowBuildGates[] = {
    {TModuleType::KMQ53, 0x1948},
    {TModuleType::KMQ54, 0x1948},
    {TModuleType::KMQ29, 0x1809},
    {TModuleType::KMQ29, 0x1934},
    {TModuleType::KMQ18, 0x1219},
    {TModuleType::KMQ18, 0x1509},
    {TModuleType::KMQ18, 0x1915},
    {TModuleType::VIZ21, 0x1410},
    {TModuleType::VIZ21, 0x1514},
    {TModuleType::VIZ21, 0x1915},
    {TModuleType::KMQ22, 0x1204},
    {TModuleType::KMQ23, 0x1204},
    {TModuleType::KMQ24, 0x1204},
    {TModuleType::KMDALI, 0x2227},
    {TModuleType::KMDALI_20, 0x2227},
    {TModuleType::KMQ29_20, 0x1933},
    {TModuleType::KMQ29_20, 0x1934},
    {TModuleType::KMQ34, 0x1324},
    {TModuleType::KMQ60_20, 0x2603},
    {TModuleType::KMQ35_10, 0x2012},
    {TModuleType::KMQ40, 0x2012},
    {TModuleType::KMQ41, 0x2012},
    {TModuleType::KMQ35, 0x2012},
    {TModuleType::KMQ41_2, 0x2012},
    {TModuleType::KMPIR_20, 0x2012},
    {TModuleType::KMQ35_20, 0x2012},
    {TModuleType::KMQ32, 0x1409},
    {TModuleType::KMQ31_2, 0x1409},
    {TModuleType::KMQ33, 0x1640},
    {TModuleType::KMQ33, 0x1650},
    {TModuleType::KMQ38, 0x1640},
    {TModuleType::KMQ38, 0x1650},
    // The edge-lit panels keep their actions and program steps in counted blocks from this build on.
    {TModuleType::KMQ48, 0x2310},
    {TModuleType::KMQ49, 0x2310},
    {TModuleType::KMQ50, 0x2310},
    {TModuleType::KMQ52, 0x2310},
    {TModuleType::KMQ48_20, 0x2310},
    {TModuleType::KMQ49_20, 0x2310},
    {TModuleType::KMQ50_20, 0x2310},
    {TModuleType::KMQ61_20, 0x2310},
    {TModuleType::KMQ30_20, 0x2310},
    {TModuleType::KMQ31_20, 0x2310},
    {TModuleType::KMQ32_20, 0x2310},
    {TModuleType::KMQ51, 0x2310},
    // The generation-20 OLED panels open from the newer layout (the model reads the screen pages
    // of their factory image in the older one as an analog-sensor page).
    {TModuleType::KMQ51_20, 0x2311},
    {TModuleType::KMQ33_20, 0x2311},
    // The edge-lit OLED panels: lighting actions during the screensaver, memo pages.
    {TModuleType::KMQ51, 0x1950},
    {TModuleType::KMQ51, 0x2113},
    // Models of build 0 write no image: the single-input and six-input windows also save a real one.
    {TModuleType::KMQ13, 0x1409},
    {TModuleType::KMQ05, 0x1409},
};

// Models that know where their memory areas lie only from a firmware build on: at build 0 they
// refuse their own image, so their windows open from the builds of the gates above.
const TModuleType ModelsWithoutBuildZeroImage[] = {
    TModuleType::KMQ48,    TModuleType::KMQ49,    TModuleType::KMQ50,    TModuleType::KMQ52,
    TModuleType::KMQ48_20, TModuleType::KMQ49_20, TModuleType::KMQ50_20, TModuleType::KMQ61_20,
    TModuleType::KMQ30_20, TModuleType::KMQ31_20, TModuleType::KMQ32_20, TModuleType::KMQ51,
    TModuleType::KMQ51_20, TModuleType::KMQ33_20,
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

class ConfigWindowSmoke : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreateCatalogues();
        RegisterModelClasses();
    }
    ~ConfigWindowSmoke() override
    {
        SetDialogAnswerer({});
        SetMessageBoxAnswerer({});
    }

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

    QTemporaryDir Folder;
    TApplicationSettings Settings{{Folder.filePath("settings.ini"), Folder.filePath("language.ini"),
                                   Folder.filePath("credentials")}};
    TProject Project;
};

// The window keeps its size whichever tab of whichever page control shows: it is sized once, for
// the largest page.
void ExpectOneSizeForEveryTab(QDialog& dialog)
{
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
    EXPECT_EQ(ShowConfigurationForm(nullptr, *module, Settings), int(TModalResult::mrCancel));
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
    EXPECT_EQ(ShowConfigurationForm(nullptr, *module, Settings), int(TModalResult::mrCancel));
    EXPECT_FALSE(shown);
    EXPECT_EQ(told, ImageRefusedMessage());
    EXPECT_EQ(module->Memory().ReadArray(0, module->Memory().Size()), before);
}

TEST_F(ConfigWindowSmoke, EveryRegisteredWindowOpensAndClosesWithoutChangingTheImage)
{
    // A message (a refused image, a page that could not be set up) fails the type instead of waiting.
    SetMessageBoxAnswerer([](QMessageBox& box) {
        ADD_FAILURE() << box.text().toStdString();
        return QMessageBox::Ok;
    });
    int opened = 0;
    for (const TConfigWindowRow& row : ConfigWindowTable()) {
        std::unique_ptr<TModule> probe = TModuleFactory::CreateModule(row.Type);
        if (!probe)
            continue;
        std::set<int> builds;
        if (std::find(std::begin(ModelsWithoutBuildZeroImage), std::end(ModelsWithoutBuildZeroImage), row.Type)
                == std::end(ModelsWithoutBuildZeroImage)
            || probe->Build() != 0)
            builds.insert(probe->Build());
        if (row.FromBuild > 0)
            builds.insert({row.FromBuild - 1, row.FromBuild});
        for (const auto& [type, gate] : WindowBuildGates)
            if (type == row.Type)
                builds.insert({gate - 1, gate});
        for (const int build : builds) {
            const TConfigWindowClass* window = ConfigWindowClassOf(row.Type, build);
            if (!window || !window->Make)
                continue;
            const std::string name = std::string(window->Name) + "_" + QString::number(int(row.Type)).toStdString() +
                                     "_" + QString::number(build, 16).toStdString();
            SCOPED_TRACE(name);
            TModule* module = AddModule(row.Type, build);
            ASSERT_NE(module, nullptr);
            ASSERT_TRUE(CanConfigureModule(*module));
            const TRawMemory before = module->Memory().ReadArray(0, module->Memory().Size());
            bool rendered = false;
            SetDialogAnswerer([&](QDialog& dialog) {
                rendered = SaveScreenshot(dialog, QString::fromStdString(name));
                ExpectOneSizeForEveryTab(dialog);
                QStringList clashes = MnemonicClashes(dialog);
                for (const QString& english : EnglishAcceleratorClashes)
                    clashes.removeAll(english);
                EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            });
            int result = 0;
            EXPECT_NO_THROW(result = ShowConfigurationForm(nullptr, *module, Settings));
            EXPECT_EQ(result, int(TModalResult::mrOk));
            EXPECT_TRUE(rendered);
            const TRawMemory after = module->Memory().ReadArray(0, module->Memory().Size());
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t addr = 0; addr < after.size(); ++addr)
                if (after[addr] != before[addr] && !ChangeExpected(row.Type, int(addr)))
                    ADD_FAILURE() << "byte " << addr << " changed from " << int(before[addr]) << " to "
                                  << int(after[addr]);
            ++opened;
        }
    }
    EXPECT_GT(opened, 0);
}

} // namespace
