/*
 * Checks two kinds of text helper: one puts a new label before the value a status panel already
 * shows, the others show markup characters as typed in labels and tool tips.
 */
#include "shell/panel_recaption.h"
#include "shell/plain_text.h"

#include <QLabel>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(StatusPanelText, KeepsTheValueBehindTheNewLabel) {
    struct Case {
        const char* label;
        const char* present;
        shell::StatusValue value;
        const char* expected;
    };
    using shell::StatusValue;
    // The value is what follows the first colon or equals sign, so "Location=Lab: 3" keeps "Lab:
    // 3". Text with neither sign gives an empty value. TwoDigits turns 7 into 07 but leaves an
    // empty value empty.
    const Case cases[] = {
        {"Adresse", "Address : 7", StatusValue::TwoDigits, "Adresse : 07"},
        {"Adresse", "Address : 12", StatusValue::TwoDigits, "Adresse : 12"},
        {"Adresse", "Address : ", StatusValue::TwoDigits, "Adresse : "},
        {"Ort", "Location : Lab 3", StatusValue::AsIs, "Ort : Lab 3"},
        {"Ort", "Location=Lab: 3", StatusValue::AsIs, "Ort : Lab: 3"},
        {"UVL", "No Connection", StatusValue::AsIs, "UVL : "},
        {"UVL", "UVL :", StatusValue::AsIs, "UVL : "},
        {"Connect", "Connect:4", StatusValue::AsIs, "Connect : 4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::statusPanelText(c.label, c.present, c.value), QString(c.expected))
            << c.present;
}

TEST(PlainText, MarkupIsShownAsItIs) {
    for (const QString& text :
         {QStringLiteral("<b>Run</b>"), QStringLiteral("Save & <i>x"), QStringLiteral("Print")}) {
        QLabel label;
        shell::setPlainText(&label, text);
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.text(), text);

        // Qt renders a tool tip that looks like markup as rich text, so the tip is read back
        // through an HTML document.
        QTextDocument shown;
        shown.setHtml(shell::plainToolTip(text));
        EXPECT_EQ(shown.toPlainText(), text);
    }
    EXPECT_EQ(shell::plainToolTip("Print"), "Print");
}

} // namespace
