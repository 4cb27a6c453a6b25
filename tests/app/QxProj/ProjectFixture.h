#pragma once

#include "app/QxApp/MessageBoxes.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Layers.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/EnergyMonitoring/Builder.h"
#include "Quorix/Enums.h"
#include "Quorix/Memory.h"
#include "support/Catalogues.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace QuorixTest {

// One module type of every family of models, with a build whose layout the model knows: relays,
// dimmers, blinds, LED PWM, DALI, power supply, push-buttons, receivers, LCD panel, inputs,
// keypads, clocks, sensors, thermostat, analog module, weather station, OLED glass panel (0x27),
// edge-lit panel (0x28) and edge-lit OLED panel (0x29).
struct TProjectModule
{
    Quorix::TModuleType Type;
    int Build;
};

inline const std::vector<TProjectModule>& ProjectModules()
{
    using M = Quorix::TModuleType;
    static const std::vector<TProjectModule> modules{
        {M::KMQ16, 0x1409},  {M::KMQ16_20, 0x2501}, {M::KMQ07, 0x0819},    {M::KMQ06_20, 0x2614}, {M::KMQ03, 0x0815},
        {M::KMQ04_20, 0x2448}, {M::KMQ58_20, 0x2614}, {M::KMDALI_20, 0x2603}, {M::KMQ29, 0x2205}, {M::KMQ01, 0x0500},
        {M::KMQ22, 0x1409},  {M::KMQ11, 0x0100},    {M::KMQ19, 0x1300},    {M::KMQ60_20, 0x2603}, {M::KMKP, 0x2000},
        {M::KMIN, 0x2000},   {M::KMQ53, 0x1948},    {M::KMQ12, 0x1205},    {M::KMQ41, 0x0815},    {M::KMQ14, 0x1002},
        {M::KMQ46, 0x2120},  {M::kmMETEO, 0x1626},  {M::KMQ34, 0x1400},   {M::KMQ38, 0x1640},    {M::KMQ49, 0x2310},
        {M::KMQ51_20, 0x2310},
    };
    return modules;
}

// A project in a temporary folder, with the message boxes answered and counted.
class ProjectFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { CreateCatalogues(); }

    ProjectFixture()
    {
        Quorix::SetMessageBoxAnswerer([this](QMessageBox& box) {
            Messages << box.text();
            return QMessageBox::Ok;
        });
        Project.SetFileName(Path(QStringLiteral("House.qzp")));
    }
    ~ProjectFixture() override { Quorix::SetMessageBoxAnswerer({}); }

    QString Path(const QString& name) const { return Folder.filePath(name); }

    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A model of the type at the address, on one of the project's layers, with a caption, a
    // remark, its image serialised and a few snapshot bytes, some of them verified.
    Quorix::TModule* AddModule(Quorix::TProject& project, Quorix::TModuleType type, int build, uint8_t address)
    {
        std::unique_ptr<Quorix::TModule> module = Quorix::TModuleFactory::CreateModule(type);
        EXPECT_NE(module, nullptr) << int(type);
        if (!module)
            return nullptr;
        module->Addresses().SetMainAddress(address);
        module->SetBuild(build);
        module->FactoryDefaults();
        module->SetSerial(0x1000 + address);
        module->SetCaption(QStringLiteral("Module %1").arg(address));
        module->SetRemark(QStringLiteral("first line\r\nsecond line"));
        module->SetLayer(project.Layers().Count() > 0 ? address % project.Layers().Count() : 0);
        module->SetWriteProtected(address % 2 == 0);
        Quorix::TModule* added = project.Modules().Add(std::move(module));
        // The model as its image has it: a build may lack room for some factory settings.
        added->Serialize();
        added->Deserialize();
        Quorix::TModuleMemory& memory = added->Memory();
        for (int addr = 0; addr < memory.Size(); addr += 7)
            memory.SetSnapshotData(addr, uint8_t(addr * 13));
        return added;
    }

    // Every family, three layers, a link from a push-button to a relay, the document fields.
    void FillProject(Quorix::TProject& project)
    {
        for (const char* caption : {"Ground floor", "First floor", "Garden"})
            project.Layers().Add(QString::fromLatin1(caption));
        project.Layers().Layer(2)->SetVisible(false);
        uint8_t address = 0x10;
        for (const TProjectModule& module : ProjectModules())
            AddModule(project, module.Type, module.Build, address++);
        Quorix::TChannel* relay = project.Modules().GetByAddress(0x10)->Channels().Item(1);
        Quorix::TChannel* button = project.Modules().GetByAddress(0x1A)->Channels().Item(1);
        EXPECT_NE(relay->Actions().Add(button, 0), nullptr);
        project.Modules().GetByAddress(0x10)->Serialize();
        project.SetName(QStringLiteral("House"));
        project.SetComments(QStringLiteral("Two floors\nand a garden"));
        project.Customer().Name = QStringLiteral("Customer");
        project.Customer().Fax = QStringLiteral("customer fax");
        project.Installer().Fax = QStringLiteral("installer fax");
        project.Installer().Country = QStringLiteral("BE");
        project.Connection().DomastraHost = QStringLiteral("gateway.example");
        project.Connection().DomastraPort = 8443;
        project.Connection().DomastraUsername = QStringLiteral("installer");
        project.Connection().DomastraPassword = QStringLiteral("secret");
        project.Connection().NetworkHost = QStringLiteral("192.168.1.20");
        project.Connection().NetworkPort = 27015;
        project.Connection().NetworkHostname = QStringLiteral("house");
        project.Connection().NetworkSSL = true;
        project.Connection().NetworkPassword = QStringLiteral("key");
        project.Connection().NetworkRequiresAuthentication = true;
        project.SetIgnoreNoMasterClock(true);
        FillEnergyMonitoring(project);
    }

    // A counter of the 7-input module (0x26), a relay of the first module (0x10) as consumer, the
    // LCD panel (0x1C) showing the consumption, and fixed limits.
    static void FillEnergyMonitoring(Quorix::TProject& project)
    {
        using namespace Quorix;
        TEnergyMonitoringBuilder& energy = project.EnergyMonitoringBuilder();
        auto counter = std::make_unique<TEnergyCounterSelection>();
        counter->SetChannel(TEnergyMonitoringBuilder::GetSelectableCounterChannels(project.Modules(), energy.Counters(), nullptr).at(1));
        counter->SetCounterType(TEnergyCounterType::ectInjection);
        counter->SetCounterPresetIndex(3);
        counter->SetCounterTableIndex(120);
        energy.Counters().Add(std::move(counter));
        auto consumer = std::make_unique<TEnergyConsumerSelection>();
        consumer->SetChannel(project.Modules().GetByAddress(0x10)->Channels().Item(2));
        consumer->SetCaption(QStringLiteral("Boiler"));
        consumer->SetLevel(TEnergyConsumerActivationLevel::calInjecting);
        consumer->SetConsumption(2400);
        energy.Consumers().Add(std::move(consumer));
        auto display = std::make_unique<TEnergyFunctionSelection>();
        display->SetModule(project.Modules().GetByAddress(0x1C));
        display->SetFunctions({TEnergyFunction::efShowConsumption, TEnergyFunction::efShowProduction});
        energy.Functions().Add(std::move(display));
        energy.SetAutoMaxConsumption(false);
        energy.SetMaxConsumption(5000);
        energy.SetMinInjection(300);
        energy.SetIdleConsumption(150);
    }

    QTemporaryDir Folder;
    QStringList Messages;
    Quorix::TProject Project;
};

} // namespace QuorixTest
