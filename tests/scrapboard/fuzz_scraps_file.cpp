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
    static QTemporaryDir dir(QDir::exists("/dev/shm") ? "/dev/shm/lectoria-fuzz-XXXXXX"
                                                      : QDir::tempPath() + "/lectoria-fuzz-XXXXXX");
    static const QString input = dir.filePath("input.lscr");
    static const QString first = dir.filePath("first.lscr");
    static const QString second = dir.filePath("second.lscr");

    {
        QFile file(input);
        check(file.open(QIODevice::WriteOnly));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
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
