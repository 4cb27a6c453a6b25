/*
 * Parses one comparison of the display filter into a leaf object and evaluates that leaf against a
 * logged event. CreateNew normalises the text, finds the operator and the operand name, and calls
 * the matching constructor through a table. The base constructor splits the value into texts,
 * which the derived constructors turn into sets or numbers, so a bad value raises an exception
 * while the filter is built and not while events are evaluated. Evaluate then reads the event from
 * the context and leaves the leaf unchanged.
 */
#include "Quorix/Expressiontree/Equations.h"

#include "Quorix/Core/PacketLog/PacketLog.h"
#include "Quorix/Exception.h"
#include "Quorix/Expressiontree/FilterContext.h"
#include "Quorix/Translate.h"
#include "Quorix/Utils/Text.h"

#include <QLatin1StringView>

#include <algorithm>

namespace Quorix {

namespace {

constexpr const char* EquationsUnit = "Quorix.Expressiontree";

struct TOperatorText
{
    QLatin1StringView Text;
    TBooleanLiteralOperator Operator;
};

// In the order of trial: the first that occurs anywhere in a comparison is its operator.
constexpr TOperatorText OperatorTexts[] = {
    {QLatin1StringView("=="), TBooleanLiteralOperator::BLO_EQUAL},
    {QLatin1StringView("<>"), TBooleanLiteralOperator::BLO_NOTEQUAL},
    {QLatin1StringView(">="), TBooleanLiteralOperator::BLO_GREATEROREQUAL},
    {QLatin1StringView(">"), TBooleanLiteralOperator::BLO_GREATERTHAN},
    {QLatin1StringView("<="), TBooleanLiteralOperator::BLO_LESSOREQUAL},
    {QLatin1StringView("<"), TBooleanLiteralOperator::BLO_LESSTHAN},
};

template <typename T>
std::unique_ptr<TBooleanEquation> MakeEquation(TBooleanLiteralOperator anOperator, const QString& value)
{
    return std::make_unique<T>(anOperator, value);
}

struct TOperandName
{
    QLatin1StringView Name;
    // The shared signature lets CreateNew build a leaf without knowing its class; a new operand
    // needs a class with this constructor and a row in the table below.
    std::unique_ptr<TBooleanEquation> (*Make)(TBooleanLiteralOperator, const QString&);
};

// In the order of trial; when a comparison names several, each is built and the last one counts.
const TOperandName OperandNames[] = {
    {QLatin1StringView("packet.addr"), &MakeEquation<TBooleanAddressEquation>},
    {QLatin1StringView("packet.command"), &MakeEquation<TBooleanCommandEquation>},
    {QLatin1StringView("packet.direction"), &MakeEquation<TBooleanDirectionEquation>},
    {QLatin1StringView("module.type"), &MakeEquation<TBooleanModuleTypeEquation>},
    {QLatin1StringView("packet.timestamp"), &MakeEquation<TBooleanTimestampEquation>},
    {QLatin1StringView("packet.byte"), &MakeEquation<TBooleanByteEquation>},
};

// The value of a comparison: what stands before the operator when the operand name follows it,
// else what stands behind the operator.
QString ExtractEquationValue(const QString& text, qsizetype operatorPos, qsizetype operatorLength,
                             qsizetype namePos)
{
    // For "[1,2]==packet.addr" the operator is at 5 and the name at 7, so the first 5 characters
    // are the value. For "packet.addr==[1,2]" the operator is at 11 and the value starts at 13.
    if (operatorPos < namePos)
        return text.left(operatorPos);
    return text.mid(operatorPos + operatorLength);
}

TByteSet ByteSetOf(const QStringList& texts)
{
    TByteSet set;
    // The cast matters where char is signed: a byte of 255 arrives as -1 and has to become 255
    // again before it enters the set.
    for (const char b : StringsToBytes(texts))
        set.Include(uint8_t(b));
    return set;
}

} // namespace

std::unique_ptr<TBooleanEquation> TBooleanEquation::CreateNew(const QString& s)
{
    QString text = s.toLower();
    // Spaces go everywhere, also inside a value, so "1 2" reads as 12. The names in both tables
    // are lower case and free of spaces because they are matched against this form.
    text.remove(u' ');
    const TOperatorText* found = nullptr;
    qsizetype operatorPos = -1;
    // An operator has to be tried before the shorter ones it contains. If ">" came before ">=",
    // "packet.byte>=[4,16]" would be split at ">" and leave "=[4,16]" as its value.
    for (const TOperatorText& candidate : OperatorTexts) {
        operatorPos = text.indexOf(candidate.Text);
        if (operatorPos >= 0) {
            found = &candidate;
            break;
        }
    }
    if (!found)
        throw Exception(Tr(EquationsUnit, "Unknown operator"));
    std::unique_ptr<TBooleanEquation> result;
    // The loop has no break, so a later match replaces an earlier leaf. Each matching constructor
    // still runs, and an exception from one of them rejects the whole comparison.
    for (const TOperandName& operand : OperandNames) {
        const qsizetype namePos = text.indexOf(operand.Name);
        if (namePos >= 0)
            result = operand.Make(found->Operator,
                                  ExtractEquationValue(text, operatorPos, found->Text.size(), namePos));
    }
    if (!result)
        throw Exception(Tr(EquationsUnit, "Invalid literal"));
    return result;
}

TBooleanEquation::TBooleanEquation(TBooleanLiteralOperator anOperator, const QString& value)
    : FOperator(anOperator)
{
    // Brackets are optional around a value: "5" and "[5]" both give the one text "5". They must
    // come as a pair, since only then does cutting one character off each end leave the list.
    const bool opens = value.startsWith(u'[');
    const bool closes = value.endsWith(u']');
    if (opens != closes)
        throw Exception(Tr(EquationsUnit, "Malformed list"));
    FCompareTo = SplitToArray(opens ? value.mid(1, value.size() - 2) : value, QStringLiteral(","));
}

void TBooleanEquation::CheckEqualityOperator() const
{
    if (FOperator != TBooleanLiteralOperator::BLO_EQUAL && FOperator != TBooleanLiteralOperator::BLO_NOTEQUAL)
        throw Exception(Tr(EquationsUnit, "Operator not supported"));
}

TBooleanAddressEquation::TBooleanAddressEquation(TBooleanLiteralOperator anOperator, const QString& value)
    : TBooleanEquation(anOperator, value)
{
    // The base constructor has already stored the operator and the value texts, so both can be
    // used here. Membership in a set has no order, which leaves "==" and "<>" as the only
    // operators with a meaning.
    CheckEqualityOperator();
    FAddresses = ByteSetOf(CompareTo());
}

bool TBooleanAddressEquation::Evaluate(const TFilterContext& context) const
{
    // With [1,2] a frame from address 2 is true for "==" and false for "<>"; "<>" therefore means
    // that the address equals none of the listed bytes.
    return ApplyEquality(FAddresses.Contains(context.Event()->Packet().Address()));
}

TBooleanCommandEquation::TBooleanCommandEquation(TBooleanLiteralOperator anOperator, const QString& value)
    : TBooleanEquation(anOperator, value)
{
    CheckEqualityOperator();
    FCommands = ByteSetOf(CompareTo());
}

bool TBooleanCommandEquation::Evaluate(const TFilterContext& context) const
{
    return ApplyEquality(FCommands.Contains(context.Event()->Packet().Command()));
}

TBooleanDirectionEquation::TBooleanDirectionEquation(TBooleanLiteralOperator anOperator, const QString& value)
    : TBooleanEquation(anOperator, value)
{
    CheckEqualityOperator();
    // "[in]" passes as well as "in", because the base has removed the brackets. The texts below
    // are compared in lower case, the form CreateNew hands over.
    if (CompareTo().size() != 1)
        throw Exception(Tr(EquationsUnit, "Operator not supported"));
    const QString& direction = CompareTo().front();
    if (direction == u"in")
        FDirection = TPacketDirection::pIn;
    else if (direction == u"out")
        FDirection = TPacketDirection::pOut;
    else
        throw Exception(Tr(EquationsUnit, "Invalid direction"));
}

bool TBooleanDirectionEquation::Evaluate(const TFilterContext& context) const
{
    return ApplyEquality(context.Event()->Direction() == FDirection);
}

TBooleanModuleTypeEquation::TBooleanModuleTypeEquation(TBooleanLiteralOperator anOperator, const QString& value)
    : TBooleanEquation(anOperator, value)
{
    CheckEqualityOperator();
    for (const QString& name : CompareTo()) {
        TModuleType type = TModuleType::UNUSED;
        // One unknown name rejects the whole list, so a typing error shows up when the filter is
        // built and does not become a leaf that fails to match.
        if (!FindModuleTypeByName(name, type))
            throw Exception(Tr(EquationsUnit, "Module not found"));
        FModules.Include(type);
    }
}

bool TBooleanModuleTypeEquation::Evaluate(const TFilterContext& context) const
{
    TModuleType type = TModuleType::UNUSED;
    // When no module is found at the address, the found flag keeps the initial UNUSED from being
    // looked up in the set. Such a frame is false for "==" and true for "<>".
    const bool found = FindModuleTypeAt(context.Modules(), context.Event()->Packet().Address(), type);
    return ApplyEquality(found && FModules.Contains(type));
}

TBooleanByteEquation::TBooleanByteEquation(TBooleanLiteralOperator anOperator, const QString& value)
    : TBooleanEquation(anOperator, value)
{
    const QStringList& args = CompareTo();
    if (args.size() < 2 || args.size() > 3)
        throw Exception(Tr(EquationsUnit, "Invalid argument size"));
    int number = 0;
    if (!TryStrToInt(args[0], number))
        throw Exception(Tr(EquationsUnit, "Bytenumber is not a number"));
    int byte = 0;
    if (!TryStrToInt(args[1], byte))
        throw Exception(Tr(EquationsUnit, "Byten to compare is not a number"));
    if (byte < 0 || byte > 255)
        throw Exception(Tr(EquationsUnit, "Bytenumber is not a byte"));
    // A byte before the start byte does not exist; no frame could match.
    if (number < 0)
        throw Exception(Tr(EquationsUnit, "Bytenumber is negative"));
    FByteNumberToCompare = number;
    FByteToCompare = uint8_t(byte);
    // Only the text "true" selects counting from the end; with two arguments, or another third
    // one, the number counts from the start byte.
    FFromEnd = args.size() == 3 && args[2] == u"true";
}

bool TBooleanByteEquation::Evaluate(const TFilterContext& context) const
{
    const TPacket& packet = context.Event()->Packet();
    // The length nibble of a frame that was not checked could claim more bytes than a frame has.
    const int size = std::min(packet.Size(), MaxPacketSize);
    // A frame too short to hold the byte fails under every operator, "<>" included. The check also
    // keeps the index below within 0 to size - 1 in both directions, given that the constructor
    // refused negative numbers.
    if (FByteNumberToCompare >= size)
        return false;
    // In a frame of 8 bytes, number 0 from the end is index 7 and number 7 is index 0.
    const int index = FFromEnd ? size - 1 - FByteNumberToCompare : FByteNumberToCompare;
    // The filter's value is the left operand: "<" with [4,16] computes 16 < byte 4, so a byte of
    // 20 is true and one of 16 is false. Swapping the arguments would reverse the ordering
    // operators.
    return CompareValues(Operator(), FByteToCompare, packet.Raw()[std::size_t(index)]);
}

} // namespace Quorix
