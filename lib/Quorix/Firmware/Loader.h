#pragma once

#include "Quorix/Dictionary.h"
#include "Quorix/Firmware.h"
#include "Quorix/Firmware/History.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace Quorix {

class TFirmwareParser;
class TModule;

// Builds one image of the module type from HEX text that parse reads into the parser, and appends
// it to the type's list: the processor model and number from the module-type table, the kept
// bytes and write ranges of the model, the build number. Raises what parsing and the build
// number raise; the list is unchanged then.
void AddFirmware(TFirmwares& list, TModuleType type, const QString& name,
                 const std::function<void(TFirmwareParser& parser)>& parse);

// The image library's resources, in the order they are built, with their module types.
struct TFirmwareResource
{
    const char* Name;
    TModuleType Type;
};
const std::vector<TFirmwareResource>& FirmwareResources();

// Builds the images of the library's resources that the source has (has), in library order, into
// their types' lists with AddFirmware, each read by parse. An image that raises is left out and
// handed to skipped with the reason; the others are built all the same.
void BuildFirmwares(TFirmwareTable& table, const std::function<bool(const QString& name)>& has,
                    const std::function<void(TFirmwareParser& parser, const QString& name)>& parse,
                    const std::function<void(const QString& name, const QString& reason)>& skipped);

class TFirmwareLoaderThread;

// Tells once that the catalogue's images have been published. It is emitted on the loader thread:
// a receiver living on the UI thread gets it queued.
class TFirmwarePublication : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void Published();
};

// The firmware catalogue: the images of every module type, loaded in the background from the image
// library, and the known builds of every module type. The images become visible once, when the
// loader thread publishes them; that happens whatever the library holds (a missing library or a
// bad image is skipped and noted in LoadErrors), so a wait for them always ends.
class TFirmwareLoader
{
public:
    // Readers that wait for the images look again at least this often (ms).
    static constexpr int WaitStep = 200;

    // Starts loading the library at the absolute path (a relative path is refused); returns at once.
    explicit TFirmwareLoader(const QString& libraryPath);
    // Waits for the loader thread.
    ~TFirmwareLoader();
    TFirmwareLoader(const TFirmwareLoader&) = delete;
    TFirmwareLoader& operator=(const TFirmwareLoader&) = delete;

    // The images have been published; never waits. Ask this before any firmware question that
    // must not block.
    bool IsFirmwareAvailable() const;
    // The images of every module type; waits until they are published.
    const TFirmwareTable& Firmwares() const;
    // Emits Published when the images are published. Connect first, then ask
    // IsFirmwareAvailable: one of the two then reports the images.
    const TFirmwarePublication& Publication() const { return *FPublication; }
    // What loading skipped, one line each; waits like Firmwares.
    QStringList LoadErrors() const;

    const TFirmwareHistories& Histories(TModuleType type) const { return FHistories[std::size_t(type)]; }
    const TFirmwareHistoryTable& HistoryTable() const { return FHistories; }
    int PageSizes(TMicroControllerModel model) const { return FPageSizes.Items(model); }
    bool HasErase(TMicroControllerModel model) const { return FHasErase.Items(model); }

    // Type-45 modules get the alternative image for the rest of the session.
    bool FlashQ32_To_Q42() const { return FFlashQ32_To_Q42; }
    void SetFlashQ32_To_Q42(bool value) { FFlashQ32_To_Q42 = value; }

    // The type has images and the build (unless 0) is not a known build that cannot be upgraded.
    bool CanUpgrade(TModuleType type, uint16_t build) const;
    // The images to write into the module, in writing order; they stay the catalogue's.
    std::vector<const TFirmware*> FindUpgrade(TModule& module) const;
    // The known builds above the build that are marked critical, in table order.
    std::vector<const TFirmwareHistory*> GetCriticalUpgradesFromCurrentBuild(TModuleType type, uint16_t build) const;
    bool HasCriticalUpgrade(TModuleType type, uint16_t build) const;

private:
    // Called on the loader thread once it has built every image it could: builds the alternative
    // image and publishes.
    void FirmwaresLoaded(TFirmwareLoaderThread* sender);
    void Publish(std::unique_ptr<TFirmwareTable> firmwares, const QStringList& errors);

    TFirmwareHistoryTable FHistories;
    TDictionary<TMicroControllerModel, int> FPageSizes;
    TDictionary<TMicroControllerModel, bool> FHasErase;
    bool FFlashQ32_To_Q42 = false;

    std::unique_ptr<TFirmwareTable> FFirmwareStore;
    std::unique_ptr<TFirmware> FQ42_To_Q32_Firmware;
    QStringList FLoadErrors;
    std::atomic<const TFirmwareTable*> FFirmwares = nullptr;
    mutable QMutex FPublishMutex;
    mutable QWaitCondition FPublished;
    std::unique_ptr<TFirmwarePublication> FPublication = std::make_unique<TFirmwarePublication>();

    std::unique_ptr<TFirmwareLoaderThread> FLoaderTread;
};

// Builds every image of the library on its own thread, then calls the loaded handler there. It
// never lets an exception end it early: a library that cannot be opened leaves every list empty,
// an image that fails is skipped, and the handler is called in every case.
class TFirmwareLoaderThread final : public QThread
{
public:
    using TFirmwareLoadedEventHandler = std::function<void(TFirmwareLoaderThread* sender)>;

    // Starts at once.
    TFirmwareLoaderThread(QString libraryPath, TFirmwareLoadedEventHandler loadedEvent);
    ~TFirmwareLoaderThread() override;

    // The images built, one list per module type; taken by the loaded handler.
    std::unique_ptr<TFirmwareTable>& List() { return FList; }
    // One line per library or image that was skipped.
    const QStringList& Errors() const { return FErrors; }

protected:
    void run() override;

private:
    void LoadLibrary();
    void LogError(const QString& message);

    QString FLibraryPath;
    TFirmwareLoadedEventHandler FEvent;
    std::unique_ptr<TFirmwareTable> FList;
    QStringList FErrors;
};

} // namespace Quorix
