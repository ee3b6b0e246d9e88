/*
 * Turns a token list into a syntax tree by recursive descent, with one cursor that moves only
 * forward and a few tokens of lookahead to choose a branch. Statements, table sources and
 * expressions call each other, so a subquery goes through the same parseSelect as the outer query.
 * Operator precedence lies in the call chain: each level reads its operands from the next tighter
 * one, from OR down to ^ and the primaries. Nodes come from the arena, and errors leave through
 * fail, which quotes the source text near the current token.
 */
#include "platform/db/dialect/JetParser.h"

#include "platform/db/dialect/DialectError.h"

#include <QSet>

namespace platform::db::dialect {

// These words end an alias and cannot be a bare column name. Without them, WHERE in "FROM t WHERE"
// would be read as the alias of t.
bool isReservedWord(const QString& name) {
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),   QStringLiteral("FROM"),        QStringLiteral("WHERE"),   QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),    QStringLiteral("HAVING"),      QStringLiteral("UNION"),   QStringLiteral("INNER"),
        QStringLiteral("LEFT"),     QStringLiteral("RIGHT"),       QStringLiteral("OUTER"),   QStringLiteral("JOIN"),
        QStringLiteral("ON"),       QStringLiteral("AS"),          QStringLiteral("AND"),     QStringLiteral("OR"),
        QStringLiteral("NOT"),      QStringLiteral("SET"),         QStringLiteral("VALUES"),  QStringLiteral("IN"),
        QStringLiteral("IS"),       QStringLiteral("LIKE"),        QStringLiteral("BETWEEN"), QStringLiteral("INTO"),
        QStringLiteral("BY"),       QStringLiteral("ASC"),         QStringLiteral("DESC"),    QStringLiteral("WITH"),
        QStringLiteral("XOR"),      QStringLiteral("MOD"),         QStringLiteral("NULL"),    QStringLiteral("TOP"),
        QStringLiteral("DISTINCT"), QStringLiteral("DISTINCTROW"), QStringLiteral("EXISTS")};
    return words.contains(name.toUpper());
}

// Token positions index into text, so it must be the very text the tokens were cut from.
JetParser::JetParser(const QString& text, std::vector<Token> tokens, Arena& arena)
    : text_(text), t_(std::move(tokens)), a_(arena) {}

// Looking past the end gives the last token again, so callers can look ahead without checking
// bounds. The list must not be empty, or size() - 1 wraps around, and its last token should be End
// for the end tests to work.
const Token& JetParser::peek(int ahead) const {
    const size_t j = std::min(i_ + static_cast<size_t>(ahead), t_.size() - 1);
    return t_[j];
}

// The cursor stays on the last token, so End can be read repeatedly. The reference remains valid
// while parsing goes on, since the list is not altered; parseAdd and parseUnary rely on this.
const Token& JetParser::next() {
    const Token& t = t_[i_];
    if (i_ + 1 < t_.size()) ++i_;
    return t;
}

bool JetParser::accept(const char* keyword) {
    if (peek().is(keyword)) {
        next();
        return true;
    }
    return false;
}

bool JetParser::acceptOp(const char* op) {
    if (peek().isOp(op)) {
        next();
        return true;
    }
    return false;
}

bool JetParser::accept(Token::Type t) {
    if (peek().type == t) {
        next();
        return true;
    }
    return false;
}

void JetParser::expect(const char* keyword) {
    if (!accept(keyword)) fail(QStringLiteral("%1 attendu").arg(QLatin1String(keyword)));
}

void JetParser::expect(Token::Type t, const char* what) {
    if (!accept(t)) fail(QStringLiteral("%1 attendu").arg(QString::fromUtf8(what)));
}

// Only looks, where expectEnd consumes; both allow a single closing semicolon.
bool JetParser::atEnd() const {
    return peek().type == Token::Type::End ||
           (peek().type == Token::Type::Semicolon && peek(1).type == Token::Type::End);
}

void JetParser::expectEnd() {
    accept(Token::Type::Semicolon);
    if (peek().type != Token::Type::End) fail(QStringLiteral("fin de l'instruction attendue"));
}

// Must not return: callers go on as if the check had passed, and parsePrimary ends on this call
// with no value to give back.
void JetParser::fail(const QString& what) const {
    const int pos = peek().pos;
    // Up to 20 characters before the token and 60 in all: an error at 50 quotes 30 to 89. At the
    // very end of the text the excerpt may be blank, and the whole statement is quoted instead.
    const QString around = text_.mid(std::max(0, pos - 20), 60).simplified();
    throwSyntax(what, around.isEmpty() ? text_.simplified() : around);
}

QString JetParser::parseName(const char* what) {
    const Token& t = peek();
    if (!t.isName()) fail(QStringLiteral("%1 attendu").arg(QString::fromUtf8(what)));
    return next().text;
}

// A bracketed name is taken whatever it says, so [Order] can be an alias although ORDER cannot.
bool JetParser::nextIsAlias() const {
    const Token& t = peek();
    return t.type == Token::Type::Bracket || (t.type == Token::Type::Name && !isReservedWord(t.text));
}

// --- statements ---------------------------------------------------------------------------

Select* JetParser::parseSelect() {
    expect("SELECT");
    Select* s = a_.select();
    if (accept("DISTINCTROW")) {
        // dropped: the rows come from the tables as they are
    } else if (accept("DISTINCT")) {
        s->distinct = true;
    } else {
        accept("ALL");
    }
    if (accept("TOP")) {
        if (peek().type != Token::Type::Number) fail(QStringLiteral("nombre attendu après TOP"));
        // Kept as the text of the token; its value is not checked here.
        s->top = next().text;
        if (peek().is("PERCENT")) fail(QStringLiteral("TOP ... PERCENT non pris en charge"));
    }
    do {
        SelItem item;
        // A bare * is taken here so that no alias is looked for after it; t.* comes through
        // parseExpr and parseColumnRef.
        if (peek().isOp("*")) {
            item.expr = a_.node(Node::K::Star, next().pos);
        } else {
            item.expr = parseExpr();
            // After AS a name is required and the reserved list is not consulted; without AS only
            // a token that passes nextIsAlias is an alias, so FROM or a comma ends the item.
            if (accept("AS"))
                item.alias = parseName("nom de colonne");
            else if (nextIsAlias())
                item.alias = next().text;
        }
        s->items.push_back(item);
    } while (accept(Token::Type::Comma));
    if (peek().is("INTO")) fail(QStringLiteral("SELECT ... INTO non pris en charge"));
    if (accept("FROM")) s->from = parseFrom();
    if (accept("WHERE")) s->where = parseExpr();
    if (accept("GROUP")) {
        expect("BY");
        do s->groupBy.push_back(parseExpr());
        while (accept(Token::Type::Comma));
    }
    if (accept("HAVING")) s->having = parseExpr();
    if (accept("UNION")) {
        // The rest of the union is parsed by recursion and hangs on next: A UNION B UNION C gives
        // A to B to C, each compound telling how its Select joins the following one.
        s->compound = accept("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
        if (peek().type == Token::Type::LParen && peek(1).is("SELECT")) {
            next();
            s->next = parseSelect();
            expect(Token::Type::RParen, ")");
        } else {
            s->next = parseSelect();
        }
        // Returns before ORDER BY, which the recursive call has already read if there was one. In
        // an unparenthesized chain the sort of the whole union is thus found on its last Select.
        return s;
    }
    if (accept("ORDER")) {
        expect("BY");
        do {
            OrderItem o;
            o.expr = parseExpr();
            if (accept("ASC"))
                o.dir = QStringLiteral("ASC");
            else if (accept("DESC"))
                o.dir = QStringLiteral("DESC");
            s->orderBy.push_back(o);
        } while (accept(Token::Type::Comma));
    }
    // Checked for form, then dropped: nothing of it reaches the tree.
    if (accept("WITH")) {  // WITH OWNERACCESS OPTION
        expect("OWNERACCESS");
        expect("OPTION");
    }
    return s;
}

std::vector<TableRef*> JetParser::parseFrom() {
    std::vector<TableRef*> out;
    do out.push_back(parseJoined());
    while (accept(Token::Type::Comma));
    return out;
}

TableRef* JetParser::parseJoined() {
    // Joins nest to the left: a JOIN b ON x LEFT JOIN c ON y becomes (a JOIN b) LEFT JOIN c, as
    // each finished join is the left side of the next.
    TableRef* left = parseTableSource();
    for (;;) {
        QString type;
        if (peek().is("INNER") && peek(1).is("JOIN")) {
            next();
            next();
            type = QStringLiteral("INNER");
        } else if ((peek().is("LEFT") || peek().is("RIGHT")) &&
                   (peek(1).is("JOIN") || (peek(1).is("OUTER") && peek(2).is("JOIN")))) {
            // The direction is stored in upper case and OUTER is dropped, so LEFT JOIN and LEFT
            // OUTER JOIN give the same node. The last next() takes JOIN, which the lookahead has
            // already confirmed.
            type = next().text.toUpper();
            accept("OUTER");
            next();
        } else if (peek().is("JOIN")) {
            next();
            type = QStringLiteral("INNER");
        } else {
            return left;
        }
        TableRef* j = a_.table(TableRef::K::Join);
        j->left = left;
        j->joinType = type;
        // A single source, not a join: a join on the right side has to stand in parentheses, which
        // parseTableSource handles.
        j->right = parseTableSource();
        expect("ON");
        j->on = parseExpr();
        left = j;
    }
}

TableRef* JetParser::parseTableSource() {
    if (accept(Token::Type::LParen)) {
        // SELECT after the parenthesis tells a derived table from a grouped join; only the derived
        // table can take an alias.
        if (peek().is("SELECT")) {
            TableRef* t = a_.table(TableRef::K::Sub);
            t->sel = parseSelect();
            expect(Token::Type::RParen, ")");
            accept("AS");
            if (nextIsAlias()) t->alias = next().text;
            return t;
        }
        TableRef* p = a_.table(TableRef::K::Paren);
        p->inner = parseJoined();
        expect(Token::Type::RParen, ")");
        return p;
    }
    TableRef* t = a_.table(TableRef::K::Table);
    t->name = parseName("nom de table");
    if (accept("AS"))
        t->alias = parseName("alias");
    else if (nextIsAlias())
        t->alias = next().text;
    return t;
}

Node* JetParser::parseColumnRef() {
    const int pos = peek().pos;
    QString first = parseName("nom de champ");
    // For t.f, a holds t and b holds f. An unqualified name goes into b and leaves a unset.
    Node* n = a_.node(Node::K::Col, pos);
    if (accept(Token::Type::Dot)) {
        n->a = first;
        if (peek().isOp("*")) {  // table.*
            next();
            // The node becomes a Star that keeps the table in a, which sets t.* apart from a bare
            // *.
            n->k = Node::K::Star;
            return n;
        }
        n->b = parseName("nom de champ");
    } else {
        n->b = first;
    }
    return n;
}

// --- expressions ----------------------------------------------------------------------------

Node* JetParser::binary(const QString& op, Node* l, Node* r, int pos) {
    // The operator's text goes into a and the operands into kids, left one first; pos is that of
    // the operator, not of the left operand.
    Node* n = a_.node(Node::K::Binary, pos);
    n->a = op;
    n->kids = {l, r};
    return n;
}

Node* JetParser::parseExpr() { return parseOr(); }

Node* JetParser::parseOr() {
    // OR and XOR share one level and group from the left: a OR b XOR c is (a OR b) XOR c.
    Node* l = parseAnd();
    for (;;) {
        const int pos = peek().pos;
        if (accept("OR"))
            l = binary(QStringLiteral("OR"), l, parseAnd(), pos);
        else if (accept("XOR"))
            l = binary(QStringLiteral("XOR"), l, parseAnd(), pos);
        else
            return l;
    }
}

Node* JetParser::parseAnd() {
    Node* l = parseNot();
    while (peek().is("AND")) {
        const int pos = next().pos;
        l = binary(QStringLiteral("AND"), l, parseNot(), pos);
    }
    return l;
}

Node* JetParser::parseNot() {
    // NOT binds looser than comparisons, so NOT a = b negates the whole a = b. The recursion
    // allows NOT NOT a.
    if (peek().is("NOT")) {
        const int pos = next().pos;
        Node* n = a_.node(Node::K::Unary, pos);
        n->a = QStringLiteral("NOT");
        n->kids = {parseNot()};
        return n;
    }
    return parseCompare();
}

Node* JetParser::parseCompare() {
    Node* l = parseConcat();
    // The loop lets a result be compared again: a = b = c reads as (a = b) = c.
    for (;;) {
        const Token& t = peek();
        const int pos = t.pos;
        if (t.type == Token::Type::Op && (t.text == u"=" || t.text == u"<>" || t.text == u"<" || t.text == u">" ||
                                          t.text == u"<=" || t.text == u">=")) {
            const QString op = next().text;
            l = binary(op, l, parseConcat(), pos);
            continue;
        }
        bool negated = false;
        // NOT is consumed only with the operator after it in view; the negation then goes into the
        // node's flag and makes no Unary node.
        if (t.is("NOT") && (peek(1).is("LIKE") || peek(1).is("IN") || peek(1).is("BETWEEN"))) {
            next();
            negated = true;
        }
        if (accept("LIKE")) {
            Node* n = a_.node(Node::K::Like, pos);
            n->flag = negated;
            n->kids = {l, parseConcat()};
            l = n;
        } else if (accept("BETWEEN")) {
            Node* n = a_.node(Node::K::Between, pos);
            n->flag = negated;
            // Bounds are read below the AND level, so the first AND belongs to BETWEEN. In x
            // BETWEEN 1 AND 5 AND y the bounds are 1 and 5, and parseAnd takes the second AND.
            Node* lo = parseConcat();
            expect("AND");
            n->kids = {l, lo, parseConcat()};
            l = n;
        } else if (accept("IN")) {
            Node* n = a_.node(Node::K::In, pos);
            n->flag = negated;
            // The tested value is always the first kid. List values follow it, while a subquery
            // goes into sel; IN () is accepted and leaves that one kid.
            n->kids = {l};
            expect(Token::Type::LParen, "(");
            if (peek().is("SELECT")) {
                n->sel = parseSelect();
            } else if (peek().type != Token::Type::RParen) {
                do n->kids.push_back(parseExpr());
                while (accept(Token::Type::Comma));
            }
            expect(Token::Type::RParen, ")");
            l = n;
        } else if (accept("IS")) {
            Node* n = a_.node(Node::K::IsNull, pos);
            // True stands for IS NOT NULL.
            n->flag = accept("NOT");
            expect("NULL");
            n->kids = {l};
            l = n;
        } else {
            if (negated) fail(QStringLiteral("opérateur attendu après NOT"));
            return l;
        }
    }
}

Node* JetParser::parseConcat() {
    // & is looser than + and tighter than comparisons: a & 1 + 2 = b reads as (a & (1 + 2)) = b.
    Node* l = parseAdd();
    while (peek().isOp("&")) {
        const int pos = next().pos;
        l = binary(QStringLiteral("&"), l, parseAdd(), pos);
    }
    return l;
}

Node* JetParser::parseAdd() {
    Node* l = parseMod();
    while (peek().isOp("+") || peek().isOp("-")) {
        const Token& t = next();
        l = binary(t.text, l, parseMod(), t.pos);
    }
    return l;
}

Node* JetParser::parseMod() {
    Node* l = parseIntDiv();
    while (peek().is("MOD")) {
        const int pos = next().pos;
        l = binary(QStringLiteral("MOD"), l, parseIntDiv(), pos);
    }
    return l;
}

Node* JetParser::parseIntDiv() {
    Node* l = parseMul();
    while (peek().isOp("\\")) {
        const int pos = next().pos;
        l = binary(QStringLiteral("\\"), l, parseMul(), pos);
    }
    return l;
}

Node* JetParser::parseMul() {
    // Operands may carry their own sign, so 2 * -3 needs no parentheses.
    Node* l = parseUnary();
    while (peek().isOp("*") || peek().isOp("/")) {
        const Token& t = next();
        l = binary(t.text, l, parseUnary(), t.pos);
    }
    return l;
}

Node* JetParser::parseUnary() {
    if (peek().isOp("-") || peek().isOp("+")) {
        const Token& t = next();
        Node* x = parseUnary();
        // A plus sign leaves no trace in the tree.
        if (t.text == u"+") return x;
        // -5 becomes one Num with the text "-5". For - -5 the inner number is already signed, so a
        // Unary wraps it and the text never becomes "--5". -2^2 also gets a Unary, because its
        // operand is the power and not a number.
        if (x->k == Node::K::Num && !x->a.startsWith(u'-')) {  // a negative number literal
            x->a.prepend(u'-');
            return x;
        }
        Node* n = a_.node(Node::K::Unary, t.pos);
        n->a = QStringLiteral("-");
        n->kids = {x};
        return n;
    }
    return parsePow();
}

Node* JetParser::parsePow() {
    Node* l = parsePrimary();
    // Powers group from the left: 2^3^2 is (2^3)^2, hence 64.
    while (peek().isOp("^")) {
        const int pos = next().pos;
        Node* r;
        // parsePrimary takes no sign, so 2^-1 has to go through parseUnary, which also reads a
        // further ^ as part of the exponent.
        if (peek().isOp("-"))
            r = parseUnary();
        else
            r = parsePrimary();
        l = binary(QStringLiteral("^"), l, r, pos);
    }
    return l;
}

Node* JetParser::parsePrimary() {
    const Token& t = peek();
    const int pos = t.pos;
    switch (t.type) {
        case Token::Type::Number: {
            Node* n = a_.node(Node::K::Num, pos);
            n->a = next().text;
            return n;
        }
        case Token::Type::String: {
            Node* n = a_.node(Node::K::Str, pos);
            n->a = next().text;
            return n;
        }
        case Token::Type::Date: {
            Node* n = a_.node(Node::K::Date, pos);
            n->a = next().text;
            return n;
        }
        case Token::Type::Param: {
            Node* n = a_.node(Node::K::Param, pos);
            n->param = next().param;
            return n;
        }
        case Token::Type::LParen: {
            next();
            if (peek().is("SELECT")) {
                Node* n = a_.node(Node::K::Sub, pos);
                n->sel = parseSelect();
                expect(Token::Type::RParen, ")");
                return n;
            }
            // Written parentheses keep a node of their own, although the shape of the tree already
            // gives the grouping.
            Node* n = a_.node(Node::K::Paren, pos);
            n->kids = {parseExpr()};
            expect(Token::Type::RParen, ")");
            return n;
        }
        case Token::Type::Op:
            if (t.text == u"*") {  // count(*)
                next();
                return a_.node(Node::K::Star, pos);
            }
            break;
        case Token::Type::Name:
            if (t.is("NULL")) {
                next();
                return a_.node(Node::K::Null, pos);
            }
            if (t.is("TRUE") || t.is("FALSE")) {
                Node* n = a_.node(Node::K::Bool, pos);
                // next() consumes the word and also tells which of the two it was.
                n->flag = next().is("TRUE");
                return n;
            }
            // Has to precede the function test, as EXISTS( would otherwise be read as a call with
            // a SELECT for argument.
            if (t.is("EXISTS")) {
                next();
                Node* n = a_.node(Node::K::Exists, pos);
                expect(Token::Type::LParen, "(");
                n->sel = parseSelect();
                expect(Token::Type::RParen, ")");
                return n;
            }
            // Tested before the reserved words, so Left(s, 2) is a call although LEFT alone is
            // reserved.
            if (peek(1).type == Token::Type::LParen) {
                Node* n = a_.node(Node::K::Func, pos);
                n->a = next().text;
                next();
                // Marks an aggregate such as Count(DISTINCT x); the arguments follow as usual, and
                // an empty list leaves kids empty.
                if (accept("DISTINCT")) n->flag = true;
                if (peek().type != Token::Type::RParen) {
                    do n->kids.push_back(parseExpr());
                    while (accept(Token::Type::Comma));
                }
                expect(Token::Type::RParen, ")");
                return n;
            }
            // A bare reserved word is no column: "SELECT FROM t" fails at FROM instead of
            // selecting a field of that name.
            if (isReservedWord(t.text)) break;
            [[fallthrough]];
        case Token::Type::Bracket: return parseColumnRef();
        default: break;
    }
    fail(QStringLiteral("expression attendue"));
}

}  // namespace platform::db::dialect
