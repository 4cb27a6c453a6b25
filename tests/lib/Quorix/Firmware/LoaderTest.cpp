/*
 * Follows firmware images from hex text to the list a module is upgraded from. Most FirmwareImages
 * tests parse synthetic images in memory and look at build, processor, write ranges and kept
 * bytes. The FirmwareCatalogue tests share one library on disk, made before the first of them, and
 * open it with a loader of their own to check order and choice of images. The FirmwareLoading
 * tests hand the loader libraries that are unreadable or damaged, and expect empty lists and a
 * recorded reason, not an exception.
 */
#include "Quorix/Firmware/Loader.h"
#include "Quorix/Firmware/Parser.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "support/ExceptionMessage.h"
#include "support/FirmwareImages.h"
#include "support/FirmwareLibrary.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Adds a synthetic image of the type's processor model (processorNumber picks the second model of a
// two-processor type) to the list.
void AddSynthetic(TFirmwares& list, TModuleType type, uint16_t build, int processorNumber = 0)
{
    const QByteArray text = HexText(
        SyntheticFirmware(ModuleTypeInfo(type).Processors[std::size_t(processorNumber)], type, build));
    // The callback gets its own handle to the text; QByteArray is implicitly shared, so the bytes
    // are not copied.
    AddFirmware(list, type, QStringLiteral("IMAGE"), [text = text](TFirmwareParser& parser) { parser.ParseText(text); });
}

TEST(FirmwareImages, WriteRangesBuildAndLastPageFillPerProcessorModel)
{
    using T = TModuleType;
    struct Row
    {
        TModuleType Type;
        TMemoryRanges Ranges;
        int Kept; // program bytes, fill included
    };
    // Ranges include both ends: KMQ30 keeps 0x1F80B - 0x800 + 1 = 0x1F00C bytes. Kept can exceed
    // the sum of the ranges: those of KMQ10 cover 0x3800 + 1 bytes, yet 0x3806 are kept. Where a
    // fill exists it has a range of its own: for KMQ48, 0x7F1 program bytes and 15 of fill make
    // 0x800.
    const Row rows[] = {
        {T::KMQ10, {{0x800, 0x3FFF}, {0x200004, 0x200004}}, 0x3801 + 5},
        {T::KMQ16, {{0x800, 0x3FFF}, {0x200004, 0x200004}, {0xF00000, 0xF00004}}, 0x3801 + 5 + 5},
        {T::KMQ40, {{0x4000, 0x7DFF}, {0x10000, 0x10008}}, 0x3E01 + 9},
        {T::KMQ30, {{0x800, 0x1F80B}}, 0x1F00C},
        {T::KMQ46, {{0x800, 0x19B3F}, {0x1F400, 0x1F80B}}, 0x19340 + 0x40C},
        {T::KMQ56, {{0x1000, 0x10FF}, {0x2000, 0x27F0}, {0x27F1, 0x27FF}}, 0x100 + 0x800},
        {T::KMQ48, {{0x1000, 0x10FF}, {0x2000, 0x27F0}, {0x27F1, 0x27FF}}, 0x100 + 0x800},
        {T::KMQ53, {{0x1000, 0x10FF}, {0x2000, 0x27F0}}, 0x100 + 0x7F1},
        {T::KMQ04_20, {{0x1000, 0x10FF}, {0x2000, 0x27F0}, {0x27F1, 0x27FF}}, 0x100 + 0x800},
        {T::KMQ53_20, {{0x1000, 0x10FF}, {0x2000, 0x27F0}, {0x4000, 0x40FF}, {0x4100, 0x47FF}}, 0x100 + 0x7F1 + 0x800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(ModuleTypeInfo(row.Type).Name.data());
        TFirmwares list;
        AddSynthetic(list, row.Type, 0x2317);
        const TFirmware& image = list.Item(0);
        EXPECT_EQ(image.Build(), 0x2317);
        EXPECT_EQ(image.Processor(), ModuleTypeInfo(row.Type).Processors[0]);
        // The loop below indexes both lists, so the test has to stop here if their sizes differ.
        ASSERT_EQ(image.WriteRanges().size(), row.Ranges.size());
        for (std::size_t i = 0; i < row.Ranges.size(); ++i) {
            EXPECT_EQ(image.WriteRanges()[i].AddrFrom(), row.Ranges[i].AddrFrom()) << i;
            EXPECT_EQ(image.WriteRanges()[i].AddrTo(), row.Ranges[i].AddrTo()) << i;
        }
        EXPECT_EQ(image.ProgramData().Count(), row.Kept);
    }
}

// Each image is parsed from the same bytes twice, written in ascending and in descending address
// order; the ascending one is the reference.
TEST(FirmwareImages, RecordsOutOfAddressOrderGiveTheImageAndRangesOfTheSortedFile)
{
    // Run ranges with and without the fill of the last page, and fixed ranges.
    for (TModuleType type : {TModuleType::KMQ48, TModuleType::KMQ53_20, TModuleType::KMQ10}) {
        SCOPED_TRACE(ModuleTypeInfo(type).Name.data());
        const THexBytes bytes = SyntheticFirmware(ModuleTypeInfo(type).Processors[0], type, 0x2317);
        TFirmwares sorted;
        TFirmwares descending;
        // The pairs hold pointers because the list of pairs copies its elements, and the two lists
        // declared above have to be filled themselves.
        for (auto [list, text] : {std::pair{&sorted, HexText(bytes)}, std::pair{&descending, HexTextDescending(bytes)}})
            AddFirmware(*list, type, QStringLiteral("IMAGE"), [text = text](TFirmwareParser& parser) { parser.ParseText(text); });
        const TFirmware& expected = sorted.Item(0);
        const TFirmware& image = descending.Item(0);
        EXPECT_EQ(image.Build(), 0x2317);
        ASSERT_EQ(image.WriteRanges().size(), expected.WriteRanges().size());
        for (std::size_t i = 0; i < expected.WriteRanges().size(); ++i) {
            EXPECT_EQ(image.WriteRanges()[i].AddrFrom(), expected.WriteRanges()[i].AddrFrom()) << i;
            EXPECT_EQ(image.WriteRanges()[i].AddrTo(), expected.WriteRanges()[i].AddrTo()) << i;
        }
        ASSERT_EQ(image.ProgramData().Count(), expected.ProgramData().Count());
        // Bytes are matched by address and not by position, so the order in which the parser
        // stored them plays no part.
        for (const TFirmwareData& byte : expected.ProgramData())
            ASSERT_EQ(image.ProgramData().GetValueOrErased(byte.Address), byte.Value) << byte.Address;
    }
}

// The fill is the last 15 entries, 0x27F1 to 0x27FF, so Count() - 15 + i is the entry for address
// 0x27F1 + i.
TEST(FirmwareImages, TheFillOfTheLastPageIsErasedBytesAppendedInAscendingOrder)
{
    TFirmwares list;
    AddSynthetic(list, TModuleType::KMQ48, 0x2320);
    const TProgramData& data = list.Item(0).ProgramData();
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(data.Item(data.Count() - 15 + i).Address, 0x27F1 + i);
        EXPECT_EQ(data.Item(data.Count() - 15 + i).Value, 0xFF);
    }
    // The last real byte stays untouched by the fill. The pattern is computed from the full
    // address 0x080027F0, while the parsed data is looked up with 0x27F0.
    EXPECT_EQ(data.GetValueAt(0x27F0), PatternByte(0x080027F0));
}

// AddFirmware is given no processor number, yet the first image reports 0 and the second 1. A
// third image finds no place: it throws, and the count stays at 2.
TEST(FirmwareImages, TheTwoImagesOfTheAnalogModuleTakeTheTwoProcessorsInTurn)
{
    TFirmwares list;
    AddSynthetic(list, TModuleType::KMQ46, 0x2120, 0);
    AddSynthetic(list, TModuleType::KMQ46, 0x0102, 1);
    EXPECT_EQ(list.Item(0).Processor(), 0xE059);
    EXPECT_EQ(list.Item(0).ProcessorNumber(), 0);
    EXPECT_EQ(list.Item(1).Processor(), 0x6061);
    EXPECT_EQ(list.Item(1).ProcessorNumber(), 1);
    EXPECT_EQ(list.Item(1).Build(), 0x0102);
    EXPECT_EQ(list.Item(1).WriteRanges().back().AddrFrom(), 0xF003FC);
    EXPECT_ANY_THROW(AddSynthetic(list, TModuleType::KMQ46, 0x0102, 1));
    EXPECT_EQ(list.Count(), 2);
}

TEST(FirmwareImages, AnImageWithoutItsBuildBytesIsNotAdded)
{
    THexBytes bytes = SyntheticFirmware(0x6047, TModuleType::KMQ10, 0x1112);
    // Without this byte the build cannot be read. The message gives the address in decimal:
    // 0x200004 is 2097156.
    bytes.erase(0x200004);
    const QByteArray text = HexText(bytes);
    TFirmwares list;
    EXPECT_EQ(MessageOf([&] {
                  AddFirmware(list, TModuleType::KMQ10, QStringLiteral("KMQ10"),
                              [text = text](TFirmwareParser& parser) { parser.ParseText(text); });
              }),
              QStringLiteral("Could not find data for Addr 2097156"));
    // The failed image must not stay behind as a half-filled entry.
    EXPECT_TRUE(list.IsEmpty());
}

TEST(FirmwareImages, TheLibraryNamesSeventyEightImagesOfModulesWithAProcessor)
{
    const auto& resources = FirmwareResources();
    EXPECT_EQ(resources.size(), 78u);
    // A first processor of 0 marks a type that has none, and no image could be parsed for it.
    for (const TFirmwareResource& resource : resources)
        EXPECT_NE(ModuleTypeInfo(resource.Type).Processors[0], 0) << resource.Name;
}

// A two-pane glass panel that reports its PCB.
class TPcbModel : public TTestModel, public IPcbRevision
{
public:
    // The type is fixed to KMQ31, for which the library below holds two images, one per PCB.
    explicit TPcbModel(bool newPcb) : TTestModel(TModuleType::KMQ31), NewPcb(newPcb) {}
    bool IsNewPcb() override { return NewPcb; }
    bool NewPcb;
};

// A catalogue over a library made once for the suite by the build's tool.
class FirmwareCatalogue : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The folder has to outlive all tests of the suite, because QTemporaryDir deletes its
        // directory when it is destroyed.
        Folder = new QTemporaryDir;
        const auto image = [](TModuleType type, uint16_t build, int processorNumber = 0) {
            return HexText(SyntheticFirmware(ModuleTypeInfo(type).Processors[std::size_t(processorNumber)], type, build));
        };
        QString errors;
        // Library is assigned before the check below, so the pointer can be dereferenced even when
        // making the library failed and the path is empty.
        Library = new QString(MakeFirmwareLibrary(Folder->path(),
                                                  {{QStringLiteral("KMQ43"), image(TModuleType::KMQ43, 0x1935)},
                                                   {QStringLiteral("KMQ46_QUORIX"), image(TModuleType::KMQ46, 0x2120)},
                                                   {QStringLiteral("KMQ46_AD"), image(TModuleType::KMQ46, 0x0102, 1)},
                                                   {QStringLiteral("KMQ31_OLDPCB"), image(TModuleType::KMQ31, 0x2220)},
                                                   {QStringLiteral("KMQ31_NEWPCB"), image(TModuleType::KMQ31, 0x2221)},
                                                   {QStringLiteral("KMQ42"), image(TModuleType::KMQ42, 0x2221)},
                                                   {QStringLiteral("KMQ48"), image(TModuleType::KMQ48, 0x2320)}},
                                                  &errors));
        ASSERT_FALSE(Library->isEmpty()) << errors.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete Library;
        delete Folder;
    }

    // Keeps a test body from running without a library. The Catalogue member is constructed
    // earlier than this, and then with the empty path.
    void SetUp() override { ASSERT_FALSE(Library->isEmpty()); }

    static QTemporaryDir* Folder;
    static QString* Library;
    // Not static: each test has its own loader, so the option that one test switches on does not
    // reach the others.
    TFirmwareLoader Catalogue{*Library};
};

QTemporaryDir* FirmwareCatalogue::Folder = nullptr;
QString* FirmwareCatalogue::Library = nullptr;

// SetUpTestSuite passes KMQ31_OLDPCB before KMQ31_NEWPCB, but the catalogue lists them the other
// way round, so the order does not come from that call.
TEST_F(FirmwareCatalogue, PublishesTheImagesOfEveryTypeInLibraryOrder)
{
    const TFirmwareTable& table = Catalogue.Firmwares();
    EXPECT_TRUE(Catalogue.IsFirmwareAvailable());
    EXPECT_TRUE(Catalogue.LoadErrors().isEmpty()) << Catalogue.LoadErrors().join(QLatin1Char('\n')).toStdString();
    const TFirmwares& analog = table[TModuleType::KMQ46];
    ASSERT_EQ(analog.Count(), 2);
    EXPECT_EQ(analog.Item(0).Name(), QStringLiteral("KMQ46_QUORIX"));
    EXPECT_EQ(analog.Item(0).Processor(), 0xE059);
    EXPECT_EQ(analog.Item(1).Name(), QStringLiteral("KMQ46_AD"));
    EXPECT_EQ(analog.Item(1).Processor(), 0x6061);
    EXPECT_EQ(analog.Item(1).ProcessorNumber(), 1);
    const TFirmwares& glass = table[TModuleType::KMQ31];
    ASSERT_EQ(glass.Count(), 2);
    EXPECT_EQ(glass.Item(0).Name(), QStringLiteral("KMQ31_NEWPCB")); // the library's order, not the folder's
    EXPECT_EQ(glass.Item(1).Build(), 0x2220);
    EXPECT_EQ(table[TModuleType::KMQ48].Item(0).WriteRanges().back().AddrTo(), 0x27FF);
    EXPECT_TRUE(table[TModuleType::KMQ01].IsEmpty());
    EXPECT_EQ(Catalogue.PageSizes(0x4204), 2048);
    // Asked by processor model, not by module type; 0x6047 is the model the KMQ10 images in these
    // tests are made for.
    EXPECT_TRUE(Catalogue.HasErase(0x6047));
    EXPECT_FALSE(Catalogue.HasErase(0x6704));
}

// The history table marks 0x1534 as the end of its line for KMQ43. Builds it does not know, such
// as 0x1533 and 0, can be upgraded as long as the type has an image.
TEST_F(FirmwareCatalogue, CanUpgradeNeedsAnImageAndABuildThatIsNotTheLastOfItsLine)
{
    EXPECT_FALSE(Catalogue.CanUpgrade(TModuleType::KMQ43, 0x1534));
    EXPECT_TRUE(Catalogue.CanUpgrade(TModuleType::KMQ43, 0x1535));
    EXPECT_TRUE(Catalogue.CanUpgrade(TModuleType::KMQ43, 0x1533)); // not a known build
    EXPECT_TRUE(Catalogue.CanUpgrade(TModuleType::KMQ43, 0));
    EXPECT_FALSE(Catalogue.CanUpgrade(TModuleType::KMQ41, 0x1550)); // no image
    EXPECT_FALSE(Catalogue.CanUpgrade(TModuleType::KMQ41, 0));
    // The history table marks no build as critical, so the answer has to be false for every type,
    // with or without an image.
    for (int type = 0; type < ModuleTypeCount; ++type)
        for (uint16_t build : {0x0000, 0x0627, 0x1534, 0x2000})
            EXPECT_FALSE(Catalogue.HasCriticalUpgrade(TModuleType(type), build));
}

TEST_F(FirmwareCatalogue, FindUpgradeGivesTheImagesToWriteInOrder)
{
    const TFirmwareTable& table = Catalogue.Firmwares();
    auto analog = TModule::CreateNew<TTestModel>(TModuleType::KMQ46);
    // The expected pointers are addresses in the catalogue's own table: the result refers to its
    // entries, not to copies, and both processors get their image in order.
    EXPECT_EQ(Catalogue.FindUpgrade(*analog),
              (std::vector<const TFirmware*>{&table[TModuleType::KMQ46].Item(0), &table[TModuleType::KMQ46].Item(1)}));
    // KMQ31 also has two images, but only one is to be written, and the module's PCB decides
    // which.
    for (bool newPcb : {false, true}) {
        auto glass = TModule::CreateNew<TPcbModel>(newPcb);
        const auto images = Catalogue.FindUpgrade(*glass);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0]->Name(), newPcb ? QStringLiteral("KMQ31_NEWPCB") : QStringLiteral("KMQ31_OLDPCB"));
    }
    auto relay = TModule::CreateNew<TTestModel>(TModuleType::KMQ08);
    // A type without an image gives an empty list.
    EXPECT_TRUE(Catalogue.FindUpgrade(*relay).empty());
}

TEST_F(FirmwareCatalogue, TheQ32OptionWritesOneImageWithTheQ42Identity)
{
    auto module = TModule::CreateNew<TTestModel>(TModuleType::KMQ42);
    const TFirmware& q42 = Catalogue.Firmwares()[TModuleType::KMQ42].Item(0);
    EXPECT_EQ(Catalogue.FindUpgrade(*module), std::vector<const TFirmware*>{&q42});
    // Takes effect at the next FindUpgrade without loading again, so the reference q42 stays
    // usable for the comparisons below.
    Catalogue.SetFlashQ32_To_Q42(true);
    const auto images = Catalogue.FindUpgrade(*module);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NE(images[0], &q42);
    EXPECT_EQ(images[0]->Name(), q42.Name());
    EXPECT_EQ(images[0]->TypeId(), TModuleType::KMQ42);
    EXPECT_EQ(images[0]->Build(), q42.Build());
    // Compares addresses: the substitute is an object of its own but shares the program bytes with
    // the catalogue's entry.
    EXPECT_EQ(&images[0]->ProgramData(), &q42.ProgramData());
    EXPECT_EQ(images[0]->WriteRangesSize(), q42.WriteRangesSize());
}

// The catalogue is published once, with a list for every type, whatever the library holds.
TEST(FirmwareLoading, ALibraryThatCannotBeReadLeavesEveryListEmptyAndSaysWhy)
{
    QTemporaryDir folder;
    QFile garbage(folder.filePath(QStringLiteral("garbage.rcc")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a resource file");
    // Closing flushes the text to disk before the loader opens the file.
    garbage.close();
    struct Row
    {
        QString Path;
        QString Error;
    };
    // Each row gets one step further: a relative path, an absolute path to no file, and an
    // existing file that is no resource library.
    const Row rows[] = {
        {QStringLiteral("QuorixUpdate.rcc"), QStringLiteral("is not absolute")},
        {folder.filePath(QStringLiteral("missing.rcc")), QStringLiteral("was not found")},
        {garbage.fileName(), QStringLiteral("could not be opened")},
    };
    for (const Row& row : rows) {
        TFirmwareLoader catalogue(row.Path);
        const TFirmwareTable& table = catalogue.Firmwares();
        for (int type = 0; type < ModuleTypeCount; ++type)
            EXPECT_TRUE(table[TModuleType(type)].IsEmpty());
        ASSERT_EQ(catalogue.LoadErrors().size(), 1);
        EXPECT_TRUE(catalogue.LoadErrors()[0].contains(row.Error)) << catalogue.LoadErrors()[0].toStdString();
    }
}

TEST(FirmwareLoading, ADamagedImageIsSkippedAndTheOthersLoad)
{
    QTemporaryDir folder;
    const QByteArray damaged = HexText(SyntheticFirmware(0x6047, TModuleType::KMQ10, 0x1112));
    const QByteArray sound = HexText(SyntheticFirmware(0x6047, TModuleType::KMQ15, 0x1219));
    const QString library = MakeFirmwareLibrary(folder.path(), {{QStringLiteral("KMQ10"), damaged},
                                                                {QStringLiteral("KMQ15"), sound}});
    ASSERT_FALSE(library.isEmpty());
    // One byte of the image changes on disk.
    QFile file(library);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The images differ in their build, near their end.
    const QByteArray enciphered = EncipherFirmware(damaged);
    // The images may begin alike, so the search uses the last 64 enciphered bytes and steps back
    // to the start. With a size of 5000 and the tail found at 9000, the image starts at 9000 -
    // 4936 = 4064. If nothing is found, indexOf gives -1 and the result is negative.
    const qsizetype at = bytes.indexOf(enciphered.right(64)) - (enciphered.size() - 64);
    ASSERT_GE(at, 0);
    // XOR with a nonzero value is certain to change the byte, and the file keeps its length.
    bytes[at + 1000] = char(bytes[at + 1000] ^ 0x5A);
    // readAll left the position at the end; without the seek the bytes would be appended and the
    // first copy would stay intact.
    file.seek(0);
    file.write(bytes);
    file.close();

    TFirmwareLoader catalogue(library);
    EXPECT_TRUE(catalogue.Firmwares()[TModuleType::KMQ10].IsEmpty());
    ASSERT_EQ(catalogue.Firmwares()[TModuleType::KMQ15].Count(), 1);
    EXPECT_EQ(catalogue.Firmwares()[TModuleType::KMQ15].Item(0).Build(), 0x1219);
    // One error for one damaged image; only the start of its text is pinned, not the reason after
    // the colon.
    ASSERT_EQ(catalogue.LoadErrors().size(), 1);
    EXPECT_TRUE(catalogue.LoadErrors()[0].startsWith(QStringLiteral("The firmware image KMQ10 was skipped: ")));
}

} // namespace
