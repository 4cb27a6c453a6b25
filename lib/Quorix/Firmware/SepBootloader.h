#pragma once

#include "Quorix/Core/Module/ModuleTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace Quorix {

class TModule;
class TPacket;
struct TModuleLink;

enum class TBootloaderState : uint8_t { bostInactive = 0, bostTrying = 1, bostActive = 2, bostLeaving = 3 };

// The enter and leave handshake of one module's bootloader, driven by the frames the module's
// observers receive and by the exit timer, on the UI thread.
class TSingleBootloader
{
public:
    // After a leave request, the module is asked for its type when it has not reported its
    // start-up by then (ms).
    static constexpr int DefaultExitTimeout = 15000;

    TSingleBootloader(TModule* module, TMicroControllerModel processor, int processorNumber);
    ~TSingleBootloader();
    TSingleBootloader(const TSingleBootloader&) = delete;
    TSingleBootloader& operator=(const TSingleBootloader&) = delete;

    TBootloaderState State() const { return FState; }
    TModule* Module() const { return FModule; }
    QTimer& ExitBootloaderTimer() const { return *FExitBootloaderTimer; }
    // The module's bootloader answered for another module type or processor model.
    bool AnswerRefused() const { return FAnswerRefused; }

    // Sends the enter request, unless the bootloader is entering or active.
    void EnterBootloader();
    // Sends the leave request to the module (or, in multi mode, to every module of its type) and
    // starts the exit timer, unless the bootloader is inactive or already leaving.
    void ExitBootloader(bool multiMode);
    // Switches the exit timer off and asks the module for its type.
    void RequestModuleType();

    std::function<void(TSingleBootloader* sender)> OnEntered;
    std::function<void(TSingleBootloader* sender)> OnExited;

private:
    void Receive(const TPacket& packet);
    // A bootloader answer that names the module's type and the expected processor is acknowledged.
    void HandleBootloaderAnswer(const TPacket& packet);
    void HandleModuleType(const TPacket& packet);
    void Entered();

    TBootloaderState FState = TBootloaderState::bostInactive;
    TModule* FModule;
    std::unique_ptr<TModuleLink> FModuleLink;
    TMicroControllerModel FProcessor;
    int FProcessorNumber;
    bool FAnswerRefused = false;
    std::unique_ptr<QTimer> FExitBootloaderTimer;
};

// The bootloaders of all modules of one write: reports when all of them have entered and when all
// of them have left.
class TMasterBootloader
{
public:
    TMasterBootloader();
    ~TMasterBootloader();
    TMasterBootloader(const TMasterBootloader&) = delete;
    TMasterBootloader& operator=(const TMasterBootloader&) = delete;

    void Add(TModule* module, TMicroControllerModel processor, int processorNumber);
    int Count() const { return int(FList.size()); }
    TSingleBootloader& Item(int index) const { return *FList[std::size_t(index)]; }

    // More than one module: every leave request goes to all modules of the type.
    bool MultiMode() const { return FList.size() > 1; }
    // The lowest state among the modules; bostLeaving without modules.
    TBootloaderState State() const;
    // Some module's bootloader answered for another module type or processor model.
    bool AnswerRefused() const;

    // Raises OnAllEntered at once when every module is active; otherwise sends the enter requests.
    void EnterAll();
    void ExitAll();
    // Asks every module that is leaving its bootloader for its type again.
    void RequestModuleTypes();

    std::function<void(TMasterBootloader* sender)> OnAllEntered;
    std::function<void(TMasterBootloader* sender)> OnAllExited;

private:
    bool All(TBootloaderState state) const;

    std::vector<std::unique_ptr<TSingleBootloader>> FList;
};

} // namespace Quorix
