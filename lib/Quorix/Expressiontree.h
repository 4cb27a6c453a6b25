#pragma once

// The packet log's display filter: a one-line boolean language over the frames of the log.
// Comparisons on "packet.addr", "packet.command", "packet.direction", "packet.timestamp",
// "packet.byte" and "module.type", joined by "&", "|", "!" and parentheses, such as
//   (packet.addr == $01 & packet.command == $00) | module.type == KMQ16
// TLexer::CreateExpressionTree turns the text into a tree that evaluates one event at a time.
#include "Quorix/Expressiontree/Equations.h"
#include "Quorix/Expressiontree/Expression.h"
#include "Quorix/Expressiontree/FilterContext.h"
#include "Quorix/Expressiontree/Lexer.h"
#include "Quorix/Expressiontree/Tokens.h"
