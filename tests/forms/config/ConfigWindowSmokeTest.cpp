// The window factory table and a smoke test over it: every module type, at its model's build and at
// each build gate of its row, opens its window (when it has one) from the factory image, keeps its
// size on every tab, closes with "&Close" without an edit and leaves the memory image as it was. A
// window that is registered is tested here without a test of its own.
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
#include "support/ConfigWindowBuilds.h"
#include "support/Screenshots.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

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
        for (const int build : ConfigWindowBuilds(row, probe->Build())) {
            const TConfigWindowClass* window = ConfigWindowClassOf(row.Type, build);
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
