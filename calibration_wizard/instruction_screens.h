#pragma once

#include <QString>

#include <functional>
#include <vector>

// The texts of the instruction panel PC: a list of lines, each placed at a position in twips
// with its style, as the panel is written by setting its current position before each print.
namespace calibration_wizard {

struct TextStyle {
    bool bold = false;
    bool underline = false;
    bool operator==(const TextStyle&) const = default;
};

inline constexpr TextStyle kPlain{};
inline constexpr TextStyle kBold{true, false};
inline constexpr TextStyle kBoldUnderlined{true, true};

struct PanelLine {
    double x = 0; // twips from the panel's left edge
    double y = 0; // twips from its top edge (top of the text)
    QString text;
    TextStyle style;
    bool operator==(const PanelLine&) const = default;
};

// The width in twips of a text in the panel's font with a style.
using TextWidth = std::function<double(const QString& text, TextStyle style)>;

// Writes lines the way the panel is written: at a position, centred on the panel, or continued
// on the same row after the previous piece of text.
class PanelScript {
public:
    PanelScript(double panelWidth, TextWidth width)
        : panelWidth_(panelWidth), width_(std::move(width)) {}

    // x = (panel width - text width) / 2 rounded to a whole twip, plus `shift`.
    PanelScript& centred(double y, const QString& text, TextStyle style, double shift = 0);
    PanelScript& at(double x, double y, const QString& text, TextStyle style);
    // On the row of the previous line, starting where its text ended.
    PanelScript& continued(const QString& text, TextStyle style);

    double width(const QString& text, TextStyle style) const { return width_(text, style); }
    // Where the previous line started.
    double lastX() const { return lines_.empty() ? 0 : lines_.back().x; }
    double lastY() const { return lines_.empty() ? 0 : lines_.back().y; }
    const std::vector<PanelLine>& lines() const { return lines_; }

private:
    double panelWidth_;
    TextWidth width_;
    std::vector<PanelLine> lines_;
};

// The first screen of the wizard after identification: the "Voltage Recalibration" screen when
// any reply arrived, the "Check RS-232 Connection." screen when none did.
std::vector<PanelLine> identificationScreen(bool replied, double panelWidth,
                                            const TextWidth& width);

} // namespace calibration_wizard
