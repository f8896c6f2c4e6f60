/*
 * Sorts the rows of the table catalogue into four lists of names. A single pass asks listPageOf
 * about each row and appends the accepted ones, so rows keep their catalogue order within a list.
 */
#include "single_panel/table_name_lists.h"

#include "platform/database.h"
#include "program_tables/pages.h"

namespace single_panel {

namespace {

// Catalogue rows are listed on the page whose number is their TableType.
constexpr int kLogPage = int(program_tables::Page::DataLog);
constexpr int kPrefixLength = 2;

} // namespace

std::optional<int> listPageOf(const QVariant& tableName, const QVariant& tableType,
                              const QVariant& description) {
    if (tableName.isNull() || tableName.toString().isEmpty())
        return std::nullopt;
    // Text that is not a whole number leaves this false, so a null or empty type is rejected
    // instead of counting as page 0.
    bool number = false;
    const int type = tableType.toString().trimmed().toInt(&number);
    if (!number || type < 0 || type > kLogPage)
        return std::nullopt;
    if (type == kLogPage && !description.isNull() &&
        description.toString() == QLatin1String("GroupLog"))
        return std::nullopt;
    return type;
}

std::array<QStringList, 4> tableNameLists(platform::db::Recordset& catalogue) {
    std::array<QStringList, 4> lists;
    if (catalogue.recordCount() == 0)
        return lists;
    for (catalogue.moveFirst(); !catalogue.eof(); catalogue.moveNext()) {
        const QVariant name = catalogue.value(QStringLiteral("TableName"));
        const auto page = listPageOf(name, catalogue.value(QStringLiteral("TableType")),
                                     catalogue.value(QStringLiteral("Description")));
        // An accepted page lies between 0 and kLogPage, which keeps the index inside the four
        // lists; "P_Test" is added as "Test".
        if (page)
            lists[*page] << name.toString().mid(kPrefixLength);
    }
    return lists;
}

} // namespace single_panel
