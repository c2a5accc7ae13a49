/*
 * Tests the LectoriaFileTypes registry. It must be empty before _Initialize, then hold Text and
 * Scraps in that order, and stay unchanged by a second call. The tests then check each type's
 * fields, agreement with the desktop files, dialog filters, extension matching on paths and
 * acceptance of dropped URLs. The registry is shared by every slot for the whole run, so order
 * matters. initTestCase checks the empty state before initialising. dialogFilter_data registers an
 * extra type that stays registered for the later slots.
 */
#include "core/LectoriaFileTypes.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

class TestFileTypes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void initializeListsTextThenScraps();
    void typeProperties_data();
    void typeProperties();
    void desktopDeclaresTheSameScrapsType();
    void dialogFilter_data();
    void dialogFilter();
    void fileIsOfType_data();
    void fileIsOfType();
    void dropOffersFileOfType_data();
    void dropOffersFileOfType();

private:
    // Created once for the run; the drop rows make a folder inside it.
    QTemporaryDir m_dir;
};

// Start-up declares the types before anything names them: nothing may be there before that.
void TestFileTypes::initTestCase() {
    // Before initialisation the lookups give null, an empty list, an empty filter and false.
    QVERIFY(!LectoriaFileTypes::Text());
    QVERIFY(!LectoriaFileTypes::Scraps());
    QVERIFY(LectoriaFileTypes::allFileTypes().isEmpty());
    QVERIFY(!LectoriaFileTypes::find(QStringLiteral("Text")));
    QVERIFY(LectoriaFileTypes::dialogFilter(QStringLiteral("Scraps")).isEmpty());
    QVERIFY(!LectoriaFileTypes::fileIsOfType(QStringLiteral("a.txt"), QStringLiteral("Text")));

    LectoriaFileTypes::_Initialize();
    QVERIFY(m_dir.isValid());
}

void TestFileTypes::initializeListsTextThenScraps() {
    const DocumentType* text = LectoriaFileTypes::Text();
    const DocumentType* scraps = LectoriaFileTypes::Scraps();
    QVERIFY(text && scraps);
    // Text comes first and Scraps second.
    QCOMPARE(LectoriaFileTypes::allFileTypes(), (QList<const DocumentType*>{text, scraps}));
    QCOMPARE(LectoriaFileTypes::find(QStringLiteral("Text")), text);
    QCOMPARE(LectoriaFileTypes::find(QStringLiteral("Scraps")), scraps);

    // Callers borrow the types for the whole run: a stray second call must not replace them.
    LectoriaFileTypes::_Initialize();
    QCOMPARE(LectoriaFileTypes::Text(), text);
    QCOMPARE(LectoriaFileTypes::Scraps(), scraps);
    QCOMPARE(LectoriaFileTypes::allFileTypes().size(), 2);
}

void TestFileTypes::typeProperties_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("extensions");
    QTest::addColumn<QString>("macType");
    QTest::addColumn<QString>("macCreator");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("identifier");
    // Text is imported and has no identifier; Scraps is the program's own type with a dotted
    // identifier; neither has a MIME type or conformance list.
    QTest::newRow("Text") << "Text" << QStringList{".txt"} << "TEXT"
                          << "????" << true << QString();
    QTest::newRow("Scraps") << "Scraps" << QStringList{".lscr"} << "ScRp"
                            << "lEct" << false << "org.lectoria.lectoria.scraps";
}

void TestFileTypes::typeProperties() {
    QFETCH(QString, name);
    QFETCH(QStringList, extensions);
    QFETCH(QString, macType);
    QFETCH(QString, macCreator);
    QFETCH(bool, imported);
    QFETCH(QString, identifier);
    const DocumentType* type = LectoriaFileTypes::find(name);
    QVERIFY(type);
    QCOMPARE(type->name, name);
    QCOMPARE(type->extensions, extensions);
    QCOMPARE(type->macType, macType);
    QCOMPARE(type->macCreator, macCreator);
    QVERIFY(type->mimeType.isEmpty());
    QCOMPARE(type->imported, imported);
    QVERIFY(type->conformsTo.isEmpty());
    QCOMPARE(type->identifier, identifier);
}

// The desktop learns of the Scraps type from the files under resources/desktop; they must name
// the same extension and identifier as the program, or double-clicked documents go elsewhere.
void TestFileTypes::desktopDeclaresTheSameScrapsType() {
    const QString identifier = QString::fromLatin1(LectoriaFileTypes::ScrapsIdentifier);
    // The pattern needs at least two dot-separated lowercase parts before ".scraps"; for example,
    // org.lectoria.lectoria.scraps matches.
    QVERIFY(QRegularExpression(QStringLiteral("^[a-z0-9-]+(\\.[a-z0-9-]+)+\\.scraps$"))
                .match(identifier)
                .hasMatch());

    const QDir desktop(QStringLiteral(LECTORIA_SOURCE_RESOURCES "/desktop"));
    QFile mimeFile(desktop.filePath(QStringLiteral("org.lectoria.Lectoria.xml")));
    QVERIFY2(mimeFile.open(QIODevice::ReadOnly), qPrintable(mimeFile.fileName()));
    const QString mimeXml = QString::fromUtf8(mimeFile.readAll());
    QVERIFY(mimeXml.contains(QStringLiteral("<glob pattern=\"*.lscr\"/>")));
    QVERIFY(mimeXml.contains(identifier));
    // The type attribute of the first mime-type element is captured, and the desktop entry must
    // list that same type.
    const QRegularExpression mimeTypeName(QStringLiteral("<mime-type type=\"([^\"]+)\">"));
    const QString mimeType = mimeTypeName.match(mimeXml).captured(1);
    QVERIFY(!mimeType.isEmpty());

    QFile desktopFile(desktop.filePath(QStringLiteral("org.lectoria.Lectoria.desktop")));
    QVERIFY2(desktopFile.open(QIODevice::ReadOnly), qPrintable(desktopFile.fileName()));
    const QString entry = QString::fromUtf8(desktopFile.readAll());
    // The leading newline makes the key start a line, and the ';' ends the type's entry in the
    // list.
    QVERIFY(entry.contains(QStringLiteral("\nMimeType=") + mimeType + QLatin1Char(';')));
    // %F hands the launched program the opened files' paths.
    QVERIFY(entry.contains(QStringLiteral("\nExec=lectoria %F\n")));
}

void TestFileTypes::dialogFilter_data() {
    // It is static so the pointer given to registerType stays valid after this function returns.
    static DocumentType twoKinds;
    twoKinds.name = QStringLiteral("Two Kinds");
    twoKinds.extensions = {QStringLiteral(".one"), QStringLiteral(".two")};
    LectoriaFileTypes::registerType(&twoKinds);

    QTest::addColumn<QString>("typeName");
    QTest::addColumn<QString>("filter");
    QTest::newRow("Scraps") << "Scraps"
                            << "Scraps (*.lscr)";
    QTest::newRow("Text") << "Text"
                          << "Text (*.txt)";
    QTest::newRow("several extensions") << "Two Kinds"
                                        << "Two Kinds (*.one *.two)";
    // Names are matched with case: "scraps" finds nothing, so the filter is empty.
    QTest::newRow("name in other case") << "scraps" << QString();
    QTest::newRow("unknown name") << "Pictures" << QString();
    QTest::newRow("empty name") << "" << QString();
}

void TestFileTypes::dialogFilter() {
    QFETCH(QString, typeName);
    QFETCH(QString, filter);
    QCOMPARE(LectoriaFileTypes::dialogFilter(typeName), filter);
}

void TestFileTypes::fileIsOfType_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("isOfType");
    QTest::newRow("text file") << "/home/reader/John 3.txt"
                               << "Text" << true;
    // Extensions match without regard to case.
    QTest::newRow("extension in capitals") << "NOTES.TXT"
                                           << "Text" << true;
    QTest::newRow("scraps file") << "board.lscr"
                                 << "Scraps" << true;
    QTest::newRow("scraps file is not text") << "board.lscr"
                                             << "Text" << false;
    QTest::newRow("text file is not scraps") << "notes.txt"
                                             << "Scraps" << false;
    // Only the last extension counts, so board.lscr.txt is Text.
    QTest::newRow("last extension counts") << "board.lscr.txt"
                                           << "Text" << true;
    QTest::newRow("extension not last") << "notes.txt.bak"
                                        << "Text" << false;
    // The whole extension must equal ".txt", so ".text" fails even though it starts with the same
    // letters.
    QTest::newRow("longer extension") << "notes.text"
                                      << "Text" << false;
    QTest::newRow("extension without full stop") << "notestxt"
                                                 << "Text" << false;
    // A name that is only the extension does not count as a file of that type.
    QTest::newRow("nothing but the extension") << "/tmp/.txt"
                                               << "Text" << false;
    // A trailing slash marks a folder, which has no file name to match.
    QTest::newRow("folder path") << "/tmp/notes.txt/"
                                 << "Text" << false;
    QTest::newRow("unknown type") << "notes.txt"
                                  << "Plain" << false;
}

void TestFileTypes::fileIsOfType() {
    QFETCH(QString, path);
    QFETCH(QString, typeName);
    QFETCH(bool, isOfType);
    QCOMPARE(LectoriaFileTypes::fileIsOfType(path, typeName), isOfType);
}

void TestFileTypes::dropOffersFileOfType_data() {
    // A folder with a text file's name checks that folders are refused whatever their name.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.txt")));
    const auto local = [this](const char* name) {
        return QUrl::fromLocalFile(QDir(m_dir.path()).filePath(QString::fromLatin1(name)));
    };

    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("typeName");
    QTest::addColumn<bool>("accepted");
    // None of these files is created, so acceptance does not depend on the file existing.
    QTest::newRow("text file") << QList<QUrl>{local("a.txt")} << "Text" << true;
    QTest::newRow("scraps file") << QList<QUrl>{local("a.lscr")} << "Scraps" << true;
    QTest::newRow("file of another type") << QList<QUrl>{local("a.lscr")} << "Text" << false;
    // Only the first URL decides; a matching second file does not help.
    QTest::newRow("first file decides, not it")
        << QList<QUrl>{local("a.lscr"), local("b.txt")} << "Text" << false;
    QTest::newRow("first file decides, it is")
        << QList<QUrl>{local("b.txt"), local("a.lscr")} << "Text" << true;
    // A URL that is not a local file is refused even with a matching extension.
    QTest::newRow("remote address")
        << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.txt"))} << "Text" << false;
    QTest::newRow("folder named like a text file")
        << QList<QUrl>{local("folder.txt")} << "Text" << false;
    QTest::newRow("no files") << QList<QUrl>{} << "Text" << false;
}

void TestFileTypes::dropOffersFileOfType() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, typeName);
    QFETCH(bool, accepted);
    QMimeData data;
    // Text is present in every row, so the "no files" row shows that text alone does not count as
    // a file.
    data.setText(QStringLiteral("In the beginning"));
    if (!urls.isEmpty())
        data.setUrls(urls);
    QCOMPARE(LectoriaFileTypes::dropOffersFileOfType(data, typeName), accepted);
}

QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
