#pragma once

#include <QString>

#include <cstdint>

namespace Quorix {

enum class TTokenType : uint8_t {
    OPEN_PAREN = 0,
    CLOSE_PAREN = 1,
    UNARY_OP = 2,
    BINARY_OP = 3,
    LITERAL = 4,
    EXPR_END = 5,
};

// One token of a filter text. Operators carry "NOT", "AND", "OR", "(" or ")"; a literal carries the
// raw text of one comparison; the end token an empty text.
struct TToken
{
    TTokenType TokenType = TTokenType::EXPR_END;
    QString Value;
};

} // namespace Quorix
