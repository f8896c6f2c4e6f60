/*
 * Stores the text of an identity box in the supply's roster row and reads it back, so the caller
 * learns what the row really holds, whether text was cut and whether sharing blocked the write.
 */
#include "single_panel/identity_fields.h"

#include "platform/database.h"

namespace single_panel {

namespace {

const QString kRosterTable = QStringLiteral("MultiPS");
const QString kAddressField = QStringLiteral("AddressID");

int fieldSize(const platform::db::Database& db, const QString& field) {
    for (const auto& def : db.fields(kRosterTable)) {
        if (def.name.compare(field, Qt::CaseInsensitive) == 0)
            return def.size;
    }
    // An unknown field counts as size 0, which cutToFieldSize takes as no limit.
    return 0;
}

} // namespace

QString cutToFieldSize(const QString& text, int size) {
    return size > 0 && text.size() > size ? text.left(size) : text;
}

QVariant storedValueOf(const QString& boxText) {
    return boxText.isEmpty() ? QVariant() : QVariant(boxText);
}

std::optional<IdentityWrite> writeIdentityField(platform::db::Database& db,
                                                platform::db::Recordset& roster,
                                                const QString& address, const QString& field,
                                                const QString& boxText) {
    // Also makes the found row the current one, which the edit and the read back below work on.
    if (!roster.findFirst(kAddressField, address))
        return std::nullopt;
    IdentityWrite result;
    const QString text = cutToFieldSize(boxText, fieldSize(db, field));
    result.cut = text.size() != boxText.size();
    roster.edit();
    roster.setValue(field, storedValueOf(text));
    platform::db::Error error;
    if (!roster.update(&error)) {
        // Drops the pending edit, so that the read back gives the stored value and not the
        // rejected text.
        roster.cancelUpdate();
        if (error.fromSharing())
            result.shared = error;
    }
    result.stored = platform::db::textOf(roster.value(field));
    return result;
}

} // namespace single_panel
