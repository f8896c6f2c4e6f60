/*
 * Carries the connect set-up between the roster, the grid and the supply slots. fillConnectGrid
 * reads records into rows, the two store functions write edits and marks back, and
 * reloadRosterFlags then brings the stored values into the slots. Writes find their record by
 * address, but slots are matched by record order, so the recordset's order decides which supply
 * gets which slot. The functions move the recordset's current record, so a caller should not count
 * on its position afterwards.
 */
#include "multi_panel/connect_roster.h"

#include "multi_panel/connect_grid_rules.h"
#include "platform/database.h"

namespace multi_panel {

namespace {

const QString kAddressID = QStringLiteral("AddressID");
const QString kLocation = QStringLiteral("Location");
const QString kDescription = QStringLiteral("Description");
const QString kConnect = QStringLiteral("Connect");
const QString kVisible = QStringLiteral("Visible");

bool flag(const QVariant& value) {
    return !value.isNull() && value.toBool();
}

QString mark(bool set) {
    return set ? ConnectGrid::kMark : QString();
}

} // namespace

void fillConnectGrid(ConnectGrid& grid, platform::db::Recordset& roster,
                     const QStringList& headings) {
    grid.setRows(1);
    for (int c = 0; c < ConnectGrid::kCols; ++c)
        grid.setText(0, c, headings.value(c));
    if (roster.recordCount() > 0) {
        roster.moveLast();
        roster.moveFirst();
    }
    for (; roster.recordCount() > 0 && !roster.eof(); roster.moveNext()) {
        // Cells are set one by one: a tab in a stored text must not shift the columns.
        grid.addRow(QString());
        const int row = grid.rows() - 1;
        grid.setText(row, ConnectGrid::Address, platform::db::textOf(roster.value(kAddressID)));
        grid.setText(row, ConnectGrid::Location, platform::db::textOf(roster.value(kLocation)));
        grid.setText(row, ConnectGrid::Connect, mark(flag(roster.value(kConnect))));
        grid.setText(row, ConnectGrid::Visible, mark(flag(roster.value(kVisible))));
        grid.setText(row, ConnectGrid::Description,
                     platform::db::textOf(roster.value(kDescription)));
    }
    // New rows start with the window background, so the colours can be set only once the marks are
    // in.
    paintRows(grid);
}

bool storeEditedText(platform::db::Recordset& roster, const QString& address, int col,
                     const QString& edited, platform::db::Error* error) {
    // Any other column leaves the name empty, which ends the function below before anything is
    // written.
    const QString field = col == ConnectGrid::Location      ? kLocation
                          : col == ConnectGrid::Description ? kDescription
                                                            : QString();
    if (!roster.findFirst(kAddressID, address) || field.isEmpty())
        return true;
    const QVariant stored = roster.value(field);
    QVariant value;
    // For empty text `value` stays a null QVariant. A stored text that is empty but not Null is
    // therefore still rewritten as Null.
    if (edited.isEmpty()) {
        if (stored.isNull())
            return true;
    } else {
        if (!stored.isNull() && stored.toString() == edited)
            return true;
        value = edited;
    }
    roster.edit();
    roster.setValue(field, value);
    return roster.update(error);
}

bool storeConnectMarks(const ConnectGrid& grid, platform::db::Recordset& roster,
                       platform::db::Error* error) {
    bool stored = true;
    for (int r = 1; r < grid.rows(); ++r) {
        if (!roster.findFirst(kAddressID, grid.text(r, ConnectGrid::Address)))
            continue;
        roster.edit();
        roster.setValue(kConnect, grid.text(r, ConnectGrid::Connect) == ConnectGrid::kMark);
        roster.setValue(kVisible, grid.text(r, ConnectGrid::Visible) == ConnectGrid::kMark);
        if (!roster.update(error)) {
            // Drops the failed edit before the next row starts its own.
            roster.cancelUpdate();
            // One failed row makes the result false even when later rows are written.
            stored = false;
            // Another program holds or took over the file: the next rows would only wait again.
            if (error && error->fromSharing())
                return false;
        }
    }
    return stored;
}

RosterFlags reloadRosterFlags(platform::db::Recordset& roster,
                              std::array<SupplySlot, kSlots>& supply) {
    RosterFlags flags;
    if (roster.recordCount() > 0)
        roster.moveFirst();
    // Stops after kSlots records or at the end of the roster. Slots beyond the last record keep
    // their old values and stay false in `reloaded`.
    for (int i = 0; roster.recordCount() > 0 && !roster.eof() && i < kSlots;
         ++i, roster.moveNext()) {
        SupplySlot& slot = supply[std::size_t(i)];
        slot.Description = platform::db::textOf(roster.value(kDescription));
        slot.Connect = flag(roster.value(kConnect));
        slot.Visible = flag(roster.value(kVisible));
        flags.reloaded[std::size_t(i)] = true;
        if (slot.Connect)
            ++flags.connected;
        else
            slot.startHistoryAfresh();
        // Visible is counted whatever Connect says. With slots 0 and 1 hidden and 2 and 3 visible,
        // firstVisible is 2 and visible is 2.
        if (slot.Visible) {
            if (!flags.firstVisible)
                flags.firstVisible = i;
            ++flags.visible;
        }
        flags.shown[std::size_t(i)] = slot.Visible;
    }
    return flags;
}

} // namespace multi_panel
