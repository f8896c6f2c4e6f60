#pragma once

#include <QString>

namespace calibration_wizard {

// Settings of one run of Trimwell that come from outside its files.
struct TrimwellSettings {
    // Where "Calibration.ini" and "Calibration.dt" are: the executable's folder unless a test
    // says else.
    QString folder;
    // The password of "Calibration.dt": the environment variable TRIMWELL_DB_PASSWORD, or the
    // built-in default when it is unset or empty. Never logged, shown or written anywhere.
    QString databasePassword;
    // Where printouts go without a printer (platform::defaultPrintoutFolder() unless a test says
    // else).
    QString printoutFolder;

    static TrimwellSettings fromEnvironment();
    QString iniPath() const;      // "Calibration.ini" in the folder
    QString databasePath() const; // "Calibration.dt" in the folder
};

} // namespace calibration_wizard
