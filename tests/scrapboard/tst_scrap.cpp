#include "scrapboard/Scrap.h"

#include <QtTest>

// Lines below were produced by an independent Base64 encoder, so they pin the file format.
class TestScrap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodeAndDecode_data();
    void encodeAndDecode();
    void longTextStaysOneLine();
    void decodeAcceptsLenientForms_data();
    void decodeAcceptsLenientForms();
    void malformedLineChangesNothing_data();
    void malformedLineChangesNothing();
};

static QString withNul(const char* before, const char* after) {
    return QString::fromUtf8(before) + QChar(0) + QString::fromUtf8(after);
}

void TestScrap::encodeAndDecode_data() {
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("abc/abc") << "abc"
                             << "abc"
                             << "WVdKagBZV0pq";
    QTest::newRow("both empty") << ""
                                << ""
                                << "AA==";
    QTest::newRow("empty citation") << ""
                                    << "only text"
                                    << "AGIyNXNlU0IwWlhoMA==";
    QTest::newRow("empty text") << "only citation"
                                << ""
                                << "YjI1c2VTQmphWFJoZEdsdmJnPT0A";
    QTest::newRow("plain verse") << "John 3:16"
                                 << "For God so loved the world"
                                 << "U205b2JpQXpPakUyAFJtOXlJRWR2WkNCemJ5QnNiM1psWkNCMGFHVWdkMj"
                                    "l5YkdRPQ==";
    QTest::newRow("line ends inside")
        << "Ps 23"
        << "line one\nline two\r\nline three\rend"
        << "VUhNZ01qTT0AYkdsdVpTQnZibVVLYkdsdVpTQjBkMjhOQ214cGJtVWdkR2h5WldVTlpXNWs=";
    QTest::newRow("NULs inside") << withNul("a", "b") << withNul("c", "d") << "WVFCaQBZd0Jr";
    QTest::newRow("accented") << QString::fromUtf8("Genèse 1:1")
                              << QString::fromUtf8(
                                     "Au commencement, Dieu créa les cieux et la terre.")
                              << "UjJWdXc2aHpaU0F4T2pFPQBRWFVnWTI5dGJXVnVZMlZ0Wlc1MExDQkVhV1YxSU"
                                 "dOeXc2bGhJR3hsY3lCamFXVjFlQ0JsZENCc1lTQjBaWEp5WlM0PQ==";
    QTest::newRow("CJK") << QString::fromUtf8("創世記 1:1")
                         << QString::fromUtf8("はじめに神は天と地とを創造された。")
                         << "NVltMTVMaVc2S2lZSURFNk1RPT0ANDRHdjQ0R1k0NEtCNDRHcjU2V2U0NEd2NWFTcD"
                            "Q0R281Wnl3NDRHbzQ0S1M1WW0xNllDZzQ0R1Y0NEtNNDRHZjQ0Q0M=";
    QTest::newRow("outside the BMP")
        << QString::fromUtf8("🎵 Ps 150")
        << QString::fromUtf8("Praise him 𝄞 with the sound of the trumpet 🎺")
        << "OEorT3RTQlFjeUF4TlRBPQBVSEpoYVhObElHaHBiU0R3bllTZUlIZHBkR2dnZEdobElITnZkVzVrSUc5bUlI"
           "Um9aU0IwY25WdGNHVjBJUENmanJvPQ==";
    // U+FEFF at the start of a field is text, not a byte-order mark to drop.
    QTest::newRow("leading U+FEFF") << QChar(0xFEFF) + QStringLiteral("Jn 1")
                                    << QChar(0xFEFF) + QStringLiteral("In the beginning")
                                    << "Nzd1L1NtNGdNUT09ADc3dS9TVzRnZEdobElHSmxaMmx1Ym1sdVp3PT0=";
}

void TestScrap::encodeAndDecode() {
    QFETCH(QString, citation);
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(Scrap(citation, text).encode(), line);

    const Scrap fromLine(line);
    QCOMPARE(fromLine.citation, citation);
    QCOMPARE(fromLine.text, text);

    Scrap overwritten("old citation", "old text");
    overwritten.decode(line);
    QCOMPARE(overwritten.citation, citation);
    QCOMPARE(overwritten.text, text);
}

void TestScrap::longTextStaysOneLine() {
    // Far beyond the 76 columns at which wrapping encoders break their output.
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QString::fromUtf8("In the beginning was the Word, 𝄞 é\n");
    const QString citation = QString(300, QChar(u'J'));
    const QString line = Scrap(citation, text).encode();

    static const QRegularExpression base64Only("^[A-Za-z0-9+/]+=*$");
    QVERIFY(base64Only.match(line).hasMatch());
    const qsizetype inner =
        (citation.toUtf8().size() + 2) / 3 * 4 + 1 + (text.toUtf8().size() + 2) / 3 * 4;
    QCOMPARE(line.size(), (inner + 2) / 3 * 4);

    const Scrap back(line);
    QCOMPARE(back.citation, citation);
    QCOMPARE(back.text, text);
}

void TestScrap::decodeAcceptsLenientForms_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::newRow("white space around") << " \t WVdKagBZV0pq \r\n"
                                        << "abc"
                                        << "abc";
    QTest::newRow("outer fill left out") << "AA"
                                         << ""
                                         << "";
    QTest::newRow("outer fill partly left out") << "AA="
                                                << ""
                                                << "";
    QTest::newRow("inner fill left out") << "WVEAWVdJ"
                                         << "a"
                                         << "ab";
    QTest::newRow("inner fill partly left out") << "WVE9AFlXST0="
                                                << "a"
                                                << "ab";
}

void TestScrap::decodeAcceptsLenientForms() {
    QFETCH(QString, line);
    QFETCH(QString, citation);
    QFETCH(QString, text);
    const Scrap scrap(line);
    QCOMPARE(scrap.citation, citation);
    QCOMPARE(scrap.text, text);
}

void TestScrap::malformedLineChangesNothing_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    QTest::newRow("white space only") << " \t ";
    QTest::newRow("no NUL inside") << "YWJj";
    QTest::newRow("two NULs inside") << "WVE9PQBZUT09AFlRPT0=";
    QTest::newRow("character outside the alphabet") << "WVdK*gBZV0pq";
    QTest::newRow("URL-safe alphabet") << "WVdK_gBZV0pq";
    QTest::newRow("blank inside") << "WVdK agBZV0pq";
    QTest::newRow("non-ASCII character") << QString::fromUtf8("WVdKagBZV0pqé");
    QTest::newRow("stray last character") << "WVdKagBZV0pqQ";
    QTest::newRow("fill beyond a multiple of four") << "AA===";
    QTest::newRow("fill after a full group") << "WVdKagBZV0pq=";
    QTest::newRow("fill inside") << "AA=A";
    QTest::newRow("data after fill") << "AA==AA==";
    QTest::newRow("fill only") << "====";
    QTest::newRow("unused bits set") << "AB==";
    QTest::newRow("inner citation not Base64") << "QEAAWVdKag==";
    QTest::newRow("inner text not Base64") << "WVdKagBAQA==";
    QTest::newRow("inner fill beyond a multiple of four") << "WVE9PT0AWVdKag==";
    QTest::newRow("inner unused bits set") << "WVI9PQBZV0pq";
    QTest::newRow("inner blank") << "WVcgSmoAWVdKag==";
}

void TestScrap::malformedLineChangesNothing() {
    QFETCH(QString, line);
    Scrap kept("kept citation", "kept text");
    kept.decode(line);
    QCOMPARE(kept.citation, QStringLiteral("kept citation"));
    QCOMPARE(kept.text, QStringLiteral("kept text"));

    const Scrap fresh(line);
    QCOMPARE(fresh.citation, QString());
    QCOMPARE(fresh.text, QString());
}

QTEST_GUILESS_MAIN(TestScrap)
#include "tst_scrap.moc"
