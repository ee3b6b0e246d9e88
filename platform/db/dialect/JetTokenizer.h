#pragma once
// Splits a Jet SQL text into tokens: names (plain or [bracketed]), 'single' and "double" quoted
// literals with doubled quotes inside, numbers, #date# literals, operators, punctuation and the
// bound-value marker ?.
#include <QString>
#include <vector>

namespace platform::db::dialect {

struct Token {
    enum class Type { Name, Bracket, String, Number, Date, Param, Op, LParen, RParen, Comma, Dot, Semicolon, End };
    Type type = Type::End;
    QString text;   // Name/Bracket: the name; String: the value, quotes undone; Date: between the # signs
    int pos = 0;    // offset in the source text
    int param = 0;  // Param: its rank, from 1, in the order of the text

    bool isName() const { return type == Type::Name || type == Type::Bracket; }
    // True for a plain (unbracketed) name equal to the keyword, whatever its case.
    bool is(const char* keyword) const {
        return type == Type::Name && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* op) const { return type == Type::Op && text == QLatin1String(op); }
};

// Throws the dialect's syntax error on an unterminated literal or an unknown character.
std::vector<Token> tokenizeJet(const QString& text);

}  // namespace platform::db::dialect
