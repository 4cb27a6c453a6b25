/*
 * Checks the lookups behind a firmware image: bytes by address, page size and erase by processor
 * model, and images by name. The tests share no state and build their own data in memory. Each
 * covers hits as well as misses, which raise, give an erased byte or return null depending on the
 * call.
 */
#include "Quorix/Firmware.h"
#include "support/ExceptionMessage.h"

#include <gtest/gtest.h>

using namespace Quorix;
using namespace QuorixTest;

namespace {

TEST(ProgramData, TheFirstByteAddedAtAnAddressIsTheOneFoundAndAMissingOneIsNamedOrErased)
{
    TProgramData data;
    data.Add(0x1000, 0x11);
    data.Add(0x1001, 0x22);
    data.Add(0x1000, 0x33); // a HEX file may give an address twice
    // The repeated address still counts as an entry, yet lookups keep giving 0x11 and not 0x33.
    EXPECT_EQ(data.Count(), 3);
    EXPECT_EQ(data.GetValueAt(0x1000), 0x11);
    EXPECT_EQ(data.GetValueAt(0x1001), 0x22);
    EXPECT_EQ(data.GetValueOrErased(0x1002), 0xFF);
    // The message gives the address in decimal: 0x1002 is 4098.
    EXPECT_EQ(MessageOf([&] { data.GetValueAt(0x1002); }), QStringLiteral("Could not find data for Addr 4098"));
}

TEST(ProcessorModels, PageSizeAndEraseOfEveryModelAndNoOthers)
{
    struct Row
    {
        TMicroControllerModel Model;
        int PageSize;
        bool HasErase;
    };
    const Row rows[] = {{0x6047, 64, true},    {0x2B30, 64, true},    {0x6061, 1024, false}, {0xE059, 1024, false},
                        {0x4004, 1024, false}, {0x4204, 2048, false}, {0x4504, 2048, false}, {0x6704, 2048, false}};
    // Equal sizes, with every row found below, mean that a model added to the table needs a row
    // here too.
    ASSERT_EQ(FirmwareProcessorModels().size(), std::size(rows));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Model);
        EXPECT_EQ(ProcessorModelInfo(row.Model).PageSize, row.PageSize);
        EXPECT_EQ(ProcessorModelInfo(row.Model).HasErase, row.HasErase);
    }
    EXPECT_ANY_THROW(ProcessorModelInfo(0x1234));
    TProgramData data;
    // The model is unknown and the data empty, so no build number can be read.
    EXPECT_EQ(MessageOf([&] { ReadFirmwareBuild(0x1234, TModuleType::KMQ08, data); }),
              QStringLiteral("Could not determine build number of FW"));
}

TEST(Firmwares, FindByNameMatchesTheWholeNameWithItsCase)
{
    TFirmwares list;
    auto data = std::make_shared<const TProgramData>();
    list.Add(std::make_unique<TFirmware>(QStringLiteral("KMQ31_NEWPCB"), TModuleType::KMQ31, 0x1408, 0xE059, data,
                                         TMemoryRanges{}, 0));
    // The result points at the list's own item, not at a copy.
    EXPECT_EQ(list.FindByName(QStringLiteral("KMQ31_NEWPCB")), &list.Item(0));
    EXPECT_EQ(list.FindByName(QStringLiteral("kmq31_newpcb")), nullptr);
    EXPECT_EQ(list.FindByName(QStringLiteral("KMQ31")), nullptr);
}

} // namespace
