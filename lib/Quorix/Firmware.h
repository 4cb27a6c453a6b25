#pragma once

#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Enums.h"
#include "Quorix/Memory/Range.h"

#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// Firmware images: the program bytes of one image, the image with its build and write ranges, the
// images of each module type, and what the images of each processor model look like.
namespace Quorix {

// The file name of the firmware image library in the program's data folder.
inline constexpr const char* FirmwareLibraryFileName = "QuorixUpdate.rcc";

// The password of the library's container cipher: set when the program is configured
// (QUORIX_FIRMWARE_PASSWORD) and used by the library's build tool as well.
QString FirmwareLibraryPassword();

// One program byte.
struct TFirmwareData
{
    int32_t Address = 0;
    uint8_t Value = 0;
};

// The program bytes of an image in the order of its HEX file. A look-up finds the first byte that
// was added at an address, in constant time.
class TProgramData
{
public:
    void Add(int32_t address, uint8_t value);

    int Count() const { return int(FItems.size()); }
    const TFirmwareData& Item(int index) const { return FItems[std::size_t(index)]; }
    std::vector<TFirmwareData>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TFirmwareData>::const_iterator end() const { return FItems.end(); }

    bool Contains(int32_t address) const;
    // Raises "Could not find data for Addr " and the address in decimal when the image has no byte there.
    uint8_t GetValueAt(int32_t address) const;
    // The byte, or 0xFF (erased flash) where the image has none.
    uint8_t GetValueOrErased(int32_t address) const;

private:
    static constexpr int PageBits = 8;
    struct TPage
    {
        std::array<uint8_t, 1 << PageBits> Values{};
        std::bitset<1 << PageBits> Present;
    };
    const TPage* FindPage(int32_t address) const;

    std::vector<TFirmwareData> FItems;
    std::unordered_map<int32_t, TPage> FPages;
};

// One firmware image, immutable once built. An image may share its program data with another.
class TFirmware
{
public:
    TFirmware(QString name, TModuleType typeId, uint16_t build, TMicroControllerModel processor,
              std::shared_ptr<const TProgramData> programData, TMemoryRanges writeRanges, int processorNumber);

    const QString& Name() const { return FName; }
    TModuleType TypeId() const { return FTypeId; }
    uint16_t Build() const { return FBuild; }
    TMicroControllerModel Processor() const { return FProcessor; }
    const TProgramData& ProgramData() const { return *FProgramData; }
    const std::shared_ptr<const TProgramData>& SharedProgramData() const { return FProgramData; }
    // The inclusive address ranges the writer sends, in order.
    const TMemoryRanges& WriteRanges() const { return FWriteRanges; }
    // The summed sizes of the write ranges.
    int WriteRangesSize() const;
    // 0, or 1 for the second image of a two-processor module type.
    int ProcessorNumber() const { return FProcessorNumber; }

private:
    QString FName;
    TModuleType FTypeId;
    uint16_t FBuild;
    TMicroControllerModel FProcessor;
    std::shared_ptr<const TProgramData> FProgramData;
    TMemoryRanges FWriteRanges;
    int FProcessorNumber;
};

// The images of one module type in load order.
class TFirmwares
{
public:
    void Add(std::unique_ptr<TFirmware> firmware) { FItems.push_back(std::move(firmware)); }
    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    const TFirmware& Item(int index) const { return *FItems[std::size_t(index)]; }
    // The image whose name is exactly the name, or nullptr.
    const TFirmware* FindByName(const QString& name) const;

private:
    std::vector<std::unique_ptr<TFirmware>> FItems;
};

// One image list per module type value 0 to 97.
class TFirmwareTable
{
public:
    TFirmwares& operator[](TModuleType type) { return FLists[std::size_t(type)]; }
    const TFirmwares& operator[](TModuleType type) const { return FLists[std::size_t(type)]; }

private:
    std::array<TFirmwares, ModuleTypeCount> FLists;
};

// What the images of a processor model look like.
struct TProcessorModelInfo
{
    int PageSize = 0;
    // The model erases a page before it writes it.
    bool HasErase = false;
};

// The processor models that images are made for, in table order.
const std::vector<TMicroControllerModel>& FirmwareProcessorModels();
// The page size and erase flag of a model of the table; raises for any other model.
TProcessorModelInfo ProcessorModelInfo(TMicroControllerModel model);
// The models whose kept addresses lie 0x08000000 higher in the HEX file and whose write ranges are
// the runs of kept bytes.
bool HasRunWriteRanges(TMicroControllerModel model);
// Of those, the models whose last run is filled up to its page end.
bool FillsLastPage(TMicroControllerModel model);

// Where the bytes of an image of a processor model and module type lie.
struct TFirmwareLayout
{
    // The addresses of the HEX file that the parser keeps.
    TMemoryRanges ReadRanges;
    // The ranges the writer sends; empty for the models whose ranges are the runs of kept bytes.
    TMemoryRanges WriteRanges;
};
TFirmwareLayout FirmwareLayout(TMicroControllerModel model, TModuleType type);
// The build number an image carries in its program bytes. Raises "Could not find data for Addr "
// when a byte is missing and "Could not determine build number of FW" for a model outside the table.
uint16_t ReadFirmwareBuild(TMicroControllerModel model, TModuleType type, const TProgramData& data);

} // namespace Quorix
