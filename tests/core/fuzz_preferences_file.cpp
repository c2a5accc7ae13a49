// Arbitrary settings files through the preference store's reading and writing: a file either
// does not read cleanly or reads to pairs that survive being written and read again, and a
// second writing gives the same bytes; arbitrary pairs written into a file read back as they
// were.
#include "core/PreferencesFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

const QString group = QStringLiteral("Lectoria2");

void fileRoundTrip(const QByteArray& data) {
    PreferencesFile::Contents contents;
    QString reason;
    if (!PreferencesFile::parse(data, group, contents, reason)) {
        check(!reason.isEmpty());
        return;
    }
    const QByteArray written = PreferencesFile::compose(contents, group, contents.values);
    PreferencesFile::Contents again;
    check(PreferencesFile::parse(written, group, again, reason));
    check(again.values == contents.values);
    check(PreferencesFile::compose(again, group, again.values) == written);
}

// Pairs made of the input's text, split at line breaks into name, text, name, text...
void pairsRoundTrip(const QByteArray& data) {
    const QString text = QString::fromUtf8(data);
    if (QString::fromUtf8(text.toUtf8()) != text)
        return; // only texts that UTF-8 can carry
    const QStringList parts = text.split(u'\n');
    PreferencesFile::Table values;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Names as QSettings has them: it drops slashes at either end and doubled ones.
        const QString& name = parts[i];
        if (name.isEmpty() || name.startsWith(u'/') || name.endsWith(u'/') ||
            name.contains(QLatin1String("//")))
            continue;
        values.insert(name, parts[i + 1]);
    }
    const QByteArray written = PreferencesFile::compose({}, group, values);
    PreferencesFile::Contents back;
    QString reason;
    check(PreferencesFile::parse(written, group, back, reason));
    check(back.values == values);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fileRoundTrip(bytes);
    pairsRoundTrip(bytes);
    return 0;
}
