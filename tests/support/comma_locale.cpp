/*
 * Swaps three separate locale settings plus LOCPATH for German ones and puts the saved values back
 * on destruction. Each object restores what it found, so nested ones must end in reverse order of
 * construction.
 */
#include "tests/support/comma_locale.h"

#include <clocale>
#include <cstdio>

namespace {

constexpr const char* kLocaleName = "de_DE.UTF-8";

// A numpunct with the German separators, for the C++ global locale.
class CommaNumpunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits, so 1234567 prints as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

CommaLocale::CommaLocale()
    : oldQtLocale_(QLocale()), oldCppLocale_(std::locale()),
      oldCLocale_(std::setlocale(LC_ALL, nullptr)), oldLocPath_(qgetenv("LOCPATH")),
      hadLocPath_(qEnvironmentVariableIsSet("LOCPATH")) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    // glibc searches LOCPATH when setlocale loads a named locale, so the variable has to be in
    // place first.
    qputenv("LOCPATH", SUITE_COMMA_LOCALE_PATH);
    std::setlocale(LC_ALL, kLocaleName);
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, oldCLocale_.c_str());
    if (hadLocPath_)
        qputenv("LOCPATH", oldLocPath_);
    else
        qunsetenv("LOCPATH");
    std::locale::global(oldCppLocale_);
    QLocale::setDefault(oldQtLocale_);
}

bool CommaLocale::cLibraryUsesComma() const {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    return std::string(text) == "1,5";
}
