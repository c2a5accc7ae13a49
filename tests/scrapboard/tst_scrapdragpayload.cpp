// The scrap drag payload as the converter window writes it and a scrapboard reads it.

#include "scrapboard/ScrapDragPayload.h"

#include <QtTest>

class TestScrapDragPayload : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodeThenParse_data();
    void encodeThenParse();
    void parseAnyBytes_data();
    void parseAnyBytes();
};

// What goes in, the bytes that travel, and what arrives.
void TestScrapDragPayload::encodeThenParse_data() {
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("citationRead");
    QTest::addColumn<QString>("textRead");
    // Encode trims both ends of each string before joining them with one NUL: 9 bytes of citation,
    // the NUL and 17 bytes of text give the 27 bytes.
    QTest::newRow("both trimmed") << " John 3:16 "
                                  << "For God so loved.\n"
                                  << QByteArray("John 3:16\0For God so loved.", 27) << "John 3:16"
                                  << "For God so loved.";
    QTest::newRow("empty citation") << ""
                                    << "Text" << QByteArray("\0Text", 5) << ""
                                    << "Text";
    QTest::newRow("empty text") << "Ps 23"
                                << "  " << QByteArray("Ps 23\0", 6) << "Ps 23"
                                << "";
    // Trimming touches only the ends, so the CR LF inside the text travels as it is.
    QTest::newRow("inner line ends kept") << "c"
                                          << "a\r\nb" << QByteArray("c\0a\r\nb", 6) << "c"
                                          << "a\r\nb";
    // Strings go out as UTF-8: "Genèse" takes 7 bytes and "créa" 5, so with the NUL the payload is
    // 13; the literal is split so the escape \xa9 does not swallow the "a" after it.
    QTest::newRow("UTF-8") << QString::fromUtf8("Genèse") << QString::fromUtf8("créa")
                           << QByteArray("Gen\xc3\xa8se\0cr\xc3\xa9"
                                         "a",
                                         13)
                           << QString::fromUtf8("Genèse") << QString::fromUtf8("créa");
}

// Checks the exact bytes encode writes, then that parse turns those same bytes back into the
// trimmed strings.
void TestScrapDragPayload::encodeThenParse() {
    QFETCH(QString, citation);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, citationRead);
    QFETCH(QString, textRead);
    const QByteArray encoded = ScrapDragPayload::encode(citation, text);
    QCOMPARE(encoded, bytes);
    const ScrapDragPayload::Parsed parsed = ScrapDragPayload::parse(encoded);
    QCOMPARE(parsed.citation, citationRead);
    QCOMPARE(parsed.text, textRead);
}

// Raw data of the payload's type from anywhere still gives exactly one scrap.
void TestScrapDragPayload::parseAnyBytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    // With no NUL, every byte is read as the citation.
    QTest::newRow("no NUL: all citation") << QByteArray("just bytes") << "just bytes"
                                          << "";
    // Parse splits at the first NUL and cuts the text at the next one, so "lost" is dropped.
    QTest::newRow("second NUL ends the text") << QByteArray("c\0t\0lost", 8) << "c"
                                              << "t";
    // Empty input gives an empty citation and text rather than failing.
    QTest::newRow("nothing") << QByteArray() << ""
                             << "";
    // Parse trims nothing; only encode does.
    QTest::newRow("untrimmed as it came") << QByteArray(" c \0 t ", 7) << " c "
                                          << " t ";
}

void TestScrapDragPayload::parseAnyBytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, citation);
    QFETCH(QString, text);
    const ScrapDragPayload::Parsed parsed = ScrapDragPayload::parse(bytes);
    QCOMPARE(parsed.citation, citation);
    QCOMPARE(parsed.text, text);
}

QTEST_GUILESS_MAIN(TestScrapDragPayload)
#include "tst_scrapdragpayload.moc"
