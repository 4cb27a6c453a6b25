// Operations that change what other modules keep of a module's channels (the links in their
// action tables, the counters a panel shows) leave every image as its model serialises it, so
// that the next write sends no stale link to any module.
#include "forms/config/windows/LedDimmerWindow.h"
#include "forms/config/windows/OledPanelWindows.h"
#include "forms/tools/InstallationToolsFixture.h"

#include "support/ModelEndToEnd.h"
#include "support/ModelImages.h"

#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Blocks/EnergyCounters.h"
#include "Quorix/Core/Channel/Channel.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Models/LedPwm.h"
#include "Quorix/Core/Models/OledGlassPanels.h"
#include "Quorix/Core/Module/ModuleFactory.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Runs one operation per case on a project whose relays and panel refer to channels of other
// modules, and compares every image with its model before and after. The test body builds the
// links and the shown counter, serialises the two modules that store them, and then calls the
// case's member function through a pointer. That function plays the user, or the bus, and checks
// what became of the reference. It serialises none of the project's modules itself, so the images
// can only agree at the end if the operation brought them up to date.
const TToolModule Relays{TModuleType::KMQ16, 0x1409, 0x11};
const TToolModule Inputs{TModuleType::KMQ34, 0x1400, 0x15};
const TToolModule Led{TModuleType::KMQ06_20, 0x2614, 0x21};
const TToolModule Panel{TModuleType::KMQ38, 0x1650, 0x27};

// Declared ahead because the case holds a pointer to a member of this class, while the class takes
// the case as its parameter.
class OtherModulesImages;

struct TImageCase
{
    // Becomes part of the test's name, for which GoogleTest wants letters, digits and underscores
    // only.
    const char* Name;
    void (OtherModulesImages::*Run)(TMainForm& form);
};

// GoogleTest finds this by argument lookup and prints the name in its messages; otherwise it would
// print the bytes of the struct.
void PrintTo(const TImageCase& c, std::ostream* os)
{
    *os << c.Name;
}

// A project of relays whose first three relays follow an input, an output of the LED dimmer and a
// button of the panel's first page; the panel shows a counter of the inputs.
class OtherModulesImages : public TInstallationToolsFixture, public ::testing::WithParamInterface<TImageCase>
{
public:
    // The operations are public because the table of cases takes their addresses outside the
    // class.
    void RemoveInputs(TMainForm& form)
    {
        // The command works on the module selected in the tree, so the selection comes first.
        form.SelectModuleNode(Module(form, Inputs));
        ASSERT_TRUE(Trigger(form, TCommandId::actRemoveModule));
        ASSERT_EQ(Module(form, Inputs), nullptr);
        EXPECT_EQ(LinksOfRelay(form, 1), 0);
        EXPECT_EQ(ShownCounters(form), 0);
    }
    void ResetInputs(TMainForm& form)
    {
        // Detect waits for an answer from the bus, so the module has to be there before it is
        // scanned.
        AddSimulated(Inputs);
        ASSERT_NE(Detect(form, Inputs.Address), nullptr);
        form.SelectModuleNode(Module(form, Inputs));
        SetDialogAnswerer([](QDialog& dialog) {
            ASSERT_EQ(dialog.objectName(), "FactoryDefaultDialog");
            // Both extras are switched off, which leaves the factory defaults themselves as the
            // only thing the dialog does.
            dialog.findChild<QCheckBox*>("chkSynchronize")->setChecked(false);
            dialog.findChild<QCheckBox*>("chkRestart")->setChecked(false);
            dialog.findChild<QPushButton*>("btnOk")->click();
        });
        ASSERT_TRUE(Trigger(form, TCommandId::actFactoryDefaults));
        EXPECT_EQ(ShownCounters(form), 0);
    }
    void SaveLedInRgbMode(TMainForm& form)
    {
        TConfigFormQ06_20 window(nullptr, *Module(form, Led), Settings);
        ASSERT_TRUE(window.FormCreate());
        window.show();
        window.findChild<QRadioButton*>("rbRGBMode")->click();
        window.CloseButton()->click();
        // A window still visible here would mean that closing was held up and the new mode was
        // perhaps not saved.
        ASSERT_FALSE(window.isVisible());
        EXPECT_EQ(LinksOfRelay(form, 2), 0);
    }
    void ReadLedBackInRgbMode(TMainForm& form)
    {
        // The serial number is the one AddSimulated would give, 0x1000 + 0x21 = 0x1021. Only the
        // image differs: it is in RGB mode while the project's model is not.
        Bus.Add({Led.Type, Led.Address, uint16_t(0x1000 + Led.Address), uint16_t(Led.Build), 0, RgbLedImage()});
        TModule* led = Detect(form, Led.Address);
        ASSERT_NE(led, nullptr);
        ASSERT_TRUE(RunTransfer(*led, false));
        // Makes sure the mode really came across with the transfer; otherwise the missing link
        // would say nothing about reading back.
        ASSERT_TRUE(static_cast<TKMQ06_20*>(led)->RGBEnabled());
        EXPECT_EQ(LinksOfRelay(form, 2), 0);
    }
    void SwapPanelPages(TMainForm& form)
    {
        TConfigFormOLED_V2 window(nullptr, *Module(form, Panel), Settings);
        ASSERT_TRUE(window.FormCreate());
        window.show();
        QAction* page2 = window.findChild<QMenu*>("mnuSwapPage")->findChild<QAction*>("actSwapPage2");
        ASSERT_NE(page2, nullptr);
        page2->trigger();
        window.CloseButton()->click();
        ASSERT_FALSE(window.isVisible());
        // The relay now follows the first button of page 2.
        TModule& relays = *Module(form, Relays);
        // The link has moved and was not dropped: it was set up on the button with sub-index 0 and
        // is now on sub-index 4, so the count is still one.
        ASSERT_EQ(LinksOfRelay(form, 3), 1);
        EXPECT_EQ(relays.Channels().Item(3)->Actions().GetAction(0)->Initiator(),
                  dynamic_cast<TOledGlassPanel&>(*Module(form, Panel)).PushButtons().GetChannelBySubIdx(4));
    }

protected:
    // Removing a module and other steps may ask first, so questions get a Yes.
    OtherModulesImages() { AnswerQuestionsYes(); }

    // Null once no module has the address; RemoveInputs relies on that.
    static TModule* Module(TMainForm& form, const TToolModule& module)
    {
        return form.Project().Modules().GetByAddress(module.Address);
    }
    static int LinksOfRelay(TMainForm& form, int relay)
    {
        return Module(form, Relays)->Channels().Item(relay)->Actions().Count();
    }
    static int ShownCounters(TMainForm& form)
    {
        // The cast is to a reference, so a module of another kind throws here and is not read as a
        // panel.
        return dynamic_cast<TOledGlassPanel&>(*Module(form, Panel)).GetEnergyCounters().Count();
    }
    // The LED dimmer's image in RGB mode, as the module holds it after another tool set it up.
    static std::vector<uint8_t> RgbLedImage()
    {
        // A module of its own outside the project, so that the project's model knows nothing of
        // the new mode until it is read back.
        std::unique_ptr<TModule> module = TModuleFactory::CreateModule(Led.Type);
        module->SetBuild(Led.Build);
        module->FactoryDefaults();
        auto& led = dynamic_cast<TKMQ06_20&>(*module);
        led.SetRGBEnabled(true);
        led.ToggleVisibility();
        // ReadArray takes bytes from the image, not from the model, so the mode has to be
        // serialised first.
        led.Serialize();
        const TRawMemory image = led.Memory().ReadArray(0, led.Memory().Size());
        return std::vector<uint8_t>(image.begin(), image.end());
    }
};

TEST_P(OtherModulesImages, HoldWhatTheirModelsSerialiseTo)
{
    auto form = Connected({Relays, Inputs, Led, Panel});
    TModule& relays = *Module(*form, Relays);
    TModule& inputs = *Module(*form, Inputs);
    auto& led = dynamic_cast<TKMQ06_20&>(*Module(*form, Led));
    auto& panel = dynamic_cast<TOledGlassPanel&>(*Module(*form, Panel));
    // Relay 1 follows an input, relay 2 a dimmer output and relay 3 a panel button, so each case
    // can check the link it touches by the relay's number.
    ASSERT_NE(relays.Channels().Item(1)->Actions().Add(inputs.Channels().Item(1), 1), nullptr);
    ASSERT_NE(relays.Channels().Item(2)->Actions().Add(led.DimChannels().GetChannelBySubIdx(0), 1), nullptr);
    ASSERT_NE(relays.Channels().Item(3)->Actions().Add(panel.PushButtons().GetChannelBySubIdx(0), 1), nullptr);
    panel.GetEnergyCounters().Add(inputs.Channels().Item(2));
    // Links and counters were only added to the models so far. Without these two calls the images
    // would be out of step before the operation starts.
    relays.Serialize();
    panel.Serialize();
    ExpectImagesHoldTheirModels(form->Project());
    // Stops when the starting state is already wrong, so that a difference found later belongs to
    // the operation.
    ASSERT_FALSE(HasFailure());

    (this->*GetParam().Run)(*form);
    // A failed ASSERT inside the operation leaves only that function; this ends the test as well.
    ASSERT_FALSE(HasFatalFailure());
    ExpectImagesHoldTheirModels(form->Project());
}

const TImageCase ImageCases[] = {
    {"RemovingTheInputs", &OtherModulesImages::RemoveInputs},
    {"ResettingTheInputs", &OtherModulesImages::ResetInputs},
    {"SavingTheLedDimmerInRgbMode", &OtherModulesImages::SaveLedInRgbMode},
    {"ReadingTheLedDimmerBackInRgbMode", &OtherModulesImages::ReadLedBackInRgbMode},
    {"SwappingTwoPagesOfThePanel", &OtherModulesImages::SwapPanelPages},
};

INSTANTIATE_TEST_SUITE_P(After, OtherModulesImages, ::testing::ValuesIn(ImageCases),
                         [](const ::testing::TestParamInfo<TImageCase>& info) { return std::string(info.param.Name); });

} // namespace
