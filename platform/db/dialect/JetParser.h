/*
 * Reads one SQL text through a cursor over its token list: callers look ahead with peek, consume
 * with accept or expect, and get back Select, TableRef and Node trees for whole selects, table
 * lists and expressions. The cursor is shared state, so the order of the calls is the order of the
 * text.
 */
#pragma once
// Recursive-descent reader of Jet SQL over the tokens of JetTokenizer.
#include "platform/db/dialect/JetAst.h"

namespace platform::db::dialect {

class JetParser {
public:
    JetParser(const QString& text, std::vector<Token> tokens, Arena& arena);

    const Token& peek(int ahead = 0) const;
    const Token& next();
    bool accept(const char* keyword);
    bool acceptOp(const char* op);
    bool accept(Token::Type t);
    void expect(const char* keyword);
    void expect(Token::Type t, const char* what);
    bool atEnd() const;  // End, or a final semicolon
    void expectEnd();
    [[noreturn]] void fail(const QString& what) const;

    Select* parseSelect();  // at SELECT
    Node* parseExpr();
    std::vector<TableRef*> parseFrom();
    TableRef* parseJoined();
    Node* parseColumnRef();  // name[.name]
    QString parseName(const char* what);
    bool nextIsAlias() const;

private:
    Node* parseOr();
    Node* parseAnd();
    Node* parseNot();
    Node* parseCompare();
    Node* parseConcat();
    Node* parseAdd();
    Node* parseMod();
    Node* parseIntDiv();
    Node* parseMul();
    Node* parseUnary();
    Node* parsePow();
    Node* parsePrimary();
    Node* binary(const QString& op, Node* l, Node* r, int pos);
    TableRef* parseTableSource();

    // Held by reference, not copied: the source text must outlive the parser. The token vector is
    // the parser's own.
    const QString& text_;
    std::vector<Token> t_;
    size_t i_ = 0;
    Arena& a_;
};

bool isReservedWord(const QString& name);

}  // namespace platform::db::dialect
