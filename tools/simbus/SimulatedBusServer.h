#pragma once

#include "support/SimulatedBootloader.h"
#include "support/SimulatedTcpBus.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace QuorixSimulatedBus {

// The port the simulated bus listens on when none is named.
constexpr quint16 DefaultPort = 27150;
// The project file written when none is named, in the current folder.
inline const QString DefaultProjectFile = QStringLiteral("Simulated installation.qzp");

struct TOptions
{
    quint16 Port = DefaultPort;
    QString ProjectFile = DefaultProjectFile;
};

// "--port N" (0 takes a free port) and "--project FILE"; nullopt with the reason in error for
// anything else.
std::optional<TOptions> ParseArguments(const QStringList& arguments, QString& error);

// A simulated installation (a few modules of every family) behind a loopback TCP server, for as
// many programs at once as connect to it. Each module has its bootloader, so that it restarts when
// asked.
class TServer
{
public:
    explicit TServer(quint16 port);

    bool IsListening() const { return FBus.IsListening(); }
    quint16 Port() const { return FBus.Port(); }
    QString ErrorString() const { return FBus.ErrorString(); }
    int ModuleCount() const { return FBus.Modules().Count(); }
    QuorixTest::TSimulatedTcpBus& Bus() { return FBus; }

    // Writes a project of the installation whose connection points at this server, with every
    // module's image confirmed as the module holds it. An existing file is never overwritten: it is
    // kept as it is when its connection already points here (a project of an earlier run, maybe
    // with the user's changes), refused otherwise. False with the reason in error.
    bool WriteProject(const QString& fileName, QString& error);

private:
    QuorixTest::TSimulatedTcpBus FBus;
    QuorixTest::TSimulatedBootloaders FBootloaders{FBus};
};

} // namespace QuorixSimulatedBus
