/*
 * Gathers the settings of one run from the application's folder, the platform's printout default
 * and the environment, and derives both file paths from the folder. A QCoreApplication must exist
 * before fromEnvironment is called, because the executable's folder is asked of it.
 */
#include "calibration_wizard/trimwell_settings.h"

#include "platform/printed_page_printer.h"

#include <QCoreApplication>
#include <QDir>

namespace calibration_wizard {

namespace {
// The password a database gets when no other is configured (the same default as VKT's).
constexpr char kDefaultDatabasePassword[] = "mbxr";
constexpr char kPasswordVariable[] = "TRIMWELL_DB_PASSWORD";
} // namespace

TrimwellSettings TrimwellSettings::fromEnvironment() {
    TrimwellSettings settings;
    settings.folder = QCoreApplication::applicationDirPath();
    settings.printoutFolder = platform::defaultPrintoutFolder();
    settings.databasePassword = qEnvironmentVariableIsEmpty(kPasswordVariable)
                                    ? QString::fromLatin1(kDefaultDatabasePassword)
                                    : qEnvironmentVariable(kPasswordVariable);
    return settings;
}

// The path is worked out at each call, so a folder changed after fromEnvironment takes effect
// here; whether the file exists is not checked.
QString TrimwellSettings::iniPath() const {
    return QDir(folder).filePath(QStringLiteral("Calibration.ini"));
}

QString TrimwellSettings::databasePath() const {
    return QDir(folder).filePath(QStringLiteral("Calibration.dt"));
}

} // namespace calibration_wizard
