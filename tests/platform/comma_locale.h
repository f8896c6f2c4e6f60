#pragma once

#include <QLocale>

#include <locale>
#include <string>

// Puts the process under a German locale with "," as decimal separator for the life of the
// object: Qt's default locale, the C++ global locale and, when the machine can build it, the C
// library's locale (generated once per process into a temporary folder with localedef when
// de_DE.UTF-8 is not installed).
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the C library formats numbers with a comma now (printf("%.1f", 1.5) gives "1,5").
    bool cLibraryUsesComma() const;

private:
    QLocale oldQtLocale_;
    std::locale oldCppLocale_;
    std::string oldCLocale_;
};
