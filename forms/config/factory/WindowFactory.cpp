/*
 * Finds, makes and runs the configuration window that belongs to a module. The lookup has two
 * steps: the module's type indexes a table row, which yields a window name depending on the build,
 * and that name is then searched in a second table of makers. CanConfigureModule and
 * ShowConfigurationForm use the same lookup, so what is offered and what opens agree. A type that
 * gets a new window class needs both a name in its row and a maker entry.
 */
#include "forms/config/factory/WindowFactory.h"

#include "forms/config/framework/ConfigForm.h"
#include "forms/config/windows/AnalogModuleWindow.h"
#include "forms/config/windows/BlindModuleWindow.h"
#include "forms/config/windows/ClockModuleWindow.h"
#include "forms/config/windows/CounterInputWindows.h"
#include "forms/config/windows/DaliWindow.h"
#include "forms/config/windows/DimmerWindows.h"
#include "forms/config/windows/DisplayButtonWindow.h"
#include "forms/config/windows/EdgeLitOledWindow.h"
#include "forms/config/windows/EdgeLitWindows.h"
#include "forms/config/windows/GlassMotionPanelWindow.h"
#include "forms/config/windows/GlassPanelWindow.h"
#include "forms/config/windows/InfraredReceiverWindow.h"
#include "forms/config/windows/InputModuleWindows.h"
#include "forms/config/windows/KeypadWindow.h"
#include "forms/config/windows/LcdPanelWindow.h"
#include "forms/config/windows/LedDimmerWindow.h"
#include "forms/config/windows/MotionSensorWindows.h"
#include "forms/config/windows/OledPanelWindows.h"
#include "forms/config/windows/PowerSupplyWindow.h"
#include "forms/config/windows/PushButtonWindows.h"
#include "forms/config/windows/RfReceiverQ45Window.h"
#include "forms/config/windows/RfReceiverWindow.h"
#include "forms/config/windows/TemperatureSensorWindow.h"
#include "forms/config/windows/ThermostatControllerWindow.h"
#include "forms/config/windows/VirtualButtonWindow.h"
#include "forms/config/windows/WeatherStationWindow.h"

#include "app/QxApp/MessageBoxes.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Translate.h"

#include <QDialog>
#include <QString>

#include <algorithm>
#include <cstring>

namespace Quorix {

namespace {

// One instantiation per window class gives functions of one signature, whose addresses fit the
// TWindowMaker field. A window class must convert to TConfigForm by pointer and accept these three
// arguments.
template <typename TWindow>
std::unique_ptr<TConfigForm> Make(QWidget* owner, TModule& module, TApplicationSettings& settings)
{
    return std::make_unique<TWindow>(owner, module, settings);
}

using T = TModuleType;

// Every module type once, in type order.
constexpr TConfigWindowRow WindowTable[] = {
    {T::UNUSED},
    {T::KMQ01, "TConfigFormPB"},
    {T::KMQ02},
    {T::KMQ03},
    {T::KMQ04_20, "TConfigFormQ77_20"},
    {T::KMQ05, "TConfigFormQ05"},
    {T::KMQ06_20, "TConfigFormQ06_20"},
    {T::KMQ07},
    {T::KMQ08},
    {T::KMQ09},
    {T::KMQ10, "TConfigFormIR"},
    {T::KMQ11, "TConfigFormPD"},
    {T::KMQ12, "TConfigFormTS"},
    {T::KMQ13_20, "TConfigFormQ13"},
    {T::KMQ14, "TConfigFormTC"},
    {T::KMQ15},
    {T::KMQ16, "TConfigFormRY_V2"},
    {T::KMQ17, "TConfigFormRY_V2"},
    {T::KMQ18, "TConfigFormDC"},
    {T::KMQ19, "TConfigFormQ19"},
    {T::VOR20},
    {T::VIZ21, "TConfigFormQ21"},
    {T::KMQ22, "TConfigFormPB_V2"},
    {T::KMQ23, "TConfigFormPB_V2"},
    {T::KMQ24, "TConfigFormPB_V2"},
    {T::KMQ25},
    {T::KMQ26, "TConfigFormRF"},
    {T::KMQ27, "TConfigFormRY_V2"},
    {T::KMQ28, "TConfigFormQ76"},
    {T::KMQ29, "TConfigFormQ76"},
    {T::KMQ30, "TConfigFormGP"},
    {T::KMQ31, "TConfigFormGP"},
    {T::KMQ32, "TConfigFormGP"},
    {T::KMQ33, "TConfigFormOLED_V2", 0x1351, "TConfigFormOLED"},
    {T::KMQ34, "TConfigFormIN_V2"},
    {T::KMQ35_10, "TConfigFormPIR"},
    {T::KMQ36_20, "TConfigFormQ58_20"},
    {T::KMQ37, "TConfigFormOLED_V2", 0x1351, "TConfigFormOLED"},
    {T::KMQ16_20, "TConfigFormRY_V3"},
    {T::KMQ17_20, "TConfigFormRY_V3"},
    {T::KMQ38, "TConfigFormOLED_V2"},
    {T::KMQ39, "TConfigFormRY_V2"},
    {T::KMQ40, "TConfigFormPIR"},
    {T::KMQ41, "TConfigFormPIR"},
    {T::KMQ35, "TConfigFormPIR"},
    {T::KMQ42, "TConfigFormQ42"},
    {T::KMQ43, "TConfigFormQ76"},
    {T::KMQ44, "TConfigFormQ21"},
    {T::kmQ45, "TConfigFormQ45"},
    {T::kmMETEO, "TConfigFormMETEO"},
    {T::KMQ46, "TConfigFormQ46"},
    {T::KMQ47, "TConfigFormQ47"},
    {T::KMQ48, "TConfigFormEL"},
    {T::KMQ49, "TConfigFormEL"},
    {T::KMQ50, "TConfigFormEL"},
    {T::KMQ51, "TConfigFormQ51"},
    {T::KMQ52, "TConfigFormQ52"},
    {T::KMQ53, "TConfigFormQ54", 0x1908},
    {T::KMQ30_2, "TConfigFormGP"},
    {T::KMQ31_2, "TConfigFormGP"},
    {T::KMQ32_2, "TConfigFormGP"},
    {T::KMQ38_2, "TConfigFormOLED_V2"},
    {T::KMQ42_2, "TConfigFormQ42"},
    {T::KMQ54, "TConfigFormQ54", 0x1908},
    {T::KMQ55, "TConfigFormQ54", 0x1908},
    {T::KMQ13, "TConfigFormQ13"},
    {T::KMKP, "TConfigFormKP"},
    {T::KMIN, "TConfigFormIN"},
    {T::KMQ56, "TConfigFormPB_V2"},
    {T::KMDALI, "TConfigFormDALI"},
    {T::KMQ41_2, "TConfigFormPIR"},
    {T::KMQ57},
    {T::KMQ16_10, "TConfigFormRY_V2"},
    {T::KMQ17_10, "TConfigFormRY_V2"},
    {T::KMQ29_10, "TConfigFormQ76"},
    {T::KMQ58_20, "TConfigFormQ58_20"},
    {T::KMQ59_20, "TConfigFormPB_V2"},
    {T::KMPIR_20, "TConfigFormPIR_20"},
    {T::KMQ60_20, "TConfigFormQ60_20"},
    {T::KMQ48_20, "TConfigFormEL"},
    {T::KMQ49_20, "TConfigFormEL"},
    {T::KMQ50_20, "TConfigFormEL"},
    {T::KMQ51_20, "TConfigFormQ51"},
    {T::KMQ61_20, "TConfigFormQ52"},
    {T::KMQ30_20, "TConfigFormEL"},
    {T::KMQ31_20, "TConfigFormEL"},
    {T::KMQ32_20, "TConfigFormEL"},
    {T::KMQ33_20, "TConfigFormQ51"},
    {T::KMQ62_20},
    {T::KMQ35_20, "TConfigFormQ35_20"},
    {T::KMDALI_20, "TConfigFormDALI"},
    {T::KMQ53_20},
    {T::KMQ63_20},
    {T::KMQ64_20},
    {T::KMQ65_20},
    {T::KMQ42_20, "TConfigFormQ42"},
    {T::KMQ53_21},
    {T::KMQ29_20, "TConfigFormQ76_V2"},
};
// A type added to the enumeration without a row stops the build, provided that ModuleTypeCount
// grows with it.
static_assert(std::size(WindowTable) == ModuleTypeCount);

// ConfigWindowClassOf uses the type's value as the row number, so each row must sit at its own
// value: UNUSED at 0, KMQ01 at 1, and so on. Two swapped rows would otherwise open the wrong
// window without any error.
constexpr bool InTypeOrder()
{
    for (std::size_t i = 0; i < std::size(WindowTable); ++i)
        if (std::size_t(WindowTable[i].Type) != i)
            return false;
    return true;
}
// Together with the size check this proves exactly one row for each value from 0 to
// ModuleTypeCount - 1.
static_assert(InTypeOrder());

// The names must match those in WindowTable letter for letter. The compiler does not compare the
// two tables: a name without an entry here makes the lookup return nullptr, and the module then
// counts as not configurable. The order has no effect on the result, as the search is linear and
// the names are unique.
constexpr TConfigWindowClass WindowClasses[] = {
    {"TConfigFormDALI", &Make<TConfigFormDALI>},
    {"TConfigFormDC", &Make<TConfigFormDC>},
    {"TConfigFormEL", &Make<TConfigFormEL>},
    {"TConfigFormGP", &Make<TConfigFormGP>},
    {"TConfigFormIN", &Make<TConfigFormIN>},
    {"TConfigFormIN_V2", &Make<TConfigFormIN_V2>},
    {"TConfigFormIR", &Make<TConfigFormIR>},
    {"TConfigFormKP", &Make<TConfigFormKP>},
    {"TConfigFormMETEO", &Make<TConfigFormMETEO>},
    {"TConfigFormOLED", &Make<TConfigFormOLED>},
    {"TConfigFormOLED_V2", &Make<TConfigFormOLED_V2>},
    {"TConfigFormPB", &Make<TConfigFormPB>},
    {"TConfigFormPB_V2", &Make<TConfigFormPB_V2>},
    {"TConfigFormPD", &Make<TConfigFormPD>},
    {"TConfigFormPIR", &Make<TConfigFormPIR>},
    {"TConfigFormPIR_20", &Make<TConfigFormPIR_20>},
    {"TConfigFormQ05", &Make<TConfigFormQ05>},
    {"TConfigFormQ06_20", &Make<TConfigFormQ06_20>},
    {"TConfigFormQ13", &Make<TConfigFormQ13>},
    {"TConfigFormQ19", &Make<TConfigFormQ19>},
    {"TConfigFormQ21", &Make<TConfigFormQ21>},
    {"TConfigFormQ35_20", &Make<TConfigFormQ35_20>},
    {"TConfigFormQ42", &Make<TConfigFormQ42>},
    {"TConfigFormQ45", &Make<TConfigFormQ45>},
    {"TConfigFormQ46", &Make<TConfigFormQ46>},
    {"TConfigFormQ47", &Make<TConfigFormQ47>},
    {"TConfigFormQ51", &Make<TConfigFormQ51>},
    {"TConfigFormQ52", &Make<TConfigFormQ52>},
    {"TConfigFormQ54", &Make<TConfigFormQ54>},
    {"TConfigFormQ58_20", &Make<TConfigFormQ58_20>},
    {"TConfigFormQ60_20", &Make<TConfigFormQ60_20>},
    {"TConfigFormQ76", &Make<TConfigFormQ76>},
    {"TConfigFormQ76_V2", &Make<TConfigFormQ76_V2>},
    {"TConfigFormQ77_20", &Make<TConfigFormQ77_20>},
    {"TConfigFormRF", &Make<TConfigFormRF>},
    {"TConfigFormRY_V2", &Make<TConfigFormRY_V2>},
    {"TConfigFormRY_V3", &Make<TConfigFormRY_V3>},
    {"TConfigFormTC", &Make<TConfigFormTC>},
    {"TConfigFormTS", &Make<TConfigFormTS>},
};

} // namespace

std::span<const TConfigWindowRow> ConfigWindowTable()
{
    return WindowTable;
}

std::span<const TConfigWindowClass> ConfigWindowClasses()
{
    return WindowClasses;
}

// KMQ33 changes windows at build 0x1351: that build and later ones get TConfigFormOLED_V2, while
// 0x1350 still gets TConfigFormOLED. KMQ53 starts at 0x1908 and names nothing below it, so 0x1907
// yields nullptr. Rows that give no build have FromBuild 0 and use one window for every build from
// 0 up.
const TConfigWindowClass* ConfigWindowClassOf(TModuleType type, int build)
{
    // The value is used directly as an index, so type must be an enumerator below ModuleTypeCount.
    const TConfigWindowRow& row = WindowTable[std::size_t(type)];
    const char* name = build >= row.FromBuild ? row.Window : row.WindowBelow;
    // Rows without a window, and builds below the first supported one, end here; strcmp must not
    // be given a null pointer.
    if (!name)
        return nullptr;
    // Compares characters, as equal literals in the two tables need not share one address.
    const auto* found = std::find_if(std::begin(WindowClasses), std::end(WindowClasses),
                                     [name](const TConfigWindowClass& c) { return std::strcmp(c.Name, name) == 0; });
    return found == std::end(WindowClasses) ? nullptr : found;
}

// Asks for both a class entry and a maker in it, which lets ShowConfigurationForm call Make
// without a check of its own.
bool CanConfigureModule(const TModule& module)
{
    const TConfigWindowClass* window = ConfigWindowClassOf(module.TypeId(), module.Build());
    return window && window->Make;
}

// An empty text is the signal to go ahead, so a reason must have some text or the window would
// open.
QString WhyNoConfigurationWindow(const TModule& module)
{
    // A window would save its half-read model over the image the module gave.
    if (module.ImageRefused())
        return ImageRefusedMessage();
    return {};
}

int ShowConfigurationForm(QWidget* owner, TModule& module, TApplicationSettings& settings,
                          const TModResource* resources)
{
    // Without a window for this type and build the call is cancelled silently, unlike the refused
    // image below.
    if (!CanConfigureModule(module))
        return int(TModalResult::mrCancel);
    if (const QString why = WhyNoConfigurationWindow(module); !why.isEmpty()) {
        ShowError(why);
        return int(TModalResult::mrCancel);
    }
    // The same lookup has just succeeded in CanConfigureModule, so neither the class nor its maker
    // is null. The unique_ptr frees the window on return and also when an exception leaves
    // Execute.
    const std::unique_ptr<TConfigForm> window =
        ConfigWindowClassOf(module.TypeId(), module.Build())->Make(owner, module, settings);
    // Set before the window runs, as the maker's signature has no place for the pictures.
    window->SetResources(resources);
    // Any result but Accepted becomes mrCancel, so callers see only two values.
    return TConfigForm::Execute(*window) == QDialog::Accepted ? int(TModalResult::mrOk) : int(TModalResult::mrCancel);
}

} // namespace Quorix
