#pragma once

#include <QByteArray>
#include <QLocale>

#include <locale>
#include <string>

// Puts the process under a German locale with "," as decimal separator for the life of the
// object: Qt's default locale, the C++ global locale and the C library's locale. The C
// library's comes from the build (tests/support makes it once with localedef), so it is in
// effect whether the machine has it installed or not; cLibraryUsesComma() says that it is.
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
    QByteArray oldLocPath_;
    bool hadLocPath_;
};
