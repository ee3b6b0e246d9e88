/*
 * Cuts a text into tokens in one pass from left to right, with a single index that each branch
 * moves past what it has read. Tokens keep their offset in the text, and the list ends with an End
 * token. Text that fits no token stops the pass with a syntax error that quotes the place.
 */
#include "platform/db/dialect/JetTokenizer.h"

#include "platform/db/DbError.h"
#include "platform/db/dialect/DialectError.h"

namespace platform::db::dialect {

void throwSyntax(const QString& what, const QString& text) {
    throw DbError(DbError::Syntax, QStringLiteral("Erreur de syntaxe (%1) dans l'expression « %2 ».").arg(what, text));
}

namespace {

bool nameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool namePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c.isMark(); }

}  // namespace

// The result holds at least the End token, even for an empty or blank text, so a reader can look
// at the first token without a test.
std::vector<Token> tokenizeJet(const QString& s) {
    std::vector<Token> out;
    out.reserve(s.size() / 3 + 4);
    const int n = s.size();
    int params = 0;
    int i = 0;
    auto push = [&](Token::Type t, QString text, int pos) {
        Token k;
        k.type = t;
        k.text = std::move(text);
        k.pos = pos;
        out.push_back(std::move(k));
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (nameStart(c)) {
            while (i < n && namePart(s[i])) ++i;
            if (i < n && s[i] == u'$') ++i;  // Left$, Mid$ ...
            // The dollar sign stays in the token's text; the translator's funcName drops it when
            // it looks a function up.
            push(Token::Type::Name, s.mid(start, i - start), start);
            continue;
        }
        // A point opens a number when a digit follows and the token before is neither a name nor a
        // closing parenthesis. So "= .5" gives the number .5, while "t.5" gives a name, a Dot and
        // the number 5.
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit() &&
                            (out.empty() || (!out.back().isName() && out.back().type != Token::Type::RParen)))) {
            while (i < n && s[i].isDigit()) ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && s[i].isDigit()) ++i;
            }
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                // The exponent is looked at ahead and taken if a digit follows the e and its sign.
                // "12e5" is one number; in "57else" the index stays on the e, so 57 ends there and
                // the name starts.
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit()) ++i;
                }
            }
            // A name may follow without a blank ("57and"), as the engine reads it.
            push(Token::Type::Number, s.mid(start, i - start), start);
            continue;
        }
        switch (c.unicode()) {
            case u'[': {
                // The first closing bracket ends the name: there is no way to write one inside.
                // The token's type differs from a plain name's, so [select] does not match the
                // keyword SELECT.
                const int close = s.indexOf(u']', i + 1);
                if (close < 0) throwSyntax(QStringLiteral("crochet fermant manquant"), s.mid(start, 60));
                push(Token::Type::Bracket, s.mid(i + 1, close - i - 1), start);
                i = close + 1;
                continue;
            }
            case u'\'':
            case u'"': {
                QString value;
                ++i;
                for (;;) {
                    if (i >= n) throwSyntax(QStringLiteral("chaîne non terminée"), s.mid(start, 60));
                    if (s[i] == c) {
                        // A doubled quote of the opening kind stands for one such quote: 'l''eau'
                        // gives l'eau. The other kind of quote is plain text.
                        if (i + 1 < n && s[i + 1] == c) {
                            value += c;
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += s[i++];
                }
                push(Token::Type::String, std::move(value), start);
                continue;
            }
            case u'#': {
                const int close = s.indexOf(u'#', i + 1);
                if (close < 0) throwSyntax(QStringLiteral("date non terminée"), s.mid(start, 60));
                push(Token::Type::Date, s.mid(i + 1, close - i - 1).trimmed(), start);
                i = close + 1;
                continue;
            }
            case u'?':
                push(Token::Type::Param, QStringLiteral("?"), start);
                // Ranks count from 1 in the order of the text; the translator turns them into
                // numbered markers.
                out.back().param = ++params;
                ++i;
                continue;
            case u'(':
                push(Token::Type::LParen, QStringLiteral("("), start);
                ++i;
                continue;
            case u')':
                push(Token::Type::RParen, QStringLiteral(")"), start);
                ++i;
                continue;
            case u',':
                push(Token::Type::Comma, QStringLiteral(","), start);
                ++i;
                continue;
            case u'.':
            case u'!':
                // Both separators give the same token, so t!nom reads as t.nom.
                push(Token::Type::Dot, QStringLiteral("."), start);
                ++i;
                continue;
            case u';':
                push(Token::Type::Semicolon, QStringLiteral(";"), start);
                ++i;
                continue;
            case u'<':
                if (i + 1 < n && (s[i + 1] == u'=' || s[i + 1] == u'>')) {
                    push(Token::Type::Op, s.mid(i, 2), start);
                    i += 2;
                } else {
                    push(Token::Type::Op, QStringLiteral("<"), start);
                    ++i;
                }
                continue;
            case u'>':
                if (i + 1 < n && s[i + 1] == u'=') {
                    push(Token::Type::Op, QStringLiteral(">="), start);
                    i += 2;
                } else {
                    push(Token::Type::Op, QStringLiteral(">"), start);
                    ++i;
                }
                continue;
            case u'=':
            case u'+':
            case u'-':
            case u'*':
            case u'/':
            case u'\\':
            case u'&':
            case u'^':
                push(Token::Type::Op, QString(c), start);
                ++i;
                continue;
            default: throwSyntax(QStringLiteral("caractère inattendu"), s.mid(start, 20));
        }
    }
    push(Token::Type::End, QString(), n);
    return out;
}

}  // namespace platform::db::dialect
