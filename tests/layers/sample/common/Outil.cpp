// Refused: common includes an area.
#include "patient/Fiche.h"  // <- refused
// Refused: common reaches the forms layer.
#include "platform/ui/Form.h"  // <- refused
// Refused: the database layer's inner parts, by their header or their namespace; its public headers pass.
#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"  // <- refused
#include "platform/db/DatabaseFile.h"
int versionDuStockage() { return platform::db::detail::kStorageVersion; }  // <- refused
#include <sqlite3.h>  // <- refused
