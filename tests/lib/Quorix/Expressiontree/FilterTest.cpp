#include "Quorix/Core/Installation/Modules.h"
#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Expressiontree.h"

#include "support/PacketHelpers.h"
#include "support/Stamp.h"
#include "support/TestModel.h"

#include <gtest/gtest.h>

using namespace Quorix;
using QuorixTest::Frame;
using QuorixTest::Stamp;

namespace {

using D = TPacketDirection;
using Prio = TPriority;

// A small log and a project with a KMQ16 at 0x21 and a KMQ08 at 0x22; no module holds 0x30.
class ExpressiontreeFilter : public ::testing::Test
{
protected:
    ExpressiontreeFilter()
    {
        AddModule(TModuleType::KMQ16, 0x21);
        AddModule(TModuleType::KMQ08, 0x22);
        Context.SetModules(&Modules);
    }

    void AddModule(TModuleType type, uint8_t address)
    {
        Modules.Add(TModule::CreateNew<QuorixTest::TTestModel>(type))->SetMainAddress(address);
    }

    // The indexes of the events the packet log window shows with this filter: every event when
    // the filter is not active.
    std::vector<int> Shown(const QString& filter)
    {
        const auto tree = TLexer::CreateExpressionTree(filter);
        std::vector<int> shown;
        for (std::size_t i = 0; i < Events.size(); ++i) {
            Context.SetEvent(&Events[i]);
            if (!tree->IsActive() || tree->Evaluate(Context))
                shown.push_back(int(i));
        }
        return shown;
    }

    const std::vector<TPacketLogEvent> Events{
        {Stamp(2017, 4, 3, 10, 20, 30, 400), D::pIn, Frame(Prio::yqHigh, 0x01, {0x00, 0x12})},
        {Stamp(2017, 4, 3, 23, 59, 59, 999), D::pOut, Frame(Prio::yqHigh, 0x04, {0x02, 0x01})},
        {Stamp(2017, 4, 4, 8, 0, 0, 0), D::pIn, Frame(Prio::yqLow, 0x21, {0xFB, 0x01, 0x00, 0x00, 0, 0, 0, 0x7E})},
        {Stamp(2016, 12, 31, 10, 20, 30, 400), D::pOut, Frame(Prio::yqHigh, 0x30, {0x02})},
        {Stamp(2017, 4, 3, 9, 30, 0, 0), D::pIn, Frame(Prio::yqHigh, 0x01, {0x02})},
        // A scan request: no data, so byte 4 is its checksum, 0x94, and its command is 0.
        {Stamp(2018, 1, 1, 0, 0, 0, 0), D::pOut, Frame(Prio::yqLow, 0x22, {}, true)},
    };
    TModules Modules;
    TFilterContext Context;
};

} // namespace

TEST_F(ExpressiontreeFilter, KeepsTheEventsItDescribes)
{
    using V = std::vector<int>;
    const V all{0, 1, 2, 3, 4, 5};
    const std::pair<const char*, V> cases[] = {
        {"packet.direction == in", {0, 2, 4}},
        {"PACKET.DIRECTION==IN", {0, 2, 4}},
        {"packet.direction <> out", {0, 2, 4}},
        {"packet.addr <> [$01, $04]", {2, 3, 5}},
        {"$04 == packet.addr", {1}},
        {"packet.command == [0x02, 251]", {1, 2, 3, 4}},
        {"packet.timestamp == [ymd, 20170403]", {0, 1, 4}},
        {"packet.timestamp <> [ymd, 20170403]", {2, 3, 5}},
        {"packet.timestamp == [y-m-d h:i:s.l, 20161231102030400]", {3}},
        // Each part compares on its own: 09:30 is earlier than 10:21, but 30 is not below 21.
        {"packet.timestamp < [hi, 1021]", {2, 5}},
        {"packet.timestamp >= [l, 400]", {0, 1, 3}},
        // The value stands on the left: true when byte 4 is greater than 16.
        {"packet.byte < [4, 16]", {2, 5}},
        {"packet.byte == [6, 0]", {2}},
        {"packet.byte == [5, $12]", {0}},
        {"packet.byte == [0, $04, true]", all},
        {"packet.byte == [1, $04, TRUE]", {}},
        {"packet.byte == [13, $04]", {2}},
        {"packet.byte == [13, $04, false]", {2}},
        {"packet.byte > [14, 0]", {}},
        {"packet.byte == [2147483647, 0, true]", {}},
        {"(packet.addr == $01 & packet.command == $00) | module.type == KMQ16", {0, 2}},
        {"module.type == [kmq16, kmq08]", {2, 5}},
        // No module holds 0x01, 0x04 or 0x30: they are not of that type.
        {"module.type <> KMQ16", {0, 1, 3, 4, 5}},
        {"!packet.addr==1 & packet.command==2", {0, 1, 2, 3, 5}},
        {"(!packet.addr==1) & packet.command==2", {1, 3}},
        {"!(packet.addr==1) & packet.command==2", {1, 3}},
        {"packet.direction==in & packet.addr==1 | packet.command==$fb", {0, 2, 4}},
        {"!!packet.addr==1", {0, 4}},
        {"(packet.addr==1)(packet.addr==4)", {1}},
    };
    for (const auto& [filter, shown] : cases) {
        EXPECT_TRUE(TLexer::CreateExpressionTree(QString::fromLatin1(filter))->IsValid()) << filter;
        EXPECT_EQ(Shown(QString::fromLatin1(filter)), shown) << filter;
    }
}

TEST_F(ExpressiontreeFilter, AnInvalidFilterIsInactiveAndShowsEveryEventAndKeepsItsReason)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "The filter ends too early"},
        {"   ", "The filter ends too early"},
        {"packet.addr < 5", "Operator not supported"},
        {"packet.addr==1 &", "The filter ends too early"},
        {"&packet.addr==1", "The filter ends too early"},
        {"!", "The filter ends too early"},
        {"()", "The filter ends too early"},
        {"packet.timestamp == [ymd, 2017040]", "Invalid expected length - actual length"},
        {"packet.timestamp == [yymd, 2017201704]", "Year already parsed"},
        // Blanks never separate comparisons: this is one literal naming two operands.
        {"packet.addr==1 packet.command==2", "Not a byte"},
        // Unbalanced parentheses and a negative byte number are rejected filters too.
        {"(packet.addr==1", "Parentheses do not match!"},
        {"packet.addr==1)", "Parentheses do not match!"},
        {")packet.addr==1(", "Parentheses do not match!"},
        {"packet.byte == [-1, 4]", "Bytenumber is negative"},
        {"packet.addr == [1, 2", "Malformed list"},
        {"module.type == KMNONE", "Module not found"},
    };
    for (const auto& [filter, reason] : cases) {
        const auto tree = TLexer::CreateExpressionTree(QString::fromLatin1(filter));
        EXPECT_FALSE(tree->IsValid()) << filter;
        EXPECT_FALSE(tree->IsActive()) << filter;
        EXPECT_EQ(tree->Root(), nullptr) << filter;
        EXPECT_EQ(tree->Error(), QString::fromLatin1(reason)) << filter;
        Context.SetEvent(&Events[0]);
        EXPECT_FALSE(tree->Evaluate(Context)) << filter;
        EXPECT_EQ(Shown(QString::fromLatin1(filter)).size(), Events.size()) << filter;
    }
    EXPECT_EQ(TLexer::CreateExpressionTree("packet.addr == 1")->Error(), QString());
}

TEST_F(ExpressiontreeFilter, NestingHasALimit)
{
    const auto nested = [](int depth) -> QString { return QString(depth, u'!') + u"packet.addr==1"; };
    EXPECT_TRUE(TLexer::CreateExpressionTree(nested(TBooleanExpression::MaxDepth))->IsValid());
    EXPECT_FALSE(TLexer::CreateExpressionTree(nested(TBooleanExpression::MaxDepth + 1))->IsValid());
    EXPECT_FALSE(TLexer::CreateExpressionTree(nested(100000))->IsValid());
    QString chain = QStringLiteral("packet.addr==1");
    for (int i = 0; i < 5000; ++i)
        chain += u"|packet.addr==1";
    EXPECT_FALSE(TLexer::CreateExpressionTree(chain)->IsValid());
}

TEST_F(ExpressiontreeFilter, TreeShape)
{
    // a & b | c is a & (b | c); the operand built first, the right-hand one, is Left.
    const auto tree = TLexer::CreateExpressionTree("packet.addr==1 & packet.addr==2 | packet.addr==3");
    const TBooleanExpression* root = tree->Root();
    ASSERT_EQ(root->Operator(), TBooleanOperator::BOP_AND);
    EXPECT_EQ(root->Left()->Operator(), TBooleanOperator::BOP_OR);
    EXPECT_EQ(root->Right()->Operator(), TBooleanOperator::BOP_LEAF);
    EXPECT_EQ(root->Right()->Literal()->CompareTo(), QStringList{"1"});
    EXPECT_EQ(root->Left()->Left()->Literal()->CompareTo(), QStringList{"3"});
}
