#include "scrapboard/ScriptureListDocument.h"

#include "platform/FileAccess.h"
#include "tests/core/FifoWithRescue.h"
#include "tests/core/SmallDisk.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using Pairs = QList<QPair<QString, QString>>;

namespace {

const QByteArray abcLine = "WVdKagBZV0pq"; // "abc" / "abc"
const QByteArray emptyLine = "AA==";       // "" / ""
const QByteArray psalmLine = "VUhNZ01qTT0AYkdsdVpTQnZibVVLYkdsdVpTQjBkMjhOQ214cGJtVWdkR2h5WldVTl"
                             "pXNWs="; // "Ps 23" / text with LF, CR LF and CR inside
const QString psalmText = "line one\nline two\r\nline three\rend";

// A scrap line made from the bytes of its citation and text, UTF-8 or not.
QByteArray rawLine(const QByteArray& citation, const QByteArray& text) {
    return (citation.toBase64() + '\0' + text.toBase64()).toBase64();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

Pairs contents(const ScriptureListDocument& doc) {
    Pairs pairs;
    for (qint64 i = 0; i < doc.getScrapCount(); ++i)
        pairs.append({doc.getScrap(i)->citation().toString(), doc.getScrap(i)->text().toString()});
    return pairs;
}

void fill(ScriptureListDocument& doc, const Pairs& pairs) {
    for (const auto& [citation, text] : pairs)
        doc.addScrap(citation, text);
}

const Pairs twoOld = {{"Old 1:1", "old text"}, {"Old 1:2", "more old text"}};

#ifdef Q_OS_UNIX
// Makes every write past the given size fail (EFBIG) for as long as it lives. Unlike folder
// permissions this also holds for root, so a save can be made to fail part way anywhere.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
#endif

// Root and some file systems ignore permission bits; the caller then skips what relies on them.
bool permissionsStopWrites(const QString& folder) {
    QFile probe(folder + "/probe");
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.close();
    probe.remove();
    return false;
}

// A file that reports one size and then never ends, like a system file behind a link.
class EndlessSource : public FileAccess::Source {
public:
    explicit EndlessSource(qint64* readSoFar) : m_read(readSoFar) {}
    bool open() override { return true; }
    qint64 size() const override { return 0; }
    qint64 read(char* data, qint64 maxSize) override {
        for (qint64 i = 0; i < maxSize; ++i)
            data[i] = "AA==\n"[(*m_read + i) % 5];
        *m_read += maxSize;
        return maxSize;
    }
    QString errorString() const override { return {}; }

private:
    qint64* m_read;
};

} // namespace

class TestScriptureListDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newDocumentIsEmptyAndUntitled();
    void addScrapAppendsTextsUnchanged();
    void bindingTouchesNoFile();
    void untitledDocumentNeitherLoadsNorSaves();
    void save_data();
    void save();
    void saveReplacesEarlierContent();
    void load_data();
    void load();
    void loadReplacesNeverMerges();
    void constructorFromFileLoads();
    void manyScrapsRoundTripByteForByte();
    void linesThatAreNotScrapsGoBackUnchanged_data();
    void linesThatAreNotScrapsGoBackUnchanged();
    void fileWithoutScrapLinesIsRefused_data();
    void fileWithoutScrapLinesIsRefused();
    void fileThatKeepsStreamingIsRefused();
    void unreadableFileRaisesAndKeepsList_data();
    void unreadableFileRaisesAndKeepsList();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void failedSaveGivesTheSystemsReason_data();
    void failedSaveGivesTheSystemsReason();

private:
    QTemporaryDir m_dir;
};

void TestScriptureListDocument::newDocumentIsEmptyAndUntitled() {
    const ScriptureListDocument doc;
    QCOMPARE(doc.getScrapCount(), 0);
    QVERIFY(!doc.hasFolderItem());

    // Given no file, the file constructor makes the same untitled document.
    const ScriptureListDocument none{QString()};
    QCOMPARE(none.getScrapCount(), 0);
    QVERIFY(!none.hasFolderItem());
}

void TestScriptureListDocument::addScrapAppendsTextsUnchanged() {
    ScriptureListDocument doc;
    doc.addScrap("  Gen 1:1 ", "\tIn the beginning\n");
    doc.addScrap("", "");
    QCOMPARE(doc.getScrapCount(), 2);
    QCOMPARE(contents(doc), (Pairs{{"  Gen 1:1 ", "\tIn the beginning\n"}, {"", ""}}));

    // The stored scrap itself is handed out, not a copy.
    QCOMPARE(doc.getScrap(0), doc.getScrap(0));
    doc.deleteAll();
    QCOMPARE(doc.getScrapCount(), 0);

    QVERIFY_THROWS_EXCEPTION(std::out_of_range, doc.getScrap(0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, doc.getScrap(-1));
}

void TestScriptureListDocument::bindingTouchesNoFile() {
    const QString path = m_dir.filePath("Psalms.of.David.lscr");
    ScriptureListDocument doc;
    doc.addScrap("Ps 1:1", "Blessed is the man");
    doc.setFolderItem(path);
    QVERIFY(doc.hasFolderItem());
    QCOMPARE(doc.getName(), QStringLiteral("Psalms.of.David.lscr"));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(doc.getScrapCount(), 1);

    doc.deleteAll();
    QVERIFY(doc.hasFolderItem());

    doc.setFolderItem(QString());
    QVERIFY(!doc.hasFolderItem());
}

void TestScriptureListDocument::untitledDocumentNeitherLoadsNorSaves() {
    ScriptureListDocument doc;
    fill(doc, twoOld);
    doc.loadScraps();
    QCOMPARE(contents(doc), twoOld);
    doc.saveScraps(); // quietly: there is nowhere to write
    QCOMPARE(contents(doc), twoOld);
}

void TestScriptureListDocument::save_data() {
    QTest::addColumn<Pairs>("scraps");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty list: zero bytes") << Pairs{} << QByteArray();
    QTest::newRow("one scrap") << Pairs{{"abc", "abc"}} << abcLine + "\n";
    QTest::newRow("empty scrap") << Pairs{{"", ""}} << emptyLine + "\n";
    QTest::newRow("line ends and order kept")
        << Pairs{{"Ps 23", psalmText}, {"", ""}, {"abc", "abc"}}
        << psalmLine + "\n" + emptyLine + "\n" + abcLine + "\n";
}

// Every line, the last included, ends in "\n", and the file loads back the same scraps.
void TestScriptureListDocument::save() {
    QFETCH(Pairs, scraps);
    QFETCH(QByteArray, file);
    const QString path = m_dir.filePath(QTest::currentDataTag());
    ScriptureListDocument doc;
    fill(doc, scraps);
    doc.setFolderItem(path);
    doc.saveScraps();
    QCOMPARE(readFile(path), file);
    QCOMPARE(contents(doc), scraps);

    const ScriptureListDocument loaded(path);
    QCOMPARE(contents(loaded), scraps);
}

void TestScriptureListDocument::saveReplacesEarlierContent() {
    const QString path = m_dir.filePath("replaced.lscr");
    writeFile(path, abcLine + "\n" + abcLine + "\n" + psalmLine + "\n");
    ScriptureListDocument doc(path);
    QCOMPARE(doc.getScrapCount(), 3);

    doc.deleteAll();
    doc.addScrap("", "");
    doc.saveScraps();
    QCOMPARE(readFile(path), emptyLine + "\n");

    doc.deleteAll();
    doc.saveScraps();
    QCOMPARE(readFile(path), QByteArray());
}

void TestScriptureListDocument::load_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Pairs>("scraps");
    const Pairs abcPsalm = {{"abc", "abc"}, {"Ps 23", psalmText}};
    const QByteArray bom = "\xEF\xBB\xBF";

    QTest::newRow("empty file") << QByteArray() << Pairs{};
    QTest::newRow("blank lines only") << QByteArray("\n\r\n\r\n\n\r") << Pairs{};
    QTest::newRow("white-space lines only") << QByteArray(" \n\t\t\r\n \x0b\x0c \r") << Pairs{};
    QTest::newRow("LF") << abcLine + "\n" + psalmLine + "\n" << abcPsalm;
    QTest::newRow("CR LF") << abcLine + "\r\n" + psalmLine + "\r\n" << abcPsalm;
    QTest::newRow("CR") << abcLine + "\r" + psalmLine + "\r" << abcPsalm;
    QTest::newRow("mixed line ends") << abcLine + "\r\n" + psalmLine + "\r" << abcPsalm;
    QTest::newRow("no line end after the last") << abcLine + "\n" + psalmLine << abcPsalm;
    QTest::newRow("blank lines and white space around")
        << "\n  \n\t" + abcLine + "  \r\n\r\n \r\r" + psalmLine + "\t\n\n"
        << abcPsalm;
    QTest::newRow("empty scrap line") << emptyLine + "\n" << Pairs{{"", ""}};
    QTest::newRow("malformed lines become empty scraps in place")
        << abcLine + "\n" +
               "YWJj\n"                 // no NUL inside
               "WVE9PQBZUT09AFlRPT0=\n" // two NULs inside
               "not Base64!\n"          // outside the alphabet
               "QEAAWVdKag==\n"         // inner citation not Base64
               "AB==\n"                 // unused bits set
               + psalmLine + "\n"
        << Pairs{{"abc", "abc"},      {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""},
                 {"Ps 23", psalmText}};
    QTest::newRow("byte-order mark") << bom + abcLine + "\n" << Pairs{{"abc", "abc"}};
    QTest::newRow("byte-order mark, CR LF") << bom + abcLine + "\r\n" + psalmLine + "\r\n"
                                            << abcPsalm;
    QTest::newRow("byte-order mark alone") << bom << Pairs{};
    QTest::newRow("byte-order mark, then a blank line")
        << bom + "\n" + abcLine << Pairs{{"abc", "abc"}};
    // Only a mark at the very start of the file is skipped; elsewhere it damages its line.
    QTest::newRow("byte-order mark on a later line") << abcLine + "\n" + bom + abcLine + "\n"
                                                     << Pairs{{"abc", "abc"}, {"", ""}};
    QTest::newRow("binary file with a scrap line")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\n", 19) + emptyLine
        << Pairs{{"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}};
    QTest::newRow("binary bytes between scrap lines")
        << abcLine + "\n" + QByteArray("\xff\x00\xc3", 3) + "\n" + psalmLine
        << Pairs{{"abc", "abc"}, {"", ""}, {"Ps 23", psalmText}};
}

void TestScriptureListDocument::load() {
    QFETCH(QByteArray, file);
    QFETCH(Pairs, scraps);
    const QString path = m_dir.filePath(QTest::currentDataTag());
    writeFile(path, file);
    ScriptureListDocument doc;
    doc.setFolderItem(path);
    doc.loadScraps();
    QCOMPARE(contents(doc), scraps);
    QCOMPARE(readFile(path), file);
}

void TestScriptureListDocument::loadReplacesNeverMerges() {
    const QString path = m_dir.filePath("replace.lscr");
    writeFile(path, abcLine + "\n");
    ScriptureListDocument doc;
    fill(doc, twoOld);
    doc.setFolderItem(path);
    doc.loadScraps();
    QCOMPARE(contents(doc), (Pairs{{"abc", "abc"}}));

    writeFile(path, QByteArray());
    doc.loadScraps();
    QCOMPARE(doc.getScrapCount(), 0);
}

void TestScriptureListDocument::constructorFromFileLoads() {
    const QString path = m_dir.filePath("Genesis.lscr");
    writeFile(path, psalmLine + "\n" + abcLine + "\n");
    const ScriptureListDocument doc(path);
    QVERIFY(doc.hasFolderItem());
    QCOMPARE(doc.getName(), QStringLiteral("Genesis.lscr"));
    QCOMPARE(contents(doc), (Pairs{{"Ps 23", psalmText}, {"abc", "abc"}}));
}

// Any citation and text, whatever characters they hold, survive a save and a load, and the file
// written from the loaded document is byte for byte the one that was loaded.
void TestScriptureListDocument::manyScrapsRoundTripByteForByte() {
    QRandomGenerator random(20240611);
    const char32_t pool[] = {U'a', U'Z', U'0',  U' ',      U'\t',     U'\n', U'\r', U'\0', U':',
                             U'é', U'ß', U'創', U'\u00A0', U'\uFEFF', U'𝄞',  U'🎺',  U'='};
    auto randomText = [&] {
        QString s;
        const int length = random.bounded(0, 400);
        for (int i = 0; i < length; ++i) {
            const char32_t c = pool[random.bounded(int(std::size(pool)))];
            s += QString::fromUcs4(&c, 1);
        }
        return s;
    };
    Pairs scraps;
    for (int i = 0; i < 500; ++i)
        scraps.append({randomText(), randomText()});

    const QString path = m_dir.filePath("many.lscr");
    ScriptureListDocument doc;
    fill(doc, scraps);
    doc.setFolderItem(path);
    doc.saveScraps();
    const QByteArray written = readFile(path);
    QCOMPARE(written.count('\n'), 500);
    QVERIFY(written.endsWith('\n'));

    ScriptureListDocument loaded(path);
    QCOMPARE(contents(loaded), scraps);
    const QString copy = m_dir.filePath("many-copy.lscr");
    loaded.setFolderItem(copy);
    loaded.saveScraps();
    QCOMPARE(readFile(copy), written);
}

// Lines that are not scrap lines load as empty scraps and are written back as they were, with
// their line ends and the blank lines that follow them; so are scrap lines whose texts are not all
// UTF-8, which load as read. Other scrap lines are written the board's way. Whatever the order,
// what a save wrote loads and saves again to the same bytes.
void TestScriptureListDocument::linesThatAreNotScrapsGoBackUnchanged_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray bom = "\xEF\xBB\xBF";
    QTest::newRow("damaged lines between scraps")
        << abcLine + "\nYWJj\n" + psalmLine + "\nnot Base64!\n"
        << qint64(4) << abcLine + "\nYWJj\n" + psalmLine + "\nnot Base64!\n";
    // A kept line's length takes one byte up to 127 bytes, line end included, then more.
    const QByteArray lengths = QByteArray(126, '!') + "\n" + QByteArray(127, '!') + "\n" + abcLine +
                               "\n" + QByteArray(20000, '!') + "\n\n \n" + QByteArray(16383, '!') +
                               "\n";
    QTest::newRow("kept lines of many lengths") << lengths << qint64(5) << lengths;
    QTest::newRow("CR LF, blank lines and white space kept with them")
        << "Notes:\r\n\r\n  indented  \r\n" + abcLine + "\r\n"
        << qint64(3) << "Notes:\r\n\r\n  indented  \r\n" + abcLine + "\n";
    QTest::newRow("CR only") << "first\r" + abcLine + "\rsecond\r" << qint64(3)
                             << "first\r" + abcLine + "\nsecond\r";
    QTest::newRow("last line without a line end")
        << abcLine + "\ntail" << qint64(2) << abcLine + "\ntail\n";
    QTest::newRow("byte-order mark on a damaged first line")
        << bom + "Title\n" + abcLine + "\n"
        << qint64(2) << bom + "Title\n" + abcLine + "\n";
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("\xff\x00\xc3\n", 4) + abcLine << qint64(2)
        << QByteArray("\xff\x00\xc3\n", 4) + abcLine + "\n";
    // Its texts show with replacement characters; written from them, the line would lose bytes.
    const QByteArray notUtf8 = rawLine("Ps 23:1 \xff", "caf\xc3 \xed\xa0\x80");
    QTest::newRow("scrap line not UTF-8 inside") << abcLine + "\n" + notUtf8 + "\n"
                                                 << qint64(2) << abcLine + "\n" + notUtf8 + "\n";
    QTest::newRow("scrap line not UTF-8 inside, fill left out, white space, CR LF")
        << "  " + notUtf8.chopped(2) + "\t\r\n\r\n" + abcLine << qint64(2)
        << "  " + notUtf8.chopped(2) + "\t\n" + abcLine + "\n";
    QTest::newRow("byte-order mark before a scrap line") << bom + abcLine + "\n"
                                                         << qint64(1) << bom + abcLine + "\n";
    // Once the blank lines before it are gone, a line that starts with a mark of its own starts
    // the file: the file's mark before it keeps it the line it was. (The input that
    // fuzz_scraps_file found saving other bytes the second time.)
    QTest::newRow("mark of a later line's own, blank lines before it")
        << "\n\n" + bom + " AA\nAA\n 0]\n\n"
        << qint64(3) << bom + bom + " AA\n" + emptyLine + "\n 0]\n\n";
    QTest::newRow("mark of a later line's own, moved first")
        << emptyLine + "\n" + bom + emptyLine + "\n"
        << qint64(2) << emptyLine + "\n" + bom + emptyLine + "\n";
}

void TestScriptureListDocument::linesThatAreNotScrapsGoBackUnchanged() {
    QFETCH(QByteArray, file);
    QFETCH(qint64, count);
    QFETCH(QByteArray, saved);
    const QString path = m_dir.filePath(QTest::currentDataTag());
    writeFile(path, file);
    ScriptureListDocument doc(path);
    QCOMPARE(doc.getScrapCount(), count);
    doc.saveScraps();
    QCOMPARE(readFile(path), saved);
    // Read again, the same lines are kept again.
    ScriptureListDocument again(path);
    again.saveScraps();
    QCOMPARE(readFile(path), saved);
    // In any order: the last row moved to the top is saved, and read back, as the same line.
    again.moveRows({count - 1}, 0);
    again.saveScraps();
    const QByteArray moved = readFile(path);
    ScriptureListDocument movedAgain(path);
    QCOMPARE(contents(movedAgain), contents(again));
    movedAgain.saveScraps();
    QCOMPARE(readFile(path), moved);
}

void TestScriptureListDocument::fileWithoutScrapLinesIsRefused_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("text") << QByteArray(
        "In the beginning God created\nthe heaven and the earth.\n");
    QTest::newRow("only damaged scrap lines") << QByteArray("YWJj\r\nAB==\r\n");
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18);
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator random(18);
    for (char& c : noise)
        c = char(random.bounded(256));
    QTest::newRow("random bytes") << noise;
}

void TestScriptureListDocument::fileWithoutScrapLinesIsRefused() {
    QFETCH(QByteArray, file);
    const QString path = m_dir.filePath(QTest::currentDataTag());
    writeFile(path, file);
    ScriptureListDocument doc;
    fill(doc, twoOld);
    doc.setFolderItem(path);
    try {
        doc.loadScraps();
        QFAIL("loadScraps did not raise");
    } catch (const ScrapsFileError& error) {
        QCOMPARE(error.reason(), QStringLiteral("It is not a scrapboard document."));
    }
    QCOMPARE(contents(doc), twoOld);
    QCOMPARE(readFile(path), file);
}

void TestScriptureListDocument::fileThatKeepsStreamingIsRefused() {
    qint64 read = 0;
    ScriptureListDocument doc;
    fill(doc, twoOld);
    doc.setFolderItem(m_dir.filePath("stream.lscr"));
    QString reason;
    try {
        doc.loadScraps({},
                       [&read](const QString&) { return std::make_unique<EndlessSource>(&read); });
    } catch (const ScrapsFileError& error) {
        reason = error.reason();
    }
    QCOMPARE(reason, FileAccess::pastBoundReason(0));
    QCOMPARE(contents(doc), twoOld);
    // It stopped at the bound, give or take one piece.
    QVERIFY(read > FileAccess::readBound(0));
    QVERIFY(read <= FileAccess::readBound(0) + 2 * 1024 * 1024);
}

void TestScriptureListDocument::unreadableFileRaisesAndKeepsList_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("folder") << "folder";
    QTest::newRow("parent is a regular file") << "parent is file";
    QTest::newRow("no read permission") << "no permission";
    QTest::newRow("read fails after opening") << "read error";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("device") << "device";
}

void TestScriptureListDocument::unreadableFileRaisesAndKeepsList() {
    QFETCH(QString, kind);
    const QString folder = m_dir.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    QString path = folder + "/scraps.lscr";
    if (kind == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == "parent is file") {
        writeFile(folder + "/file", abcLine + "\n");
        path = folder + "/file/scraps.lscr";
    } else if (kind == "no permission") {
        writeFile(path, abcLine + "\n");
        QFile::setPermissions(path, QFile::WriteOwner);
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("Running with privileges that ignore file permissions");
    } else if (kind == "read error") {
        // Reading a process's memory at address 0 opens, then fails with an I/O error.
        path = "/proc/self/mem";
        if (!QFile::exists(path))
            QSKIP("No /proc/self/mem here");
    }
    // Neither may be waited on or read: one waits for a writer, the other may never end.
    std::unique_ptr<FifoWithRescue> fifo;
    if (kind == "fifo" || kind == "device") {
#ifdef Q_OS_UNIX
        if (kind == "fifo") {
            fifo = std::make_unique<FifoWithRescue>(path);
            QVERIFY(fifo->made());
        } else {
            // Reads empty: a regression loads an empty list rather than filling memory.
            QVERIFY(QFile::link("/dev/null", path));
        }
#else
        QSKIP("FIFOs and devices are met by path on Unix only");
#endif
    }

    ScriptureListDocument doc;
    fill(doc, twoOld);
    doc.setFolderItem(path);
    try {
        doc.loadScraps();
        QFAIL("loadScraps did not raise");
    } catch (const ScrapsFileError& error) {
        QCOMPARE(error.path(), path);
        QVERIFY(!error.reason().isEmpty());
        if (fifo)
            QCOMPARE(error.reason(), QStringLiteral("Not a regular file"));
    }
    QCOMPARE(contents(doc), twoOld);
    QCOMPARE(doc.getName(), QFileInfo(path).fileName());

    // Opening such a file never yields a document bound to a file that was not read.
    QVERIFY_THROWS_EXCEPTION(ScrapsFileError, ScriptureListDocument{path});
    if (fifo) {
        fifo->finish();
        QVERIFY2(!fifo->rescued(), "loading waited for the FIFO's other end");
    }
}

void TestScriptureListDocument::failedSaveKeepsOldFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("read-only folder") << "read-only folder";
    QTest::newRow("write fails part way") << "file size limit";
    QTest::newRow("target is a folder") << "target is folder";
    QTest::newRow("parent is a regular file") << "parent is file";
}

void TestScriptureListDocument::failedSaveKeepsOldFile() {
    QFETCH(QString, kind);
    const QString folder = m_dir.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    QString path = folder + "/scraps.lscr";
    const QByteArray old = abcLine + "\n" + psalmLine + "\n";
    QString keptFile = path; // the file that must come through unchanged
    if (kind == "target is folder") {
        QVERIFY(QDir().mkpath(path));
        keptFile = path + "/inside.lscr";
        writeFile(keptFile, old);
    } else if (kind == "parent is file") {
        keptFile = folder + "/file";
        writeFile(keptFile, old);
        path = keptFile + "/scraps.lscr";
    } else {
        writeFile(path, old);
    }

    ScriptureListDocument doc;
    doc.addScrap("Gen 1:1", QString(2000, QChar(u'x'))); // well past the size limit below
    doc.addScrap("Gen 1:2", "And the earth was without form");
    doc.setFolderItem(path);
    const Pairs before = contents(doc);
    const QStringList entriesBefore =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    auto saveMustFail = [&] {
        try {
            doc.saveScraps();
            QFAIL("saveScraps did not raise");
        } catch (const ScrapsFileError& error) {
            QCOMPARE(error.path(), path);
            QVERIFY(!error.reason().isEmpty());
        }
    };
    if (kind == "read-only folder") {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const bool stopped = permissionsStopWrites(folder);
        if (stopped)
            saveMustFail();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!stopped)
            QSKIP("Running with privileges that ignore folder permissions; the row where the "
                  "write fails part way covers a failed save here");
    } else if (kind == "file size limit") {
#ifdef Q_OS_UNIX
        const FileSizeLimit limit(old.size() + 10);
        saveMustFail();
#else
        QSKIP("File size limits are a Unix facility");
#endif
    } else {
        saveMustFail();
    }
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(readFile(keptFile), old);
    // No temporary file is left behind next to the old one.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entriesBefore);
    QCOMPARE(contents(doc), before);
    QVERIFY(doc.hasFolderItem());
}

// Where Qt itself says only "Unknown error" (a write that stops part way), the alert still gets
// the system's words for what happened.
void TestScriptureListDocument::failedSaveGivesTheSystemsReason_data() {
    QTest::addColumn<int>("errorNumber");
    QTest::newRow("disk full") << ENOSPC;
    QTest::newRow("file too large") << EFBIG;
}

void TestScriptureListDocument::failedSaveGivesTheSystemsReason() {
    QFETCH(int, errorNumber);
    const QString folder = m_dir.filePath(QTest::currentDataTag());
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/scraps.lscr";
    const QByteArray old = abcLine + "\n";
    ScriptureListDocument doc;
    for (int i = 0; i < 20; ++i)
        doc.addScrap(QStringLiteral("Ps 119:%1").arg(i + 1), QString(4000, QChar(u'x')));
    doc.setFolderItem(path);

    auto saveFailsWith = [&](const QString& reason) {
        try {
            doc.saveScraps();
            QFAIL("saveScraps did not raise");
        } catch (const ScrapsFileError& error) {
            QCOMPARE(error.reason(), reason);
        }
    };
    const QString reason = FileAccess::systemReason(errorNumber);
    if (errorNumber == ENOSPC) {
#ifdef Q_OS_LINUX
        // About 100 KB of scraps onto a disk of 64 KB.
        const SmallDisk disk(folder, "64k");
        if (!disk.mounted())
            QSKIP("This test may not mount a file system; the file size limit row takes the "
                  "same path through the code");
        writeFile(path, old);
        saveFailsWith(reason);
        QCOMPARE(readFile(path), old);
        return;
#else
        QSKIP("Needs a small Linux tmpfs");
#endif
    }
#ifdef Q_OS_UNIX
    writeFile(path, old);
    {
        const FileSizeLimit limit(16 * 1024);
        saveFailsWith(reason);
    }
    QCOMPARE(readFile(path), old);
#else
    QSKIP("File size limits are a Unix facility");
#endif
}

QTEST_GUILESS_MAIN(TestScriptureListDocument)
#include "tst_scripturelistdocument.moc"
