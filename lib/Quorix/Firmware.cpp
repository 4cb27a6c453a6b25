/*
 * Holds the program bytes of firmware images and the tables that describe them per processor
 * model. FirmwareLayout gives the addresses to keep from a HEX file and, for models with fixed
 * ranges, the ones to send. ReadFirmwareBuild takes the build number from the kept bytes, so the
 * read ranges must cover the addresses it uses. A new model has to be entered in the model list,
 * ProcessorModelInfo, FirmwareLayout and ReadFirmwareBuild, and in the two run-range predicates
 * where they apply.
 */
#include "Quorix/Firmware.h"

#include "Quorix/Exception.h"
#include "Quorix/Firmware/LibraryPassword.h"
#include "Quorix/Translate.h"

#include <algorithm>
#include <initializer_list>

namespace Quorix {

namespace {

constexpr TMicroControllerModel Pic18 = 0x6047;
constexpr TMicroControllerModel Pic16 = 0x2B30;
constexpr TMicroControllerModel Pic18Analog = 0x6061;
constexpr TMicroControllerModel Pic18Large = 0xE059;
constexpr TMicroControllerModel Stm4004 = 0x4004;
constexpr TMicroControllerModel Stm4204 = 0x4204;
constexpr TMicroControllerModel Stm4504 = 0x4504;
constexpr TMicroControllerModel Stm6704 = 0x6704;

// The kept addresses of the run-range models, before 0x08000000 is subtracted.
constexpr TMemoryRange FlashReadRange{0x08001000, 0x0FFFFFFF};

// Module types whose 0x6047 images also carry the configuration bytes at 0xF00000.
bool HasConfigurationBytes(TModuleType type)
{
    switch (type) {
    case TModuleType::KMQ16:
    case TModuleType::KMQ17:
    case TModuleType::KMQ27:
    case TModuleType::KMQ39:
    case TModuleType::KMQ13:
    case TModuleType::KMQ16_10:
    case TModuleType::KMQ17_10:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void UnknownBuildLocation()
{
    throw Exception(Tr("Quorix.Firmware", "Could not determine build number of FW"));
}

// Four bytes read as the four hexadecimal digits of the build.
uint16_t DigitsBuild(const TProgramData& data, std::initializer_list<int32_t> addresses)
{
    // The bytes hold the digit values themselves, not characters: 1, 2, 3, 4 give 0x1234.
    int build = 0;
    for (int32_t address : addresses)
        build = build * 0x10 + data.GetValueAt(address);
    return uint16_t(build);
}

// The two addresses are passed apart because the byte order differs between models. Bytes 0x12 and
// 0x34 give 0x1234.
uint16_t WordBuild(const TProgramData& data, int32_t high, int32_t low)
{
    return uint16_t(data.GetValueAt(high) * 0x100 + data.GetValueAt(low));
}

} // namespace

QString FirmwareLibraryPassword()
{
    return QString::fromLatin1(FirmwareLibraryPasswordText);
}

// The item list keeps repeated addresses in file order, while the pages serve the look-ups.
// Address 0x1234 lies in page 0x12 at offset 0x34.
void TProgramData::Add(int32_t address, uint8_t value)
{
    FItems.push_back({address, value});
    TPage& page = FPages[address >> PageBits];
    const std::size_t offset = std::size_t(address & ((1 << PageBits) - 1));
    // The first byte added at an address wins; a later one is kept in the item list only.
    if (!page.Present[offset]) {
        page.Present[offset] = true;
        page.Values[offset] = value;
    }
}

// Gives the page only if the byte itself is present, so callers can read the value without another
// check. A page alone proves nothing, since it exists as soon as one of its 256 bytes was added.
const TProgramData::TPage* TProgramData::FindPage(int32_t address) const
{
    const auto it = FPages.find(address >> PageBits);
    if (it == FPages.end() || !it->second.Present[std::size_t(address & ((1 << PageBits) - 1))])
        return nullptr;
    return &it->second;
}

bool TProgramData::Contains(int32_t address) const
{
    return FindPage(address) != nullptr;
}

uint8_t TProgramData::GetValueAt(int32_t address) const
{
    const TPage* page = FindPage(address);
    if (!page)
        throw Exception(Tr("Quorix.Firmware", "Could not find data for Addr ") + QString::number(address));
    return page->Values[std::size_t(address & ((1 << PageBits) - 1))];
}

uint8_t TProgramData::GetValueOrErased(int32_t address) const
{
    const TPage* page = FindPage(address);
    return page ? page->Values[std::size_t(address & ((1 << PageBits) - 1))] : 0xFF;
}

// The program data must not be null, because ProgramData() dereferences it unchecked.
TFirmware::TFirmware(QString name, TModuleType typeId, uint16_t build, TMicroControllerModel processor,
                     std::shared_ptr<const TProgramData> programData, TMemoryRanges writeRanges, int processorNumber)
    : FName(std::move(name)), FTypeId(typeId), FBuild(build), FProcessor(processor),
      FProgramData(std::move(programData)), FWriteRanges(std::move(writeRanges)), FProcessorNumber(processorNumber)
{
}

int TFirmware::WriteRangesSize() const
{
    int size = 0;
    for (const TMemoryRange& range : FWriteRanges)
        size += range.Size();
    return size;
}

// With equal names the image loaded first is found.
const TFirmware* TFirmwares::FindByName(const QString& name) const
{
    for (const auto& firmware : FItems)
        if (firmware->Name() == name)
            return firmware.get();
    return nullptr;
}

const std::vector<TMicroControllerModel>& FirmwareProcessorModels()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<TMicroControllerModel> models{Pic18,   Pic16,   Pic18Analog, Pic18Large,
                                                           Stm4004, Stm4204, Stm4504,     Stm6704};
    return models;
}

TProcessorModelInfo ProcessorModelInfo(TMicroControllerModel model)
{
    switch (model) {
    case Pic18:
    case Pic16: return {64, true};
    case Pic18Analog:
    case Pic18Large:
    case Stm4004: return {1024, false};
    case Stm4204:
    case Stm4504:
    case Stm6704: return {2048, false};
    // Raising keeps a caller from working with a page size of 0.
    default: throw Exception(Tr("Quorix.Firmware", "Processor not supported"));
    }
}

bool HasRunWriteRanges(TMicroControllerModel model)
{
    return model == Stm4004 || model == Stm4204 || model == Stm4504 || model == Stm6704;
}

// These are the models of HasRunWriteRanges without Stm4504; a model added here belongs there too.
bool FillsLastPage(TMicroControllerModel model)
{
    return model == Stm4004 || model == Stm4204 || model == Stm6704;
}

// The read ranges decide what the parser keeps, the write ranges what is sent, and the two may
// differ. For Pic18 the bytes 0x200004 to 0x200007 must be read because they hold the build
// digits, though only the first of them is in a write range.
TFirmwareLayout FirmwareLayout(TMicroControllerModel model, TModuleType type)
{
    switch (model) {
    case Pic18: {
        TFirmwareLayout layout{{{0x000800, 0x004000}, {0x200004, 0x200008}}, {{0x000800, 0x003FFF}, {0x200004, 0x200004}}};
        if (HasConfigurationBytes(type)) {
            layout.ReadRanges.push_back({0xF00000, 0xF00004});
            layout.WriteRanges.push_back({0xF00000, 0xF00004});
        }
        return layout;
    }
    case Pic16: return {{{0x004000, 0x007E00}, {0x010000, 0x010008}}, {{0x004000, 0x007DFF}, {0x010000, 0x010008}}};
    case Pic18Analog: return {{{0x000800, 0x008000}, {0xF003F0, 0xF00400}}, {{0x000800, 0x007FFF}, {0xF003FC, 0xF003FF}}};
    case Pic18Large:
        // This type leaves out 0x019B40 to 0x01F3FF when sending. Both variants still include
        // 0x01F80A and 0x01F80B, which hold the build.
        if (type == TModuleType::KMQ46)
            return {{{0x000800, 0x0FFFFF}}, {{0x000800, 0x019B3F}, {0x01F400, 0x01F80B}}};
        return {{{0x000800, 0x0FFFFF}}, {{0x000800, 0x01F80B}}};
    // An unknown model gets an empty layout here instead of an exception, unlike in
    // ProcessorModelInfo.
    default: return HasRunWriteRanges(model) ? TFirmwareLayout{{FlashReadRange}, {}} : TFirmwareLayout{};
    }
}

uint16_t ReadFirmwareBuild(TMicroControllerModel model, TModuleType type, const TProgramData& data)
{
    switch (model) {
    case Pic18: return DigitsBuild(data, {0x200004, 0x200005, 0x200006, 0x200007});
    case Pic16: return DigitsBuild(data, {0x10000, 0x10002, 0x10004, 0x10006});
    case Pic18Analog: return WordBuild(data, 0xF003FE, 0xF003FF);
    // The high byte lies at the higher address here, the reverse of the other models that store a
    // word.
    case Pic18Large: return WordBuild(data, 0x1F80B, 0x1F80A);
    case Stm4004:
    case Stm4204:
    // Kept addresses, with 0x08000000 already subtracted: 0x101E stands at 0x0800101E in the HEX
    // file.
    case Stm4504: return WordBuild(data, 0x101E, 0x101F);
    case Stm6704:
        // For this model the place of the build depends on the module type as well, so the type
        // passed in must be that of the image.
        if (type == TModuleType::KMQ53_20 || type == TModuleType::KMQ53_21)
            return WordBuild(data, 0x401E, 0x401F);
        return WordBuild(data, 0x201E, 0x201F);
    default: UnknownBuildLocation();
    }
}

} // namespace Quorix
