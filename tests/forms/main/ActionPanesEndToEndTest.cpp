// Links changed on the main window's "Actions" page reach the relay modules of the simulated bus
// with a Quick Write: every state written is read back from the modules into a model without it.
#include "forms/main/MainFormFixture.h"

#include "forms/actions/ActionDialog.h"
#include "forms/actions/ActionDialogsHelper.h"
#include "forms/main/ActionPanes.h"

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
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "support/ModalWindows.h"
#include "support/SampleImages.h"
#include "support/SimulatedTcpBus.h"

#include <QComboBox>
#include <QCursor>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <string>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Odd addresses: the fixture write-protects the others.
constexpr uint8_t FirstRelaysAddress = 0x11;
constexpr uint8_t SecondRelaysAddress = 0x13;
constexpr uint8_t InitiatorsAddress = 0x21;
constexpr uint16_t LinkedRelaysBuild = 0x1409;

class ActionPanesEndToEndTest : public TMainFormFixture
{
protected:
    ActionPanesEndToEndTest() { AnswerQuestionsYes(); }

    // Both relay modules on the bus, detected and writable; the push buttons only in the project.
    void Connect()
    {
        for (uint8_t address : {FirstRelaysAddress, SecondRelaysAddress})
            Bus.Add({TModuleType::KMQ16, address, uint16_t(0x1000 + address), LinkedRelaysBuild, 0,
                     SampleImage(TModuleType::KMQ16, LinkedRelaysBuild, address, true)});
        Form = MakeForm({"QuorixLink", WriteProject("Links.qzp",
                                                    {{TModuleType::KMQ16, LinkedRelaysBuild, FirstRelaysAddress},
                                                     {TModuleType::KMQ16, LinkedRelaysBuild, SecondRelaysAddress},
                                                     {TModuleType::KMQ01, 0x0819, InitiatorsAddress}},
                                                    Bus.Port())});
        ASSERT_TRUE(Form->Project().Active());
        ASSERT_TRUE(Trigger(*Form, TCommandId::actQuickConnect));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Form->Project().Online(); }, 10000));
        Form->Project().BusWrapper().Bus()->SetSendDelay(0);
        Relays = Form->Project().Modules().GetByAddress(FirstRelaysAddress);
        OtherRelays = Form->Project().Modules().GetByAddress(SecondRelaysAddress);
        for (TModule* module : {Relays, OtherRelays}) {
            Form->SelectModuleNode(module);
            ASSERT_TRUE(Trigger(*Form, TCommandId::actScanModule));
            ASSERT_TRUE(QTest::qWaitFor([&] { return module->Detected(); }, 10000));
            module->SetWriteProtected(false);
        }
        Relay = Relays->Channels().Item(1);
        OtherRelay = OtherRelays->Channels().Item(1);
        Button = Form->Project().Modules().GetByAddress(InitiatorsAddress)->Channels().Item(1);
        ASSERT_TRUE(Button->IsType(TActionType::atInitiator));
        // A timed action of the relays: its duration is the first parameter.
        const auto actions = GetChannelActions(ActionsLoader, *Relay);
        for (const TQuorixAction* action : *actions)
            if (!Timed && action->Parameters().Count() > 0 && action->AppliesToBuild(LinkedRelaysBuild)
                && action->Parameters().Items(0)->ParameterType() == TQuorixActionParameterType::vtDelayTime)
                Timed = action->ActionMap();
        ASSERT_NE(Timed, nullptr);
    }

    // Answers the action dialog as a user: the subject, the timed action with the duration's item,
    // then OK.
    TDialogAnswerer ChooseLink(TChannel* subject, int duration)
    {
        return [this, subject, duration](QDialog& shown) {
            auto* dialog = dynamic_cast<TActionDialog*>(&shown);
            ASSERT_NE(dialog, nullptr);
            dialog->SetSubject(subject);
            dialog->findChild<QTreeView*>("VTA2")->setCurrentIndex(dialog->Helper().FindMapNode(Timed));
            auto* parameters = dialog->findChild<QTreeView*>("VTP");
            auto* editor = qobject_cast<QComboBox*>(parameters->indexWidget(parameters->model()->index(0, 1)));
            ASSERT_NE(editor, nullptr);
            editor->setCurrentIndex(duration);
            dialog->findChild<QPushButton*>("btnOk")->click();
        };
    }

    // Selects the link in the pane with the button's links as a user's click would.
    void SelectButtonsLink(TChannel* subject)
    {
        Form->SelectChannelNode(Button);
        TChannelAction* link = subject->Actions().Find(Button, LinkNumber(subject));
        ASSERT_NE(link, nullptr);
        Form->ActionPanes().SelectLink(TActionPane::apInitiator, link);
        // The command comes from the toolbar: the pointer is outside the pane.
        QCursor::setPos(0, 0);
    }

    int32_t LinkNumber(TChannel* subject) const { return GetChannelActionByMap(ActionsLoader, Timed, *subject)->Number(); }

    // The module's links as the module holds them: a Quick Write, then a Quick Read into the model
    // after its links were cleared. "subject <- initiator: number/duration" per link, joined by "|".
    std::string WrittenLinks(TModule& module)
    {
        SetDialogAnswerer([](QDialog& transfer) { EXPECT_TRUE(RunUntilClosed(transfer)); });
        Form->SelectModuleNode(&module);
        EXPECT_TRUE(Trigger(*Form, TCommandId::actQuickWrite));
        module.ClearActions();
        module.Serialize();
        EXPECT_TRUE(Trigger(*Form, TCommandId::actQuickRead));
        SetDialogAnswerer({});
        QStringList links;
        for (TChannel* channel : module.Channels())
            for (const TChannelAction* link : channel->Actions())
                links << QStringLiteral("%1 <- %2: %3/%4")
                             .arg(channel->GetCaption(), link->Initiator() ? link->Initiator()->GetCaption() : "?")
                             .arg(link->Id())
                             .arg(link->P1());
        return links.join('|').toStdString();
    }
    std::string Expected(TChannel* subject, int duration) const
    {
        return QStringLiteral("%1 <- %2: %3/%4")
            .arg(subject->GetCaption(), Button->GetCaption())
            .arg(LinkNumber(subject))
            .arg(duration)
            .toStdString();
    }

    TSimulatedTcpBus Bus;
    std::unique_ptr<TMainForm> Form;
    TModule* Relays = nullptr;
    TModule* OtherRelays = nullptr;
    TChannel* Relay = nullptr;
    TChannel* OtherRelay = nullptr;
    TChannel* Button = nullptr;
    const TQuorixActionMap* Timed = nullptr;
};

TEST_F(ActionPanesEndToEndTest, ALinkAddedEditedMovedAndDeletedReachesTheModules)
{
    Connect();

    // Added from the button's channel: it becomes the initiator.
    Form->SelectChannelNode(Button);
    SetDialogAnswerer(ChooseLink(Relay, 5));
    ASSERT_TRUE(Trigger(*Form, TCommandId::actAddAction));
    EXPECT_EQ(WrittenLinks(*Relays), Expected(Relay, 5));

    // Edited: another duration.
    SelectButtonsLink(Relay);
    SetDialogAnswerer(ChooseLink(Relay, 7));
    ASSERT_TRUE(Trigger(*Form, TCommandId::actEditAction));
    EXPECT_EQ(WrittenLinks(*Relays), Expected(Relay, 7));

    // Moved to a relay of the other module: it leaves the first.
    SelectButtonsLink(Relay);
    SetDialogAnswerer(ChooseLink(OtherRelay, 7));
    ASSERT_TRUE(Trigger(*Form, TCommandId::actEditAction));
    EXPECT_EQ(WrittenLinks(*OtherRelays), Expected(OtherRelay, 7));
    EXPECT_EQ(WrittenLinks(*Relays), "");

    // Deleted from the subject pane of the other module.
    Form->SelectModuleNode(OtherRelays);
    Form->ActionPanes().SelectLink(TActionPane::apSubject, OtherRelay->Actions().Find(Button, LinkNumber(OtherRelay)));
    ASSERT_TRUE(Trigger(*Form, TCommandId::actDeleteAction));
    EXPECT_EQ(WrittenLinks(*OtherRelays), "");
    EXPECT_EQ(Messages, QStringList{"Remove the selected action(s)?"});
}

} // namespace
