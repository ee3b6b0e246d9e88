// The entry point SQLite looks for when it loads this file (".load jetfr", load_extension('jetfr')):
// registers the collation JETFR and every function that the tables' triggers, the saved queries
// (views) and the translated SQL of the practice files call (jet_like, jet_store, jet_width...).
#include "platform/db/JetDialect.h"

#include <sqlite3.h>

extern "C" __attribute__((visibility("default"))) int sqlite3_jetfr_init(sqlite3* db, char** errorMessage,
                                                                         const void* /*api*/) {
    (void)errorMessage;
    platform::db::installJetDialect(db);
    return SQLITE_OK;
}
