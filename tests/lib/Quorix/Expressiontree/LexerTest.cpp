#include "Quorix/Expressiontree.h"

#include "support/ExceptionMessage.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Quorix;
using QuorixTest::MessageOf;

namespace {

// "LITERAL:a BINARY_OP:AND ..." of a token list.
QString LexerTokenText(const std::vector<TToken>& tokens)
{
    static const char* const names[] = {"OPEN_PAREN", "CLOSE_PAREN", "UNARY_OP", "BINARY_OP", "LITERAL", "EXPR_END"};
    QStringList parts;
    for (const TToken& t : tokens)
        parts << QString::fromLatin1(names[int(t.TokenType)]) + u':' + t.Value;
    return parts.join(u' ');
}

// The values of a prefix list, separated by blanks.
QString LexerPrefixText(const QString& filter)
{
    QStringList parts;
    for (const TToken& t : TLexer::ToPrefixOrder(TLexer::Tokenize(filter)))
        parts << t.Value;
    return parts.join(u' ');
}

} // namespace

TEST(ExpressiontreeLexer, Tokenize)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a & b", "LITERAL:a BINARY_OP:AND LITERAL:b EXPR_END:"},
        {"a&b", "LITERAL:a BINARY_OP:AND LITERAL:b EXPR_END:"},
        // Blanks go inside words too, so they never separate two comparisons.
        {"pa cket . addr == 1", "LITERAL:packet.addr==1 EXPR_END:"},
        {"a&&b", "LITERAL:a BINARY_OP:AND BINARY_OP:AND LITERAL:b EXPR_END:"},
        // "!=" is no operator: a "not" and a literal that begins with "=".
        {"a!=b", "LITERAL:a UNARY_OP:NOT LITERAL:=b EXPR_END:"},
        {"!(a)|b", "UNARY_OP:NOT OPEN_PAREN:( LITERAL:a CLOSE_PAREN:) BINARY_OP:OR LITERAL:b EXPR_END:"},
        // Only code 32 is a blank.
        {"a\tb", "LITERAL:a\tb EXPR_END:"},
        {"", "EXPR_END:"},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(LexerTokenText(TLexer::Tokenize(QString::fromLatin1(text))), QString::fromLatin1(tokens)) << text;
}

TEST(ExpressiontreeLexer, PrefixOrderGroupsToTheRightAndMirrorsOperands)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a&b|c", "AND OR c b a"},     // a & (b | c)
        {"a|b&c", "OR AND c b a"},     // a | (b & c)
        {"!a&b", "NOT AND b a"},       // !(a & b)
        {"!(a)&b", "AND b NOT a"},     // (!a) & b
        {"(!a)&b", "AND b NOT a"},
        {"(a&b)|c", "OR c AND b a"},
        {"(a)(b)", "b a"},
        {"a", "a"},
    };
    for (const auto& [text, prefix] : cases)
        EXPECT_EQ(LexerPrefixText(QString::fromLatin1(text)), QString::fromLatin1(prefix)) << text;
}

TEST(ExpressiontreeLexer, UnbalancedParenthesesRaise)
{
    for (const char* text : {"(a", "((a)", "a)", "(a))", ")(", "a&b)"})
        EXPECT_EQ(MessageOf([&] { LexerPrefixText(QString::fromLatin1(text)); }), "Parentheses do not match!") << text;
}
