// The main window's detector page and the detection dialog against the simulated bus.
#include "MainFormFixture.h"

#include "forms/actions/ActionDialog.h"
#include "forms/common/pickers/CategorySelectionFrame.h"
#include "forms/main/DetectionDialog.h"
#include "forms/main/DetectorPage.h"
#include "forms/models/DetectorTreeModel.h"

#include "app/QxApp/MessageBoxes.h"
#include "app/QxExceptions/ExceptionHandler.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Module/Module.h"
#include "Quorix/IO/BusWrapper.h"
#include "Quorix/Translate.h"
#include "support/PacketHelpers.h"
#include "support/Pictures.h"
#include "support/Screenshots.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/OptionIcons.h"
#include "support/SimulatedTcpBus.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace Quorix;
using namespace QuorixTest;

namespace {

class DetectorPageTest : public TMainFormFixture
{
protected:
    // The project's relays (0x10) and dimmer (0x1A) and a push-button module at 0x20, online.
    std::unique_ptr<TMainForm> MakeOnlineForm()
    {
        auto form = MakeForm({"QuorixLink", WriteProject("Home.qzp", Bus.Port())}, &Resources);
        Inputs = AddModule(form->Project(), TModuleType::KMQ01, 0x0819, 0x20);
        Relays = form->Project().Modules().GetByAddress(0x10);
        form->RebuildTree();
        form->Action(TCommandId::actQuickConnect)->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->Project().Online(); }, 10000));
        form->UpdateActionStates();
        WaitForFrames(*form);
        return form;
    }

    // A button frame of the module at the address naming the channels of the bits.
    void Press(uint8_t address, uint8_t bits)
    {
        ++Sent;
        Bus.Send({Frame(TPriority::yqLow, address, {0x00, bits})});
    }
    // Until every frame sent has been received (after the windows, which registered first). The
    // counter goes with the form's bus wrapper.
    void WaitForFrames(TMainForm& form)
    {
        if (!Counter.OnReceive) {
            Counter.OnReceive = [this](TCustomBus*, const TPacket& packet) {
                if (packet.HasCommand() && packet.Command() == 0x00)
                    ++Received;
            };
            form.Project().BusWrapper().RegisterLink(&Counter);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return Received >= Sent; }, 10000));
    }

    // "module: channel, channel" per module node of the detector tree.
    static QStringList Listed(const TDetectorPage& page)
    {
        const TDetectorTreeModel& model = page.Model();
        QStringList lines;
        for (int m = 0; m < model.rowCount(); ++m) {
            const QModelIndex module = model.index(m, 0);
            QStringList channels;
            for (int c = 0; c < model.rowCount(module); ++c)
                channels << model.index(c, 0, module).data().toString();
            lines << QStringLiteral("%1: %2").arg(module.data().toString(), channels.join(", "));
        }
        return lines;
    }
    static int ChannelCount(const TDetectorPage& page)
    {
        int count = 0;
        for (int m = 0; m < page.Model().rowCount(); ++m)
            count += page.Model().rowCount(page.Model().index(m, 0));
        return count;
    }
    static void Tick(TDetectorPage& page, const char* box)
    {
        page.findChild<QCheckBox*>(box)->click();
    }

    const TModResource Resources;
    TSimulatedTcpBus Bus;
    TBusLink Counter;
    int Sent = 0;
    int Received = 0;
    TModule* Inputs = nullptr;
    TModule* Relays = nullptr;
};

TEST_F(DetectorPageTest, ListsEachOperatedChannelOnceAsTheCategoriesAllow)
{
    auto form = MakeOnlineForm();
    TDetectorPage& page = form->DetectorPage();
    auto* navigation = form->findChild<QTabWidget*>("pcNavigation");
    EXPECT_TRUE(page.isEnabled());
    EXPECT_FALSE(page.Listening());
    navigation->setCurrentWidget(&page);
    ASSERT_TRUE(page.Listening());

    // No box ticked: nothing is listed.
    Press(0x20, 0x01);
    WaitForFrames(*form);
    EXPECT_TRUE(page.Model().IsEmpty());
    Tick(page, "chkInputs");
    Press(0x20, 0x02);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ChannelCount(page) == 1; }, 10000));
    const QString second = Inputs->Channels().GetChannelById(0x20, 2, TActionType::atInitiator)->GetCaption();
    EXPECT_EQ(Listed(page).join(" | ").toStdString(), QString(Inputs->Caption() + ": " + second).toStdString());

    // The same button again, and a relay while only "Inputs" is ticked: still one; the third
    // button comes under the same module.
    Press(0x20, 0x02);
    Press(0x10, 0x01);
    Press(0x20, 0x04);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ChannelCount(page) == 2; }, 10000));
    EXPECT_EQ(page.Model().rowCount(), 1);
    // Each button by its number, as its caption gives it: the third is bit 4 on the bus.
    const QModelIndex inputs = page.Model().index(0, 0);
    EXPECT_EQ(page.Model().index(1, TDetectorTreeModel::dcAddress, inputs).data().toString(), "CH3");

    // "Select all" lets the relay in.
    page.findChild<QPushButton*>("btnSelectAll")->click();
    EXPECT_EQ(page.Categories().GetCategories(), 127u);
    Press(0x10, 0x01);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.Model().rowCount() == 2; }, 10000));

    // The navigator stops the detection; coming back resumes it with the list kept.
    navigation->setCurrentIndex(0);
    EXPECT_FALSE(page.Listening());
    navigation->setCurrentWidget(&page);
    EXPECT_TRUE(page.Listening());
    EXPECT_EQ(ChannelCount(page), 3);

    form->resize(1280, 720);
    form->show();
    page.Tree().expandAll();
    // Lines end in their status icons, as in the module tree: a remark's first.
    Inputs->SetRemark("Behind the door");
    QModelIndex listed;
    for (int m = 0; m < page.Model().rowCount(); ++m)
        if (page.Model().NodeData(page.Model().index(m, 0)).Module == Inputs)
            listed = page.Model().index(m, 0);
    ASSERT_TRUE(listed.isValid());
    page.Tree().viewport()->update();
    QCoreApplication::processEvents();
    const QRect cell = page.Tree().visualRect(listed);
    EXPECT_TRUE(PictureDrawnAt(page.Tree().viewport()->grab().toImage(),
                               QRect(cell.right() - 8 - 16, cell.top() + (cell.height() - 16) / 2, 16, 16),
                               Resources.ilOptions.Icon(OptionIcon::Remark)));
    SaveScreenshot(*form, "DetectorPage");

    // "Dese&lect all" unticks every box.
    page.findChild<QPushButton*>("btnDeselectAll")->click();
    EXPECT_EQ(page.Categories().GetCategories(), 0u);
}

TEST_F(DetectorPageTest, NodesJumpRenameOnlyByNameAndClear)
{
    auto form = MakeOnlineForm();
    TDetectorPage& page = form->DetectorPage();
    auto* navigation = form->findChild<QTabWidget*>("pcNavigation");
    navigation->setCurrentWidget(&page);
    page.Categories().SetCategories(127);
    Press(0x20, 0x01);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ChannelCount(page) == 1; }, 10000));
    TChannel* button = Inputs->Channels().GetChannelById(0x20, 1, TActionType::atInitiator);

    // Selecting the channel node selects it in the module tree.
    const QModelIndex channelNode = page.Model().index(0, 0, page.Model().index(0, 0));
    page.Tree().setCurrentIndex(channelNode);
    ASSERT_EQ(form->Selection().Channels.size(), 1u);
    EXPECT_EQ(form->Selection().Channels.front(), button);

    // A double click adds a link to the channel the jump selected.
    TChannel* initiator = nullptr;
    SetDialogAnswerer([&](QDialog& shown) {
        if (auto* dialog = dynamic_cast<TActionDialog*>(&shown))
            initiator = dialog->Initiator();
        shown.reject();
    });
    form->resize(1280, 720);
    form->show();
    page.Tree().expandAll();
    // Item views take a double click only on the row that was pressed.
    const QPoint point = page.Tree().visualRect(channelNode).center();
    QTest::mouseClick(page.Tree().viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(page.Tree().viewport(), Qt::LeftButton, {}, point);
    SetDialogAnswerer({});
    EXPECT_EQ(initiator, button);

    // Only the name accepts editing: an address typed into "Addr." is no caption.
    TDetectorTreeModel& model = page.Model();
    const QString caption = Inputs->Caption();
    EXPECT_FALSE(model.flags(model.index(0, TDetectorTreeModel::dcAddress)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, TDetectorTreeModel::dcAddress), "21"));
    EXPECT_EQ(Inputs->Caption(), caption);
    EXPECT_TRUE(model.setData(model.index(0, TDetectorTreeModel::dcName), "Hall buttons"));
    EXPECT_EQ(Inputs->Caption(), "Hall buttons");

    // "Goto in project" with one node selected shows the navigator.
    form->Action(TCommandId::actDetectorJumpToProject)->trigger();
    EXPECT_EQ(navigation->currentIndex(), 0);
    EXPECT_EQ(form->Selection().Channels.front(), button);

    // "Clear all results?": No keeps the list, Yes empties it.
    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::No;
    SetMessageBoxAnswerer([&](QMessageBox& box) {
        asked << box.text();
        return answer;
    });
    form->Action(TCommandId::actClearDetectedChannels)->trigger();
    EXPECT_EQ(ChannelCount(page), 1);
    answer = QMessageBox::Yes;
    form->Action(TCommandId::actClearDetectedChannels)->trigger();
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_EQ(asked, (QStringList{"Clear all results?", "Clear all results?"}));
}

TEST_F(DetectorPageTest, LocalAndVirtualChannelsAreNeverListedAndADeletedModuleEmptiesTheList)
{
    auto form = MakeOnlineForm();
    TDetectorTreeModel& model = form->DetectorPage().Model();
    TChannel* first = Inputs->Channels().Item(0);
    TChannel* second = Inputs->Channels().Item(1);
    first->SetOptions({TChannelOption::coCanEditName, TChannelOption::coLocal});
    second->SetOptions({TChannelOption::coVirtual});
    EXPECT_FALSE(model.AddChannel(Inputs, first));
    EXPECT_FALSE(model.AddChannel(Inputs, second));
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_TRUE(model.AddChannel(Relays, Relays->Channels().Item(0)));
    EXPECT_FALSE(model.AddChannel(Relays, Relays->Channels().Item(0)));
    form->RemoveModuleFromView(Inputs);
    EXPECT_TRUE(model.IsEmpty());
}

TEST_F(DetectorPageTest, DetectionDialogTakesTheLatestChannelOfTheWantedType)
{
    auto form = MakeOnlineForm();
    TDetectionDialog dialog(form->Project(), form.get());
    auto* accept = dialog.findChild<QPushButton*>("btnAccept");
    auto* text = dialog.findChild<QLabel*>("lblDetected");
    EXPECT_EQ(dialog.windowTitle(), Tr("QxDetection", "Attempting to detect..."));
    EXPECT_EQ(dialog.Categories().GetCategories(), 8u) << "initiators: Inputs";
    EXPECT_FALSE(accept->isEnabled());

    // A relay is no initiator, and with "Inputs" unticked the buttons are ignored too.
    dialog.findChild<QCheckBox*>("chkInputs")->click();
    Press(0x10, 0x01);
    Press(0x20, 0x01);
    WaitForFrames(*form);
    EXPECT_EQ(dialog.GetChannel(), nullptr);
    dialog.findChild<QCheckBox*>("chkInputs")->click();
    Press(0x20, 0x02);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.GetChannel() != nullptr; }, 10000));
    TChannel* second = Inputs->Channels().GetChannelById(0x20, 2, TActionType::atInitiator);
    EXPECT_EQ(dialog.GetChannel(), second);
    EXPECT_EQ(text->text(), Inputs->FullCaption() + ", " + second->GetFullCaption());
    EXPECT_TRUE(accept->isEnabled());
    dialog.show();
    SaveScreenshot(dialog, "DetectionDialog");

    // Subjects: the relay replaces it; the button's channel no longer counts.
    dialog.SetActionType(TActionType::atSubject);
    EXPECT_EQ(dialog.Categories().GetCategories(), 23u);
    EXPECT_FALSE(accept->isEnabled());
    Press(0x10, 0x02);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.GetChannel() != second; }, 10000));
    EXPECT_EQ(&dialog.GetChannel()->Parent(), Relays);
    EXPECT_TRUE(accept->isEnabled());
}

} // namespace
