#pragma once

#include "Quorix/ScreenPageHelper.h"

#include <QString>

#include <vector>

// The screen pages that one panel module can show, and their names on that module.
namespace Quorix {

class TModule;

// Panels whose button pages can be hidden one by one.
class IButtonPageVisibility
{
public:
    virtual ~IButtonPageVisibility() = default;
    // Display page n (1 to 8) is shown.
    virtual bool IsButtonPageVisible(int n) = 0;
};

class TScreenPageHelperModule
{
public:
    // The pages of the module's page-code table that it can show, in ordinal order: without the
    // hidden button pages (unless allButtonPages), the energy, remote and analog pages beyond
    // its lists and, when hidden, the local sensor's page. Raises Exception for a module type
    // without screen pages.
    static std::vector<TScreenPage> GetAvailablePages(TModule& module, bool allButtonPages);
    // The name of the page on the module, with the caption of the counter or sensor it shows; a
    // page whose list entry the module lacks gets its generic name. Without a module the generic
    // name.
    static QString GetPageName(TModule* module, TScreenPage page);
};

} // namespace Quorix
