/*
 * Checks a tree model of modules with their channels by way of a small subclass that needs no real
 * modules. The test builds the same three rows with and without a root node and addresses the
 * modules through RootIndex(), so the same expectations serve both shapes. Qt's model tester
 * follows the changes meanwhile.
 */
#include "forms/common/ModuleChannelModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>

#include <memory>
#include <utility>
#include <vector>

using namespace Quorix;

namespace {

struct TRow
{
    // Null in the rows that Add() makes; data() works from Channels alone.
    TModule* Module = nullptr;
    std::vector<QString> Channels;
    int Row = 0;
};

// Module rows named by their first channel; the root, when there is one, is "root".
class TTwoLevelModel : public TModuleChannelModel<TRow>
{
public:
    explicit TTwoLevelModel(bool withRoot) : TModuleChannelModel(2, nullptr)
    {
        // A root pushes the modules one level down, so the switch is wrapped in a reset, which
        // drops whatever a view knew of the old shape.
        beginResetModel();
        SetHasRoot(withRoot);
        endResetModel();
    }

    void Add(std::vector<QString> channels)
    {
        // Qt wants the new row's number before the row exists. The count before appending is that
        // number: with two modules present, the third is announced as row 2.
        const int row = ModuleCount();
        beginInsertRows(RootIndex(), row, row);
        AppendRow(std::make_unique<TRow>(TRow{nullptr, std::move(channels), 0}));
        endInsertRows();
    }
    void Remove(int row)
    {
        beginRemoveRows(RootIndex(), row, row);
        EraseRow(row);
        endRemoveRows();
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        if (IsRoot(index))
            return QStringLiteral("root");
        const TRow* row = RowOf(index);
        // A module node borrows the text of channel 0, so a row needs at least one channel. The
        // column plays no part, so both columns show the same text.
        const int channel = IsModuleNode(index) ? 0 : index.row();
        return row->Channels[std::size_t(channel)];
    }
    using TModuleChannelModel::RootIndex;
};

} // namespace

TEST(ModuleChannelModel, ModulesWithTheirChannelsWithOrWithoutARoot)
{
    for (const bool withRoot : {false, true}) {
        SCOPED_TRACE(withRoot);
        TTwoLevelModel model(withRoot);
        // Attached before the rows are added, so it also sees the insertions and the removal; in
        // Fatal mode a broken rule stops the run.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.Add({QStringLiteral("a1"), QStringLiteral("a2")});
        model.Add({QStringLiteral("b1")});
        model.Add({QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")});

        const QModelIndex top = model.RootIndex();
        EXPECT_EQ(model.rowCount(), withRoot ? 1 : 3);
        if (withRoot) {
            EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole), QStringLiteral("root"));
        }
        ASSERT_EQ(model.rowCount(top), 3);
        const QModelIndex c = model.index(2, 0, top);
        EXPECT_EQ(model.rowCount(c), 3);
        EXPECT_EQ(model.rowCount(c.siblingAtColumn(1)), 0); // only the first column has children
        const QModelIndex c3 = model.index(2, 1, c);
        EXPECT_EQ(model.data(c3, Qt::DisplayRole), QStringLiteral("c3"));
        EXPECT_EQ(model.parent(c3), c);
        EXPECT_EQ(model.parent(c), top);
        EXPECT_FALSE(model.index(3, 0, c).isValid());
        EXPECT_FALSE(model.index(0, 2, c).isValid());
        EXPECT_FALSE(model.index(0, 0, c3).isValid()); // channels have no children

        // A channel node keeps pointing at its channel while a module above it goes.
        const QPersistentModelIndex kept(c3);
        // Module c moves from row 2 to row 1, while c3 keeps row 2 beneath it. The plain indexes c
        // and c3 are not used from here on, because only a persistent index is updated by a
        // removal.
        model.Remove(0);
        ASSERT_TRUE(kept.isValid());
        EXPECT_EQ(model.data(kept, Qt::DisplayRole), QStringLiteral("c3"));
        EXPECT_EQ(kept.parent().row(), 1);
        EXPECT_EQ(model.index(1, 0, top), kept.parent());
    }
}
