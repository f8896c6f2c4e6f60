#include "shell/def_module.h"

namespace DefModule {

void closeDatabase() {
    // The recordsets read through the database, so they go first.
    RsSys.reset();
    RsMultiPS.reset();
    Db.reset();
}

} // namespace DefModule
