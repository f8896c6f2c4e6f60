/*
 * Turns grid rows into lists of supply commands and supply replies back into grid rows; it sends
 * nothing itself. A plan function reads each row's cells into a record, builds a request from the
 * record and appends it to a TransferPlan. The first row that fails replaces the whole plan with
 * an error, so a caller gets either a complete list or an empty one with a reason. The fill
 * functions parse a reply before they cut the grid, so a rejected reply leaves the old rows
 * standing.
 */
#include "program_tables/program_transfer.h"

#include "program_tables/cell_numbers.h"
#include "protocol/number_fields.h"
#include "protocol/replies.h"

#include <string>

namespace program_tables {

namespace {

using protocol::CallSite;
using protocol::NumberField;
using protocol::Refusal;
using protocol::Request;
using protocol::Result;

// Also the number of rows that resetExternalProgram() creates. The refusal text in planSteps()
// spells the number out and has to change with it.
constexpr int kMaxSteps = 20;
constexpr int kMaxPresets = 9;

QString cell(const ProgramGrid& grid, int row, ColumnKind column) {
    return grid.text(row, grid.columnOf(column));
}

// The first refusal among the fields of a record, nullptr when they all fit.
template <class... Fields> const Refusal* firstRefusal(const Fields&... fields) {
    // The fold runs from left to right and keeps the first refusal: with amperes and seconds both
    // out of range, the amperes are reported. The pointer leads into one of the arguments, so it
    // must be used or copied while they live.
    const Refusal* refusal = nullptr;
    ((refusal = refusal ? refusal : (fields.ok() ? nullptr : &fields.refusal())), ...);
    return refusal;
}

// Starts from a fresh plan, so requests gathered for earlier rows are dropped. The reason is
// inserted last, which keeps a percent sign in it from being taken for a placeholder.
TransferPlan refused(int row, const QString& what, const QString& why) {
    TransferPlan plan;
    plan.errorRow = row;
    plan.error =
        QStringLiteral("%1 %2 cannot be sent to the supply: %3.").arg(what).arg(row).arg(why);
    return plan;
}

TransferPlan refused(int row, const QString& what, const Refusal& refusal) {
    return refused(row, what, QString::fromStdString(refusal.message));
}

const QString kStep = QStringLiteral("Step");
const QString kPreset = QStringLiteral("Preset");

// PROP for rows 1 to the last row, stopping after the first end row when asked to.
TransferPlan planSteps(const ProgramGrid& grid, CallSite site, bool stopAfterEndRow) {
    TransferPlan plan;
    for (int row = 1; row < grid.rows(); ++row) {
        // Checked inside the loop, not against the row count: a table of 25 rows can still be
        // uploaded when its end row is among the first 20, because the break below comes first.
        if (row > kMaxSteps)
            return refused(row, kStep, QStringLiteral("a program holds at most 20 steps"));
        const auto record = stepRecordOf(grid, row);
        if (!record)
            return refused(row, kStep, record.refusal());
        // The supply counts steps from 0 and the grid from 1: row 1 goes out as step 0 and row 20
        // as step 19.
        const auto request = Request::prop(row - 1, *record);
        if (!request)
            return refused(row, kStep, request.refusal());
        plan.exchanges.push_back({site, *request});
        // The end row has already been added at this point, so the supply receives it too. The
        // comparison uses the rounded units, so a cell that rounds to 0 counts as 0.
        if (stopAfterEndRow && record->minutes == 0 && record->seconds == 0)
            break;
    }
    return plan;
}

// PROM for one preset row; false with the refusal in plan when it cannot be sent.
bool addPreset(const ProgramGrid& grid, int preset, CallSite site, TransferPlan& plan) {
    if (preset > kMaxPresets) {
        // Overwrites the caller's plan, including presets already added, so a caller that gets
        // false can return the plan as it stands.
        plan = refused(preset, kPreset, QStringLiteral("the supply keeps at most 9 presets"));
        return false;
    }
    // rows() counts the header: with 9 presets it is 10, so preset 9 passes and preset 10 would
    // not. Row 0 is the header and is never a preset.
    if (preset < 1 || preset >= grid.rows()) {
        plan = refused(preset, kPreset, QStringLiteral("the table has no such preset"));
        return false;
    }
    const auto record = presetRecordOf(grid, preset);
    if (!record) {
        plan = refused(preset, kPreset, record.refusal());
        return false;
    }
    // Presets keep their grid number in the command, unlike steps, which are shifted down by one.
    const auto request = Request::prom(preset, *record);
    if (!request) {
        plan = refused(preset, kPreset, request.refusal());
        return false;
    }
    plan.exchanges.push_back({site, *request});
    return true;
}

// One byte per Latin-1 character, so the character positions of a reply are also the byte
// positions the parser works with.
std::string latin1(const QString& text) {
    return text.toLatin1().toStdString();
}

// Pads with zeros but never cuts: 5 gives "05" and 100 gives "100".
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString voltsText(int voltsTimes10) {
    return formatCell(protocol::fromUnits(NumberField::SetVolts, voltsTimes10),
                      QStringLiteral("00.0"));
}

QString ampsText(int ampsTimes100) {
    return formatCell(protocol::fromUnits(NumberField::SetAmperes, ampsTimes100),
                      QStringLiteral("0.00"));
}

} // namespace

Result<protocol::ProgramStepRecord> stepRecordOf(const ProgramGrid& grid, int row) {
    const auto volts = protocol::toUnits(NumberField::SetVolts,
                                         normalisedNumber(cell(grid, row, ColumnKind::Voltage)));
    const auto amps = protocol::toUnits(NumberField::SetAmperes,
                                        normalisedNumber(cell(grid, row, ColumnKind::Current)));
    const auto minutes =
        protocol::toUnits(NumberField::Minutes, plainNumber(cell(grid, row, ColumnKind::Minute)));
    const auto seconds =
        protocol::toUnits(NumberField::Seconds, plainNumber(cell(grid, row, ColumnKind::Second)));
    // The argument order decides which cell is named when several are bad: volts, amperes,
    // minutes, then seconds. The refusal is copied into the result because the pointer leads into
    // locals. Past this check all four values exist and may be dereferenced.
    if (const Refusal* refusal = firstRefusal(volts, amps, minutes, seconds))
        return *refusal;
    return protocol::ProgramStepRecord{*volts, *amps, *minutes, *seconds};
}

Result<protocol::PresetRecord> presetRecordOf(const ProgramGrid& grid, int row) {
    const auto volts = protocol::toUnits(NumberField::SetVolts,
                                         normalisedNumber(cell(grid, row, ColumnKind::Voltage)));
    const auto amps = protocol::toUnits(NumberField::SetAmperes,
                                        normalisedNumber(cell(grid, row, ColumnKind::Current)));
    if (const Refusal* refusal = firstRefusal(volts, amps))
        return *refusal;
    return protocol::PresetRecord{*volts, *amps};
}

TransferPlan planProgramSave(const ProgramGrid& grid) {
    return planSteps(grid, CallSite::SaveProgramStep, false);
}

// A row behind the end row is never read here, so a bad value there does not keep the program from
// running, though it does refuse a save.
TransferPlan planProgramUpload(const ProgramGrid& grid) {
    return planSteps(grid, CallSite::RunProgramStep, true);
}

TransferPlan planPresetSave(const ProgramGrid& grid) {
    TransferPlan plan;
    for (int preset = 1; preset < grid.rows(); ++preset) {
        if (!addPreset(grid, preset, CallSite::SavePreset, plan))
            return plan;
    }
    return plan;
}

// A plan that is ok holds exactly two exchanges, store before recall; RunStop::runPreset() picks
// them by front() and back().
TransferPlan planPresetRun(const ProgramGrid& grid, int preset) {
    TransferPlan plan;
    if (!addPreset(grid, preset, CallSite::RunPresetStore, plan))
        return plan;
    const auto recall = Request::runm(preset);
    if (!recall)
        return refused(preset, kPreset, recall.refusal());
    plan.exchanges.push_back({CallSite::RunPresetRecall, *recall});
    return plan;
}

bool fillProgramFromReply(ProgramGrid& grid, const QString& reply) {
    const auto parsed = protocol::parseGetp(latin1(reply));
    if (!parsed)
        return false;
    grid.cutToHeader();
    int step = 0;
    for (const protocol::ProgramStepRecord& record : parsed->steps) {
        // The cells are given in the grid's column order: number, volts, amperes, minutes,
        // seconds.
        grid.addRow({QString::number(++step), voltsText(record.voltsTimes10),
                     ampsText(record.ampsTimes100), twoDigits(record.minutes),
                     twoDigits(record.seconds)});
    }
    return true;
}

bool fillPresetsFromReply(ProgramGrid& grid, const QString& reply) {
    const auto parsed = protocol::parseGetm(latin1(reply));
    if (!parsed)
        return false;
    grid.cutToHeader();
    int preset = 0;
    for (const protocol::PresetRecord& record : parsed->presets) {
        // A preset row begins with an empty cell, and the preset number comes second.
        grid.addRow({QString(), QString::number(++preset), voltsText(record.voltsTimes10),
                     ampsText(record.ampsTimes100)});
    }
    return true;
}

void clearTable(ProgramGrid& grid) {
    // The preset grid is given no times, so its minute and second columns are not asked for.
    const bool timed = grid.kind() != GridKind::Preset;
    for (int row = 1; row < grid.rows(); ++row) {
        grid.setText(row, grid.columnOf(ColumnKind::Voltage), QStringLiteral("00.0"));
        grid.setText(row, grid.columnOf(ColumnKind::Current), QStringLiteral("0.00"));
        if (timed) {
            grid.setText(row, grid.columnOf(ColumnKind::Minute), QStringLiteral("00"));
            grid.setText(row, grid.columnOf(ColumnKind::Second), QStringLiteral("00"));
        }
    }
}

void resetExternalProgram(ProgramGrid& grid) {
    // Rows from before are dropped first, so the result is the same 20 rows however often this is
    // called.
    grid.cutToHeader();
    for (int step = 1; step <= kMaxSteps; ++step) {
        grid.addRow({QString::number(step), QStringLiteral("00.0"), QStringLiteral("0.00"),
                     QStringLiteral("00"), QStringLiteral("00")});
    }
}

} // namespace program_tables
