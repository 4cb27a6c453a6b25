/*
 * Checks two things about trees: the numbering of nodes in a Qt item model, and the order in which
 * modules and channels are sorted. The first tests share a small fixed tree and go from number to
 * node and back. The others build test modules and compare them by column, looking mostly at the
 * sign of the answer. Modules at address 0xFF count as having none and must stay at the end in
 * both sort directions, which the comparison can only do if it is told the direction.
 */
#include "app/QxApp/TreeNodes.h"

#include "support/TestModel.h"

#include "Quorix/Core/Module/BusAddresses.h"
#include "Quorix/Core/Module/ModuleTypes.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>
#include <vector>

using namespace Quorix;
using namespace QuorixTest;

namespace {

// A: A1 (checked), A2 (with A2a, checked); B; C: C1. In traversal order A A1 A2 A2a B C C1.
class TreeNodePositions : public ::testing::Test
{
protected:
    // The items are created without an owner. appendRow hands them to their parent item or to the
    // model, which deletes them with the tree.
    TreeNodePositions()
    {
        auto* a = new QStandardItem(QStringLiteral("A"));
        auto* a1 = new QStandardItem(QStringLiteral("A1"));
        a1->setCheckState(Qt::Checked);
        auto* a2 = new QStandardItem(QStringLiteral("A2"));
        a2->setCheckState(Qt::Unchecked);
        auto* a2a = new QStandardItem(QStringLiteral("A2a"));
        a2a->setCheckState(Qt::Checked);
        a2->appendRow(a2a);
        a->appendRow(a1);
        a->appendRow(a2);
        auto* c = new QStandardItem(QStringLiteral("C"));
        c->appendRow(new QStandardItem(QStringLiteral("C1")));
        // Only this row has a second column. It lets a test ask for the number of a node through a
        // cell that is not in column 0.
        Tree.appendRow({a, new QStandardItem(QStringLiteral("second column"))});
        Tree.appendRow(new QStandardItem(QStringLiteral("B")));
        Tree.appendRow(c);
    }

    QString NameAt(int n) const { return GetNodeByIndex(Tree, n).data().toString(); }

    QStandardItemModel Tree;
};

// Sets the values that the module comparison can sort by, so that two modules can differ in each
// of them.
std::unique_ptr<TTestModel> MakeSortModule(TModuleType type, uint8_t address, const char* caption, int build, int serial,
                                           int layer)
{
    auto module = TModule::CreateNew<TTestModel>(type);
    module->Addresses().SetMainAddress(address);
    module->SetCaption(QLatin1String(caption));
    module->SetBuild(build);
    module->SetSerial(serial);
    module->SetLayer(layer);
    return module;
}

// Reduces a comparison to -1, 0 or 1, because comparison functions such as localeAwareCompare
// promise only the sign. For 7 it gives 1 - 0 = 1, for -3 it gives 0 - 1 = -1.
int CompareSign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

TEST_F(TreeNodePositions, NodesCountInTraversalOrder)
{
    const QStringList order = {"A", "A1", "A2", "A2a", "B", "C", "C1"};
    // Each number is turned into a node and back, so the two functions must agree on one order: a
    // node first, then its children, then its next sibling.
    for (int n = 0; n < order.size(); ++n) {
        EXPECT_EQ(NameAt(n), order[n]);
        EXPECT_EQ(GetNodeIndex(Tree, GetNodeByIndex(Tree, n)), n);
    }
    // The seven nodes have the numbers 0 to 6, so 7 and -1 lie just outside and give an invalid
    // index.
    EXPECT_FALSE(GetNodeByIndex(Tree, 7).isValid());
    EXPECT_FALSE(GetNodeByIndex(Tree, -1).isValid());
    // Any column of a row is its node; a node of another tree is past the end.
    EXPECT_EQ(GetNodeIndex(Tree, Tree.index(0, 1)), 0);
    QStandardItemModel other;
    other.appendRow(new QStandardItem(QStringLiteral("X")));
    // The answer for a foreign node is the node count, 7, which GetNodeByIndex in turn maps to no
    // node.
    EXPECT_EQ(GetNodeIndex(Tree, other.index(0, 0)), 7);
}

TEST_F(TreeNodePositions, SelectingAndCountingCheckedChildren)
{
    QTreeView view;
    view.setModel(&Tree);
    // Number 3 is A2a, two levels below the root, so the selection has to reach nested nodes too.
    SelectNodeByIndex(view, 3);
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("A2a"));
    EXPECT_TRUE(view.selectionModel()->isSelected(view.currentIndex()));
    // A number past the end must leave the current selection alone and not clear it.
    SelectNodeByIndex(view, 99);
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("A2a"));

    EXPECT_EQ(CountCheckedChildren(Tree.index(0, 0)), 1); // A1; A2a is a grandchild
    // C has one child, but that child was never given a check state and so does not count.
    EXPECT_EQ(CountCheckedChildren(Tree.index(2, 0)), 0);
}

TEST(ModuleTreeOrder, ModulesByColumn)
{
    const auto kitchen = MakeSortModule(TModuleType::KMQ08, 0x20, "Kitchen", 0x1018, 500, 1);
    const auto attic = MakeSortModule(TModuleType::KMQ34, 0x10, "attic", 0x1101, 800, 0);
    // The type names come from the module table and their order from the locale, so the expected
    // sign is worked out here in the same way.
    const int modelOrder = CompareSign(QString::localeAwareCompare(QString(ModuleTypeInfo(TModuleType::KMQ08).Name),
                                                            QString(ModuleTypeInfo(TModuleType::KMQ34).Name)));
    // Pairs of a column and the expected sign for kitchen against attic. Kitchen is higher in
    // address (0x20 against 0x10) and layer, and lower in build and serial number. Column 6 does
    // not tell the two apart and gives 0.
    const std::vector<std::pair<int, int>> columns = {
        {0, CompareSign(QString::localeAwareCompare(QStringLiteral("Kitchen"), QStringLiteral("attic")))},
        {1, 1}, {2, modelOrder}, {3, -1}, {4, -1}, {5, 1}, {6, 0},
    };
    for (const auto& [column, expected] : columns) {
        EXPECT_EQ(CompareSign(CompareModules(*kitchen, *attic, column, false)), expected) << column;
        // Swapping the modules must reverse the sign, or a sort could give an order that depends
        // on where it started.
        EXPECT_EQ(CompareSign(CompareModules(*attic, *kitchen, column, false)), -expected) << column;
    }
    EXPECT_EQ(CompareModules(*kitchen, *kitchen, 0, false), 0);
}

TEST(ModuleTreeOrder, ModulesWithoutAddressEndLastInBothDirections)
{
    // This vector owns the modules, and the lists below hold plain pointers into it, so it must
    // outlive them.
    std::vector<std::unique_ptr<TTestModel>> owned;
    owned.push_back(MakeSortModule(TModuleType::KMQ08, 0xFF, "Spare b", 0x1018, 1, 0));
    owned.push_back(MakeSortModule(TModuleType::KMQ08, 0x30, "Hall", 0x1018, 2, 0));
    owned.push_back(MakeSortModule(TModuleType::KMQ08, 0xFF, "Spare a", 0x1018, 3, 0));
    owned.push_back(MakeSortModule(TModuleType::KMQ08, 0x10, "Garage", 0x1018, 4, 0));
    std::vector<const TModule*> modules;
    for (const auto& m : owned)
        modules.push_back(m.get());

    // Two modules without an address are equal, so the order is a strict weak one.
    EXPECT_EQ(CompareModules(*modules[0], *modules[2], 1, false), 0);
    EXPECT_EQ(CompareModules(*modules[2], *modules[0], 1, true), 0);

    for (bool descending : {false, true}) {
        std::vector<const TModule*> sorted = modules;
        // The view reverses the comparison when it sorts down.
        std::stable_sort(sorted.begin(), sorted.end(), [descending](const TModule* a, const TModule* b) {
            // With 0xFF as a and 0x30 as b, sorting down asks for CompareModules(0x30, 0xFF) with
            // the flag set. The answer must not be negative here, or 0xFF would come first, yet
            // without the flag the same pair must give a negative one. The flag therefore turns
            // the answer round for missing addresses only.
            return descending ? CompareModules(*b, *a, 1, true) < 0 : CompareModules(*a, *b, 1, false) < 0;
        });
        const std::vector<uint8_t> expected = descending ? std::vector<uint8_t>{0x30, 0x10, 0xFF, 0xFF}
                                                         : std::vector<uint8_t>{0x10, 0x30, 0xFF, 0xFF};
        std::vector<uint8_t> addresses;
        for (const TModule* m : sorted)
            addresses.push_back(m->MainAddress());
        EXPECT_EQ(addresses, expected) << "descending " << descending;
    }
}

TEST(ModuleTreeOrder, NodesOfOneKindCompare)
{
    auto module = TModule::CreateNew<TTestModel>();
    module->AddChannels(2);
    TChannel* first = module->Channels().Item(0);
    TChannel* second = module->Channels().Item(1);
    // The captions and numbers run in opposite orders, Zone with 1 and Bath with 2, so the test
    // can tell which of them a column uses.
    first->SetChannelIdx(1);
    first->SetCaption(QStringLiteral("Zone"));
    second->SetChannelIdx(2);
    second->SetCaption(QStringLiteral("Bath"));
    const auto other = MakeSortModule(TModuleType::KMQ08, 0x40, "Other", 0x1018, 9, 0);
    module->Addresses().SetMainAddress(0x50);

    const TTreeNodeData channelA{TTreeNodeKind::nkChannel, nullptr, first};
    const TTreeNodeData channelB{TTreeNodeKind::nkChannel, nullptr, second};
    const TTreeNodeData moduleA{TTreeNodeKind::nkModule, module.get(), nullptr};
    const TTreeNodeData moduleB{TTreeNodeKind::nkModule, other.get(), nullptr};
    EXPECT_GT(CompareTreeNodes(channelA, channelB, 0, false), 0); // by caption
    EXPECT_LT(CompareTreeNodes(channelA, channelB, 1, false), 0); // by number
    EXPECT_GT(CompareTreeNodes(moduleA, moduleB, 1, false), 0);
    // Nodes of different kinds have no order between them and compare as equal.
    EXPECT_EQ(CompareTreeNodes(moduleA, channelB, 1, false), 0);
    // Project nodes carry neither a module nor a channel here, and comparing them must still work
    // and give 0.
    EXPECT_EQ(CompareTreeNodes({TTreeNodeKind::nkProject}, {TTreeNodeKind::nkProject}, 0, false), 0);
}
