// The main window's ready-made action macros: what each offers in the macro wizard and which links
// it makes once the wizard is finished.
#include "forms/main/MainFormFixture.h"

#include "forms/actions/MultipleActionsDialog.h"
#include "forms/actions/WizardChannelModel.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Actions/Map.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/Interfaces/Capabilities.h"

#include <QAbstractButton>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// The addresses tie the modules written to the project file to the later lookups by address, so
// both sides must use these constants.
constexpr uint8_t ButtonsAddress = 0x21;
constexpr uint8_t RelaysAddress = 0x11;
constexpr uint8_t OldBlindsAddress = 0x31; // first generation
constexpr uint8_t BlindsAddress = 0x33;

// A link the macro must have made: the subject's link from the initiator with an action of the map.
struct TExpectedLink
{
    // The channel that holds the link in its own action list; the initiator is the channel that
    // sets the action off.
    TChannel* Subject;
    TChannel* Initiator;
    int32_t Map;
};

class ActionMacrosTest : public TMainFormFixture
{
protected:
    ActionMacrosTest() { AnswerQuestionsYes(); }

    // Has to run first in each test, since the form and the four channels are null until then. It
    // writes a project with one module for each role and opens it as if the file were named on the
    // command line.
    void Open()
    {
        // The two blind modules differ in channel type, chBlind and chBlindV2, so one blinds macro
        // has to pick a different map for each of them.
        const QString file = WriteProject("Macros.qzp", {{TModuleType::KMQ22, 0x1409, ButtonsAddress},
                                                         {TModuleType::KMQ16, 0x1409, RelaysAddress},
                                                         {TModuleType::KMQ03, 0x0815, OldBlindsAddress},
                                                         {TModuleType::KMQ29, 0x2205, BlindsAddress}});
        Form = MakeForm({"QuorixLink", file});
        ASSERT_TRUE(Form->Project().Active());
        Button = First(ButtonsAddress, TChannelType::chPushButton);
        Relay = First(RelaysAddress, TChannelType::chRelay);
        OldBlind = First(OldBlindsAddress, TChannelType::chBlind);
        Blind = First(BlindsAddress, TChannelType::chBlindV2);
        ASSERT_TRUE(Button && Relay && OldBlind && Blind);
    }

    // Takes the first channel of the type in the module's own order and gives null if there is
    // none. A module must exist at the address, because the lookup result is used at once.
    TChannel* First(uint8_t address, TChannelType type) const
    {
        for (TChannel* channel : Form->Project().Modules().GetByAddress(address)->Channels())
            if (channel->GetChannelType() == type)
                return channel;
        return nullptr;
    }

    // A link matches when its initiator is the expected one and its id leads to an action whose
    // map has the expected number. For {Relay, Button, 101} one of the relay's links must come
    // from the button with an action of map 101. Links whose action or map is not found are
    // skipped.
    static bool HasLink(const TExpectedLink& expected)
    {
        for (const TChannelAction* link : expected.Subject->Actions()) {
            const TQuorixAction* action = FindChannelAction(ActionsLoader, *expected.Subject, link->Id());
            if (link->Initiator() == expected.Initiator && action && action->ActionMap()
                && action->ActionMap()->Id() == expected.Map)
                return true;
        }
        return false;
    }

    std::unique_ptr<TMainForm> Form;
    // Plain pointers to channels of the project held by Form, so they are usable only as long as
    // that project is.
    TChannel* Button = nullptr;
    TChannel* Relay = nullptr;
    TChannel* OldBlind = nullptr;
    TChannel* Blind = nullptr;
};

// With one push button selected each macro runs the wizard under its title; the wizard is finished
// as it opens (for status monitoring the relay is ticked as the initiator it lacks).
TEST_F(ActionMacrosTest, EachMacroMakesTheLinksOfItsMaps)
{
    Open();
    struct TCase
    {
        TCommandId Command;
        const char* Title;
        bool TickRelayAsInitiator;
        std::vector<TExpectedLink> Links;
        bool Monitoring; // the button's feedback monitors its initiator
    };
    // In the monitoring cases the roles turn round: the button becomes the subject and the relay
    // the initiator. All off with monitoring therefore expects two opposite links, relay from
    // button with map 102 and button from relay with map 135.
    const std::vector<TCase> cases{
        {TCommandId::actMacroAllOn, "Macro wizard: All on", false, {{Relay, Button, 101}}, false},
        {TCommandId::actMacroAllOff, "Macro wizard: All off", false, {{Relay, Button, 102}}, false},
        {TCommandId::actMacroBlindsUp, "Macro wizard: All blinds up", false,
         {{OldBlind, Button, 107}, {Blind, Button, 109}}, false},
        {TCommandId::actMacroBlindsDown, "Macro wizard: All blinds down", false,
         {{OldBlind, Button, 111}, {Blind, Button, 113}}, false},
        {TCommandId::actMacroMonitoring, "Macro wizard: Status monitoring", true, {{Button, Relay, 135}}, true},
        {TCommandId::actMacroAllOffAndMonitoring, "Macro wizard: All off with monitoring", false,
         {{Relay, Button, 102}, {Button, Relay, 135}}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title);
        // All cases work on the same project, so earlier links are removed first. Otherwise the
        // map 102 link made by All off would already satisfy half of the last case.
        for (TModule* module : Form->Project().Modules()) {
            module->ClearActions();
            module->Serialize();
        }
        auto* feedback = dynamic_cast<IButtonFeedback*>(Button);
        ASSERT_NE(feedback, nullptr);
        // Reset for the same reason: the status monitoring case leaves the mode at pfMonitoring,
        // and the case after it would then pass without having set anything.
        feedback->SetFeedbackMode(TFeedbackMode::pfNormal);
        Form->SelectChannelNode(Button);

        QString title;
        // Must be installed before the command is triggered, because the wizard is handled inside
        // that call and the title is read right after it. The lambda refers to this round's
        // locals, so each round installs a new one.
        SetDialogAnswerer([&](QDialog& shown) {
            auto* wizard = dynamic_cast<TMultipleActionsDialog*>(&shown);
            ASSERT_NE(wizard, nullptr);
            title = wizard->windowTitle();
            if (c.TickRelayAsInitiator)
                wizard->Initiators().Tick({Relay});
            // Clicks Next until the parameters page is reached and Finish there. Three clicks at
            // most keep a wizard that refuses to move on from looping forever, and the visibility
            // test ends the loop once it has closed.
            for (int page = 0; page < 3 && wizard->isVisible(); ++page)
                wizard->button(wizard->currentId() == TMultipleActionsDialog::wpParameters ? QWizard::FinishButton
                                                                                           : QWizard::NextButton)
                    ->click();
            EXPECT_FALSE(wizard->isVisible()) << "the wizard could not be finished";
        });
        ASSERT_TRUE(TMainFormFixture::Trigger(*Form, c.Command));
        EXPECT_EQ(title, c.Title);
        for (const TExpectedLink& link : c.Links)
            EXPECT_TRUE(HasLink(link)) << link.Subject->GetFullCaption().toStdString() << " map " << link.Map;
        // The other generation's map never reaches a blind.
        for (const TExpectedLink& wrong : {TExpectedLink{OldBlind, Button, 113}, TExpectedLink{Blind, Button, 111},
                                           TExpectedLink{OldBlind, Button, 109}, TExpectedLink{Blind, Button, 107}})
            EXPECT_FALSE(HasLink(wrong)) << "map " << wrong.Map;
        // Checked in both directions: the two monitoring macros must switch the mode, and the
        // other four must leave it alone.
        EXPECT_EQ(feedback->GetFeedbackMode() == TFeedbackMode::pfMonitoring, c.Monitoring);
    }
    // Stands after the loop, so a message box from any of the six cases makes it fail.
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
}

TEST_F(ActionMacrosTest, TheMacroWizardCommandOpensTheWizardOnItsActionPage)
{
    Open();
    // Starts at -1, the id QWizard uses for no current page, so the comparison below fails if the
    // wizard never appears.
    int page = -1;
    QString title;
    SetDialogAnswerer([&](QDialog& shown) {
        auto* wizard = dynamic_cast<TMultipleActionsDialog*>(&shown);
        ASSERT_NE(wizard, nullptr);
        page = wizard->currentId();
        title = wizard->windowTitle();
        // Leaves the wizard without finishing it, which lets the triggered command return.
        wizard->reject();
    });
    Form->SelectChannelNode(Button);
    ASSERT_TRUE(TMainFormFixture::Trigger(*Form, TCommandId::actMacroWizard));
    EXPECT_EQ(page, TMultipleActionsDialog::wpAction);
    EXPECT_EQ(title, "Macro wizard");
    // The project was written without links, so a count of zero shows that the cancelled wizard
    // added none to the selected button.
    EXPECT_EQ(Button->Actions().Count(), 0);
}

} // namespace
