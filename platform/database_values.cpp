/*
 * Converts values between Qt variants, the declared types of columns and SQLite's storage.
 * columnFromDeclared() turns a type declaration into a Column, and convert() uses it to check a
 * caller's value before it is kept. bindValue() then stores the value and readValue() brings it
 * back in the column's type. Dates are stored as text, so the formats used for writing must stay
 * among those parseDateText() accepts.
 */
#include "platform/database_values.h"

#include "platform/number_text.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

#include <cfloat>
#include <cmath>

namespace platform::db::detail {

namespace {

// The largest unit comes first and each part has a fixed width, so stored dates sort in time order
// as plain text. Fractions of a second are not written.
const char* const kDateFormat = "yyyy-MM-dd";
const char* const kTimeFormat = "HH:mm:ss";
const char* const kDateTimeFormat = "yyyy-MM-dd HH:mm:ss";

struct TypeName {
    const char* word;
    FieldType type;
};

// Type words this class writes (first of each type) and those other tools commonly write.
constexpr TypeName kTypeNames[] = {
    {"TEXT", FieldType::Text},     {"VARCHAR", FieldType::Text},
    {"CHAR", FieldType::Text},     {"CHARACTER", FieldType::Text},
    {"NVARCHAR", FieldType::Text}, {"BOOLEAN", FieldType::Boolean},
    {"BOOL", FieldType::Boolean},  {"BIT", FieldType::Boolean},
    {"YESNO", FieldType::Boolean}, {"SMALLINT", FieldType::Integer},
    {"SHORT", FieldType::Integer}, {"INTEGER", FieldType::Long},
    {"INT", FieldType::Long},      {"LONG", FieldType::Long},
    {"REAL", FieldType::Single},   {"SINGLE", FieldType::Single},
    {"FLOAT", FieldType::Single},  {"DOUBLE", FieldType::Single},
    {"DATE", FieldType::Date},     {"DATETIME", FieldType::Date},
    {"TIME", FieldType::Date},     {"TIMESTAMP", FieldType::Date},
};

// Bool counts as integral here, so callers that need their own value for True must test for Bool
// first.
bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The number a value stands for: numbers as they are (True is -1, as the forms' Boolean is),
// texts when they are a number as a whole.
std::optional<double> numberOf(const QVariant& v) {
    // Tested before the integral types, where True would come out as 1.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (isIntegral(v) || isFloating(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (parseNumber(v.toString(), &d))
            return d;
    }
    return std::nullopt;
}

// Gives the text to store for a value. Dates and times use the fixed formats above, because
// QVariant's own conversion would put a "T" between date and time.
QString textOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return plainText(v.toDouble());
    case QMetaType::Float:
        return shortestText(v.toFloat());
    case QMetaType::QDate:
        return v.toDate().toString(QLatin1String(kDateFormat));
    case QMetaType::QTime:
        return v.toTime().toString(QLatin1String(kTimeFormat));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QLatin1String(kDateTimeFormat));
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// A date, time or date and time written as ISO text ("T" or a blank between date and time).
QVariant parseDateText(const QString& text) {
    const QString t = text.trimmed();
    // A format must match the whole text, so a bare date fails these and is tried on its own
    // below. The kind of result follows the text: "2024-03-05" gives a QDate, "14:30" a QTime and
    // both together a QDateTime.
    for (const char* format :
         {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
          "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(format));
        if (dt.isValid())
            return dt;
    }
    const QDate date = QDate::fromString(t, QLatin1String(kDateFormat));
    if (date.isValid())
        return date;
    for (const char* format : {"HH:mm:ss", "HH:mm:ss.zzz", "HH:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    // Text in none of these formats, or an impossible date such as 2024-02-30, gives an invalid
    // variant.
    return {};
}

QString fieldError(const Column& column, const QString& what) {
    return QStringLiteral("The value for the field \"%1\" %2.").arg(column.name, what);
}

QString convertInteger(const Column& column, const QVariant& value, QVariant* out) {
    const auto number = numberOf(value);
    if (!number || std::isnan(*number))
        return fieldError(column, QStringLiteral("is not a number"));
    // Long fields hold 32 bits, Integer fields 16.
    const bool wide = column.type == FieldType::Long;
    const double lo = wide ? -2147483648.0 : -32768.0;
    const double hi = wide ? 2147483647.0 : 32767.0;
    const double rounded = roundHalfEven(*number);
    // The range is checked after rounding, so 32767.4 fits an Integer field as 32767 while 32768
    // is refused. Infinity fails here too, before the cast to int, which is undefined for values
    // out of range.
    if (!(rounded >= lo && rounded <= hi)) {
        return fieldError(
            column, QStringLiteral("lies outside %1 to %2").arg(plainText(lo), plainText(hi)));
    }
    *out = int(rounded);
    return {};
}

QString convertSingle(const Column& column, const QVariant& value, QVariant* out) {
    const auto number = numberOf(value);
    if (!number || std::isnan(*number))
        return fieldError(column, QStringLiteral("is not a number"));
    // Also refuses infinity. Converting a finite double beyond the float range would be undefined.
    if (!(std::fabs(*number) <= FLT_MAX))
        return fieldError(column, QStringLiteral("is too large for a single-precision number"));
    *out = float(*number);
    return {};
}

QString convertBoolean(const Column& column, const QVariant& value, QVariant* out) {
    // The words are matched first, without regard to case or surrounding blanks. Other text has to
    // be a number, where zero is False and anything else True, so "0" gives False and "-1" gives
    // True.
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed().toLower();
        if (t == u"true" || t == u"yes" || t == u"on") {
            *out = true;
            return {};
        }
        if (t == u"false" || t == u"no" || t == u"off") {
            *out = false;
            return {};
        }
    }
    const auto number = numberOf(value);
    if (!number || std::isnan(*number))
        return fieldError(column, QStringLiteral("is not True or False"));
    *out = *number != 0;
    return {};
}

// Keeps the kind it is given: a date stays a QDate and a time a QTime. Numbers reach the default
// branch and are refused rather than read as day counts.
QString convertDate(const Column& column, const QVariant& value, QVariant* out) {
    QVariant date;
    switch (value.typeId()) {
    case QMetaType::QDate:
        date = value.toDate().isValid() ? value : QVariant();
        break;
    case QMetaType::QTime:
        date = value.toTime().isValid() ? value : QVariant();
        break;
    case QMetaType::QDateTime:
        date = value.toDateTime().isValid() ? value : QVariant();
        break;
    case QMetaType::QString:
        date = parseDateText(value.toString());
        break;
    default:
        break;
    }
    if (!date.isValid())
        return fieldError(column, QStringLiteral("is not a date or time"));
    *out = date;
    return {};
}

QString convertText(const Column& column, const QVariant& value, QVariant* out) {
    const QString text = textOf(value);
    // Text that is too long is refused, not cut. A size of 0 means no limit. The length counts
    // UTF-16 units, so a character outside the basic plane, such as many emoji, counts as two.
    if (column.size > 0 && text.size() > column.size) {
        return QStringLiteral("The text for the field \"%1\" is longer than its %2 characters.")
            .arg(column.name)
            .arg(column.size);
    }
    *out = text;
    return {};
}

} // namespace

// Each word written here is also in kTypeNames with the same type, so columnFromDeclared()
// recovers the definition: TEXT(30) reads back as Text with size 30.
QString declaredType(const FieldDef& field) {
    switch (field.type) {
    case FieldType::Text:
        return field.size > 0 ? QStringLiteral("TEXT(%1)").arg(field.size) : QStringLiteral("TEXT");
    case FieldType::Boolean:
        return QStringLiteral("BOOLEAN");
    case FieldType::Integer:
        return QStringLiteral("SMALLINT");
    case FieldType::Long:
        return QStringLiteral("INTEGER");
    case FieldType::Single:
        return QStringLiteral("REAL");
    case FieldType::Date:
        return QStringLiteral("DATE");
    }
    return QStringLiteral("TEXT");
}

Column columnFromDeclared(const QString& name, const QString& declared) {
    // Takes the first word and, if one follows in brackets, the first number. "varchar(40)" gives
    // varchar and 40, and "DOUBLE PRECISION" gives just DOUBLE.
    static const QRegularExpression kPattern(QStringLiteral(R"(^\s*(\w+)\s*(?:\(\s*(\d+)\s*)?)"));
    Column column;
    column.name = name;
    column.origin = name;
    const auto match = kPattern.match(declared);
    // An empty declaration, as an expression column has, leaves the type unset. So does a word
    // that is not in the table, such as DECIMAL.
    if (!match.hasMatch())
        return column;
    const QString word = match.captured(1).toUpper();
    for (const auto& [typeWord, type] : kTypeNames) {
        if (word == QLatin1String(typeWord)) {
            column.type = type;
            break;
        }
    }
    // Only text has a length limit, so the 11 of INT(11) is ignored. A missing number converts to
    // 0, which means no limit.
    if (column.type == FieldType::Text)
        column.size = match.captured(2).toInt();
    return column;
}

FieldDef fieldDef(const Column& column) {
    // A column of unknown type is reported as Text.
    return {column.name, column.type.value_or(FieldType::Text), column.size};
}

// Returns an empty string on success and otherwise the message to show. On failure out is left
// untouched.
QString convert(const Column& column, const QVariant& value, QVariant* out) {
    // Null is accepted for each type. Whether the column may hold it is left to the database.
    if (value.isNull()) {
        *out = QVariant();
        return {};
    }
    // With no known type there is nothing to check against, so the value passes unchanged.
    if (!column.type) {
        *out = value;
        return {};
    }
    switch (*column.type) {
    case FieldType::Text:
        return convertText(column, value, out);
    case FieldType::Boolean:
        return convertBoolean(column, value, out);
    case FieldType::Integer:
    case FieldType::Long:
        return convertInteger(column, value, out);
    case FieldType::Single:
        return convertSingle(column, value, out);
    case FieldType::Date:
        return convertDate(column, value, out);
    }
    return {};
}

bool sameValue(const QVariant& stored, const QVariant& wanted) {
    // Unlike SQL's "=", two nulls match here, which lets findFirst() look for empty fields.
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    if (stored.typeId() == QMetaType::QString && wanted.typeId() == QMetaType::QString) {
        // The database's own text comparison folds ASCII letters only.
        const QString a = stored.toString(), b = wanted.toString();
        // Folding replaces one unit by one unit, so texts of different length can never match.
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            const char16_t x = a[i].unicode(), y = b[i].unicode();
            // "ABC" matches "abc", but accented capitals do not match their small forms.
            const auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; };
            if (fold(x) != fold(y))
                return false;
        }
        return true;
    }
    // Values that cannot be ordered against each other count as different.
    return QVariant::compare(stored, wanted) == QPartialOrdering::Equivalent;
}

// Returns SQLite's result code. The index counts from 1.
int bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is stored as 1, although numberOf() gives -1 for it. Reading a Boolean column
        // treats any number but zero as True, so both forms work.
        return sqlite3_bind_int64(statement, index, value.toBool() ? 1 : 0);
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::Float: {
        // Stored as the double of the float's shortest text, so that 3.3f reads "3.3" in any
        // tool rather than 3.29999995231628.
        double d = 0;
        parseNumber(shortestText(value.toFloat()), &d);
        return sqlite3_bind_double(statement, index, d);
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // The byte array ends with this block, so SQLITE_TRANSIENT tells SQLite to take its own
        // copy.
        return sqlite3_bind_blob64(statement, index, bytes.constData(),
                                   sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default:
        break;
    }
    if (isIntegral(value))
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    // Text, dates and times end up here. Dates are written in the formats that parseDateText()
    // reads back.
    const QByteArray utf8 = textOf(value).toUtf8();
    return sqlite3_bind_text64(statement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

QVariant readValue(sqlite3_stmt* statement, int index, const Column& column) {
    // The storage class has to be read first, because fetching a value as text may convert it and
    // leave the reported type undefined.
    const int storage = sqlite3_column_type(statement, index);
    if (storage == SQLITE_NULL)
        return {};
    const auto text = [&] {
        // The text is fetched before its length, since the fetch may convert the value and so
        // change the byte count.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        return QString::fromUtf8(p, sqlite3_column_bytes(statement, index));
    };
    const bool numeric = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    // A column of no known type shares the Text case but leaves it through the inner check, and is
    // returned as stored below.
    switch (column.type.value_or(FieldType::Text)) {
    case FieldType::Text:
        if (column.type)
            return text();
        break;
    case FieldType::Boolean:
        if (numeric)
            return sqlite3_column_double(statement, index) != 0;
        break;
    case FieldType::Integer:
    case FieldType::Long:
        // A number beyond 32 bits, such as 3000000000, comes back as a 64-bit value instead of
        // being cut. A fraction in an integer column falls through and is returned as a double.
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(statement, index);
            if (v >= INT32_MIN && v <= INT32_MAX)
                return int(v);
            return qlonglong(v);
        }
        break;
    case FieldType::Single:
        // Narrowing to float undoes the step in bindValue(): a stored 3.3 becomes 3.3f again.
        if (numeric)
            return float(sqlite3_column_double(statement, index));
        break;
    case FieldType::Date:
        // Text that is not a recognised date falls through and is returned as it is, so the caller
        // can still see it.
        if (storage == SQLITE_TEXT) {
            const QVariant parsed = parseDateText(text());
            if (parsed.isValid())
                return parsed;
        }
        break;
    }
    // A value that does not fit its declared type (written by another tool), or a column of no
    // known type: as it is stored.
    switch (storage) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, index);
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(statement, index));
        // The length comes from SQLite, so zero bytes inside the data are kept.
        return QByteArray(p, sqlite3_column_bytes(statement, index));
    }
    default:
        return text();
    }
}

} // namespace platform::db::detail
