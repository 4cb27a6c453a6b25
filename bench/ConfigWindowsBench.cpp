#include "forms/config/factory/WindowFactory.h"
#include "forms/config/pages/ClockPages.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxConfig/ApplicationSettings.h"
#include "app/QxExceptions/ExceptionHandler.h"
#include "app/QxProj/Project.h"

#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Core/Module/ModuleFactory.h"
#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Core/Programs/ProgramCollection.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "support/Catalogues.h"
#include "support/ConfigWindowBuilds.h"
#include "support/Smoke.h"
#include "support/Work.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Quorix;

// Clicks "&Close" of each configuration window once it is shown and painted.
void CloseEveryWindow()
{
    SetDialogAnswerer([](QDialog& dialog) {
        QCoreApplication::processEvents();
        dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
}

// One module of every type whose window is built, with its factory image: at the model's own
// build, or else at the first build at which the tests open the window.
class TEveryWindowSetup
{
public:
    TEveryWindowSetup() : Settings({Dir.filePath("settings.ini"), Dir.filePath("language.ini"), Dir.filePath("credentials")})
    {
        RegisterModelClasses();
        QuorixTest::CreateCatalogues();
        for (const TConfigWindowRow& row : ConfigWindowTable()) {
            std::unique_ptr<TModule> module = TModuleFactory::CreateModule(row.Type);
            if (!module)
                continue;
            const std::set<int> builds = QuorixTest::ConfigWindowBuilds(row, module->Build());
            if (builds.empty())
                continue;
            const int build = builds.contains(module->Build()) ? module->Build() : *builds.begin();
            module->Addresses().SetMainAddress(uint8_t(0x10 + Project.Modules().Count()));
            module->SetBuild(build);
            module->FactoryDefaults();
            module->Deserialize();
            Names.push_back(std::string(ModuleTypeInfo(row.Type).Name.data(), std::size_t(ModuleTypeInfo(row.Type).Name.size())));
            Modules.push_back(Project.Modules().Add(std::move(module)));
        }
    }

    QTemporaryDir Dir;
    TApplicationSettings Settings;
    TProject Project;
    std::vector<TModule*> Modules;
    std::vector<std::string> Names;
};

// Opens, loads and closes (saving) the window of every registered type, each timed on its own,
// five times: the time per iteration is the sum, the counters the three slowest windows (the
// median of their openings, in ms), named in the label.
void BM_OpenEveryConfigWindow(benchmark::State& state)
{
    TEveryWindowSetup setup;
    CloseEveryWindow();
    // A window that does not open says why in a message box: the benchmark stops with its text.
    QString message;
    SetMessageBoxAnswerer([&message](QMessageBox& box) {
        message = box.text();
        return QMessageBox::Ok;
    });
    std::vector<std::vector<double>> times(setup.Modules.size());
    QElapsedTimer clock;
    int opened = 0;
    for (auto _ : state) {
        opened = 0;
        for (std::size_t i = 0; i < setup.Modules.size() && message.isEmpty(); ++i) {
            clock.start();
            if (ShowConfigurationForm(nullptr, *setup.Modules[i], setup.Settings) == int(TModalResult::mrOk))
                ++opened;
            else
                message = QString::fromStdString(setup.Names[i]) + QStringLiteral(": ") + message;
            times[i].push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        if (!message.isEmpty()) {
            state.SkipWithError(message.toStdString().c_str());
            break;
        }
    }
    SetMessageBoxAnswerer({});
    SetDialogAnswerer({});
    if (!message.isEmpty())
        return;
    std::vector<std::pair<double, std::string>> slowest;
    for (std::size_t i = 0; i < times.size(); ++i) {
        std::vector<double>& openings = times[i];
        const auto middle = openings.begin() + std::ptrdiff_t(openings.size() / 2);
        std::nth_element(openings.begin(), middle, openings.end());
        slowest.emplace_back(*middle, setup.Names[i]);
    }
    std::sort(slowest.rbegin(), slowest.rend());
    slowest.resize(std::min<std::size_t>(slowest.size(), 3));
    QuorixBench::SetWork(state, "windows", opened);
    std::string label = "slowest:";
    for (std::size_t i = 0; i < slowest.size(); ++i) {
        state.counters["slowest" + std::to_string(i + 1) + "_ms"] = slowest[i].first;
        label += " " + slowest[i].second;
    }
    state.SetLabel(label);
}
BENCHMARK(BM_OpenEveryConfigWindow)->Iterations(QuorixBench::Iterations(5))->Unit(benchmark::kMillisecond);

// 250 modules with programs; editing one module's sun calendar copies it into the others and
// serialises each of them.
void BM_CopySunCalendarTo250Modules(benchmark::State& state)
{
    constexpr int ModuleCount = 250;
    RegisterModelClasses();
    QuorixTest::CreateCatalogues();
    TProject project;
    TModule* edited = nullptr;
    for (int i = 0; i < ModuleCount; ++i) {
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(TModuleType::KMQ16_20);
        module->Addresses().SetMainAddress(uint8_t(i + 1));
        module->SetBuild(0x2501);
        module->FactoryDefaults();
        module->Deserialize();
        TModule* added = project.Modules().Add(std::move(module));
        edited = edited ? edited : added;
    }
    TSunriseSunsetForm page(nullptr, *edited);
    auto* list = page.findChild<QTreeView*>(QStringLiteral("VTS"));
    list->setCurrentIndex(list->model()->index(11, 0));
    QAction* edit = page.findChild<QAction*>(QStringLiteral("actEditCalendar"));
    int minute = 0;
    SetDialogAnswerer([&minute](QDialog& dialog) {
        // A new time each round, so that every module changes.
        minute = (minute + 1) % 60;
        dialog.findChild<QTimeEdit*>(QStringLiteral("txtSunrise"))->setTime(QTime(4, minute));
        dialog.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    });
    for (auto _ : state)
        edit->trigger();
    SetDialogAnswerer({});
    int copied = 0;
    for (TModule* module : project.Modules())
        if (GetInterface<IPrograms>(module).GetProgramCollection().SolarCalendar().GetCycle(11).Sunrise()
            == QTime(4, minute))
            ++copied;
    QuorixBench::SetWork(state, "modules_changed", copied);
}
BENCHMARK(BM_CopySunCalendarTo250Modules)->Unit(benchmark::kMillisecond);

} // namespace
