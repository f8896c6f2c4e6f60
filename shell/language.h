#pragma once

#include <QString>

namespace DefModule {

// Loads a language: 0 the built-in English texts, 1 "cn.mlg", 2 "tw.mlg" from the program's
// folder. Moves the Language items' check marks to Index; sets MStr and the six menu captions
// (English for 0; a file's entries over the present texts for 1 and 2; nothing for any other
// Index); re-captions the open panels; stores Index as the SYS row Language, adding the row when
// it is missing.
// A missing language file changes nothing beyond the check marks. A file that cannot be read or
// is damaged is reported to the operator and changes nothing either; the program goes on with the
// texts it has. False, with the database's error, only when the SYS row cannot be stored.
bool LoadLanguage(int Index, QString* error = nullptr);

} // namespace DefModule
