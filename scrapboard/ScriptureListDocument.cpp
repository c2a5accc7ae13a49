#include "scrapboard/ScriptureListDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

namespace {

// An editor may put a UTF-8 byte-order mark before the first line; it is not part of the line.
QString fileText(QByteArrayView bytes) {
    const QByteArrayView bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        bytes = bytes.sliced(bom.size());
    // Only that first mark is dropped: any further one is part of the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

ScriptureListDocument::ScriptureListDocument() = default;

ScriptureListDocument::ScriptureListDocument(const QString& file) : fi(file) {
    loadScraps();
}

qint64 ScriptureListDocument::getScrapCount() const {
    return scraps.size();
}

std::shared_ptr<const Scrap> ScriptureListDocument::getScrap(qint64 index) const {
    if (index < 0 || index >= scraps.size())
        throw std::out_of_range("scrap index out of range");
    return scraps.at(index);
}

void ScriptureListDocument::addScrap(const QString& citation, const QString& text) {
    scraps.append(std::make_shared<const Scrap>(citation, text));
}

void ScriptureListDocument::loadScraps() {
    if (!hasFolderItem())
        return;

    // A file that cannot be read raises: a board must never open bound to a file it did not read,
    // or its next save would overwrite that file with nothing.
    QFile file(fi);
    if (!file.open(QIODevice::ReadOnly))
        throw ScrapsFileError(fi, file.errorString());
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ScrapsFileError(fi, file.errorString());
    file.close();

    // Lines end in LF, CR LF or CR, whichever wrote the file.
    const QString text = fileText(content);
    QList<std::shared_ptr<const Scrap>> loaded;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start <= size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView line = QStringView(text).sliced(start, end - start);
        // A line that is not a scrap line still takes its place, as an empty scrap.
        if (!line.trimmed().isEmpty())
            loaded.append(std::make_shared<const Scrap>(line.toString()));
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    // Only a fully read and parsed file replaces the list: a failure never leaves it half loaded.
    scraps.swap(loaded);
}

void ScriptureListDocument::saveScraps() const {
    if (!hasFolderItem())
        return;

    // The old file is replaced only by a complete new one, so a failure at any point leaves it
    // whole.
    QSaveFile file(fi);
    if (!file.open(QIODevice::WriteOnly))
        throw ScrapsFileError(fi, file.errorString());
    for (const auto& scrap : scraps) {
        QByteArray line = scrap->encode().toLatin1();
        line.append('\n');
        if (file.write(line) != line.size()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw ScrapsFileError(fi, reason);
        }
    }
    // commit() does not look at the final flush of its buffer, so a disk that fills up at the
    // end would pass a cut-short file for a good one: flush first and check it.
    if (!file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw ScrapsFileError(fi, reason);
    }
    if (!file.commit())
        throw ScrapsFileError(fi, file.errorString());
}

void ScriptureListDocument::setFolderItem(const QString& file) {
    fi = file;
}

bool ScriptureListDocument::hasFolderItem() const {
    return !fi.isEmpty();
}

QString ScriptureListDocument::getName() const {
    return QFileInfo(fi).fileName();
}

void ScriptureListDocument::deleteAll() {
    scraps.clear();
}
