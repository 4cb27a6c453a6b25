#pragma once

#include "Quorix/Core/Module/ModuleTypes.h"
#include "Quorix/Enums.h"
#include "Quorix/Set.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

namespace Quorix {

class TFilterContext;

// The comparison of a leaf, with the text that stands for it.
enum class TBooleanLiteralOperator : uint8_t {
    BLO_EQUAL = 0,          // "=="
    BLO_NOTEQUAL = 1,       // "<>"
    BLO_LESSTHAN = 2,       // "<"
    BLO_LESSOREQUAL = 3,    // "<="
    BLO_GREATERTHAN = 4,    // ">"
    BLO_GREATEROREQUAL = 5, // ">="
};

// left op right, for the ordering operators as well.
inline bool CompareValues(TBooleanLiteralOperator anOperator, int left, int right)
{
    switch (anOperator) {
    case TBooleanLiteralOperator::BLO_EQUAL:
        return left == right;
    case TBooleanLiteralOperator::BLO_NOTEQUAL:
        return left != right;
    case TBooleanLiteralOperator::BLO_LESSTHAN:
        return left < right;
    case TBooleanLiteralOperator::BLO_LESSOREQUAL:
        return left <= right;
    case TBooleanLiteralOperator::BLO_GREATERTHAN:
        return left > right;
    case TBooleanLiteralOperator::BLO_GREATEROREQUAL:
        return left >= right;
    }
    return false;
}

// The comparison of one leaf of a filter: an operand of the packet-log event, an operator and the
// value texts it compares with. Constructors raise Exception for a comparison they cannot take.
class TBooleanEquation
{
public:
    virtual ~TBooleanEquation() = default;
    TBooleanEquation(const TBooleanEquation&) = delete;
    TBooleanEquation& operator=(const TBooleanEquation&) = delete;

    // The leaf for one comparison text such as "packet.addr == [1, 2]" (case and blanks do not
    // matter; the value may also stand before the operator). Raises Exception when the text is no
    // comparison this language knows.
    static std::unique_ptr<TBooleanEquation> CreateNew(const QString& s);

    // The event of the context compares true. The context has an event.
    virtual bool Evaluate(const TFilterContext& context) const = 0;

    TBooleanLiteralOperator Operator() const { return FOperator; }
    // The value texts: a list in brackets split at every ",", untrimmed.
    const QStringList& CompareTo() const { return FCompareTo; }

protected:
    // Raises "Malformed list" when the value has one bracket of the pair.
    TBooleanEquation(TBooleanLiteralOperator anOperator, const QString& value);

    // Raises "Operator not supported" unless the operator is "==" or "<>".
    void CheckEqualityOperator() const;
    // The result of "==" as the operator wants it: itself or, for "<>", negated.
    bool ApplyEquality(bool equal) const { return FOperator == TBooleanLiteralOperator::BLO_NOTEQUAL ? !equal : equal; }

private:
    QStringList FCompareTo;
    TBooleanLiteralOperator FOperator;
};

// "packet.addr": the frame's address is in the list of bytes.
class TBooleanAddressEquation : public TBooleanEquation
{
public:
    TBooleanAddressEquation(TBooleanLiteralOperator anOperator, const QString& value);
    bool Evaluate(const TFilterContext& context) const override;

private:
    TByteSet FAddresses;
};

// "packet.command": the frame's command (data byte 0) is in the list of bytes.
class TBooleanCommandEquation : public TBooleanEquation
{
public:
    TBooleanCommandEquation(TBooleanLiteralOperator anOperator, const QString& value);
    bool Evaluate(const TFilterContext& context) const override;

private:
    TByteSet FCommands;
};

// "packet.direction": "in" or "out".
class TBooleanDirectionEquation : public TBooleanEquation
{
public:
    TBooleanDirectionEquation(TBooleanLiteralOperator anOperator, const QString& value);
    bool Evaluate(const TFilterContext& context) const override;

private:
    TPacketDirection FDirection = TPacketDirection::pIn;
};

using TModuleTypes = TSet<TModuleType, ModuleTypeCount>;

// "module.type": the first module that holds the frame's address is of one of the named models.
class TBooleanModuleTypeEquation : public TBooleanEquation
{
public:
    TBooleanModuleTypeEquation(TBooleanLiteralOperator anOperator, const QString& value);
    bool Evaluate(const TFilterContext& context) const override;

private:
    TModuleTypes FModules;
};

// The parts of a time stamp that a comparison names.
enum class TBooleanTimestampComparator : uint8_t {
    Year = 0,
    Month = 1,
    Day = 2,
    Hour = 3,
    Minute = 4,
    Second = 5,
    Millisecond = 6,
};
constexpr int TimestampComparatorCount = 7;
using TBooleanTimestampComparators = TSet<TBooleanTimestampComparator, TimestampComparatorCount>;

// "packet.timestamp": [format, digits], such as [ymd, 20170403]. Every part that the format names
// compares on its own (event part, operator, value part), so "<" on two parts means both are
// smaller, not an earlier instant.
class TBooleanTimestampEquation : public TBooleanEquation
{
public:
    TBooleanTimestampEquation(TBooleanLiteralOperator anOperator, const QString& value);
    bool Evaluate(const TFilterContext& context) const override;

private:
    TBooleanTimestampComparators FTimestampComperators;
    // Per part: the value compared with; parts not named hold their defaults (2000-01-01 0:00).
    std::array<int, TimestampComparatorCount> FTimestampCompareTo{};
};

// "packet.byte": [number, value] or [number, value, true]. Bytes are numbered from the start byte
// (0), or with "true" from the end byte (0). The value stands on the left: "<" [4, 16] is true when
// byte 4 is greater than 16.
class TBooleanByteEquation : public TBooleanEquation
{
public:
    TBooleanByteEquation(TBooleanLiteralOperator anOperator, const QString& value);
    bool Evaluate(const TFilterContext& context) const override;

private:
    int32_t FByteNumberToCompare = 0;
    uint8_t FByteToCompare = 0;
    bool FFromEnd = false;
};

} // namespace Quorix
