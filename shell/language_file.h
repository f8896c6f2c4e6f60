#pragma once

// Language files ("cn.mlg", "tw.mlg"): reading them and applying their entries to the text table
// and the menu captions.

#include "shell/m_str.h"

#include <QString>

namespace DefModule {

// Splits Text at its first ":" or "=": Which 0 gives the part before it, Which 1 the part after
// it, each with blanks removed at both ends. The empty text when there is no separator, when it
// is the last character, or for any other Which.
QString GetKeyPart(int Which, const QString& Text);

} // namespace DefModule

namespace shell {

// The language file of a language index: "cn.mlg" for 1, "tw.mlg" for 2, empty otherwise.
QString languageFileName(int index);

// The contents of a language file, or why there are none. Files are UTF-8 text (a byte-order
// mark is allowed); a file that is not valid UTF-8 counts as damaged.
struct LanguageFile {
    enum class Status { Read, Missing, Unreadable, Damaged };
    Status status = Status::Missing;
    QString text;   // the decoded contents when Read
    QString reason; // why it could not be read, for the message to the operator
};
LanguageFile readLanguageFile(const QString& path);

// Applies every entry of a language file's text, in file order. Fields end at a comma or a line
// end; an entry is "key = value", its value being the field without its first (key length + 3)
// characters, not trimmed. Keys are matched exactly; other fields are ignored. Returns the number
// of entries applied.
int applyLanguageText(const QString& text, MStrRecord& texts, MenuCaptions& captions);

} // namespace shell
