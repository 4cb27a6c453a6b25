/*
 * Builds the configuration windows of two input modules, each a tab control with one page that is
 * handed to the form through DeclarePart. The Q13 window uses the local single-input page, whose
 * rows are bound to the module's properties when BindFields runs. The Q05 window reuses the
 * ready-made push-button page and adds nothing to it.
 */
#include "forms/config/windows/InputModuleWindows.h"

#include "forms/config/framework/BoundPart.h"
#include "forms/config/framework/PageRows.h"
#include "forms/config/pages/PushButtonPages.h"

#include "app/QxApp/Choices.h"
#include "app/QxApp/ModuleChecks.h"

#include "Quorix/Core/Models/RelayWithInput.h"
#include "Quorix/Interfaces/Capabilities.h"
#include "Quorix/Translate.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

constexpr int SingleInputNameSize = 15;

constexpr TTextContext SingleInputText("ConfigFormQ13");
constexpr TTextContext PushButtonModuleText("ConfigFormQ05");

// The name and response time of the one input and the module's long-press time.
class TSingleInputPage : public TBoundPart
{
public:
    TSingleInputPage() { setObjectName(QStringLiteral("TSingleInputPage")); }

protected:
    void BindFields() override
    {
        // The rows below work on this module's own input and long-press property, reached through
        // the typed interface, so the page keeps no copy in a field of its own.
        auto& module = GetInterface<TKMQ13>(Module());
        TQ13Input& input = module.Input();
        TPageRows rows(*this, Binder());
        rows.ButtonTitles(SingleInputText("Name"), SingleInputText("Response time"));
        rows.Button(1, SingleInputText("Button 1:"), &input,
                    {.NameLength = SingleInputNameSize, .OffersDisabled = true});
        // Each choice carries the enum value as an int, and Prop pairs the getter with the setter.
        // The order of the entries is therefore free, but the value beside each text must stay
        // right.
        rows.Choice("cbLongPressedDelay", SingleInputText("Long pressed time:"),
                    {{SingleInputText("1s"), int(TLongPressedDelay::lpd1s)},
                     {SingleInputText("2s"), int(TLongPressedDelay::lpd2s)}},
                    Prop(module, &TKMQ13::GetLongPressedDelay, &TKMQ13::SetLongPressedDelay))
            .ToolTip(SingleInputText(
                        "Time during which a button needs to be pressed before it will be considered 'long pressed'"));
        rows.StretchBelow();
    }
};

} // namespace

TConfigFormQ13::TConfigFormQ13(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ13"));
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* button = new TSingleInputPage;
    pages->addTab(button, SingleInputText("Button"));
    // The page is a child of the tab control once addTab has run, so it needs no delete here.
    DeclarePart(button, button);
}

TConfigFormQ05::TConfigFormQ05(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormQ05"));
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* buttons = new TPushButtonConfigForm;
    pages->addTab(buttons, PushButtonModuleText("&General"));
    DeclarePart(buttons, buttons);
}

} // namespace Quorix
