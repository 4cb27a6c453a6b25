// A link made in the action dialog of the main window reaches the simulated relay module with a
// Quick Write and comes back with a Quick Read.
#include "forms/main/MainFormFixture.h"

#include "forms/actions/ActionDialog.h"
#include "forms/actions/ActionDialogsHelper.h"
#include "forms/common/pickers/ChannelSelectionDialog.h"
#include "forms/models/ParameterTreeModel.h"

#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Actions/Action.h"
#include "Quorix/Actions/Loader.h"
#include "Quorix/Core/ActionLinks/ActionQueries.h"
#include "Quorix/Core/ActionLinks/ChannelActions.h"
#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/IO/CustomBus.h"
#include "Quorix/Memory.h"
#include "support/ModalWindows.h"
#include "support/SampleImages.h"
#include "support/SimulatedTcpBus.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// Drives one action link through the whole program: a project is saved to disk, opened in the main
// form, connected to a simulated bus, and a link is made in the action dialog, written, deleted
// and read back. Each phase leans on the one before, so the order is fixed: online before scan,
// scan before edit, write before the deletion. Dialogs are modal and are served by one installed
// answerer, which is replaced before the transfers start. The simulated module is the shared
// witness: the write is checked against its bytes, and the read must rebuild the link from them.
class ActionLinkEndToEndTest : public TMainFormFixture
{
protected:
    // The answerers capture locals of the test body by reference. Clearing here also covers an
    // ASSERT that leaves the test early, so none outlives its captures.
    ~ActionLinkEndToEndTest() override { SetDialogAnswerer({}); }

    TSimulatedTcpBus Bus;
};

} // namespace

TEST_F(ActionLinkEndToEndTest, ALinkFromAPushButtonToARelayIsWrittenAndReadBack)
{
    // Odd addresses: the fixture write-protects the others.
    const uint8_t relayAddress = 0x11;
    const uint8_t buttonAddress = 0x21;
    // The same image seeds the simulated module and is kept as the baseline that later tells which
    // bytes the link changed.
    const std::vector<uint8_t> factory = SampleImage(TModuleType::KMQ16, 0x1409, relayAddress, true);
    Bus.Add({TModuleType::KMQ16, relayAddress, uint16_t(0x1000 + relayAddress), 0x1409, 0, factory});
    const QString file = Path("Links.qzp");
    {
        // The inner scope destroys this project before the form opens the same file, so the form
        // works only from what was saved.
        TProject project;
        project.Connection().NetworkHost = QStringLiteral("127.0.0.1");
        // The port comes from the running simulation, which is why the project is built in the
        // test instead of loaded from a fixed file.
        project.Connection().NetworkPort = Bus.Port();
        project.SetFileName(file);
        // The fixture's modules sit on one of three layers.
        for (const char* layer : {"Ground floor", "First floor", "Garden"})
            project.Layers().Add(QString::fromLatin1(layer));
        AddModule(project, TModuleType::KMQ16, 0x1409, relayAddress);
        AddModule(project, TModuleType::KMQ01, 0x0819, buttonAddress);
        ASSERT_TRUE(project.Save(false));
    }
    auto form = MakeForm({"QuorixLink", file});
    ASSERT_TRUE(form->Project().Active());
    form->Action(TCommandId::actQuickConnect)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 10000));
    form->Project().BusWrapper().Bus()->SetSendDelay(0);
    TModule* relays = form->Project().Modules().GetByAddress(relayAddress);
    TModule* buttons = form->Project().Modules().GetByAddress(buttonAddress);
    ASSERT_TRUE(relays && buttons);
    form->SelectModuleNode(relays);
    ASSERT_TRUE(Trigger(*form, TCommandId::actScanModule));
    // Scanning runs on after the trigger returns, so the event loop is spun until the module
    // reports itself detected, for ten seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relays->Detected(); }, 10000));
    relays->SetWriteProtected(false);

    TChannel* relay = relays->Channels().Item(1);
    TChannel* button = buttons->Channels().Item(1);
    ASSERT_TRUE(button->IsType(TActionType::atInitiator));
    // A timed action of the relay, its duration chosen in the parameter list.
    const auto actions = GetChannelActions(ActionsLoader, *relay);
    // The action is picked by its properties, not by a fixed number: the first one that applies to
    // build 0x1409 and whose first parameter is a delay time. That parameter is row 0 of the
    // parameter list used below.
    const TQuorixAction* timed = nullptr;
    for (const TQuorixAction* action : *actions)
        if (!timed && action->Parameters().Count() > 0 && action->AppliesToBuild(0x1409)
            && action->Parameters().Items(0)->ParameterType() == TQuorixActionParameterType::vtDelayTime)
            timed = action;
    ASSERT_NE(timed, nullptr);

    QString title;
    // This runs once for each dialog and is re-entered: the click on btnSelectSubject opens the
    // picker while the action dialog's call is still on the stack. The picker branch therefore
    // returns early, and the outer call goes on with the subject set.
    SetDialogAnswerer([&](QDialog& shown) {
        if (auto* picker = dynamic_cast<TChannelSelectionDialog*>(&shown)) {
            picker->SetChannel(relay);
            picker->Fill();
            picker->findChild<QPushButton*>("btnOk")->click();
            return;
        }
        auto* dialog = dynamic_cast<TActionDialog*>(&shown);
        // An ASSERT inside the lambda leaves only the lambda, not the test. The lookup of the link
        // after the trigger catches a dialog that was not filled in.
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        EXPECT_EQ(dialog->Initiator(), button);
        dialog->findChild<QPushButton*>("btnSelectSubject")->click();
        ASSERT_EQ(dialog->Subject(), relay);
        dialog->findChild<QTreeView*>("VTA2")->setCurrentIndex(dialog->Helper().FindMapNode(timed->ActionMap()));
        auto* parameters = dialog->findChild<QTreeView*>("VTP");
        // Column 1 of the parameter tree holds an editor widget. Choosing entry 5 of its combo box
        // is what P1 of the link must show later.
        auto* duration = qobject_cast<QComboBox*>(parameters->indexWidget(parameters->model()->index(0, 1)));
        ASSERT_NE(duration, nullptr);
        duration->setCurrentIndex(5);
        dialog->findChild<QPushButton*>("btnOk")->click();
    });
    form->SelectChannelNode(button);
    ASSERT_TRUE(Trigger(*form, TCommandId::actAddAction));
    EXPECT_EQ(title, "Add Action");
    TChannelAction* link = relay->Actions().Find(button, timed->Number());
    // Collected message texts are printed on failure, since a refused link would otherwise leave
    // no trace here.
    ASSERT_NE(link, nullptr) << Messages.join('|').toStdString();
    EXPECT_EQ(link->P1(), 5);

    // Written: the module holds the image as the model serialised it. The transfers run to their end.
    SetDialogAnswerer([](QDialog& transfer) { EXPECT_TRUE(RunUntilClosed(transfer)); });
    form->SelectModuleNode(relays);
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickWrite));
    const TSimulatedModule& twin = *Bus.Modules().Module(relayAddress);
    int changed = 0;
    for (int addr = 0; addr < int(factory.size()); ++addr) {
        // Write-protected bytes and bytes equal to the factory image prove nothing about the
        // write, so only bytes the model changed are compared.
        if (relays->Memory().WriteProtected(addr) || relays->Memory().Data(addr) == factory[std::size_t(addr)])
            continue;
        ++changed;
        EXPECT_EQ(twin.Byte(addr), relays->Memory().Data(addr)) << addr;
    }
    // Without this the loop could skip every address and still pass.
    EXPECT_GT(changed, 0);

    // Read back into a model without the link.
    link->Delete();
    // Serialising after the deletion takes the link out of the model's image too, so the Quick
    // Read can find it only in the simulated module.
    relays->Serialize();
    ASSERT_FALSE(relay->Actions().Contains(button, timed->Number()));
    ASSERT_TRUE(Trigger(*form, TCommandId::actQuickRead));
    // The earlier pointer belonged to the deleted link, so it has to be looked up again.
    link = relay->Actions().Find(button, timed->Number());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->P1(), 5);
}
