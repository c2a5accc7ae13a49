/*
 * Pins the scrap line format, where each field's UTF-8 bytes are Base64-encoded, the two encodings
 * are joined by one NUL, and the result is Base64-encoded again into a single line. The test
 * functions come in pairs: a _data function builds a table of named rows, and the body of the same
 * name fetches one row at a time with QFETCH. The rows cover exact encoding against fixed lines,
 * forms that decoding tolerates, lines it must refuse without touching the scrap, the byte-level
 * reader's handling of bad UTF-8, and edits of one field.
 */
#include "scrapboard/Scrap.h"

#include <QtTest>

// Lines below were produced by an independent Base64 encoder, so they pin the file format.
class TestScrap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each xxx_data slot runs before the slot of the same name, and that slot then runs once per
    // row it adds.
    void encodeAndDecode_data();
    void encodeAndDecode();
    void longTextStaysOneLine();
    void decodeAcceptsLenientForms_data();
    void decodeAcceptsLenientForms();
    void malformedLineChangesNothing_data();
    void malformedLineChangesNothing();
    void bytesReadWhereTheTextsSplit_data();
    void bytesReadWhereTheTextsSplit();
    void editingOneTextKeepsTheOther_data();
    void editingOneTextKeepsTheOther();
};

// Builds a field that holds a NUL, the same character the outer layer splits on, so a round trip
// proves the split happens on the Base64 form, where a NUL cannot occur.
static QString withNul(const char* before, const char* after) {
    return QString::fromUtf8(before) + QChar(0) + QString::fromUtf8(after);
}

void TestScrap::encodeAndDecode_data() {
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    // Rows check that the encoding is exact, not just that it round-trips; any change to the
    // alphabet, the padding or the separator fails here.
    QTest::newRow("abc/abc") << "abc"
                             << "abc"
                             << "WVdKagBZV0pq";
    // Both fields empty still gives a line, because the NUL separator alone is encoded.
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

// One row is checked three ways: encoding, decoding through the constructor, and decoding over a
// scrap that already holds other values.
void TestScrap::encodeAndDecode() {
    QFETCH(QString, citation);
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(Scrap(citation, text).encode(), line);

    const Scrap fromLine(line);
    QCOMPARE(fromLine.citation(), citation);
    QCOMPARE(fromLine.text(), text);

    // decode must replace both old fields, so stale values from the previous contents would show
    // up here.
    Scrap overwritten("old citation", "old text");
    overwritten.decode(line);
    QCOMPARE(overwritten.citation(), citation);
    QCOMPARE(overwritten.text(), text);
}

// The encoded line must be pure Base64 on one line, since the file format is one scrap per line.
void TestScrap::longTextStaysOneLine() {
    // Far beyond the 76 columns at which wrapping encoders break their output.
    QString text;
    for (int i = 0; i < 2000; ++i)
        text += QString::fromUtf8("In the beginning was the Word, 𝄞 é\n");
    const QString citation = QString(300, QChar(u'J'));
    const QString line = Scrap(citation, text).encode();

    static const QRegularExpression base64Only("^[A-Za-z0-9+/]+=*$");
    QVERIFY(base64Only.match(line).hasMatch());
    // (n + 2) / 3 * 4 is the padded Base64 length of n bytes. The citation is 300 bytes, giving
    // 400; the text is 2000 × 39 bytes = 78000, giving 104000; inner is 400 + 1 + 104000 = 104401,
    // so the line is 139204 characters.
    const qsizetype inner =
        (citation.toUtf8().size() + 2) / 3 * 4 + 1 + (text.toUtf8().size() + 2) / 3 * 4;
    QCOMPARE(line.size(), (inner + 2) / 3 * 4);

    const Scrap back(line);
    QCOMPARE(back.citation(), citation);
    QCOMPARE(back.text(), text);
}

// Trailing whitespace, including CR LF, is trimmed, and padding may be missing or partial on
// either layer.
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
    // Unpadded inner fields decode as if the padding were present.
    QTest::newRow("inner fill left out") << "WVEAWVdJ"
                                         << "a"
                                         << "ab";
    QTest::newRow("inner fill partly left out") << "WVE9AFlXST0="
                                                << "a"
                                                << "ab";
}

// Fresh scraps are used here, so these rows only show that the lenient forms give the expected
// fields.
void TestScrap::decodeAcceptsLenientForms() {
    QFETCH(QString, line);
    QFETCH(QString, citation);
    QFETCH(QString, text);
    const Scrap scrap(line);
    QCOMPARE(scrap.citation(), citation);
    QCOMPARE(scrap.text(), text);
}

// Each row breaks the format in exactly one way, at the outer layer or inside one inner field.
// Every one must be refused whole.
void TestScrap::malformedLineChangesNothing_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("empty") << "";
    QTest::newRow("white space only") << " \t ";
    QTest::newRow("no NUL inside") << "YWJj";
    // Three fields count as malformed; a line must split into exactly two.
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
    // Padding whose unused low bits are not zero is refused, so each scrap has only one accepted
    // spelling.
    QTest::newRow("unused bits set") << "AB==";
    QTest::newRow("inner citation not Base64") << "QEAAWVdKag==";
    QTest::newRow("inner text not Base64") << "WVdKagBAQA==";
    QTest::newRow("inner fill beyond a multiple of four") << "WVE9PT0AWVdKag==";
    QTest::newRow("inner unused bits set") << "WVI9PQBZV0pq";
    QTest::newRow("inner blank") << "WVcgSmoAWVdKag==";
}

// A refused line leaves an existing scrap as it was, and gives a scrap built from it empty fields.
void TestScrap::malformedLineChangesNothing() {
    QFETCH(QString, line);
    Scrap kept("kept citation", "kept text");
    kept.decode(line);
    QCOMPARE(kept.citation(), QStringLiteral("kept citation"));
    QCOMPARE(kept.text(), QStringLiteral("kept text"));

    const Scrap fresh(line);
    // QString compares equal when null or empty, so either passes.
    QCOMPARE(fresh.citation(), QString());
    QCOMPARE(fresh.text(), QString());
}

// Both texts share one string: where the citation ends in it must follow the decoded characters,
// not the bytes, when bytes read as replacement characters or a character spans several bytes.
void TestScrap::bytesReadWhereTheTextsSplit_data() {
    QTest::addColumn<QByteArray>("citationBytes");
    QTest::addColumn<QByteArray>("textBytes");
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("exact");
    const QString replacement(QChar(0xFFFD));
    QTest::newRow("both empty") << QByteArray() << QByteArray() << QString() << QString() << true;
    QTest::newRow("empty citation") << QByteArray() << QByteArray("a") << QString() << "a" << true;
    QTest::newRow("empty text") << QByteArray("a") << QByteArray() << "a" << QString() << true;
    QTest::newRow("beyond ASCII, both")
        << QByteArray("\xCE\x93\xCE\xAD\xCE\xBD 1") << QByteArray("\xF0\x9F\x98\x80 x")
        << QString::fromUtf8("\xCE\x93\xCE\xAD\xCE\xBD 1")
        << QString::fromUtf8("\xF0\x9F\x98\x80 x") << true;
    // exact is false whenever a byte had to be read as U+FFFD, because then the texts do not hold
    // everything the bytes did.
    QTest::newRow("bad byte in the citation")
        << QByteArray("a\xFF") << QByteArray("text") << "a" + replacement << "text" << false;
    QTest::newRow("bad byte in the text") << QByteArray("cit")
                                          << QByteArray("\xFF"
                                                        "b")
                                          << "cit" << replacement + "b" << false;
    // The citation's cut character must not join the text's first bytes.
    QTest::newRow("citation ends inside a character")
        << QByteArray("a\xC3")
        << QByteArray("\xA9"
                      "b")
        << "a" + replacement << replacement + "b" << false;
    // A field that is only invalid bytes still becomes one replacement character, not nothing.
    QTest::newRow("only a bad byte, empty text")
        << QByteArray("\x80") << QByteArray() << replacement << QString() << false;
}

// Builds the line from raw field bytes, because encode only ever writes valid UTF-8.
void TestScrap::bytesReadWhereTheTextsSplit() {
    QFETCH(QByteArray, citationBytes);
    QFETCH(QByteArray, textBytes);
    QFETCH(QString, citation);
    QFETCH(QString, text);
    QFETCH(bool, exact);
    // The line is built by hand exactly as the format nests: inner Base64 fields, a NUL, then
    // outer Base64.
    const QByteArray line = (citationBytes.toBase64() + '\0' + textBytes.toBase64()).toBase64();
    Scrap scrap("old citation", "old text");
    QByteArray scratch;
    bool lineDone = false;
    // decodeBytes reads the line as bytes, with a scratch buffer supplied by the caller. The
    // callback runs only when the reading is Exact, which is what lineDone records.
    const Scrap::Reading reading = scrap.decodeBytes(line, scratch, [&] { lineDone = true; });
    QCOMPARE(reading, exact ? Scrap::Reading::Exact : Scrap::Reading::Replaced);
    QCOMPARE(lineDone, exact);
    QCOMPARE(scrap.citation(), citation);
    QCOMPARE(scrap.text(), text);
    // The other reading of a line gives the same texts.
    const Scrap fromText{QString::fromLatin1(line)};
    // The QString path must give the same replacement characters at the same split as the byte
    // path.
    QCOMPARE(fromText.citation(), citation);
    QCOMPARE(fromText.text(), text);
}

// Each row edits one field with setCitation or setText and checks that the other field survives,
// including empty fields and a value longer than the old one in bytes.
void TestScrap::editingOneTextKeepsTheOther_data() {
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("editCitation");
    // The new value is the scrap's own other text, seen in place, rather than this one.
    QTest::addColumn<bool>("fromOtherText");
    QTest::addColumn<QString>("value");
    QTest::newRow("citation of a scrap with both") << "John 3:16"
                                                   << "For God" << true << false << "Jn 3:16";
    QTest::newRow("text of a scrap with both") << "John 3:16"
                                               << "For God" << false << false << "So";
    QTest::newRow("citation emptied") << "John 3:16"
                                      << "For God" << true << false << QString();
    QTest::newRow("text emptied") << "John 3:16"
                                  << "For God" << false << false << QString();
    QTest::newRow("citation given to an empty one")
        << QString() << "For God" << true << false << "Jn";
    QTest::newRow("text given to an empty one")
        << "John 3:16" << QString() << false << false << "For";
    QTest::newRow("citation of an empty scrap") << QString() << QString() << true << false << "Jn";
    QTest::newRow("text of an empty scrap") << QString() << QString() << false << false << "For";
    QTest::newRow("longer citation beyond ASCII")
        << "Jn"
        << "For God" << true << false
        << QString::fromUtf8("\xE5\x89\xB5\xE4\xB8\x96\xE8\xA8\x98 1:1");
    // These rows pass a view of the scrap's own other field, so the setter reads from the storage
    // it is writing.
    QTest::newRow("citation from the scrap's own text") << "John 3:16"
                                                        << "For God" << true << true << QString();
    QTest::newRow("text from the scrap's own citation") << "John 3:16"
                                                        << "For God" << false << true << QString();
}

// The expected values are copied into QStrings before the edit, so they cannot change when the
// scrap's storage does.
void TestScrap::editingOneTextKeepsTheOther() {
    QFETCH(QString, citation);
    QFETCH(QString, text);
    QFETCH(bool, editCitation);
    QFETCH(bool, fromOtherText);
    QFETCH(QString, value);
    Scrap scrap(citation, text);
    // Any kept line number works here; an edit must reset it to -1.
    scrap.setKeptLine(7);
    // value takes a copy of the source field up front, because the view passed below points into
    // the scrap itself.
    if (fromOtherText)
        value = editCitation ? text : citation;
    if (editCitation)
        scrap.setCitation(fromOtherText ? scrap.text() : QStringView(value));
    else
        scrap.setText(fromOtherText ? scrap.citation() : QStringView(value));
    const QString wantCitation = editCitation ? value : citation;
    const QString wantText = editCitation ? text : value;
    QCOMPARE(scrap.citation(), wantCitation);
    QCOMPARE(scrap.text(), wantText);
    // Editing drops the kept line, so the saved file writes the scrap from its fields and not from
    // the line it was read from.
    QCOMPARE(scrap.keptLine(), -1);
    // What is saved reads back as the edited scrap.
    const Scrap back(scrap.encode());
    // Encoding after the edit, then decoding, must give exactly the edited fields.
    QCOMPARE(back.citation(), wantCitation);
    QCOMPARE(back.text(), wantText);
}

// The tests touch no widgets, so they run without a GUI application.
QTEST_GUILESS_MAIN(TestScrap)
#include "tst_scrap.moc"
