#pragma once

#include <QString>

namespace shell {

// Settings of one run of VKT that come from outside the database.
struct ProgramSettings {
    // Where "VKT.DB" and the language files are: the executable's folder unless a test says else.
    QString folder;
    // The database password: the environment variable VKT_DB_PASSWORD, or the built-in default
    // when it is unset or empty. Never logged, shown or written anywhere.
    QString databasePassword;
    // Whether the frame offers the Language submenu (DefModule::LanguageMenuOn unless a test
    // injects the other build).
    bool languageMenuOn = false;
    // Where printouts go without a printer (platform::defaultPrintoutFolder() unless a test says
    // else).
    QString printoutFolder;

    static ProgramSettings fromEnvironment();
};

// The settings of this run, taken from the environment at first use; tests change them.
ProgramSettings& programSettings();

} // namespace shell
