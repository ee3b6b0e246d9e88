#pragma once
// The names of the practice's tables, columns and queries on the server: the practice's name in lower case
// (the practice's code names them in any case, as Jet does, and the server's quoted names are exact), cut
// to the server's limit of 63 bytes with a mark of the whole name when longer, so that two long names never
// meet.
#include <QString>

namespace platform::db::dialect {

QString serverName(const QString& name);

}  // namespace platform::db::dialect
