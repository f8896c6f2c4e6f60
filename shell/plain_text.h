#pragma once

// Texts that come from a language file or from the database are shown as they are: a text that
// looks like markup ("<b>") must not be rendered as rich text.

#include <QString>

class QLabel;

namespace shell {

// Sets a label's text as plain text.
void setPlainText(QLabel* label, const QString& text);

// A tooltip that shows text literally (tooltips render anything that looks like markup).
QString plainToolTip(const QString& text);

} // namespace shell
