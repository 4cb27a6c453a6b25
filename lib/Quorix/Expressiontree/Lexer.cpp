/*
 * Parses a filter text in three passes: the characters are cut into tokens, a stack puts the
 * tokens into prefix order, and TBooleanExpression::MakeExpression builds the tree from that list.
 * The passes share no state beyond the lists they hand on. An Exception raised in one of them ends
 * in CreateExpressionTree, which turns it into an invalid tree that carries the message.
 */
#include "Quorix/Expressiontree/Lexer.h"

#include "Quorix/Exception.h"
#include "Quorix/Translate.h"

namespace Quorix {

namespace {

[[noreturn]] void RaiseUnbalancedParentheses()
{
    throw Exception(Tr("Quorix.Expressiontree", "Parentheses do not match!"));
}

} // namespace

std::unique_ptr<TBooleanExpressionTree> TLexer::CreateExpressionTree(const QString& aTokenString)
{
    try {
        // The enumerator holds a reference to this list, so it has to be a local that lives until
        // the tree is built.
        const std::vector<TToken> prefix = ToPrefixOrder(Tokenize(aTokenString));
        TTokenEnumerator enumerator(prefix);
        return std::make_unique<TBooleanExpressionTree>(TBooleanExpression::MakeExpression(enumerator), true);
    } catch (const Exception& e) {
        return std::make_unique<TBooleanExpressionTree>(nullptr, false, e.Message());
    }
}

std::vector<TToken> TLexer::Tokenize(const QString& aTokenString)
{
    std::vector<TToken> tokens;
    QString literal;
    const auto emitToken = [&](TTokenType type, const QString& value) {
        // The literal collected so far stands before the operator that ends it, so it goes out
        // first. An empty one is skipped: "a&(b)" gives no literal between "&" and "(".
        if (!literal.isEmpty()) {
            tokens.push_back({TTokenType::LITERAL, literal});
            literal.clear();
        }
        tokens.push_back({type, value});
    };
    for (const QChar c : aTokenString) {
        switch (c.unicode()) {
        case u' ':
            break;
        case u'(':
            emitToken(TTokenType::OPEN_PAREN, QStringLiteral("("));
            break;
        case u')':
            emitToken(TTokenType::CLOSE_PAREN, QStringLiteral(")"));
            break;
        case u'!':
            emitToken(TTokenType::UNARY_OP, QStringLiteral("NOT"));
            break;
        case u'&':
            emitToken(TTokenType::BINARY_OP, QStringLiteral("AND"));
            break;
        case u'|':
            emitToken(TTokenType::BINARY_OP, QStringLiteral("OR"));
            break;
        default:
            literal.append(c);
        }
    }
    // The end token also flushes a literal that runs up to the end of the text.
    emitToken(TTokenType::EXPR_END, QString());
    return tokens;
}

// Builds a postfix list and reverses it at the end. For a & b | c the output grows to a b c OR
// AND, which reads AND OR c b a when reversed.
std::vector<TToken> TLexer::ToPrefixOrder(const std::vector<TToken>& tokens)
{
    std::vector<TToken> operators;
    std::vector<TToken> output;
    int openParens = 0;
    for (const TToken& token : tokens) {
        switch (token.TokenType) {
        case TTokenType::LITERAL:
            output.push_back(token);
            break;
        case TTokenType::UNARY_OP:
        case TTokenType::BINARY_OP:
            operators.push_back(token);
            break;
        case TTokenType::OPEN_PAREN:
            operators.push_back(token);
            ++openParens;
            break;
        case TTokenType::CLOSE_PAREN:
            --openParens;
            while (!operators.empty() && operators.back().TokenType != TTokenType::OPEN_PAREN) {
                output.push_back(operators.back());
                operators.pop_back();
            }
            if (operators.empty())
                RaiseUnbalancedParentheses();
            operators.pop_back();
            // A "!" in front of the group is put out together with it: !(a) & b gives a NOT b AND.
            // Left on the stack, it would come out after AND and negate the whole text.
            if (!operators.empty() && operators.back().TokenType == TTokenType::UNARY_OP) {
                output.push_back(operators.back());
                operators.pop_back();
            }
            break;
        case TTokenType::EXPR_END:
            break;
        }
    }
    // Only an unclosed "(" is caught here; a surplus ")" has already raised in the loop.
    if (openParens != 0)
        RaiseUnbalancedParentheses();
    while (!operators.empty()) {
        output.push_back(operators.back());
        operators.pop_back();
    }
    return {output.rbegin(), output.rend()};
}

} // namespace Quorix
