#pragma once

#include "Quorix/IO/Packet.h"
#include "support/SimulatedModule.h"

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace QuorixTest {

// The modules on a simulated bus: a scan request (RTR set, no data) gets the module-type answer
// of every module at its address, any other request the answers of the module at its address.
class TSimulatedModules
{
public:
    // A module of the base kind, which answers scans and the memory protocol.
    TSimulatedModule& Add(TSimulatedModule module) { return Add(std::make_unique<TSimulatedModule>(std::move(module))); }
    // A module of a family.
    template <typename T>
    T& Add(std::unique_ptr<T> module)
    {
        T& added = *module;
        FModules.push_back(std::move(module));
        return added;
    }
    // The first module at the address, or nullptr.
    TSimulatedModule* Module(uint8_t address) const
    {
        for (const auto& module : FModules)
            if (module->Address == address)
                return module.get();
        return nullptr;
    }
    int Count() const { return int(FModules.size()); }

    std::vector<Quorix::TPacket> Answer(const Quorix::TPacket& request) const
    {
        std::vector<Quorix::TPacket> answers;
        if (request.Rtr() && request.DataSize() == 0) {
            for (const auto& module : FModules)
                if (module->Address == request.Address())
                    answers.push_back(module->ModuleTypeFrame());
            return answers;
        }
        // Every module hears what goes over the bus (address 0 is every module's); the one it is
        // addressed to answers.
        for (const auto& module : FModules)
            if (module->Address != 0)
                module->Hear(request);
        if (TSimulatedModule* module = Module(request.Address()))
            answers = module->Answer(request);
        return answers;
    }

private:
    std::vector<std::unique_ptr<TSimulatedModule>> FModules;
};

// What can go wrong with the answers on the way back: lost (a number of them, or the ones a test
// picks), late, or damaged (one byte changed, so that the checksum no longer matches).
class TAnswerFaults
{
public:
    // The answers to the next count answered requests are lost.
    void DropAnswers(int count) { FDropCount = count; }
    // The answers to the next count answered requests arrive damaged.
    void CorruptAnswers(int count) { FCorruptCount = count; }
    // Answers go out this many milliseconds after their request; 0 answers at once.
    void SetAnswerDelay(int ms) { FDelay = ms; }
    int AnswerDelay() const { return FDelay; }

    // Per request: its answers are lost (DropIf) or damaged (CorruptIf) when the test says so.
    std::function<bool(const Quorix::TPacket& request)> DropIf;
    std::function<bool(const Quorix::TPacket& request)> CorruptIf;

    // The bytes that go back for the request's answers; empty when they are lost.
    QByteArray Apply(const Quorix::TPacket& request, const std::vector<Quorix::TPacket>& answers)
    {
        if (answers.empty())
            return {};
        if (FDropCount > 0) {
            --FDropCount;
            return {};
        }
        if (DropIf && DropIf(request))
            return {};
        bool corrupt = CorruptIf && CorruptIf(request);
        if (FCorruptCount > 0) {
            --FCorruptCount;
            corrupt = true;
        }
        QByteArray bytes;
        for (const Quorix::TPacket& answer : answers) {
            QByteArray frame = WireBytes(answer);
            if (corrupt)
                frame[4] = char(frame[4] ^ 0x5A); // the command byte; the checksum stays
            bytes += frame;
        }
        return bytes;
    }

private:
    int FDropCount = 0;
    int FCorruptCount = 0;
    int FDelay = 0;
};

// A simulated bus behind some transport (SimulatedTcpBus.h, SimulatedLoopBus.h): it keeps every
// request it received, answers it through its modules and faults, and writes the answers with the
// transport's writer. Tests talk to it the same way whatever the transport.
class TSimulatedBus
{
public:
    virtual ~TSimulatedBus() = default;

    TSimulatedModules& Modules() { return FModules; }
    const TSimulatedModules& Modules() const { return FModules; }
    TSimulatedModule& Add(TSimulatedModule module) { return FModules.Add(std::move(module)); }
    template <typename T>
    T& Add(std::unique_ptr<T> module)
    {
        return FModules.Add(std::move(module));
    }
    TAnswerFaults& Faults() { return FFaults; }

    // The frames received, in order.
    const std::vector<Quorix::TPacket>& Requests() const { return FRequests; }
    int RequestCount(uint8_t command) const
    {
        return int(std::count_if(FRequests.begin(), FRequests.end(),
                                 [command](const Quorix::TPacket& p) { return p.HasCommand() && p.Command() == command; }));
    }
    void ClearRequests() { FRequests.clear(); }

    // The faults, for tests that need one at hand.
    void DropAnswers(int count) { FFaults.DropAnswers(count); }
    void SetAnswerDelay(int ms) { FFaults.SetAnswerDelay(ms); }
    // May change or add to the modules' answers to a request (a module in its bootloader).
    std::function<void(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers)> AdjustAnswers;

    // Sends frames that no request asked for (status changes, bus status, another tool's traffic).
    void Send(const std::vector<Quorix::TPacket>& frames)
    {
        QByteArray bytes;
        for (const Quorix::TPacket& frame : frames)
            bytes += WireBytes(frame);
        WriteAnswer(bytes, 0);
    }

protected:
    // A request has come in over the transport.
    void Received(const Quorix::TPacket& request)
    {
        FRequests.push_back(request);
        std::vector<Quorix::TPacket> answers = FModules.Answer(request);
        if (AdjustAnswers)
            AdjustAnswers(request, answers);
        const QByteArray bytes = FFaults.Apply(request, answers);
        if (!bytes.isEmpty())
            WriteAnswer(bytes, FFaults.AnswerDelay());
    }
    // Puts the bytes on the transport, after delayMs milliseconds (0: at once, but never inside
    // the request's own write).
    virtual void WriteAnswer(const QByteArray& bytes, int delayMs) = 0;

private:
    TSimulatedModules FModules;
    TAnswerFaults FFaults;
    std::vector<Quorix::TPacket> FRequests;
};

} // namespace QuorixTest
