/*
 * Builds a simulated installation from one fixed table of modules and can write the project file
 * that matches it. For each table row the library's own model is created with factory settings,
 * and its memory bytes become the memory of a simulated module on the bus. The project is filled
 * with models made the same way from the same rows, so addresses, serials, captions and memory
 * agree on both sides. The server's constructor fills the bus; writing the project comes after it,
 * since the project records the server's port.
 */
#include "SimulatedBusServer.h"

#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Memory.h"
#include "support/SimulatedAnalogModule.h"
#include "support/SimulatedBlinds.h"
#include "support/SimulatedDali.h"
#include "support/SimulatedDimmers.h"
#include "support/SimulatedDoorBellInterface.h"
#include "support/SimulatedEdgeLit.h"
#include "support/SimulatedGlassPanels.h"
#include "support/SimulatedInputs.h"
#include "support/SimulatedLedPwm.h"
#include "support/SimulatedMotionSensors.h"
#include "support/SimulatedPowerSupply.h"
#include "support/SimulatedRelays.h"
#include "support/SimulatedTemperatureSensors.h"
#include "support/SimulatedThermostatController.h"
#include "support/SimulatedWeatherStation.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace QuorixSimulatedBus {

using namespace QuorixTest;
using Quorix::TModuleType;

namespace {

struct TInstalledModule
{
    TModuleType Type;
    uint16_t Build;
    // Must differ from row to row; the serial is derived from it as well.
    uint8_t Address;
    const char* Caption;
};

// A few modules of every family, each at its own address, at builds this version knows (a newer
// one would greet the user with "QuorixLink is out of date").
const std::vector<TInstalledModule>& InstalledModules()
{
    using M = TModuleType;
    // Both the bus and the project walk this one list, so a row added here appears in both. The
    // addresses run from 0x10 to 0x25, clear of the extra sensor address 0x60 below.
    static const std::vector<TInstalledModule> modules{
        {M::KMQ16, 0x1409, 0x10, "Kitchen relays"},      {M::KMQ16_20, 0x2542, 0x11, "Garage relays"},
        {M::KMQ18, 0x1915, 0x12, "Living dimmers"},      {M::KMQ36_20, 0x2538, 0x13, "Hall dimmers"},
        {M::KMQ29, 0x2205, 0x14, "Bedroom blinds"},      {M::KMQ29_20, 0x2516, 0x15, "Office blinds"},
        {M::KMQ22, 0x1409, 0x16, "Entrance buttons"},    {M::KMQ60_20, 0x2603, 0x17, "Meter inputs"},
        {M::KMKP, 0x2531, 0x18, "Door keypad"},          {M::KMQ38, 0x1640, 0x19, "Living glass panel"},
        {M::KMQ50, 0x2320, 0x1A, "Hall edge-lit panel"}, {M::KMQ12, 0x1247, 0x1B, "Bathroom sensor"},
        {M::KMQ14, 0x1234, 0x1C, "Thermostat"},          {M::KMQ41, 0x2051, 0x1D, "Corridor motion"},
        {M::KMPIR_20, 0x2428, 0x1E, "Garden motion"},    {M::KMQ46, 0x2120, 0x1F, "Analog inputs"},
        {M::kmMETEO, 0x1626, 0x20, "Weather station"},   {M::KMDALI_20, 0x2526, 0x21, "Lighting gateway"},
        {M::KMQ06_20, 0x2614, 0x22, "Led strips"},       {M::KMQ04_20, 0x2448, 0x23, "Power supply"},
        {M::KMQ47, 0x1817, 0x24, "Door bell"},           {M::KMQ10, 0x1112, 0x25, "Remote receiver"},
    };
    return modules;
}

// The edge-lit panel's temperature sensor answers at its own address.
constexpr uint8_t EdgeLitSensorAddress = 0x60;

// Chooses the simulated class by module type and hands it the memory image, which is moved on
// rather than copied again. Classes that serve several types take the type as their first
// argument; those made here for a single type mostly do without it.
std::unique_ptr<TSimulatedModule> SimulatedModuleOf(const TInstalledModule& m, std::vector<uint8_t> memory)
{
    // Address 0x10 gives serial 0x0210. ModelOf uses the same sum, and the two must stay equal or
    // the project would name other serials than the bus does.
    const uint16_t serial = uint16_t(0x0200 + m.Address);
    switch (m.Type) {
    case TModuleType::KMQ16:
    case TModuleType::KMQ16_20:
        return std::make_unique<TSimulatedRelayModule>(m.Type, m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ18:
    case TModuleType::KMQ36_20:
        return std::make_unique<TSimulatedDimmerModule>(m.Type, m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ29:
    case TModuleType::KMQ29_20:
        return std::make_unique<TSimulatedBlindModule>(m.Type, m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ38:
        return std::make_unique<TSimulatedGlassPanel>(m.Type, m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ50:
        return std::make_unique<TSimulatedEdgeLitPanel>(m.Type, m.Address, serial, m.Build, std::move(memory),
                                                        EdgeLitSensorAddress);
    case TModuleType::KMQ12:
        return std::make_unique<TSimulatedTemperatureSensor>(m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ14:
        return std::make_unique<TSimulatedThermostatController>(m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ41:
    case TModuleType::KMPIR_20:
        return std::make_unique<TSimulatedMotionSensor>(m.Type, m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ46:
        return std::make_unique<TSimulatedAnalogModule>(m.Address, serial, m.Build, std::move(memory));
    case TModuleType::kmMETEO:
        return std::make_unique<TSimulatedWeatherStation>(m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMDALI_20:
        return std::make_unique<TSimulatedDaliModule>(m.Type, m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ06_20:
        return std::make_unique<TSimulatedLedPwmModule>(m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ04_20:
        return std::make_unique<TSimulatedPowerSupplyModule>(m.Address, serial, m.Build, std::move(memory));
    case TModuleType::KMQ47:
        return std::make_unique<TSimulatedDoorBellInterface>(m.Address, serial, m.Build, std::move(memory));
    // Of the table's types, KMQ22, KMQ60_20, KMKP and KMQ10 end up here. A type added to the table
    // without a case of its own is simulated as an input module too.
    default:
        return std::make_unique<TSimulatedInputModule>(m.Type, m.Address, serial, m.Build, std::move(memory));
    }
}

// What an installed module keeps beyond its factory settings: what its configuration window
// derives from them whenever it saves, so that looking at an untouched module changes nothing.
void SetUpAsInstalled(Quorix::TModule& module)
{
    if (auto* panel = dynamic_cast<Quorix::TOledGlassPanel*>(&module))
        panel->DeriveShowSensorPages();
}

// The library's model of the module with its factory settings and caption, as it lies in the
// module's memory: every byte of its image as the module holds it, so that the project written of
// it is in step with the installation.
std::unique_ptr<Quorix::TModule> ModelOf(const TInstalledModule& m)
{
    // The factory may give no module for a type; the null is passed on, and both callers then
    // leave that row out of the bus and the project alike.
    std::unique_ptr<Quorix::TModule> module = Quorix::TModuleFactory::CreateModule(m.Type);
    if (!module)
        return nullptr;
    module->Addresses().SetMainAddress(m.Address);
    module->SetBuild(m.Build);
    module->SetSerial(0x0200 + m.Address);
    module->FactoryDefaults();
    SetUpAsInstalled(*module);
    module->SetCaption(QString::fromLatin1(m.Caption));
    // Comes after the address, the defaults and the caption, so that all of them are in place when
    // the memory image is written.
    module->Serialize();
    Quorix::TModuleMemory& memory = module->Memory();
    // Makes the snapshot equal to the data byte for byte, and only then is the number of changed
    // bytes taken anew. Counting before the copy would go by the old snapshot.
    for (int addr = 0; addr < memory.Size(); ++addr)
        memory.SetSnapshotData(addr, memory.Data(addr));
    memory.CalculateNumChanged();
    return module;
}

// Copies the whole image, index for index, so the bytes outlive the model they came from.
std::vector<uint8_t> MemoryOf(const Quorix::TModule& module)
{
    const Quorix::TModuleMemory& memory = module.Memory();
    std::vector<uint8_t> bytes(std::size_t(memory.Size()));
    for (int addr = 0; addr < memory.Size(); ++addr)
        bytes[std::size_t(addr)] = memory.Data(addr);
    return bytes;
}

} // namespace

// Reads the options in pairs of name and value, starting behind the program name at index 0.
// Without options the defaults of TOptions stand; when one is given twice, the last wins. On
// failure the error text is set and no options are returned.
std::optional<TOptions> ParseArguments(const QStringList& arguments, QString& error)
{
    TOptions options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& name = arguments[i];
        // Catches an unknown name as well as a known one with nothing behind it: for a lone
        // "--port" at index 1 the size is 2, so i + 1 reaches the end.
        if ((name != QLatin1String("--port") && name != QLatin1String("--project")) || i + 1 >= arguments.size()) {
            error = QStringLiteral("Usage: %1 [--port N] [--project FILE]").arg(QFileInfo(arguments.value(0)).fileName());
            return std::nullopt;
        }
        // Steps onto the value, so that the loop's own increment then lands on the next name.
        const QString value = arguments[++i];
        if (name == QLatin1String("--port")) {
            bool ok = false;
            const uint port = value.toUInt(&ok);
            // Checked before the narrowing to 16 bits, where 65536 would turn into port 0. Text
            // that is empty or negative already fails the conversion; 0 itself is accepted.
            if (!ok || port > 65535) {
                error = QStringLiteral("The port \"%1\" is not a number from 0 to 65535.").arg(value);
                return std::nullopt;
            }
            options.Port = quint16(port);
        } else if (value.isEmpty()) {
            error = QStringLiteral("The project file name is empty.");
            return std::nullopt;
        } else {
            options.ProjectFile = value;
        }
    }
    return options;
}

// Puts each module of the table on the bus. The model lives for one turn of the loop only: it
// supplies the memory image and the places of the program bits, and the simulated module keeps its
// own copy of both.
TServer::TServer(quint16 port) : FBus(port)
{
    for (const TInstalledModule& m : InstalledModules())
        if (const std::unique_ptr<Quorix::TModule> model = ModelOf(m)) {
            std::unique_ptr<TSimulatedModule> module = SimulatedModuleOf(m, MemoryOf(*model));
            // It answers its status with the program bits its memory holds, in the data byte of its
            // module status where its model reads them (when its family's frames have no place of
            // their own for them).
            const std::vector<int32_t> status = model->ProgramStatusAddresses();
            module->ProgramStatusAddresses.assign(status.begin(), status.end());
            // A model without programs leaves the simulated module's byte position as it was
            // constructed.
            if (auto* programs = dynamic_cast<Quorix::IPrograms*>(model.get()))
                module->ProgramBitsByte = programs->GetProgramStatusPacketNum();
            // The bus takes over the module here and the local pointer is empty afterwards, so
            // everything that is set on the module must be set before this line. What the bus
            // returns for it is registered with the bootloaders.
            FBootloaders.Add(FBus.Add(std::move(module)));
        }
}

// Returns true only when the project was saved; on each other way out the error text is set. An
// existing file is refused before any model is built.
bool TServer::WriteProject(const QString& fileName, QString& error)
{
    if (QFileInfo::exists(fileName)) {
        error = QStringLiteral("The file %1 exists; it is not overwritten.").arg(fileName);
        return false;
    }
    Quorix::TProject project;
    // Made absolute, so a relative name is resolved against the working directory of this moment.
    project.SetFileName(QFileInfo(fileName).absoluteFilePath());
    project.SetName(QStringLiteral("Simulated installation"));
    // The loopback address and this server's own port lead whoever opens the project on the same
    // machine to this simulation. A later run has to use the same port for the project to reach
    // it.
    project.Connection().NetworkHost = QStringLiteral("127.0.0.1");
    project.Connection().NetworkPort = Port();
    // Fresh models are built because the constructor kept none; each one is handed over to the
    // project, which owns it from then on.
    for (const TInstalledModule& m : InstalledModules())
        if (std::unique_ptr<Quorix::TModule> model = ModelOf(m))
            project.Modules().Add(std::move(model));
    try {
        // Saving can fail in two ways, by returning false or by throwing; both end in the false
        // below, and only the exception adds its reason to the message.
        if (project.Save(false))
            return true;
        error = QStringLiteral("The project file %1 could not be written.").arg(fileName);
    } catch (const std::exception& e) {
        error = QStringLiteral("The project file %1 could not be written: %2").arg(fileName, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace QuorixSimulatedBus
