/*
 * Builds five configuration windows by putting shared pages for buttons, button modes, LED
 * feedback, backlight and NO/NC on tabs and declaring them as parts. Where a window holds pages
 * that depend on each other, callbacks set in its constructor let a change on one refresh the
 * other. Only TConfigFormPB_V2 handles a value of its own, the LED connection: Load spreads it
 * over two pairs of radio buttons, and Save puts it together again if the user clicked one of
 * them.
 */
#include "forms/config/windows/PushButtonWindows.h"

#include "forms/common/Labels.h"
#include "forms/config/pages/LedBacklightPages.h"
#include "forms/config/pages/PushButtonPages.h"
#include "forms/config/tabs/StandardTabs.h"

#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/LedConnectionType.h"
#include "Quorix/Translate.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Quorix {

namespace {

const char* const PushButtonWindowContext = "ConfigFormPB_V2";

// The button has no parent yet; RadioTab adds it to a layout, which hands it to the tab.
QRadioButton* NamedRadio(const QString& caption, const char* name)
{
    auto* radio = new QRadioButton(caption);
    radio->setObjectName(QString::fromLatin1(name));
    return radio;
}

// A tab with its text on top and the radio buttons under it, which exclude only each other.
QWidget* RadioTab(const QString& text, const char* name, std::initializer_list<QRadioButton*> radios,
                  const QString& footnote = {})
{
    auto* tab = new QWidget;
    tab->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(tab);
    auto* label = CreateTextLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label);
    // The tab is the group's parent, so the two are freed together.
    auto* group = new QButtonGroup(tab);
    for (QRadioButton* radio : radios) {
        group->addButton(radio);
        layout->addWidget(radio);
    }
    // Without a footnote no label is made, so no empty line is left under the buttons.
    if (!footnote.isEmpty()) {
        auto* note = CreateTextLabel(footnote);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addStretch(1);
    return tab;
}

} // namespace

TConfigFormIN::TConfigFormIN(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormIN"));
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* buttons = new TPushButtonConfigForm;
    auto* modes = new TButtonModeFrame;
    auto* inverted = new TInvertedFrame;
    pages->addTab(buttons, Tr("ConfigFormIN", "General"));
    pages->addTab(modes, Tr("ConfigFormIN", "Button mode"));
    pages->addTab(inverted, Tr("ConfigFormIN", "NO/NC"));
    AddProgramsHeadForm(*this, *pages);
    // A change reported by the button page rebuilds the NO/NC tree, which would otherwise keep
    // showing the earlier state.
    buttons->OnChange = [inverted] { inverted->FillTree(); };
    // Likewise, a change of button mode makes the button page show its response times afresh.
    modes->OnNotify = [buttons] { buttons->RefreshResponseTimes(); };
    // The list type is spelled out because the pointers have different classes, and a bare braced
    // list could not settle on one.
    for (TConfigPart* part : std::initializer_list<TConfigPart*>{buttons, modes, inverted})
        DeclarePart(part, part);
}

TConfigFormPB::TConfigFormPB(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormPB"));
    // Changing window flags hides a widget that is already visible, so this belongs in the
    // constructor, before the window is shown.
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* buttons = new TPushButtonConfigForm;
    pages->addTab(buttons, Tr("ConfigFormPB", "&General"));
    DeclarePart(buttons, buttons);
}

// The LED connection is one value on two tabs ("LED mode" and "Advanced"): no row kind binds one value
// to controls on two tabs, so its radios are laid out, loaded and saved by hand.
TConfigFormPB_V2::TConfigFormPB_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings), FLedConnectionType(dynamic_cast<ILedConnectionType*>(&module)),
      FCommonAnode(NamedRadio(Tr(PushButtonWindowContext, "Common anode (default)"), "rbCommonAnode")),
      FCommonCathode(NamedRadio(Tr(PushButtonWindowContext, "Common cathode"), "rbCommonCathode")),
      FPushButtonInterface(NamedRadio(Tr(PushButtonWindowContext, "pushbutton interface (default)"), "rbPushButtonInterface")),
      FIoModule(NamedRadio(Tr(PushButtonWindowContext, "I/O (input/output) module*"), "rbIoModule"))
{
    setObjectName(QStringLiteral("TConfigFormPB_V2"));
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* buttons = new TPushButtonConfigForm;
    auto* modes = new TButtonModeFrame;
    auto* feedback = new TLedFeedbackFrame;
    auto* backlight = new TBacklightFrame;
    auto* inverted = new TInvertedFrame;
    pages->addTab(buttons, Tr(PushButtonWindowContext, "General"));
    pages->addTab(modes, Tr(PushButtonWindowContext, "Button mode"));
    pages->addTab(feedback, Tr(PushButtonWindowContext, "Feedback mode"));
    pages->addTab(backlight, Tr(PushButtonWindowContext, "Backlight"));
    pages->addTab(inverted, Tr(PushButtonWindowContext, "NO/NC"));
    // Gives each pair a checked button from the start. Load checks just one button of the four, so
    // the other pair relies on this: for a common cathode, "pushbutton interface" is still checked
    // from here.
    FCommonAnode->setChecked(true);
    FPushButtonInterface->setChecked(true);
    // The index is kept because the tab is always added and its visibility is decided further
    // down.
    const int ledMode = pages->addTab(
        RadioTab(Tr(PushButtonWindowContext,
                    "Here you can adjust how the LED driver is configured, if the LED's are not lighting up, try "
                    "changing the value.\r\n\r\nRequires the module to be configured as a pushbutton interface "
                    "(default - see Advanced)."),
                 "tsLedMode", {FCommonAnode, FCommonCathode}),
        Tr(PushButtonWindowContext, "LED mode"));
    const int advanced = pages->addTab(
        RadioTab(Tr(PushButtonWindowContext, "Use KMQ56 as"), "tsAdvanced", {FPushButtonInterface, FIoModule},
                 Tr(PushButtonWindowContext,
                    "* Use this option only if you want to use the KMQ56 open collector outputs to control a third "
                    "party I/O device. \r\n\r\nThis will make the 4 LED outputs available in the navigation pane as "
                    "output channels.\r\n\r\nTechnical specifications of the outputs:\r\n- max. output current 10mA @ "
                    "15V\r\n- max. operating voltage 15V\r\n- built-in series resistor 1.5kOhm")),
        Tr(PushButtonWindowContext, "Advanced"));
    AddProgramsHeadForm(*this, *pages);

    buttons->OnChange = [inverted] { inverted->FillTree(); };
    modes->OnNotify = [buttons] { buttons->RefreshResponseTimes(); };
    for (TConfigPart* part : std::initializer_list<TConfigPart*>{buttons, modes, feedback, backlight, inverted})
        DeclarePart(part, part);
    // The pointer is null when the module does not implement ILedConnectionType. Both tabs are
    // then hidden, but their buttons still exist, so the rest of the class only has to test the
    // pointer.
    pages->setTabVisible(ledMode, FLedConnectionType != nullptr);
    // The null test comes first because the allowed values are read through the pointer. A module
    // that allows just the two common types shows "LED mode" but not "Advanced".
    pages->setTabVisible(advanced, FLedConnectionType && FLedConnectionType->GetLedConnection().AllowedValues().Contains(
                                                             TLedConnectionType::lctOutput));
    for (QRadioButton* radio : {FPushButtonInterface, FIoModule})
        connect(radio, &QRadioButton::clicked, this, [this] { ApplyInterfaceType(); });
    // clicked comes from the user and not from setChecked, so the checks made in Load do not count
    // as an edit.
    for (QRadioButton* radio : {FCommonAnode, FCommonCathode, FPushButtonInterface, FIoModule})
        connect(radio, &QRadioButton::clicked, this, [this] { FConnectionEdited = true; });
}

// Shows the module's value on the buttons. Output checks the I/O button; anything else goes to the
// LED pair, with common anode for every value that is not common cathode.
void TConfigFormPB_V2::Load()
{
    if (!FLedConnectionType)
        return;
    const TLedConnectionType value = FLedConnectionType->GetLedConnection().Value();
    if (value == TLedConnectionType::lctOutput)
        FIoModule->setChecked(true);
    else
        (value == TLedConnectionType::lctCommonCathode ? FCommonCathode : FCommonAnode)->setChecked(true);
    // Needed here because setChecked does not emit clicked, so the connection made in the
    // constructor does not run.
    ApplyInterfaceType();
}

// Anode or cathode can be chosen only while the module serves as a pushbutton interface. Disabled
// buttons keep their check, so switching back brings the earlier choice back.
void TConfigFormPB_V2::ApplyInterfaceType()
{
    FCommonAnode->setEnabled(FPushButtonInterface->isChecked());
    FCommonCathode->setEnabled(FPushButtonInterface->isChecked());
}

// Writes nothing unless one of the four buttons was clicked, so opening and saving the window
// leaves the module's value as it was.
void TConfigFormPB_V2::Save()
{
    if (!FLedConnectionType || !FConnectionEdited)
        return;
    // Joins the two pairs into one value, with output taking precedence: cathode plus I/O module
    // gives lctOutput, cathode plus pushbutton interface gives lctCommonCathode.
    TLedConnectionType value = TLedConnectionType::lctCommonAnode;
    if (FIoModule->isChecked())
        value = TLedConnectionType::lctOutput;
    else if (!FCommonAnode->isChecked())
        value = TLedConnectionType::lctCommonCathode;
    FLedConnectionType->GetLedConnection().SetValue(value);
}

// The NO/NC page stands alone here, so there is no button page whose changes it would have to
// follow.
TConfigFormRY_V2::TConfigFormRY_V2(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormRY_V2"));
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* inverted = new TInvertedFrame;
    pages->addTab(inverted, Tr("ConfigFormRY_V2", "&General"));
    DeclarePart(inverted, inverted);
}

// Differs from TConfigFormRY_V2 in the call to AddProgramsHeadForm, which comes after the page's
// own tab has been added.
TConfigFormRY_V3::TConfigFormRY_V3(QWidget* owner, TModule& module, const TApplicationSettings& settings)
    : TConfigForm(owner, module, settings)
{
    setObjectName(QStringLiteral("TConfigFormRY_V3"));
    QTabWidget* pages = CreateClientPages("PageControl");
    auto* inverted = new TInvertedFrame;
    pages->addTab(inverted, Tr("ConfigFormRY_V3", "&General"));
    AddProgramsHeadForm(*this, *pages);
    DeclarePart(inverted, inverted);
}

} // namespace Quorix
