/*
 * Checks how the text of one comparison becomes a leaf of a filter tree. The first test gives
 * accepted texts to TBooleanEquation::CreateNew and reads back the operator and the operands as
 * text. The second gives rejected texts and compares the message of the exception, caught through
 * MessageOf. Both run over tables, so a further rule needs a row and no new code.
 */
#include "Quorix/Expressiontree.h"

#include "support/ExceptionMessage.h"

#include <gtest/gtest.h>

using namespace Quorix;
using QuorixTest::MessageOf;

// CompareTo() keeps the values as they were written: "$01" is not turned into 1, and the trailing
// comma in "[1,2,]" yields a third, empty value.
TEST(ExpressiontreeLeaves, ComparisonsPickTheirOperandOperatorAndValue)
{
    struct Case
    {
        const char* text;
        TBooleanLiteralOperator op;
        // Values in the order written; one without brackets gives a list of one.
        QStringList compareTo;
    };
    using O = TBooleanLiteralOperator;
    const Case cases[] = {
        {"packet.addr==5", O::BLO_EQUAL, {"5"}},
        // The value may stand first; the operator is not mirrored.
        {"5==packet.addr", O::BLO_EQUAL, {"5"}},
        {"PACKET.ADDR <> [$01, $04]", O::BLO_NOTEQUAL, {"$01", "$04"}},
        {"packet.byte>=[1,2]", O::BLO_GREATEROREQUAL, {"1", "2"}},
        {"packet.byte<=[1,2]", O::BLO_LESSOREQUAL, {"1", "2"}},
        {"packet.byte<[1,2,true]", O::BLO_LESSTHAN, {"1", "2", "true"}},
        {"packet.byte>[1,2,]", O::BLO_GREATERTHAN, {"1", "2", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto leaf = TBooleanEquation::CreateNew(QString::fromLatin1(c.text));
        EXPECT_EQ(leaf->Operator(), c.op);
        EXPECT_EQ(leaf->CompareTo(), c.compareTo);
    }
    // The temporary leaf lives until the end of the full expression, so the pointer from get() is
    // still valid during the cast.
    EXPECT_NE(dynamic_cast<TBooleanCommandEquation*>(TBooleanEquation::CreateNew("packet.command==1").get()), nullptr);
    EXPECT_NE(dynamic_cast<TBooleanModuleTypeEquation*>(TBooleanEquation::CreateNew("module.type==kmq16").get()), nullptr);
}

// A rule can depend on the operand: an empty value makes "packet.addr==[1,,2]" fail, while the
// first test accepts one at the end of a packet.byte list. In "[md,0230]" both parts are in range
// alone, but 30 February is no date.
TEST(ExpressiontreeLeaves, RejectedComparisonsNameTheirFault)
{
    const std::pair<const char*, const char*> cases[] = {
        {"packet.addr=1", "Unknown operator"},
        {"packet.address!1", "Unknown operator"},
        {"packet.foo==1", "Invalid literal"},
        {"packet.addr==[1,2", "Malformed list"},
        {"packet.addr==1]", "Malformed list"},
        {"packet.addr<5", "Operator not supported"},
        {"packet.addr==256", "Not a byte"},
        {"packet.addr==-1", "Not a byte"},
        {"packet.addr==[1,,2]", "Not a byte"},
        {"packet.command>=2", "Operator not supported"},
        {"packet.command==x1g", "Not a byte"},
        {"packet.direction<in", "Operator not supported"},
        {"packet.direction==[in,out]", "Operator not supported"},
        {"packet.direction==up", "Invalid direction"},
        {"module.type<kmq16", "Operator not supported"},
        {"module.type==[kmq16,kmq99]", "Module not found"},
        {"packet.timestamp==[ymd]", "Invalid arguments"},
        {"packet.timestamp==[ymd,20170403,1]", "Invalid arguments"},
        {"packet.timestamp==[yy,20172017]", "Year already parsed"},
        {"packet.timestamp==[mm,0101]", "Month already parsed"},
        {"packet.timestamp==[dd,0101]", "Day already parsed"},
        {"packet.timestamp==[hh,0101]", "Hour already parsed"},
        {"packet.timestamp==[ii,0101]", "Minutes already parsed"},
        {"packet.timestamp==[ss,0101]", "Seconds already parsed"},
        {"packet.timestamp==[ll,001001]", "Milliseconds already parsed"},
        {"packet.timestamp==[x-,12]", "Nothing to compare to"},
        {"packet.timestamp==[ymd,2017040]", "Invalid expected length - actual length"},
        {"packet.timestamp==[ymd,2017o403]", "Not a number"},
        {"packet.timestamp==[m,13]", "Invalid date or time"},
        {"packet.timestamp==[md,0230]", "Invalid date or time"},
        {"packet.timestamp==[y,0000]", "Invalid date or time"},
        {"packet.timestamp==[h,24]", "Invalid date or time"},
        {"packet.byte==[1]", "Invalid argument size"},
        // "==" is tried first wherever it stands: the value is the empty text behind it.
        {"packet.byte<[1,2]==", "Invalid argument size"},
        {"packet.byte==[1,2,true,4]", "Invalid argument size"},
        {"packet.byte==[one,2]", "Bytenumber is not a number"},
        {"packet.byte==[1,two]", "Byten to compare is not a number"},
        {"packet.byte==[1,256]", "Bytenumber is not a byte"},
        {"packet.byte==[-1,4]", "Bytenumber is negative"},
    };
    // The init capture gives the lambda a plain variable, since a C++17 lambda cannot capture a
    // structured binding by name.
    for (const auto& [text, message] : cases)
        EXPECT_EQ(MessageOf([text = text] { TBooleanEquation::CreateNew(QString::fromLatin1(text)); }), message) << text;
}
