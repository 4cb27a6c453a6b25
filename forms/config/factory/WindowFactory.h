#pragma once

#include "Quorix/Enums.h"

#include <memory>
#include <span>

class QString;
class QWidget;

namespace Quorix {

class TApplicationSettings;
class TConfigForm;
class TModResource;
class TModule;

// Makes the configuration window of one module; the window is not created (FormCreate) yet.
using TWindowMaker = std::unique_ptr<TConfigForm> (*)(QWidget* owner, TModule& module,
                                                      TApplicationSettings& settings);

// A configuration window class: its name and how to make it; without a maker its modules cannot be
// configured.
struct TConfigWindowClass
{
    const char* Name;
    TWindowMaker Make;
};

// One module type of the factory table: the window it opens from FromBuild on, and below that
// build WindowBelow (nullptr: no window below it). Window nullptr: the type has no window.
struct TConfigWindowRow
{
    TModuleType Type;
    const char* Window = nullptr;
    int FromBuild = 0;
    const char* WindowBelow = nullptr;
};

// The factory table: every module type once, in type order.
std::span<const TConfigWindowRow> ConfigWindowTable();
// The window classes the table names, each once.
std::span<const TConfigWindowClass> ConfigWindowClasses();

// The window class that the table gives the module's type and build; nullptr without one.
const TConfigWindowClass* ConfigWindowClassOf(TModuleType type, int build);
// The module has a window that is built; a module whose image was refused still counts, so that
// opening it tells the user why nothing opens.
bool CanConfigureModule(const TModule& module);
// Why the module gets no window although its type has one (its memory image was refused); empty
// when nothing stands in the way.
QString WhyNoConfigurationWindow(const TModule& module);
// Makes the module's window, runs it modally and frees it: mrOk (1) for "&Close", mrCancel (2) for
// the title-bar box, and mrCancel without a window when the table has none or the module cannot be
// configured (the reason shown to the user). An exception of the window's construction passes to
// the caller. resources: the program's shared pictures (none: the window shows no pictures).
int ShowConfigurationForm(QWidget* owner, TModule& module, TApplicationSettings& settings,
                          const TModResource* resources = nullptr);

} // namespace Quorix
