/*
 * Turns a language file into screen texts in two separate stages. readLanguageFile() delivers the
 * decoded text or a status with a reason, and applyLanguageText() cuts the text into fields, finds
 * each key in a hash built from the tables of m_str.cpp and writes the value through the member
 * pointer found there. Only the records passed in are changed, so the caller decides when the new
 * texts take effect.
 */
#include "shell/language_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <variant>

namespace DefModule {

namespace {
// Blanks only, as in the files; tabs belong to the text.
QString trimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    // A text of blanks alone ends with begin equal to end and gives the empty text.
    return text.sliced(begin, end - begin).toString();
}
} // namespace

QString GetKeyPart(int Which, const QString& Text) {
    const auto found =
        std::find_if(Text.cbegin(), Text.cend(), [](QChar c) { return c == u':' || c == u'='; });
    const qsizetype separator = found == Text.cend() ? -1 : found - Text.cbegin();
    if (separator < 0 || separator == Text.size() - 1)
        return {};
    if (Which == 0)
        return trimBlanks(QStringView(Text).first(separator));
    if (Which == 1)
        return trimBlanks(QStringView(Text).sliced(separator + 1));
    return {};
}

} // namespace DefModule

namespace shell {

namespace {

using Target = std::variant<QString MStrRecord::*, QString MenuCaptions::*>;

// Built on the first call and shared afterwards. The variant records which of the two structures a
// key belongs to.
const QHash<QString, Target>& keyTargets() {
    static const QHash<QString, Target> targets = [] {
        QHash<QString, Target> all;
        for (const MStrKey& key : mStrKeys())
            all.insert(key.key, key.member);
        for (const MenuCaptionKey& key : menuCaptionKeys())
            all.insert(key.key, key.member);
        return all;
    }();
    return targets;
}

// The cut assumes exactly one blank on each side of the separator.
constexpr qsizetype kSeparatorWidth = 3;

} // namespace

QString languageFileName(int index) {
    switch (index) {
    case 1:
        return QStringLiteral("cn.mlg");
    case 2:
        return QStringLiteral("tw.mlg");
    default:
        return {};
    }
}

LanguageFile readLanguageFile(const QString& path) {
    LanguageFile file;
    // Tested before opening, because LoadLanguage passes over a missing file in silence but
    // reports one that fails to open.
    if (!QFileInfo::exists(path))
        return file;
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly)) {
        file.status = LanguageFile::Status::Unreadable;
        file.reason = device.errorString();
        return file;
    }
    const QByteArray bytes = device.readAll();
    // readAll() returns whatever it got before a failure, so only the device's error state tells a
    // partial read from a complete one.
    if (device.error() != QFileDevice::NoError) {
        file.status = LanguageFile::Status::Unreadable;
        file.reason = device.errorString();
        return file;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    file.text = decoder.decode(bytes);
    if (decoder.hasError()) {
        file.status = LanguageFile::Status::Damaged;
        file.reason = QStringLiteral("it is not UTF-8 text");
        file.text.clear();
        return file;
    }
    file.status = LanguageFile::Status::Read;
    return file;
}

int applyLanguageText(const QString& text, MStrRecord& texts, MenuCaptions& captions) {
    static const QRegularExpression fieldEnd(QStringLiteral("[,\r\n]"));
    int applied = 0;
    for (const QString& field : text.split(fieldEnd)) {
        const QString key = DefModule::GetKeyPart(0, field);
        const auto target = keyTargets().constFind(key);
        if (key.isEmpty() || target == keyTargets().cend())
            continue;
        // "MStr.Run = Start" has a key of 8 characters, so the value starts at 11: "Start". A
        // comma ends the field, so "MStr.Run = Go, now" gives "Go", and " now" is ignored for want
        // of a separator.
        const QString value = field.mid(key.size() + kSeparatorWidth);
        if (const auto* member = std::get_if<QString MStrRecord::*>(&*target))
            texts.*(*member) = value;
        else
            captions.*std::get<QString MenuCaptions::*>(*target) = value;
        // A key that occurs twice counts twice, and its later value stays.
        ++applied;
    }
    return applied;
}

} // namespace shell
