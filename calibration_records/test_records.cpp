/*
 * Writes and reads a serial number's SNs record and replaces the REPORT rows that go with it. Both
 * writers find the record through openSerial, choose between adding and editing by eof(), set
 * fields on the open recordset and finish with update(). saveSnRecord makes that one write by
 * itself, while storeTestRecord runs writeTestRecord inside a transaction because it touches two
 * tables. Failures come back as false or nullopt, with the reason in the Error when the caller
 * supplied one.
 */
#include "calibration_records/test_records.h"

#include "calibration_records/record_tables.h"
#include "platform/database_transaction.h"
#include "platform/number_text.h"

namespace calibration_records {

using platform::db::Database;
using platform::db::Error;
using platform::db::Recordset;

namespace {

const QString kSelectSerial = QStringLiteral("SELECT * FROM SNs WHERE SN = ?");

// The result is false in every case, so a caller can set the message and leave in one statement.
// Without an Error the text is simply dropped.
bool fail(Error* error, const QString& message) {
    if (error)
        *error = {message};
    return false;
}

// A transaction that could not begin or end: the tables and the reason, or, when another
// program took over or replaced the file, the message that says so as it stands.
bool transactionFailed(Error* error, const QString& serial) {
    if (error) {
        error->message = error->after(
            QStringLiteral("The test record of \"%1\" cannot be stored in the tables \"SNs\" "
                           "and \"REPORT\"")
                .arg(serial));
    }
    return false;
}

// Only an empty text becomes Null; a reading of "0" is a value and is stored as such.
QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The fields every writer sets at every save.
void setHeaderFields(Recordset& rs, const RecordInputs& in) {
    rs.setValue(QStringLiteral("ModelClt"), in.header.clientModel);
    // The rated values go into the record as text, not as floats.
    rs.setValue(QStringLiteral("MaxV"), platform::shortestText(in.ratedVolt));
    rs.setValue(QStringLiteral("MaxC"), platform::shortestText(in.ratedCurr));
    rs.setValue(QStringLiteral("TEquipment"), in.header.equipment);
    rs.setValue(QStringLiteral("AmbientTemp"), in.header.ambient);
}

// Only the print path sets these fields, so saveSnRecord leaves the verdict, tester and date of an
// earlier print as they stood.
void setPrintFields(Recordset& rs, const RecordInputs& in, bool passed) {
    rs.setValue(QStringLiteral("TestByQA"), in.header.tester);
    rs.setValue(QStringLiteral("DateQA"), in.today);
    rs.setValue(QStringLiteral("Pass"), passed);
}

// A serial number without a record still gives a recordset, one that is at eof(); a null pointer
// means the query itself failed. Test the pointer before asking for eof().
std::unique_ptr<Recordset> openSerial(Database& db, const QString& serial, Error* error) {
    return db.openQuery(kSelectSerial, {serial}, error);
}

// The writes of storeTestRecord, to run inside its transaction.
bool writeTestRecord(Database& db, const RecordInputs& in, bool passed, const SpotRows& voltage,
                     const SpotRows& current, Error* error) {
    const QString& serial = in.header.serial;
    auto sns = openSerial(db, serial, error);
    if (!sns)
        return false;
    if (sns->eof()) {
        sns->addNew();
        sns->setValue(QStringLiteral("SN"), serial);
        setHeaderFields(*sns, in);
        sns->setValue(QStringLiteral("TestByP31"), in.header.tester);
        sns->setValue(QStringLiteral("DateP31"), in.today);
        sns->setValue(QStringLiteral("TTime"), 1);
        // A new record is also this print's record, so the statistics and a reprint see its
        // verdict.
        setPrintFields(*sns, in, passed);
    } else {
        // TestByP31, DateP31 and TTime are left out here because they describe the calibration
        // run: printing a record with TTime 3 leaves it at 3, however often it is printed.
        sns->edit();
        setHeaderFields(*sns, in);
        setPrintFields(*sns, in, passed);
    }
    if (!sns->update(error))
        return false;

    // Deleting no rows is normal for a first print, so only a negative result counts as failure.
    // The old rows must go before the new ones are added: if a test of 5 steps were followed by
    // one of 3, steps 4 and 5 would otherwise remain.
    if (db.execute(QStringLiteral("DELETE FROM REPORT WHERE SN = ?"), {serial}, error) < 0)
        return false;
    // Opened on the serial number's rows, which are gone now: a writable recordset that reads
    // nothing, whose updates check every text against its field's size.
    auto rows = db.openQuery(QStringLiteral("SELECT * FROM REPORT WHERE SN = ?"), {serial}, error);
    if (!rows)
        return false;
    for (size_t i = 0; i < voltage.size(); ++i) {
        const SpotRow& v = voltage[i];
        // The voltage rows set the count. With 5 voltage and 3 current rows, steps 4 and 5 take an
        // empty SpotRow and store Null in SC, DC and OC; current rows beyond the voltage rows are
        // not stored.
        const SpotRow c = i < current.size() ? current[i] : SpotRow{};
        rows->addNew();
        rows->setValue(QStringLiteral("SN"), serial);
        // Steps count from 1, so index 0 is stored as "1".
        rows->setValue(QStringLiteral("Step"), QString::number(i + 1));
        rows->setValue(QStringLiteral("SV"), textOrNull(v.setting));
        rows->setValue(QStringLiteral("DV"), textOrNull(v.display));
        rows->setValue(QStringLiteral("OV"), textOrNull(v.output));
        rows->setValue(QStringLiteral("SC"), textOrNull(c.setting));
        rows->setValue(QStringLiteral("DC"), textOrNull(c.display));
        rows->setValue(QStringLiteral("OC"), textOrNull(c.output));
        // Each row is sent by itself, and the first one refused ends the loop; the caller then
        // leaves without committing the rows already added.
        if (!rows->update(error))
            return false;
    }
    return true;
}

} // namespace

bool saveSnRecord(Database* db, const RecordInputs& in, Error* error) {
    // This comes before the check of the pointer, so mode 3 succeeds even with no database open.
    if (in.mode == 3)
        return true;
    if (!db)
        return fail(error, QStringLiteral("The test records are not open."));
    auto sns = openSerial(*db, in.header.serial, error);
    if (!sns)
        return false;
    const bool found = !sns->eof();
    // The old count is needed for the new one: a stored 4 becomes 5, while a new record starts at
    // 1.
    const QVariant runs = found ? sns->value(QStringLiteral("TTime")) : QVariant();
    if (found)
        sns->edit();
    else
        sns->addNew();
    sns->setValue(QStringLiteral("SN"), in.header.serial);
    setHeaderFields(*sns, in);
    sns->setValue(QStringLiteral("TestByP31"), in.header.tester);
    sns->setValue(QStringLiteral("DateP31"), in.today);
    // An empty count stays empty, as Null plus one is Null.
    sns->setValue(QStringLiteral("TTime"), !found          ? QVariant(1)
                                           : runs.isNull() ? QVariant()
                                                           : QVariant(runs.toInt() + 1));
    return sns->update(error);
}

bool storeTestRecord(Database* db, const RecordInputs& in, bool passed, const SpotRows& voltage,
                     const SpotRows& current, Error* error) {
    if (in.mode == 3)
        return true;
    if (!db)
        return fail(error, QStringLiteral("The test records are not open."));
    platform::db::Transaction transaction(*db, error);
    if (!transaction.began())
        return transactionFailed(error, in.header.serial);
    // The failing write has already filled in the error, so it is passed on unchanged. Returning
    // here skips commit, and the transaction object ends with this scope.
    if (!writeTestRecord(*db, in, passed, voltage, current, error))
        return false;
    if (!transaction.commit(error))
        return transactionFailed(error, in.header.serial);
    return true;
}

// A missing record is an answer, "0000", and not a failure; callers must tell it apart from
// nullopt, which comes with an error.
std::optional<QString> lookupClientModel(Database* db, const QString& serial, Error* error) {
    if (!db) {
        fail(error, QStringLiteral("The test records are not open."));
        return std::nullopt;
    }
    auto sns = openSerial(*db, serial, error);
    if (!sns)
        return std::nullopt;
    // A Null ModelClt turns into an empty text here, so it ends in the same fallback as a missing
    // record.
    const QString model =
        sns->eof() ? QString() : sns->value(QStringLiteral("ModelClt")).toString();
    return model.isEmpty() ? QStringLiteral("0000") : model;
}

// Case and surrounding blanks are ignored, so " TRUE " passes. Any other text, such as "1" or
// "Yes", does not, and neither does Null, which reads as an empty text.
bool passedFromText(const QVariant& stored) {
    return stored.toString().trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
}

} // namespace calibration_records
