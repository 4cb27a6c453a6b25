#pragma once

#include "Quorix/Expressiontree/Expression.h"
#include "Quorix/Expressiontree/Tokens.h"

#include <QString>

#include <memory>
#include <vector>

namespace Quorix {

// Turns a filter text into a tree. "&" and "|" have the same precedence and group to the right
// (a & b | c is a & (b | c)); "!" before a parenthesised group negates the group, "!" before a
// comparison negates everything up to the end of the enclosing group (!a & b is !(a & b)).
class TLexer
{
public:
    TLexer() = delete;

    // The tree of the text; the caller owns it. A text that cannot be parsed, unbalanced
    // parentheses included, gives a tree without root that is not valid, with the reason.
    static std::unique_ptr<TBooleanExpressionTree> CreateExpressionTree(const QString& aTokenString);

    // Blanks are dropped everywhere; "(", ")", "!", "&" and "|" are operators and end the literal
    // before them; the list ends with EXPR_END.
    static std::vector<TToken> Tokenize(const QString& aTokenString);
    // The tokens in prefix order, the operands of every binary operator mirrored. Raises
    // "Parentheses do not match!" for a "(" that is not closed and for a ")" that closes nothing.
    static std::vector<TToken> ToPrefixOrder(const std::vector<TToken>& tokens);
};

} // namespace Quorix
