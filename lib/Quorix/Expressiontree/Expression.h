#pragma once

#include "Quorix/Expressiontree/Equations.h"
#include "Quorix/Expressiontree/FilterContext.h"
#include "Quorix/Expressiontree/Tokens.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorix {

enum class TBooleanOperator : uint8_t { BOP_LEAF = 0, BOP_AND = 1, BOP_OR = 2, BOP_NOT = 3 };

// Walks a token list; Current raises past its end.
class TTokenEnumerator
{
public:
    explicit TTokenEnumerator(const std::vector<TToken>& tokens) : FTokens(tokens) {}
    const TToken& Current() const;
    void MoveNext() { ++FIndex; }

private:
    const std::vector<TToken>& FTokens;
    std::size_t FIndex = 0;
};

// One node of a filter: a leaf with its comparison, "and" and "or" with two operands, "not" with
// its operand in Left.
class TBooleanExpression
{
public:
    // The deepest nesting of operators a filter may have: a deeper text is rejected, so that
    // building, evaluating and freeing a tree never run out of stack.
    static constexpr int MaxDepth = 1000;

    TBooleanExpression(const TBooleanExpression&) = delete;
    TBooleanExpression& operator=(const TBooleanExpression&) = delete;

    static std::unique_ptr<TBooleanExpression> CreateAnd(std::unique_ptr<TBooleanExpression> aLeft,
                                                         std::unique_ptr<TBooleanExpression> aRight);
    static std::unique_ptr<TBooleanExpression> CreateOr(std::unique_ptr<TBooleanExpression> aLeft,
                                                        std::unique_ptr<TBooleanExpression> aRight);
    static std::unique_ptr<TBooleanExpression> CreateNot(std::unique_ptr<TBooleanExpression> aChild);
    // A leaf of the comparison text; raises as TBooleanEquation::CreateNew.
    static std::unique_ptr<TBooleanExpression> CreateBoolVar(const QString& aLiteral);
    // The expression that starts at the enumerator's token of a prefix-ordered list, leaving the
    // enumerator behind it. An operator's first operand built is its right-hand one in the text.
    // Raises Exception for a list that ends too early or nests deeper than MaxDepth.
    static std::unique_ptr<TBooleanExpression> MakeExpression(TTokenEnumerator& enumerator);

    TBooleanOperator Operator() const { return FOperator; }
    const TBooleanExpression* Left() const { return FLeft.get(); }
    const TBooleanExpression* Right() const { return FRight.get(); }
    const TBooleanEquation* Literal() const { return FLiteral.get(); }

private:
    TBooleanExpression(TBooleanOperator anOperator, std::unique_ptr<TBooleanExpression> aLeft,
                       std::unique_ptr<TBooleanExpression> aRight, std::unique_ptr<TBooleanEquation> aLiteral);
    static std::unique_ptr<TBooleanExpression> MakeExpression(TTokenEnumerator& enumerator, int depth);

    TBooleanOperator FOperator;
    std::unique_ptr<TBooleanExpression> FLeft;
    std::unique_ptr<TBooleanExpression> FRight;
    std::unique_ptr<TBooleanEquation> FLiteral;
};

// A parsed filter. A text that could not be parsed gives a tree without root that is not valid;
// such a filter is not active and lets every event through. It keeps the reason it was refused.
class TBooleanExpressionTree
{
public:
    TBooleanExpressionTree(std::unique_ptr<TBooleanExpression> expr, bool isValid, const QString& error = {});

    // Whether the context's event passes; a tree without root answers IsValid. The tree keeps the
    // context until the next call.
    bool Evaluate(const TFilterContext& filterContext);

    bool IsValid() const { return FIsValid; }
    bool IsActive() const { return GetIsActive(); }
    bool GetIsActive() const { return FIsValid; }
    const TBooleanExpression* Root() const { return FRoot.get(); }
    // Why the text was refused; empty for a valid tree.
    const QString& Error() const { return FError; }

private:
    bool EvaluateExpression(const TBooleanExpression& expression) const;

    std::unique_ptr<TBooleanExpression> FRoot;
    const TFilterContext* FFilterContext = nullptr;
    bool FIsValid;
    QString FError;
};

} // namespace Quorix
