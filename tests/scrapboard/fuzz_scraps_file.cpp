// Any bytes handed over as a scraps file must load without crashing; what loads must save and
// load back to the same scraps, and a second save must write the same bytes as the first.
#include "scrapboard/ScriptureListDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

bool sameScraps(const ScriptureListDocument& a, const ScriptureListDocument& b) {
    if (a.getScrapCount() != b.getScrapCount())
        return false;
    for (qint64 i = 0; i < a.getScrapCount(); ++i) {
        if (a.getScrap(i)->citation != b.getScrap(i)->citation ||
            a.getScrap(i)->text != b.getScrap(i)->text)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir(QDir("/dev/shm").exists()
                                 ? "/dev/shm/lectoria-fuzz-XXXXXX"
                                 : QDir::tempPath() + "/lectoria-fuzz-XXXXXX");
    static const QString input = dir.filePath("input.lscr");
    static const QString first = dir.filePath("first.lscr");
    static const QString second = dir.filePath("second.lscr");

    // Random bytes seldom hold a valid scrap line; when the first byte is odd, every line of the
    // rest is written in its Base64 form, so the fuzzer reaches the inner record through a file.
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!bytes.isEmpty() && (bytes[0] & 1)) {
        QByteArray wrapped;
        for (const QByteArray& line : bytes.sliced(1).split('\n'))
            wrapped += line.toBase64() + '\n';
        bytes = wrapped;
    }
    {
        QFile file(input);
        check(file.open(QIODevice::WriteOnly));
        check(file.write(bytes) == bytes.size());
    }
    ScriptureListDocument doc(input);

    doc.setFolderItem(first);
    doc.saveScraps();
    ScriptureListDocument again(first);
    check(sameScraps(doc, again));

    again.setFolderItem(second);
    again.saveScraps();
    check(readAll(first) == readAll(second));
    return 0;
}
