/*
 * Keeps Qt from guessing at markup: labels get a fixed format, tooltips are escaped.
 */
#include "shell/plain_text.h"

#include <QLabel>

namespace shell {

void setPlainText(QLabel* label, const QString& text) {
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QString plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    // The pre style keeps line breaks and runs of spaces.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace shell
