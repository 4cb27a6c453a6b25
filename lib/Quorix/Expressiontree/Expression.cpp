/*
 * Builds the tree of a filter from a token list in prefix order and evaluates it for one event at
 * a time. MakeExpression descends recursively: each call consumes one complete expression and
 * leaves the enumerator just behind it, which is how an operator finds its next operand. The
 * Create functions fix which children a node has, and EvaluateExpression relies on that shape when
 * it dereferences them. Leaves pass the decision on to their TBooleanEquation.
 */
#include "Quorix/Expressiontree/Expression.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

namespace Quorix {

const TToken& TTokenEnumerator::Current() const
{
    // A list that stops before an operator has its operands, such as AND followed by one literal,
    // ends here with an exception instead of a read past the last token.
    if (FIndex >= FTokens.size())
        throw Exception(Tr("Quorix.Expressiontree", "The filter ends too early"));
    return FTokens[FIndex];
}

TBooleanExpression::TBooleanExpression(TBooleanOperator anOperator, std::unique_ptr<TBooleanExpression> aLeft,
                                       std::unique_ptr<TBooleanExpression> aRight,
                                       std::unique_ptr<TBooleanEquation> aLiteral)
    : FOperator(anOperator), FLeft(std::move(aLeft)), FRight(std::move(aRight)), FLiteral(std::move(aLiteral))
{
}

std::unique_ptr<TBooleanExpression> TBooleanExpression::CreateAnd(std::unique_ptr<TBooleanExpression> aLeft,
                                                                  std::unique_ptr<TBooleanExpression> aRight)
{
    return std::unique_ptr<TBooleanExpression>(
        new TBooleanExpression(TBooleanOperator::BOP_AND, std::move(aLeft), std::move(aRight), nullptr));
}

std::unique_ptr<TBooleanExpression> TBooleanExpression::CreateOr(std::unique_ptr<TBooleanExpression> aLeft,
                                                                 std::unique_ptr<TBooleanExpression> aRight)
{
    return std::unique_ptr<TBooleanExpression>(
        new TBooleanExpression(TBooleanOperator::BOP_OR, std::move(aLeft), std::move(aRight), nullptr));
}

// The only child goes to the left side, where EvaluateExpression looks for it; the right side
// stays null.
std::unique_ptr<TBooleanExpression> TBooleanExpression::CreateNot(std::unique_ptr<TBooleanExpression> aChild)
{
    return std::unique_ptr<TBooleanExpression>(
        new TBooleanExpression(TBooleanOperator::BOP_NOT, std::move(aChild), nullptr, nullptr));
}

std::unique_ptr<TBooleanExpression> TBooleanExpression::CreateBoolVar(const QString& aLiteral)
{
    return std::unique_ptr<TBooleanExpression>(
        new TBooleanExpression(TBooleanOperator::BOP_LEAF, nullptr, nullptr, TBooleanEquation::CreateNew(aLiteral)));
}

std::unique_ptr<TBooleanExpression> TBooleanExpression::MakeExpression(TTokenEnumerator& enumerator)
{
    return MakeExpression(enumerator, 0);
}

std::unique_ptr<TBooleanExpression> TBooleanExpression::MakeExpression(TTokenEnumerator& enumerator, int depth)
{
    // The root has depth 0, so MaxDepth itself is still accepted. The limit bounds the recursion
    // here and, through the height of the resulting tree, the recursion of evaluation.
    if (depth > MaxDepth)
        throw Exception(Tr("Quorix.Expressiontree", "The filter is nested too deeply"));
    const TToken& token = enumerator.Current();
    if (token.TokenType == TTokenType::LITERAL) {
        auto leaf = CreateBoolVar(token.Value);
        enumerator.MoveNext();
        return leaf;
    }
    const QString value = token.Value;
    enumerator.MoveNext();
    if (value == u"NOT")
        return CreateNot(MakeExpression(enumerator, depth + 1));
    if (value == u"AND" || value == u"OR") {
        // The operands are read in separate statements because C++ does not fix the order in which
        // function arguments are evaluated. For AND a OR b c the first call takes a and the second
        // takes OR b c, giving a AND (b OR c).
        auto first = MakeExpression(enumerator, depth + 1);
        auto second = MakeExpression(enumerator, depth + 1);
        return value == u"AND" ? CreateAnd(std::move(first), std::move(second))
                               : CreateOr(std::move(first), std::move(second));
    }
    // Parentheses never reach a prefix list that reordering accepted.
    throw Exception(Tr("Quorix.Expressiontree", "Unexpected token in the filter"));
}

TBooleanExpressionTree::TBooleanExpressionTree(std::unique_ptr<TBooleanExpression> expr, bool isValid,
                                               const QString& error)
    : FRoot(std::move(expr)), FIsValid(isValid), FError(error)
{
}

bool TBooleanExpressionTree::Evaluate(const TFilterContext& filterContext)
{
    // The pointer is shared with the recursive walk and replaced on each call, so one tree can
    // serve only one Evaluate at a time.
    FFilterContext = &filterContext;
    // Without a root the flag decides: a valid tree with no expression accepts each event, an
    // invalid one rejects each.
    if (!FRoot)
        return FIsValid;
    return EvaluateExpression(*FRoot);
}

bool TBooleanExpressionTree::EvaluateExpression(const TBooleanExpression& expression) const
{
    switch (expression.Operator()) {
    case TBooleanOperator::BOP_LEAF:
        return expression.Literal()->Evaluate(*FFilterContext);
    case TBooleanOperator::BOP_AND:
        // The right side is skipped when the left is already false, and likewise for OR when the
        // left is true.
        return EvaluateExpression(*expression.Left()) && EvaluateExpression(*expression.Right());
    case TBooleanOperator::BOP_OR:
        return EvaluateExpression(*expression.Left()) || EvaluateExpression(*expression.Right());
    case TBooleanOperator::BOP_NOT:
        return !EvaluateExpression(*expression.Left());
    }
    // Reached only by an operator value outside the enumeration, which counts as no match.
    return false;
}

} // namespace Quorix
