/*
 * Builds the run's settings once, on first use, and hands out one shared object that callers may
 * change.
 */
#include "shell/program_settings.h"

#include "shell/def_module.h"

#include "platform/printed_page_printer.h"

#include <QCoreApplication>

namespace shell {

namespace {
// The password a database gets when no other is configured.
constexpr char kDefaultDatabasePassword[] = "mbxr";
} // namespace

ProgramSettings ProgramSettings::fromEnvironment() {
    ProgramSettings settings;
    // Needs the application object, so the first programSettings() call must come after its
    // construction.
    settings.folder = QCoreApplication::applicationDirPath();
    settings.databasePassword = qEnvironmentVariableIsEmpty("VKT_DB_PASSWORD")
                                    ? QString::fromLatin1(kDefaultDatabasePassword)
                                    : qEnvironmentVariable("VKT_DB_PASSWORD");
    settings.languageMenuOn = DefModule::LanguageMenuOn;
    settings.printoutFolder = platform::defaultPrintoutFolder();
    return settings;
}

ProgramSettings& programSettings() {
    // Later changes to the environment have no effect; changes made through the reference reach
    // every later caller.
    static ProgramSettings settings = ProgramSettings::fromEnvironment();
    return settings;
}

} // namespace shell
