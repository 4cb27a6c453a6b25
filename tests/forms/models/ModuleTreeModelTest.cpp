/*
 * Checks the module tree model against a real project: which rows it has, what their cells,
 * pictures and hints show, and how it signals changes. The fixture builds a small project, saves
 * it and opens it again; the tests then put a model over it, change modules through the project
 * and read the outcome back by index and role. Some tests create the model before the project
 * opens, so that its rows have to arrive by notification. The build cell's image and hint and the
 * visibility rules are plain functions, tested without a model.
 */
#include "forms/models/ModuleTreeModel.h"
#include "forms/models/ModuleTreeProxy.h"
#include "forms/models/ModuleTreeTexts.h"

#include "app/QxMod/ModResource.h"
#include "app/QxMod/NodePictures.h"
#include "app/QxMod/OptionIcons.h"
#include "app/QxMod/OverlaidIcon.h"
#include "app/QxProj/ProjectFixture.h"
#include "support/Pictures.h"

#include "Quorix/Core/Channel/Channels.h"
#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/Models/ModelClasses.h"
#include "Quorix/Core/Models/Relays.h"
#include "Quorix/Format.h"
#include "Quorix/Utils/Address.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QFont>

using namespace Quorix;
using namespace QuorixTest;

namespace {
class ModuleTreeModelTest : public ProjectFixture
{
protected:
    // Hides the base fixture's function of the same name, so the base has to be called here or its
    // own set-up would be skipped.
    static void SetUpTestSuite()
    {
        ProjectFixture::SetUpTestSuite();
        RegisterModelClasses();
    }

    // An open project with a relay module and a dimmer module, saved and read again.
    void OpenProject()
    {
        // The layers go in before the modules and give the layer column something to show; a later
        // test empties the list again.
        for (const char* layer : {"Ground floor", "First floor", "Garden"})
            Project.Layers().Add(QString::fromLatin1(layer));
        AddModule(Project, TModuleType::KMQ16, 0x1409, 0x10);
        // Stored without a caption on purpose: the text test needs a module whose name has to come
        // from its model.
        AddModule(Project, TModuleType::KMQ07, 0x0819, 0x1A)->SetCaption(QString());
        // A failed ASSERT leaves only this helper, not the test that called it, so tests check the
        // row count or a pointer before they rely on the project.
        ASSERT_TRUE(Project.Save(false));
        ASSERT_TRUE(Project.Open());
    }
};
} // namespace

TEST_F(ModuleTreeModelTest, RowsFollowOpenDeleteAndClose)
{
    TModuleTreeModel model(Project, nullptr);
    // Checks the model's consistency at each row change for the rest of the test; Fatal aborts the
    // run at the first violation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0) << "no root while no project is open";
    OpenProject();
    ASSERT_EQ(model.rowCount(), 1);
    const QModelIndex root = model.RootIndex();
    EXPECT_EQ(model.data(root).toString(), "House.qzp");
    ASSERT_EQ(model.rowCount(root), 2);

    const TModule* first = model.NodeData(model.index(0, 0, root)).Module;
    ASSERT_NE(first, nullptr);
    // Counts the channels other than hubs, each comparison adding 0 or 1. The hub belongs to the
    // module itself and gets no row, so row numbers and channel indexes can differ.
    int shown = 0;
    for (const TChannel* channel : first->Channels())
        shown += channel->GetChannelType() != TChannelType::chHub;
    EXPECT_EQ(model.rowCount(model.index(0, 0, root)), shown);
    for (int row = 0; row < model.rowCount(model.index(0, 0, root)); ++row)
        EXPECT_NE(model.NodeData(model.index(row, 0, model.index(0, 0, root))).Channel->GetChannelType(), TChannelType::chHub);

    // A module that is deleted loses its row before it goes.
    Project.Modules().RemoveAndFree(const_cast<TModule*>(first));
    // The module is freed by now: from here its pointer serves only as a value to compare and look
    // up, and must not be dereferenced.
    ASSERT_EQ(model.rowCount(root), 1);
    EXPECT_NE(model.NodeData(model.index(0, 0, root)).Module, first);
    EXPECT_FALSE(model.IndexOfModule(first).isValid());

    Project.Close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ModuleTreeModelTest, ChangedRowsAreRefreshedTogetherOnce)
{
    // A third module, added before the project is saved, so that the rows marked below can have an
    // unmarked one between them.
    AddModule(Project, TModuleType::KMQ16, 0x1409, 0x30);
    OpenProject();
    TModuleTreeModel model(Project, nullptr);
    const QModelIndex root = model.RootIndex();
    ASSERT_EQ(model.rowCount(root), 3);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    const auto moduleAt = [&](int row) { return model.NodeData(model.index(row, 0, root)).Module; };

    // Marking only collects. Rows 0 and 2, the latter marked twice, give one signal for the range
    // 0 to 2, which takes in the unmarked row 1, and one signal for the channels under each marked
    // module: three in all.
    model.MarkChanged(moduleAt(0));
    model.MarkChanged(moduleAt(2));
    model.MarkChanged(moduleAt(2));
    model.RefreshChanged();
    ASSERT_EQ(changes.size(), 3) << "the module rows in one range, then each module's channels";
    EXPECT_EQ(changes[0][0].toModelIndex(), model.index(0, 0, root));
    EXPECT_EQ(changes[0][1].toModelIndex().row(), 2);
    EXPECT_EQ(changes[1][0].toModelIndex().parent(), model.index(0, 0, root));
    EXPECT_EQ(changes[2][0].toModelIndex().parent(), model.index(2, 0, root));
    changes.clear();
    // The first refresh used up the marks, so a second one has nothing to signal.
    model.RefreshChanged();
    EXPECT_TRUE(changes.isEmpty());

    // A module deleted before the refresh leaves nothing to refresh.
    model.MarkChanged(moduleAt(1));
    // Taking the row away is not a data change, so the spy stays empty unless the stale mark is
    // still acted on.
    Project.Modules().RemoveAndFree(const_cast<TModule*>(moduleAt(1)));
    model.RefreshChanged();
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(ModuleTreeModelTest, TextsOfModuleCells)
{
    OpenProject();
    TModuleTreeModel model(Project, nullptr);
    const QModelIndex root = model.RootIndex();
    // The notation is a global that other tests share: it is fixed here because the expected texts
    // are hexadecimal, and put back at the end.
    const bool decimal = UseDecimalAddresses;
    UseDecimalAddresses = false;
    for (int row = 0; row < model.rowCount(root); ++row) {
        const QModelIndex module = model.index(row, 0, root);
        const TModule* m = model.NodeData(module).Module;
        EXPECT_FALSE(model.data(module).toString().isEmpty()) << "an empty caption becomes the model name";
        EXPECT_EQ(model.data(module.siblingAtColumn(3)).toString(), m->Build() == 0x1409 ? "1409" : "0819");
        EXPECT_EQ(model.data(module.siblingAtColumn(5)).toString(), QString::number(m->Layer()));
        EXPECT_EQ(model.data(model.index(0, 1, module)).toString(), "CH1");
    }
    // The serial column: empty for a fixed address, "None" for a dynamic one without serial.
    TModule* first = Project.Modules().Item(0);
    // One index serves all the serial checks, since changing the address mode or serial adds and
    // removes no rows.
    const QModelIndex serial = model.IndexOfModule(first).siblingAtColumn(4);
    first->SetDynamicAddress(false);
    EXPECT_TRUE(model.data(serial).toString().isEmpty());
    first->SetDynamicAddress(true);
    first->SetSerial(0);
    EXPECT_EQ(model.data(serial).toString(), "None");
    first->SetSerial(0x12AB);
    EXPECT_EQ(model.data(serial).toString(), "12AB");
    // The layer column is empty without layers.
    while (Project.Layers().Count() > 0)
        Project.Layers().Remove(Project.Layers().Layer(0));
    EXPECT_TRUE(model.data(serial.siblingAtColumn(5)).toString().isEmpty());
    UseDecimalAddresses = decimal;
}

// A module or channel node shows its picture with its overlay drawn over it.
TEST_F(ModuleTreeModelTest, NodesShowTheirPictureWithItsOverlay)
{
    OpenProject();
    const TModResource resources;
    TModuleTreeModel model(Project, &resources);
    TModule* relays = Project.Modules().GetByAddress(0x10);
    // A fixed address, a serial and no write protection: the state in which the bare module
    // picture is expected.
    relays->SetDynamicAddress(false);
    relays->SetSerial(0x1234);
    relays->SetWriteProtected(false);
    const auto picture = [&](const QModelIndex& node) { return model.data(node, Qt::DecorationRole).value<QIcon>(); };
    const QIcon relayModule = resources.imlModuleType.Icon(17);
    EXPECT_TRUE(SamePicture(picture(model.IndexOfModule(relays)), relayModule));
    relays->SetWriteProtected(true);
    EXPECT_TRUE(SamePicture(picture(model.IndexOfModule(relays)),
                            OverlaidIcon(relayModule, resources.ilOptions.Icon(OptionIcon::WriteProtected))));
    // Guards the check before it: if the overlay drew nothing, both comparisons with the expected
    // icon would still hold.
    EXPECT_FALSE(SamePicture(picture(model.IndexOfModule(relays)), relayModule));
    // A module with a dynamic address and no serial is virtual.
    relays->SetWriteProtected(false);
    relays->SetDynamicAddress(true);
    relays->SetSerial(0);
    EXPECT_TRUE(SamePicture(picture(model.IndexOfModule(relays)),
                            OverlaidIcon(relayModule, resources.ilOptions.Icon(OptionIcon::VirtualModule))));
    EXPECT_TRUE(SamePicture(picture(model.index(0, 0, model.IndexOfModule(relays))), resources.imlChannelType.Icon(2)));
}

TEST_F(ModuleTreeModelTest, ChannelStatusColumnWhileOnlineOnly)
{
    OpenProject();
    TModuleTreeModel model(Project, nullptr);
    // The cast yields null for a channel of another class, which the next line catches before the
    // pointer is used.
    auto* relay = dynamic_cast<TRelay*>(Project.Modules().GetByAddress(0x10)->Channels().Item(1));
    ASSERT_NE(relay, nullptr);
    const QModelIndex status = model.IndexOfChannel(relay).siblingAtColumn(int(TTreeColumn::tcType));
    ASSERT_TRUE(status.isValid());
    EXPECT_EQ(model.data(status).toString(), QString()) << "offline";
    model.SetOnline(true);
    EXPECT_EQ(model.data(status).toString(), "Off");
    EXPECT_TRUE(model.data(status, Qt::ForegroundRole).isValid());
    // An absent font converts to a default QFont, so this also passes when the model supplies
    // none.
    EXPECT_FALSE(model.data(status, Qt::FontRole).value<QFont>().bold());
}

TEST_F(ModuleTreeModelTest, BuildCellImagesAndHint)
{
    TFirmwareHistoryTable histories;
    LoadHistories(histories);
    TModule* relays = AddModule(Project, TModuleType::KMQ16, 0x1409, 0x10);
    // The last known build of the type is 0x2436.
    const struct
    {
        int Build;
        bool Critical;
        // The expected image, -1 for none. A known older build such as 0x1409 gets one only when
        // critical (53), while 0x1410 gives 63 either way. 0x2437, one above the last known build,
        // gives 54 even with the critical flag set.
        int Image;
    } cases[] = {
        {0x1409, false, -1}, {0x1409, true, 53}, {0x1410, false, 63}, {0x1410, true, 63},
        {0x2436, false, -1}, {0x2437, true, 54}, {0x0000, false, 63},
    };
    for (const auto& c : cases) {
        relays->SetBuild(c.Build);
        EXPECT_EQ(BuildCellImage(*relays, histories, c.Critical), c.Image) << std::hex << c.Build << " " << c.Critical;
    }

    // Without critical builds there is no hint at all, not even the heading.
    EXPECT_EQ(BuildCellHint({}), QString());
    TFirmwareHistory first(0x1500), second(0x1600);
    first.SetCritical("Relays may stay on");
    second.SetCritical("Timer drift");
    // The heading and the menu advice appear once, around one line for each history in the order
    // given.
    EXPECT_EQ(BuildCellHint({&first, &second}),
              "Firmware update recommended\nRelays may stay on\nTimer drift\n\nIn the menu bar select Tools > Firmware updates");
}

// The hint over a module's name quotes its remark, a long one by a short piece.
TEST_F(ModuleTreeModelTest, TheNamesHintQuotesTheRemark)
{
    // Created before the project opens, so the name's index depends on the model having picked up
    // the opening.
    TModuleTreeModel model(Project, nullptr);
    OpenProject();
    TModule& relays = *Project.Modules().GetByAddress(0x10);
    const QModelIndex name = model.IndexOfModule(&relays);
    relays.SetRemark(QStringLiteral("Fed from panel 2\nby the door"));
    EXPECT_EQ(model.data(name, Qt::ToolTipRole).toString(), relays.Remark());
    relays.SetRemark(QString(100000, u'x'));
    // Compared through the shortening function itself, so the test holds whatever length that
    // allows.
    EXPECT_EQ(model.data(name, Qt::ToolTipRole).toString(), QuotedPiece(relays.Remark()));
}

TEST(ModuleTreeFilter, ChannelsAndModulesShownByTheRules)
{
    // The first two calls differ only in the second argument, which hides the channel while the
    // first is true; the third call shows that it does not when the first is false.
    EXPECT_TRUE(IsChannelNodeVisible(true, false, true));
    EXPECT_FALSE(IsChannelNodeVisible(true, true, true));
    EXPECT_TRUE(IsChannelNodeVisible(false, true, true));
    EXPECT_FALSE(IsChannelNodeVisible(false, false, false));
    // The arguments are the module's layer, the number of layers and whether that layer is shown.
    // The last counts only for a layer within the list: 1 of 2 is hidden by false, 5 of 2 and 0 of
    // 0 are not.
    EXPECT_TRUE(IsModuleNodeVisible(0, 2, true));
    EXPECT_FALSE(IsModuleNodeVisible(1, 2, false));
    EXPECT_TRUE(IsModuleNodeVisible(5, 2, false)) << "a layer beyond the list keeps the module visible";
    EXPECT_TRUE(IsModuleNodeVisible(0, 0, false)) << "no layers";
}
