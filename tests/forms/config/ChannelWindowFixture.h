#pragma once

#include "forms/config/factory/WindowFactory.h"
#include "forms/config/framework/ConfigForm.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "support/Catalogues.h"
#include "support/ModelEndToEnd.h"
#include "support/OnlineInstallation.h"
#include "support/Screenshots.h"
#include "support/SimulatedInstallation.h"
#include "support/UiThread.h"

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// The blind and dimmer windows in a project of modules made from their factory images, opened
// offscreen without a modal loop; settings in a temporary folder.
class ChannelWindowFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QuorixTest::CreateCatalogues();
        Quorix::RegisterModelClasses();
    }
    ~ChannelWindowFixture() override
    {
        Quorix::SetDialogAnswerer({});
        Quorix::SetMessageBoxAnswerer({});
    }

    // A module of the type and build (-1: its model's) with its factory image, read back as a scan
    // would.
    template <typename T>
    T& Add(Quorix::TModuleType type, int build = -1)
    {
        std::unique_ptr<Quorix::TModule> module = Quorix::TModuleFactory::CreateModule(type);
        module->Addresses().SetMainAddress(uint8_t(0x10 + Project.Modules().Count()));
        module->SetBuild(build < 0 ? module->Build() : build);
        module->FactoryDefaults();
        module->Deserialize();
        return dynamic_cast<T&>(*Project.Modules().Add(std::move(module)));
    }
    // The factory image of a module of the type and build, as a simulated module holds it.
    static std::vector<uint8_t> FactoryImage(Quorix::TModuleType type, int build)
    {
        std::unique_ptr<Quorix::TModule> module = Quorix::TModuleFactory::CreateModule(type);
        module->SetBuild(build);
        module->FactoryDefaults();
        return module->Memory().ReadArray(0, module->Memory().Size());
    }

    // The window, created and shown.
    template <typename TWindow>
    std::unique_ptr<TWindow> Open(Quorix::TModule& module)
    {
        auto window = std::make_unique<TWindow>(nullptr, module, Settings);
        EXPECT_TRUE(window->FormCreate());
        window->show();
        return window;
    }
    // The window the factory makes for the module, created and shown.
    std::unique_ptr<Quorix::TConfigForm> OpenWindowOf(Quorix::TModule& module)
    {
        std::unique_ptr<Quorix::TConfigForm> window =
            Quorix::ConfigWindowClassOf(module.TypeId(), module.Build())->Make(nullptr, module, Settings);
        EXPECT_TRUE(window->FormCreate());
        window->show();
        return window;
    }
    // Closes with "&Close"; false when the window stayed open (a page refused).
    static bool Close(Quorix::TConfigForm& window)
    {
        window.CloseButton()->click();
        return !window.isVisible();
    }
    // The child of the name and type; throws when there is none.
    template <typename T>
    static T& Find(QWidget& parent, const QString& name)
    {
        T* widget = parent.findChild<T*>(name);
        if (!widget)
            throw std::runtime_error(name.toStdString());
        return *widget;
    }
    static QStringList TabTexts(const QTabWidget& pages)
    {
        QStringList texts;
        for (int i = 0; i < pages.count(); ++i)
            texts << pages.tabText(i);
        return texts;
    }
    // The tabs the user sees (a tab below its build leaves the tab bar).
    static QStringList VisibleTabTexts(const QTabWidget& pages)
    {
        QStringList texts;
        for (int i = 0; i < pages.count(); ++i)
            if (pages.isTabVisible(i))
                texts << pages.tabText(i);
        return texts;
    }
    // A window of a panel with a light sensor, online: its timer (of the name, at the interval) asks
    // the panel's main address for the light value (0xAA, low priority) while the window is open
    // and goes with the window. Build -1 is the model's.
    template <typename TWindow>
    void ExpectLightValueRequestsWhileOpen(Quorix::TModuleType type, int build, const char* timerName, int interval)
    {
        constexpr uint8_t address = 0x33;
        QuorixTest::TOnlineInstallation online;
        std::unique_ptr<Quorix::TModule> module = Quorix::TModuleFactory::CreateModule(type);
        module->Addresses().SetMainAddress(address);
        if (build >= 0)
            module->SetBuild(build);
        module->FactoryDefaults();
        module->Deserialize();
        Quorix::TModule& panel = *online.Installation.Modules().Add(std::move(module));
        const auto requests = [&online] {
            int count = 0;
            for (const Quorix::TPacket& p : online.Bus->Written)
                if (p.Address() == address && p.Priority() == Quorix::TPriority::yqLow && p.DataSize() == 2 &&
                    p.Data(0) == 0xAA)
                    ++count;
            return count;
        };
        auto window = Open<TWindow>(panel);
        QPointer<QTimer> timer = &Find<QTimer>(*window, QString::fromLatin1(timerName));
        EXPECT_EQ(timer->interval(), interval);
        EXPECT_TRUE(timer->isActive());
        timer->setInterval(1);
        ASSERT_TRUE(QuorixTest::WaitUntil([&] { return requests() >= 3; }, 10000));
        ASSERT_TRUE(Close(*window));
        window.reset();
        EXPECT_TRUE(timer.isNull());
    }
    // The texts of the tabs of the named page control that the user can see.
    static QStringList VisibleTabs(QWidget& window, const char* pages)
    {
        auto& tabs = Find<QTabWidget>(window, QString::fromLatin1(pages));
        QStringList texts;
        for (int i = 0; i < tabs.count(); ++i)
            if (tabs.isTabVisible(i))
                texts << tabs.tabText(i);
        return texts;
    }

    QTemporaryDir Folder;
    Quorix::TApplicationSettings Settings{
        {Folder.filePath("settings.ini"), Folder.filePath("language.ini"), Folder.filePath("credentials")}};
    Quorix::TProject Project;
};
