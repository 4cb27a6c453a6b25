#pragma once

#include "Quorix/Enums.h"
#include "Quorix/IO/PacketParser.h"
#include "support/PacketHelpers.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace QuorixTest {

// One module on the simulated bus: what it answers to a module-type request, and its memory.
struct TSimulatedModule
{
    Quorix::TModuleType Type = Quorix::TModuleType::KMQ08;
    uint8_t Address = 0x20;
    uint16_t Serial = 0;
    uint16_t Build = 0;
    uint8_t Flags = 0; // data byte 7 of the module-type answer
    std::vector<uint8_t> Memory;

    // The memory byte, or 0xFF beyond the image.
    uint8_t Byte(int addr) const { return addr >= 0 && addr < int(Memory.size()) ? Memory[std::size_t(addr)] : 0xFF; }
    void SetByte(int addr, uint8_t value)
    {
        if (addr >= 0 && addr < int(Memory.size()))
            Memory[std::size_t(addr)] = value;
    }
};

// The answer to a module-type request: 0xFF, type, serial (high, low), 0, build (high, low), flags.
inline Quorix::TPacket ModuleTypeFrame(const TSimulatedModule& module)
{
    return Frame(Quorix::TPriority::yqLow, module.Address,
                 {0xFF, uint8_t(module.Type), uint8_t(module.Serial >> 8), uint8_t(module.Serial), 0x00,
                  uint8_t(module.Build >> 8), uint8_t(module.Build), module.Flags});
}

// The frames a set of modules answers to one request: module-type answers to a scan request
// (RTR set, no data) and the memory protocol (byte, block and dump reads, byte and block writes,
// which are applied). Requests it does not know get no answer.
class TSimulatedModules
{
public:
    TSimulatedModule& Add(TSimulatedModule module)
    {
        FModules.push_back(std::make_unique<TSimulatedModule>(std::move(module)));
        return *FModules.back();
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
                    answers.push_back(ModuleTypeFrame(*module));
            return answers;
        }
        TSimulatedModule* module = Module(request.Address());
        if (!module || !request.HasCommand())
            return answers;
        const int size = request.DataSize();
        const int addr = size >= 3 ? request.Data(1) << 8 | request.Data(2) : -1;
        switch (request.Command()) {
        case 0xFC: // write a byte
            if (size < 4)
                break;
            module->SetByte(addr, request.Data(3));
            [[fallthrough]];
        case 0xFD: // read a byte
            if (size >= 3)
                answers.push_back(ByteFrame(*module, addr));
            break;
        case 0xCA: // write a block
            if (size < 7)
                break;
            for (int i = 0; i < 4; ++i)
                module->SetByte(addr + i, request.Data(3 + i));
            [[fallthrough]];
        case 0xC9: // read a block
            if (size >= 3)
                answers.push_back(BlockFrame(*module, addr));
            break;
        case 0xCB: // dump the whole image in blocks
            for (int a = 0; a < int(module->Memory.size()); a += 4)
                answers.push_back(BlockFrame(*module, a));
            break;
        default:
            break;
        }
        return answers;
    }

    static Quorix::TPacket ByteFrame(const TSimulatedModule& module, int addr)
    {
        return Frame(Quorix::TPriority::yqLow, module.Address,
                     {0xFE, uint8_t(addr >> 8), uint8_t(addr), module.Byte(addr)});
    }
    static Quorix::TPacket BlockFrame(const TSimulatedModule& module, int addr)
    {
        return Frame(Quorix::TPriority::yqLow, module.Address,
                     {0xCC, uint8_t(addr >> 8), uint8_t(addr), module.Byte(addr), module.Byte(addr + 1),
                      module.Byte(addr + 2), module.Byte(addr + 3)});
    }

private:
    std::vector<std::unique_ptr<TSimulatedModule>> FModules;
};

// A loopback TCP server that behaves like a bus with a set of modules on it: it speaks bare bus
// frames, answers scan requests and memory requests as TSimulatedModules does, keeps every
// request it received, and can drop or delay answers so that time-outs and resumption can be
// exercised. It lives on the thread that created it (the UI thread of a test).
class TSimulatedBus
{
public:
    TSimulatedBus()
    {
        QObject::connect(&FServer, &QTcpServer::pendingConnectionAvailable, &FServer, [this] { Accept(); });
        FServer.listen(QHostAddress::LocalHost, 0);
    }

    bool IsListening() const { return FServer.isListening(); }
    quint16 Port() const { return FServer.serverPort(); }
    TSimulatedModules& Modules() { return FModules; }
    TSimulatedModule& Add(TSimulatedModule module) { return FModules.Add(std::move(module)); }
    // The frames received, in order.
    const std::vector<Quorix::TPacket>& Requests() const { return FRequests; }
    int RequestCount(uint8_t command) const
    {
        return int(std::count_if(FRequests.begin(), FRequests.end(),
                                 [command](const Quorix::TPacket& p) { return p.HasCommand() && p.Command() == command; }));
    }
    bool ClientConnected() const { return FClient && FClient->state() == QAbstractSocket::ConnectedState; }

    // The answers to the next count answered requests are lost.
    void DropAnswers(int count) { FDropCount = count; }
    // Answers go out this many milliseconds after their request; 0 answers at once.
    void SetAnswerDelay(int ms) { FAnswerDelay = ms; }
    // Decides per request whether its answers are lost (true), besides DropAnswers.
    std::function<bool(const Quorix::TPacket& request)> DropIf;
    // May change or add to the modules' answers to a request (a module in its bootloader).
    std::function<void(const Quorix::TPacket& request, std::vector<Quorix::TPacket>& answers)> AdjustAnswers;

    // Sends frames that no request asked for (bus status, another tool's traffic).
    void Send(const std::vector<Quorix::TPacket>& frames) { Write(frames); }

private:
    void Accept()
    {
        while (QTcpSocket* client = FServer.nextPendingConnection()) {
            FClient = client;
            FParser.Clear();
            QObject::connect(client, &QIODevice::readyRead, client, [this, client] {
                if (client == FClient)
                    Received(client->readAll());
            });
        }
    }

    void Received(const QByteArray& bytes)
    {
        FParser.Feed(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
        while (const auto request = FParser.Next()) {
            FRequests.push_back(*request);
            std::vector<Quorix::TPacket> answers = FModules.Answer(*request);
            if (AdjustAnswers)
                AdjustAnswers(*request, answers);
            if (answers.empty())
                continue;
            if (FDropCount > 0) {
                --FDropCount;
                continue;
            }
            if (DropIf && DropIf(*request))
                continue;
            if (FAnswerDelay > 0)
                QTimer::singleShot(FAnswerDelay, &FServer, [this, answers] { Write(answers); });
            else
                Write(answers);
        }
    }

    void Write(const std::vector<Quorix::TPacket>& frames)
    {
        if (!FClient)
            return;
        QByteArray bytes;
        for (const Quorix::TPacket& frame : frames)
            bytes.append(reinterpret_cast<const char*>(frame.Raw().data()), frame.Size());
        FClient->write(bytes);
        FClient->flush();
    }

    QTcpServer FServer;
    QPointer<QTcpSocket> FClient;
    Quorix::TPacketParser FParser;
    TSimulatedModules FModules;
    std::vector<Quorix::TPacket> FRequests;
    int FDropCount = 0;
    int FAnswerDelay = 0;
};

} // namespace QuorixTest
