#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Firmware/Upgrader.h"
#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"
#include "support/SimulatedBootloader.h"
#include "support/SimulatedInstallation.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>

using namespace Quorix;
using namespace QuorixTest;

// Firmware upgrades through a real TCP bus against modules of the simulated bus in their
// bootloaders, with a catalogue over an image library made by the build's tool.
namespace {

constexpr uint16_t OldBuild = 0x1000;
constexpr uint16_t NewBuild = 0x2317;

// One image for each processor model, and a second processor's image for the analog module.
const std::vector<std::pair<const char*, TModuleType>> UpgradeImages{
    {"KMQ10", TModuleType::KMQ10},        {"KMQ40", TModuleType::KMQ40},    {"KMQ46_QUORIX", TModuleType::KMQ46},
    {"KMQ46_AD", TModuleType::KMQ46},     {"KMQ56", TModuleType::KMQ56},    {"KMQ48", TModuleType::KMQ48},
    {"KMQ53", TModuleType::KMQ53},        {"KMQ04_20", TModuleType::KMQ04_20},
};

// A test name part for a module type: "KMQ04_20".
std::string TypeName(TModuleType type)
{
    return QString(ModuleTypeInfo(type).Name).replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
}

// The flash that writing the image leaves: every byte of every write range with the image's value,
// and the rest of each range's last step, which may run up to increment - 1 bytes past the range's
// end (the image's bytes there, erased ones past the image).
TSimulatedFlash ExpectedFlash(const TFirmware& image, int increment)
{
    TSimulatedFlash flash;
    for (const TMemoryRange& range : image.WriteRanges()) {
        const int32_t lastStep = range.AddrTo() - (range.AddrTo() - range.AddrFrom()) % increment;
        for (int32_t address = range.AddrFrom(); address < lastStep + increment; ++address)
            flash[address] = image.ProgramData().GetValueOrErased(address);
    }
    return flash;
}

class FirmwareUpgradeOverTcp : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Folder = new QTemporaryDir;
        std::vector<std::pair<QString, QByteArray>> images;
        for (const auto& [name, type] : UpgradeImages) {
            const int processorNumber = QByteArray(name).endsWith("_AD") ? 1 : 0;
            images.emplace_back(QLatin1String(name),
                                HexText(SyntheticFirmware(ModuleTypeInfo(type).Processors[std::size_t(processorNumber)],
                                                          type, NewBuild)));
        }
        QString errors;
        Catalogue = new TFirmwareLoader(MakeFirmwareLibrary(Folder->path(), images, &errors));
        ASSERT_TRUE(Catalogue->LoadErrors().isEmpty()) << errors.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete Catalogue;
        delete Folder;
    }

    FirmwareUpgradeOverTcp()
    {
        Timings.LeaveDelay = 10;
        Timings.WriteInterval = 1;
        Timings.PageWriteInterval = 1;
    }

    // Modules of the type at addresses 0x20, 0x21, ... with their bootloaders, detected.
    void AddModules(TModuleType type, int count)
    {
        Classes.push_back(std::make_unique<TRegisteredModelClass>(type, TestModelClass(type)));
        for (int i = 0; i < count; ++i) {
            TSimulatedModule& module = Bus.Simulated.Add({type, uint8_t(0x20 + i), uint16_t(0x0100 + i), OldBuild, 0, {}});
            Bootloaders.Add(module);
        }
        ASSERT_TRUE(Bus.Connect(0));
        ASSERT_TRUE(Bus.Detect(0x20, uint8_t(0x20 + count - 1), count, 10000));
    }
    // Upgrades every module; true once the upgrader has finished.
    bool Upgrade(int timeoutMs = 120000)
    {
        Upgrader = std::make_unique<TFirmwareUpgrader>(*Images, Timings);
        Upgrader->OnProgress = [this](TFirmwareUpgrader*, int current, int max) {
            EXPECT_LE(current, max);
            Progress.push_back(current);
            Max = max;
        };
        // The caller may free the upgrader as it finishes.
        Upgrader->OnFinish = [this](TFirmwareUpgrader* sender) {
            Error = sender->ErrorMessage();
            ++Finished;
            Upgrader.reset();
        };
        for (TModule* module : Bus.Installation.Modules())
            Upgrader->AddModule(module);
        Upgrader->Start();
        return WaitUntil([&] { return Finished > 0; }, timeoutMs);
    }
    // The images of the type and the flash each module holds for each of them.
    void ExpectWritten(TModuleType type)
    {
        const TFirmwares& images = Images->Firmwares()[type];
        const int increment = Bus.Installation.Modules().Count() > 1 ? 2 : 4;
        int total = 0;
        for (int m = 0; m < Bus.Installation.Modules().Count(); ++m) {
            EXPECT_FALSE(Bootloaders.Item(m).InBootloader());
            EXPECT_EQ(Bus.Installation.Modules().Item(m)->Build(), NewBuild);
            for (int i = 0; i < images.Count(); ++i) {
                const TFirmware& image = images.Item(i);
                EXPECT_TRUE(Bootloaders.Item(m).Flash(image.ProcessorNumber()) == ExpectedFlash(image, increment))
                    << "module " << m << ", image " << image.Name().toStdString();
            }
        }
        for (int i = 0; i < images.Count(); ++i)
            total += images.Item(i).WriteRangesSize();
        EXPECT_EQ(Max, total);
        EXPECT_EQ(Progress.back(), total);
    }

    static QTemporaryDir* Folder;
    static TFirmwareLoader* Catalogue;
    // The catalogue the upgrade takes its images from.
    const TFirmwareLoader* Images = Catalogue;
    std::vector<std::unique_ptr<TRegisteredModelClass>> Classes;
    TSimulatedInstallation Bus;
    TSimulatedBootloaders Bootloaders{Bus.Simulated};
    TFirmwareWriterTimings Timings;
    std::unique_ptr<TFirmwareUpgrader> Upgrader;
    std::vector<int> Progress;
    int Max = 0;
    int Finished = 0;
    QString Error;
};

QTemporaryDir* FirmwareUpgradeOverTcp::Folder = nullptr;
TFirmwareLoader* FirmwareUpgradeOverTcp::Catalogue = nullptr;

class FirmwareUpgradeOverTcpFamily : public FirmwareUpgradeOverTcp, public ::testing::WithParamInterface<TModuleType>
{
};

TEST_P(FirmwareUpgradeOverTcpFamily, TheImagesAreWrittenByteExactIntoTheSimulatedFlash)
{
    AddModules(GetParam(), 1);
    ASSERT_TRUE(Upgrade());
    EXPECT_EQ(Error, QString());
    ExpectWritten(GetParam());
    // From one image to the next the progress goes on from where it was.
    EXPECT_TRUE(std::is_sorted(Progress.begin(), Progress.end()));
}

// One module type per processor model; the analog module has two processors, 0xE059 and 0x6061.
INSTANTIATE_TEST_SUITE_P(ProcessorModels, FirmwareUpgradeOverTcpFamily,
                         ::testing::Values(TModuleType::KMQ10, TModuleType::KMQ40, TModuleType::KMQ46,
                                           TModuleType::KMQ56, TModuleType::KMQ48, TModuleType::KMQ53,
                                           TModuleType::KMQ04_20),
                         [](const auto& info) { return TypeName(info.param); });

// Wrong data written at the addresses is found by the verification, rewound to its page and
// written again.
class FirmwareUpgradeOverTcpMismatch
    : public FirmwareUpgradeOverTcp,
      public ::testing::WithParamInterface<std::pair<TModuleType, std::set<int32_t>>>
{
};

TEST_P(FirmwareUpgradeOverTcpMismatch, WrongDataIsRewoundToItsPageAndWrittenAgain)
{
    const auto& [type, mismatches] = GetParam();
    AddModules(type, 1);
    Bootloaders.Item(0).MismatchAt = mismatches;
    ASSERT_TRUE(Upgrade());
    EXPECT_EQ(Error, QString());
    ExpectWritten(type);
    EXPECT_TRUE(Bootloaders.Item(0).MismatchAt.empty());
    EXPECT_EQ(Bus.Installation.Log().filter(QStringLiteral("Received VerifyResult Data mismatch")).size(),
              qsizetype(mismatches.size()));
}

// 0x6047 erases its 64-byte pages and reports each new page ready (the first address starts a
// page, the second ends one); 0x4204 writes 2048-byte pages without erasing.
INSTANTIATE_TEST_SUITE_P(Processors, FirmwareUpgradeOverTcpMismatch,
                         ::testing::Values(std::pair{TModuleType::KMQ10, std::set<int32_t>{0xA40, 0xA4C, 0xABC}},
                                           std::pair{TModuleType::KMQ48, std::set<int32_t>{0x1000, 0x2010}}),
                         [](const auto& info) { return TypeName(info.param.first); });

TEST_F(FirmwareUpgradeOverTcp, ASilentModuleEndsTheUpgradeWithATimeOut)
{
    Timings.EnterTimeout = 50;
    Timings.Resends = 1;
    AddModules(TModuleType::KMQ10, 1);
    Bootloaders.Item(0).Silent = true;
    ASSERT_TRUE(Upgrade(10000));
    EXPECT_EQ(Error, QStringLiteral("The module did not answer in time."));
    EXPECT_TRUE(Bootloaders.Item(0).Flash().empty());
}

TEST_F(FirmwareUpgradeOverTcp, AnImageWhoseRecordsAreOutOfAddressOrderIsWrittenAsTheSortedOne)
{
    const THexBytes bytes = SyntheticFirmware(ModuleTypeInfo(TModuleType::KMQ48).Processors[0], TModuleType::KMQ48, NewBuild);
    QTemporaryDir folder;
    QString errors;
    const TFirmwareLoader descending(
        MakeFirmwareLibrary(folder.path(), {{QStringLiteral("KMQ48"), HexTextDescending(bytes)}}, &errors));
    ASSERT_TRUE(descending.LoadErrors().isEmpty()) << errors.toStdString();
    Images = &descending;
    AddModules(TModuleType::KMQ48, 1);
    ASSERT_TRUE(Upgrade());
    EXPECT_EQ(Error, QString());
    ExpectWritten(TModuleType::KMQ48);
    const TFirmware& sorted = Catalogue->Firmwares()[TModuleType::KMQ48].Item(0);
    EXPECT_TRUE(Bootloaders.Item(0).Flash() == ExpectedFlash(sorted, 4));
}

TEST_F(FirmwareUpgradeOverTcp, AGroupOfModulesOfOneTypeIsWrittenByBroadcast)
{
    AddModules(TModuleType::KMQ04_20, 3);
    ASSERT_TRUE(Upgrade());
    EXPECT_EQ(Error, QString());
    ExpectWritten(TModuleType::KMQ04_20);
    EXPECT_EQ(Bus.Simulated.RequestCount(0x66), 0);
}

} // namespace
