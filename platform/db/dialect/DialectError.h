#pragma once
// The dialect's one failure: a text it cannot read raises DbError 3075 with a French description.
#include <QString>

namespace platform::db::dialect {

// Raises DbError 3075: "Erreur de syntaxe (<what>) dans l'expression « <text> »."
[[noreturn]] void throwSyntax(const QString& what, const QString& text);

}  // namespace platform::db::dialect
