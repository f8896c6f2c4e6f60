/*
 * Turns the text of a cell editor into the text of the grid's current cell. liveCopy writes it
 * formatted but unchecked, commitCell checks it against commitRange and hands back a message and a
 * corrected editor text, and silentCorrection clamps it and leaves the writing to the caller.
 * lostFocusSteps chooses between the last two by the grid's kind and by where the focus went.
 * Nothing is kept between calls: the grid's current row and column name the cell, so they must
 * still point at the edited one when a commit runs.
 */
#include "program_tables/cell_commit.h"

#include "program_tables/cell_numbers.h"
#include "shell/m_str.h"

namespace program_tables {

namespace {

const QString kVoltageFormat = QStringLiteral("00.0");
const QString kCurrentFormat = QStringLiteral("0.00");
const QString kTimeFormat = QStringLiteral("00");

// Preset rows have no time, so their minute and second are not value columns and none of them is
// treated as an end row.
bool isTimed(GridKind kind) {
    return kind != GridKind::Preset;
}

// A range and the corrections a commit applies outside it.
struct CommitRange {
    double low;
    double high; // compared in single precision when it is a supply limit
    bool highIsLimit;
    QString aboveText; // correction when the value exceeds the upper bound
    QString belowText; // correction otherwise
};

// The time of a row: the plain numbers of its minute and second cells.
double rowTime(const ProgramGrid& grid, int row) {
    // Minutes are not turned into seconds, because the sum is only compared with zero: 1 min 30 s
    // gives 31.
    return plainNumber(grid.text(row, grid.columnOf(ColumnKind::Minute))) +
           plainNumber(grid.text(row, grid.columnOf(ColumnKind::Second)));
}

CommitRange commitRange(const ProgramGrid& grid, ColumnKind column, const SupplyLimits& limits) {
    const bool program = grid.kind() == GridKind::Program;
    // An end row's voltage or current below the range is corrected to zero, while other timed rows
    // get the smallest allowed value.
    const bool endRow = isTimed(grid.kind()) && rowTime(grid, grid.row()) <= 0;
    switch (column) {
    case ColumnKind::Voltage:
        // A limit under 1 V leaves no room for the usual minimum, so the lower correction is then
        // 0.
        if (!isTimed(grid.kind()))
            return {1, limits.Uvl, true, limitText(limits.Uvl),
                    QString::fromLatin1(limits.Uvl >= 1 ? "1" : "0")};
        // With a limit of 30 V and time in the row, 0.5 puts "1" into a Program editor and "01.0"
        // into an External one; the cell reads 01.0 for both, because commitCell formats the
        // correction again.
        return {1, limits.Uvl, true, limitText(limits.Uvl),
                QString::fromLatin1(endRow ? (program ? "0" : "00.0") : (program ? "1" : "01.0"))};
    case ColumnKind::Current:
        if (!isTimed(grid.kind()))
            return {0.01, limits.MaxC, true, limitText(limits.MaxC),
                    QString::fromLatin1(limits.MaxC > 0 ? "0.01" : "0")};
        return {0.01, limits.MaxC, true, limitText(limits.MaxC),
                QString::fromLatin1(endRow ? "000" : "0.01")};
    case ColumnKind::Minute:
        return {0, 99, false, QStringLiteral("99"), QStringLiteral("00")};
    default:
        return {0, 59, false, QStringLiteral("59"), QStringLiteral("00")};
    }
}

bool aboveHigh(const CommitRange& range, double v) {
    // The limit was a float before it was widened to double, so the cast gives back exactly that
    // float and atMost can judge in single precision. The time bounds are whole numbers and
    // compare as they are.
    return range.highIsLimit ? !atMost(v, static_cast<float>(range.high)) : v > range.high;
}

bool isValueColumn(GridKind kind, ColumnKind column) {
    switch (column) {
    case ColumnKind::Voltage:
    case ColumnKind::Current:
        return true;
    case ColumnKind::Minute:
    case ColumnKind::Second:
        return isTimed(kind);
    default:
        return false;
    }
}

// The current cell holds a value the editors check: a data row's voltage, current, minute or
// second (the header row of a grid cut to it holds none).
bool isValueCell(const ProgramGrid& grid) {
    return grid.row() >= 1 && isValueColumn(grid.kind(), grid.columnKind(grid.col()));
}

bool isElectrical(ColumnKind column) {
    return column == ColumnKind::Voltage || column == ColumnKind::Current;
}

const QString& formatOf(ColumnKind column) {
    if (column == ColumnKind::Voltage)
        return kVoltageFormat;
    return column == ColumnKind::Current ? kCurrentFormat : kTimeFormat;
}

// The clamp shared by both silent corrections: below the range, above it, or the value as typed.
QString clampText(double v, bool below, const QString& belowText, bool above,
                  const QString& aboveText, const QString& format) {
    if (below)
        return belowText;
    if (above)
        return aboveText;
    return formatCell(v, format);
}

} // namespace

QStringList headerTexts(GridKind kind, const MStrRecord& texts) {
    switch (kind) {
    case GridKind::Program:
        return {texts.Step, texts.Voltage, texts.Current, texts.Minute, texts.Second};
    case GridKind::External:
        return {texts.Step,   texts.Voltage, texts.Current,
                texts.Minute, texts.Second,  texts.Output_On};
    case GridKind::Preset:
        break;
    }
    return {texts.Select, texts.Preset, texts.Voltage, texts.Current};
}

void liveCopy(ProgramGrid& grid, const QString& editorText) {
    if (!isValueCell(grid))
        return;
    const ColumnKind column = grid.columnKind(grid.col());
    QString text;
    // Preset text is read only up to a comma, so 12,5 stands as 12.0 in the cell until commitCell
    // reads it as 12.5. A timed voltage has no leading zero here: 5 becomes 5.0, and 05.0 once
    // committed.
    if (!isTimed(grid.kind()))
        text = formatCell(plainNumber(editorText), formatOf(column));
    else if (column == ColumnKind::Voltage)
        text = formatCell(normalisedNumber(editorText), QStringLiteral("0.0"));
    else if (column == ColumnKind::Current)
        text = formatCell(normalisedNumber(editorText), kCurrentFormat);
    else
        text = formatCell(plainNumber(editorText), kTimeFormat);
    grid.setText(grid.row(), grid.col(), text);
}

QString rangeMessage(GridKind kind, ColumnKind column, const SupplyLimits& limits,
                     const MStrRecord& texts) {
    switch (column) {
    case ColumnKind::Voltage:
        // The lower bounds 1 and 0.01 are written out both here and in commitRange and have to
        // agree. The upper one comes from the same limits, so a 30 V supply reads 1 - 30.
        return texts.Voltage + texts.must_be + " 1 - " + limitText(limits.Uvl) + " " + texts.and1 +
               " 1 " + texts.digit_of_precision;
    case ColumnKind::Current:
        return texts.Current + texts.must_be + " 0.01 - " + limitText(limits.MaxC) + " " +
               texts.and1 + " 2 " + texts.digit_of_precision;
    case ColumnKind::Minute:
        return isTimed(kind) ? texts.Minute + texts.must_be + " 0 - 99." : QString();
    case ColumnKind::Second:
        if (!isTimed(kind))
            return {};
        return texts.Second + texts.must_be +
               (kind == GridKind::Program ? " 0 - 59 ." : " 0 - 59.");
    default:
        return {};
    }
}

CommitOutcome commitCell(ProgramGrid& grid, const QString& editorText, const SupplyLimits& limits,
                         const MStrRecord& texts) {
    CommitOutcome outcome;
    if (!isValueCell(grid))
        return outcome;
    const ColumnKind column = grid.columnKind(grid.col());
    outcome.valueColumn = true;

    // A comma counts as a decimal point for volts and amperes only: 12,5 is 12.5 V but 12 minutes.
    const double v = isElectrical(column) ? normalisedNumber(editorText) : plainNumber(editorText);
    const CommitRange range = commitRange(grid, column, limits);
    const bool above = aboveHigh(range, v);
    if (v >= range.low && !above) {
        grid.setText(grid.row(), grid.col(), formatCell(v, formatOf(column)));
        return outcome;
    }
    // With a limit of 30 V, 35 is above: the editor gets 30 and the cell 30.0. A value that is
    // neither in range nor above takes the lower correction.
    outcome.message = rangeMessage(grid.kind(), column, limits, texts);
    const QString corrected = above ? range.aboveText : range.belowText;
    outcome.correctedEditorText = corrected;
    // The corrected value is not tested again; volts and amperes take the column's format,
    // minutes and seconds the correction as it stands.
    grid.setText(grid.row(), grid.col(),
                 isElectrical(column) ? formatCell(normalisedNumber(corrected), formatOf(column))
                                      : corrected);
    return outcome;
}

LostFocusSteps lostFocusSteps(GridKind kind, FocusTarget target) {
    LostFocusSteps steps;
    steps.hideEditor = true;
    switch (kind) {
    case GridKind::Program:
        // These two targets only hide the editor, so the cell keeps the text it already has.
        if (target == FocusTarget::RunStop || target == FocusTarget::ReadFromPs)
            return steps;
        steps.silentCorrection = target == FocusTarget::SaveToPs;
        steps.commitIfChanged = !steps.silentCorrection;
        steps.checkPass = true;
        return steps;
    case GridKind::External:
        if (target == FocusTarget::RunStop)
            return steps;
        steps.silentCorrection = true;
        steps.checkPass = true;
        return steps;
    case GridKind::Preset:
        break;
    }
    // The empty result clears hideEditor too, so the editor stays in place when another window
    // takes over. Going to one of the three named buttons hides it without a commit.
    if (target == FocusTarget::OtherWindow)
        return {};
    // The commit runs the preset pass itself.
    steps.commitIfChanged = target == FocusTarget::OtherControl;
    return steps;
}

std::optional<QString> silentCorrection(GridKind kind, ColumnKind column, const QString& editorText,
                                        const SupplyLimits& limits) {
    if (!isTimed(kind) || !isValueColumn(kind, column))
        return std::nullopt;
    const bool program = kind == GridKind::Program;
    const double v = isElectrical(column) ? normalisedNumber(editorText) : plainNumber(editorText);
    switch (column) {
    case ColumnKind::Voltage:
        // TextE leaves 0 (an end row's voltage) as it is; TextP lifts it to 1 V.
        return clampText(v, program ? v < 1 : (v > 0 && v < 1), QStringLiteral("01.0"),
                         !atMost(v, limits.Uvl), formatCell(limits.Uvl, kVoltageFormat),
                         kVoltageFormat);
    case ColumnKind::Current:
        // Zero amperes count as too low: Program lifts them to 0.01, External writes 0.00.
        return clampText(v, v <= 0, QString::fromLatin1(program ? "0.01" : "0.00"),
                         !atMost(v, limits.MaxC), formatCell(limits.MaxC, kCurrentFormat),
                         kCurrentFormat);
    case ColumnKind::Minute:
        return clampText(v, v <= 0, QStringLiteral("00"), v > 99, QStringLiteral("99"),
                         kTimeFormat);
    default:
        // Any fraction over 59 is already above, so 59.6 gives 59 and rounding cannot produce 60.
        return clampText(v, v <= 0, QStringLiteral("00"), v > 59, QStringLiteral("59"),
                         kTimeFormat);
    }
}

} // namespace program_tables
