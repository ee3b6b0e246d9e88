#pragma once
// The parsed form of a Jet text: expressions, table sources and statements, owned by one arena.
#include "platform/db/dialect/JetTokenizer.h"

#include <QString>
#include <deque>
#include <vector>

namespace platform::db::dialect {

struct Select;

struct Node {
    enum class K {
        Col,
        Str,
        Num,
        Date,
        Bool,
        Null,
        Param,
        Star,
        Func,
        Unary,
        Binary,
        Between,
        In,
        IsNull,
        Like,
        Exists,
        Sub,
        Paren
    };
    K k = K::Null;
    QString
        a;  // Col: qualifier; Func: name; Unary/Binary: operator (upper case); Str: value; Num: text; Date: inner text; Star: qualifier
    QString b;          // Col: name
    bool flag = false;  // Bool: the value; Between, In, IsNull, Like: negated
    int param = 0;      // Param: rank
    std::vector<Node*> kids;
    Select* sel = nullptr;  // Exists, Sub, In with a sub-select
    int pos = 0;
};

struct TableRef {
    enum class K { Table, Sub, Join, Paren };
    K k = K::Table;
    QString name, alias;       // Table (alias also for Sub)
    Select* sel = nullptr;     // Sub
    TableRef* left = nullptr;  // Join
    TableRef* right = nullptr;
    QString joinType;  // "INNER", "LEFT", "RIGHT"
    Node* on = nullptr;
    TableRef* inner = nullptr;  // Paren
};

struct SelItem {
    Node* expr = nullptr;
    QString alias;
};

struct OrderItem {
    Node* expr = nullptr;
    QString dir;  // "", "ASC" or "DESC"
};

struct Select {
    bool distinct = false;
    QString top;  // TOP n, empty when none
    std::vector<SelItem> items;
    std::vector<TableRef*> from;
    Node* where = nullptr;
    std::vector<Node*> groupBy;
    Node* having = nullptr;
    std::vector<OrderItem> orderBy;
    QString compound;  // "UNION" or "UNION ALL" before next
    Select* next = nullptr;
};

struct Assignment {
    Node* target = nullptr;  // a column
    Node* value = nullptr;
};

struct Arena {
    std::deque<Node> nodes;
    std::deque<TableRef> tables;
    std::deque<Select> selects;
    Node* node(Node::K k, int pos = 0) {
        nodes.emplace_back();
        nodes.back().k = k;
        nodes.back().pos = pos;
        return &nodes.back();
    }
    TableRef* table(TableRef::K k) {
        tables.emplace_back();
        tables.back().k = k;
        return &tables.back();
    }
    Select* select() {
        selects.emplace_back();
        return &selects.back();
    }
};

}  // namespace platform::db::dialect
