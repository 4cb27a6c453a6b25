/*
 * Reads the firmware images from a library file on a background thread and hands them over in one
 * step to readers, who wait until then. The constructor fills the build histories and processor
 * tables, then starts the thread; run registers the library, walks the fixed resource list and
 * turns each resource into an image through AddFirmware. The loaded handler then runs on that same
 * thread, adds the alternative Q42 image and publishes. Publication is the only handover between
 * threads: what it covers is complete before the table pointer is set, and the queries afterwards
 * just read it.
 */
#include "Quorix/Firmware/Loader.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Exception.h"
#include "Quorix/Firmware/Parser.h"
#include "Quorix/Format.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QResource>

#include <algorithm>
#include <vector>

namespace Quorix {

namespace {

// With QtInfoMsg as the threshold, debug messages of this category are off by default, while
// warnings such as those of LogError appear.
Q_LOGGING_CATEGORY(lcFirmwareLoader, "quorix.firmware", QtInfoMsg)

// The run-range models keep addresses from 0x08001000 on and store them this much lower.
constexpr int32_t FlashBase = 0x08000000;

// Each registration of a library gets its own resource root.
std::atomic<int> LibraryRegistrations = 0;

// The write ranges of the kept bytes in address order, whatever the order of the file's records:
// a new range wherever an address is more than one above the one before.
TMemoryRanges RunWriteRanges(const TProgramData& data)
{
    // The addresses are copied out for sorting, so the data keeps its own order. Addresses 0x1000,
    // 0x1001 and 0x1004 give the ranges 0x1000 to 0x1001 and 0x1004 to 0x1004; a repeated address
    // sets the same end again and opens no range.
    std::vector<int32_t> addresses;
    addresses.reserve(std::size_t(data.Count()));
    for (const TFirmwareData& byte : data)
        addresses.push_back(byte.Address);
    std::sort(addresses.begin(), addresses.end());
    TMemoryRanges ranges;
    for (int32_t address : addresses) {
        if (ranges.empty() || address > ranges.back().AddrTo() + 1)
            ranges.push_back({address, address});
        else
            ranges.back().SetAddrTo(address);
    }
    return ranges;
}

// Extends the last write range up to the end of its page, with erased bytes.
void FillLastPage(TProgramData& data, TMemoryRanges& ranges, int pageSize)
{
    if (ranges.empty())
        return;
    // The last range must be the one with the highest addresses, since the fill starts right
    // behind it.
    const int32_t end = ranges.back().AddrTo();
    if ((end + 1) % pageSize == 0)
        return;
    // With a page size of 0x40 and an end of 0x1009, this gives (0x100A / 0x40 + 1) * 0x40 - 1 =
    // 0x103F, the last address of that page.
    const int32_t fillTo = ((end + 1) / pageSize + 1) * pageSize - 1;
    // The fill becomes a range of its own that adjoins the one before it, and the loop below
    // supplies a byte for each of its addresses.
    ranges.push_back({end + 1, fillTo});
    for (int32_t address = end + 1; address <= fillTo; ++address)
        data.Add(address, 0xFF);
}

} // namespace

void AddFirmware(TFirmwares& list, TModuleType type, const QString& name,
                 const std::function<void(TFirmwareParser& parser)>& parse)
{
    const TModuleTypeInfo& info = ModuleTypeInfo(type);
    // On a multi-processor type the count of images already in the list picks the processor, so
    // the first image gets number 0 and the next one 1: the order of the calls matters. The size
    // check keeps the index below within Processors.
    int processorNumber = 0;
    if (info.MultiProcessor) {
        processorNumber = list.Count();
        if (processorNumber >= int(info.Processors.size()))
            throw Exception(Format(Tr("Quorix.Firmware.Loader", "Module type %s has no processor for image %s"),
                                   {QString(info.Name), name}));
    }
    const TMicroControllerModel processor = info.Processors[std::size_t(processorNumber)];

    // The read ranges have to be in the parser before parse runs, because bytes are filtered while
    // the lines are read.
    TFirmwareLayout layout = FirmwareLayout(processor, type);
    TFirmwareParser parser;
    parser.ReadRanges() = layout.ReadRanges;
    TMemoryRanges writeRanges = std::move(layout.WriteRanges);
    parse(parser);
    std::unique_ptr<TProgramData> data = parser.TakeProgramData();
    // These models work with lowered addresses: a byte read at 0x08001000 is kept at 0x1000. Their
    // write ranges follow the bytes really present instead of the layout, so gaps in the image are
    // not written.
    if (HasRunWriteRanges(processor)) {
        auto moved = std::make_unique<TProgramData>();
        for (const TFirmwareData& byte : *data)
            moved->Add(byte.Address - FlashBase, byte.Value);
        data = std::move(moved);
        writeRanges = RunWriteRanges(*data);
    }
    // The build number is looked up after the addresses were lowered and before fill bytes join
    // the data.
    const uint16_t build = ReadFirmwareBuild(processor, type, *data);
    // The fill concerns the type's first image; the types of these models have one image each.
    if (FillsLastPage(processor) && list.IsEmpty())
        FillLastPage(*data, writeRanges, ProcessorModelInfo(processor).PageSize);
    // This is the only change to the list and it comes last, so an exception in any step above
    // leaves the list as it was.
    list.Add(std::make_unique<TFirmware>(name, type, build, processor, std::move(data), std::move(writeRanges),
                                         processorNumber));
}

const std::vector<TFirmwareResource>& FirmwareResources()
{
    using T = TModuleType;
    // The names serve both as resource names and as image names; FindUpgrade looks up the two
    // KMQ31 entries by these exact strings. Where a type has two entries, their order here is
    // their order in the type's list.
    static const std::vector<TFirmwareResource> resources{
        {"KMQ04_20", T::KMQ04_20}, {"KMQ06_20", T::KMQ06_20}, {"KMQ10", T::KMQ10},
        {"KMQ15", T::KMQ15}, {"KMQ16", T::KMQ16}, {"KMQ17", T::KMQ17},
        {"KMQ18", T::KMQ18}, {"VIZ21", T::VIZ21}, {"KMQ22", T::KMQ22},
        {"KMQ23", T::KMQ23}, {"KMQ24", T::KMQ24}, {"KMQ26", T::KMQ26},
        {"KMQ27", T::KMQ27}, {"KMQ29", T::KMQ29}, {"KMQ30", T::KMQ30},
        {"KMQ31_NEWPCB", T::KMQ31}, {"KMQ31_OLDPCB", T::KMQ31}, {"KMQ32", T::KMQ32},
        {"KMQ33", T::KMQ33}, {"KMQ34", T::KMQ34}, {"KMQ35_10", T::KMQ35_10},
        {"KMQ16_20", T::KMQ16_20}, {"KMQ17_20", T::KMQ17_20}, {"KMQ38", T::KMQ38},
        {"KMQ39", T::KMQ39}, {"KMQ40", T::KMQ40}, {"KMQ41", T::KMQ41},
        {"KMQ35", T::KMQ35}, {"KMQ42", T::KMQ42}, {"KMQ43", T::KMQ43},
        {"KMQ44", T::KMQ44}, {"KMQ45", T::kmQ45}, {"KMMETEO", T::kmMETEO},
        {"KMQ46_QUORIX", T::KMQ46}, {"KMQ46_AD", T::KMQ46}, {"KMQ47", T::KMQ47},
        {"KMQ48", T::KMQ48}, {"KMQ49", T::KMQ49}, {"KMQ50", T::KMQ50},
        {"KMQ51", T::KMQ51}, {"KMQ52", T::KMQ52}, {"KMQ53", T::KMQ53},
        {"KMQ30_2", T::KMQ30_2}, {"KMQ31_2", T::KMQ31_2}, {"KMQ32_2", T::KMQ32_2},
        {"KMQ42_2", T::KMQ42_2}, {"KMQ38_2", T::KMQ38_2}, {"KMQ55", T::KMQ55},
        {"KMQ54", T::KMQ54}, {"KMQ13", T::KMQ13}, {"KMQ56", T::KMQ56},
        {"KMKP", T::KMKP}, {"KMPIR_20", T::KMPIR_20}, {"KMIN", T::KMIN},
        {"KMQ41_2", T::KMQ41_2}, {"KMQ16_10", T::KMQ16_10}, {"KMQ17_10", T::KMQ17_10},
        {"KMQ29_10", T::KMQ29_10}, {"KMQ58_20", T::KMQ58_20}, {"KMDALI_MAIN", T::KMDALI},
        {"KMQ59_20", T::KMQ59_20}, {"KMQ60_20", T::KMQ60_20}, {"KMQ48_20", T::KMQ48_20},
        {"KMQ49_20", T::KMQ49_20}, {"KMQ50_20", T::KMQ50_20}, {"KMQ51_20", T::KMQ51_20},
        {"KMQ61_20", T::KMQ61_20}, {"KMQ30_20", T::KMQ30_20}, {"KMQ31_20", T::KMQ31_20},
        {"KMQ32_20", T::KMQ32_20}, {"KMQ33_20", T::KMQ33_20}, {"KMQ35_20", T::KMQ35_20},
        {"KMDALI_20_MAIN", T::KMDALI_20}, {"KMQ53_20", T::KMQ53_20}, {"KMQ42_20", T::KMQ42_20},
        {"KMQ53_21", T::KMQ53_21}, {"KMQ29_20", T::KMQ29_20}, {"KMQ36_20", T::KMQ36_20},
    };
    return resources;
}

void BuildFirmwares(TFirmwareTable& table, const std::function<bool(const QString& name)>& has,
                    const std::function<void(TFirmwareParser& parser, const QString& name)>& parse,
                    const std::function<void(const QString& name, const QString& reason)>& skipped)
{
    for (const TFirmwareResource& resource : FirmwareResources()) {
        const QString name = QLatin1String(resource.Name);
        // A resource the source lacks is passed over silently; skipped hears only of images that
        // were there and failed.
        if (!has(name))
            continue;
        // The try block encloses one image, so a failure ends that image alone and the loop goes
        // on.
        try {
            AddFirmware(table[resource.Type], resource.Type, name,
                        [&](TFirmwareParser& parser) { parse(parser, name); });
        } catch (const std::exception& e) {
            skipped(name, QString::fromUtf8(e.what()));
        }
    }
}

TFirmwareLoader::TFirmwareLoader(const QString& libraryPath)
{
    // The histories and processor tables are complete before the thread starts and are not changed
    // later, so their readers need no lock and no wait.
    LoadHistories(FHistories);
    for (TMicroControllerModel model : FirmwareProcessorModels()) {
        FPageSizes.Add(model, ProcessorModelInfo(model).PageSize);
        FHasErase.Add(model, ProcessorModelInfo(model).HasErase);
    }
    // Starting the thread must stay the last step: its handler uses the other members and may run
    // before this assignment is finished. That is why FirmwaresLoaded works with its sender
    // argument and not with FLoaderTread.
    FLoaderTread = std::make_unique<TFirmwareLoaderThread>(
        libraryPath, [this](TFirmwareLoaderThread* sender) { FirmwaresLoaded(sender); });
}

TFirmwareLoader::~TFirmwareLoader()
{
    // The handler captured this, so the object has to stay alive until run has returned.
    FLoaderTread->wait();
}

bool TFirmwareLoader::IsFirmwareAvailable() const
{
    // The acquire load pairs with the release store in Publish: whoever sees a pointer here also
    // sees the finished table, the load errors and the alternative image.
    return FFirmwares.load(std::memory_order_acquire) != nullptr;
}

const TFirmwareTable& TFirmwareLoader::Firmwares() const
{
    QMutexLocker lock(&FPublishMutex);
    // The wait gives up the mutex while it sleeps, which lets Publish take it. The condition is
    // tested again after each wake-up, since a timeout or a spurious wake-up proves nothing.
    while (!IsFirmwareAvailable())
        FPublished.wait(&FPublishMutex, WaitStep);
    // The reference may outlive the lock because the published table is not replaced afterwards.
    return *FFirmwares.load(std::memory_order_acquire);
}

QStringList TFirmwareLoader::LoadErrors() const
{
    // Called just to wait; once the table is published the errors no longer change and can be read
    // without the mutex.
    Firmwares();
    return FLoadErrors;
}

void TFirmwareLoader::FirmwaresLoaded(TFirmwareLoaderThread* sender)
{
    std::unique_ptr<TFirmwareTable> firmwares = std::move(sender->List());
    // Readers are promised a table, so a missing list is replaced by an empty one instead of
    // publishing null, which would keep them waiting.
    if (!firmwares)
        firmwares = std::make_unique<TFirmwareTable>();
    QStringList errors = sender->Errors();
    // The alternative image has the identity of the last Q42 image and takes its program from
    // that same image, so the option changes nothing in what is written.
    try {
        const TFirmwares& q42 = (*firmwares)[TModuleType::KMQ42];
        if (!q42.IsEmpty()) {
            const TFirmware& last = q42.Item(q42.Count() - 1);
            FQ42_To_Q32_Firmware = std::make_unique<TFirmware>(last.Name(), last.TypeId(), last.Build(), last.Processor(),
                                                               last.SharedProgramData(), last.WriteRanges(),
                                                               last.ProcessorNumber());
        }
    } catch (const std::exception& e) {
        // A failure here becomes one more load error, because Publish has to be reached for the
        // waiting readers to go on.
        errors << QString::fromUtf8(e.what());
    }
    Publish(std::move(firmwares), errors);
}

void TFirmwareLoader::Publish(std::unique_ptr<TFirmwareTable> firmwares, const QStringList& errors)
{
    {
        // Holding the mutex keeps the store from falling between a reader's test and its wait,
        // where the wake-up would be missed until the next WaitStep. The errors and the owning
        // pointer are set before the release store, as readers rely on them once they see the
        // pointer.
        QMutexLocker lock(&FPublishMutex);
        FLoadErrors = errors;
        FFirmwareStore = std::move(firmwares);
        FFirmwares.store(FFirmwareStore.get(), std::memory_order_release);
        FPublished.wakeAll();
    }
    // Emitted after the mutex is released: a directly connected receiver may call Firmwares, which
    // locks the same non-recursive mutex.
    Q_EMIT FPublication->Published();
}

bool TFirmwareLoader::CanUpgrade(TModuleType type, uint16_t build) const
{
    // This waits for the images if they are not published yet.
    if (Firmwares()[type].IsEmpty())
        return false;
    // A build that is not in the history counts as upgradable, as does build 0, for which no
    // lookup is made.
    if (build != 0)
        if (const TFirmwareHistory* history = Histories(type).FindBuild(build))
            return !history->IsNotFurtherUpdatable();
    return true;
}

std::vector<const TFirmware*> TFirmwareLoader::FindUpgrade(TModule& module) const
{
    const TFirmwares& images = Firmwares()[module.TypeId()];
    std::vector<const TFirmware*> result;
    if (module.TypeId() == TModuleType::KMQ31) {
        // The board revision decides between the two images, and exactly one is written. If that
        // image was skipped while loading, the result is empty; the other board's image is not
        // used in its place.
        const bool newPcb = GetInterface<IPcbRevision>(&module).IsNewPcb();
        if (const TFirmware* image = images.FindByName(QLatin1String(newPcb ? "KMQ31_NEWPCB" : "KMQ31_OLDPCB")))
            result.push_back(image);
        return result;
    }
    // The alternative image stands in for the type's whole list. Without the option, or when no
    // such image could be built, the normal images below are used.
    if (module.TypeId() == TModuleType::KMQ42 && FFlashQ32_To_Q42 && FQ42_To_Q32_Firmware) {
        result.push_back(FQ42_To_Q32_Firmware.get());
        return result;
    }
    for (int i = 0; i < images.Count(); ++i)
        result.push_back(&images.Item(i));
    return result;
}

std::vector<const TFirmwareHistory*> TFirmwareLoader::GetCriticalUpgradesFromCurrentBuild(TModuleType type,
                                                                                           uint16_t build) const
{
    std::vector<const TFirmwareHistory*> result;
    // A build that cannot be upgraded has no critical upgrades to offer, whatever the table lists
    // above it.
    if (!CanUpgrade(type, build))
        return result;
    const TFirmwareHistories& histories = Histories(type);
    // The comparison is strict: with critical builds 20 and 25 in the table, build 20 yields just
    // 25.
    for (int i = 0; i < histories.Count(); ++i)
        if (histories.Item(i).Build() > build && histories.Item(i).IsCritical())
            result.push_back(&histories.Item(i));
    return result;
}

bool TFirmwareLoader::HasCriticalUpgrade(TModuleType type, uint16_t build) const
{
    return !GetCriticalUpgradesFromCurrentBuild(type, build).empty();
}

TFirmwareLoaderThread::TFirmwareLoaderThread(QString libraryPath, TFirmwareLoadedEventHandler loadedEvent)
    : FLibraryPath(std::move(libraryPath)), FEvent(std::move(loadedEvent))
{
    // Every member is initialised by now, and as the class is final, run already resolves to the
    // override below.
    start();
}

TFirmwareLoaderThread::~TFirmwareLoaderThread()
{
    // The thread must have ended before its members and the QThread base are destroyed.
    wait();
}

void TFirmwareLoaderThread::run()
{
    // Created before loading, so the handler finds a table of empty lists even when the library
    // cannot be read.
    FList = std::make_unique<TFirmwareTable>();
    try {
        LoadLibrary();
    } catch (const std::exception& e) {
        LogError(QString::fromUtf8(e.what()));
    }
    // Placed behind the try block so that it is reached after success and failure alike.
    FEvent(this);
}

void TFirmwareLoaderThread::LoadLibrary()
{
    if (!QDir::isAbsolutePath(FLibraryPath)) {
        LogError(Format(Tr("Quorix.Firmware.Loader", "The firmware library path \"%s\" is not absolute."), {FLibraryPath}));
        return;
    }
    if (!QFileInfo::exists(FLibraryPath)) {
        LogError(Format(Tr("Quorix.Firmware.Loader", "The firmware library \"%s\" was not found."), {FLibraryPath}));
        return;
    }
    // The atomic increment gives each loader in the process a different root. The first is
    // "/QuorixUpdate1", so its KMQ10 image is found at ":/QuorixUpdate1/KMQ10".
    const QString root = QStringLiteral("/QuorixUpdate%1").arg(++LibraryRegistrations);
    if (!QResource::registerResource(FLibraryPath, root)) {
        LogError(Format(Tr("Quorix.Firmware.Loader", "The firmware library \"%s\" could not be opened."), {FLibraryPath}));
        return;
    }
    BuildFirmwares(
        *FList, [&](const QString& name) { return QFile::exists(QLatin1Char(':') + root + QLatin1Char('/') + name); },
        [&](TFirmwareParser& parser, const QString& name) { parser.LoadFromEncryptedResourceName(root, name); },
        [&](const QString& name, const QString& reason) {
            LogError(Format(Tr("Quorix.Firmware.Loader", "The firmware image %s was skipped: %s"), {name, reason}));
        });
    // The registration is needed only while the resources are read; the images hold their bytes in
    // their own program data.
    QResource::unregisterResource(FLibraryPath, root);
}

void TFirmwareLoaderThread::LogError(const QString& message)
{
    // Errors are collected on the loader thread and read by the handler on that thread, so the
    // list needs no lock.
    FErrors << message;
    qCWarning(lcFirmwareLoader).noquote() << message;
}

} // namespace Quorix
