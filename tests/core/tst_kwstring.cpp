/*
 * Tests for the text helpers of KwString and KwMisc: character-class checks on a string, splitting
 * a name at its last full stop, reading and writing colours as text, and writing booleans. Each
 * `_data` slot fills a table whose rows QtTest feeds one by one to the slot of the same name,
 * which compares the helper's answer with the row. No test needs a window, so QTEST_GUILESS_MAIN
 * runs them without a GUI application.
 */
#include "core/KwMisc.h"
#include "core/KwString.h"

#include <QtTest>

class TestKwString : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void characterClasses_data();
    void characterClasses();
    void prefixAndSuffix_data();
    void prefixAndSuffix();
    void colourText_data();
    void colourText();
    void colourRoundTripDropsAlpha();
    void booleanText();
};

// Only the first character decides: "A12" counts as a letter though digits follow, and " x" does
// not though a letter follows. Only plain ASCII passes. The accented letter, the typographic
// quote, the no-break space, the tab and DEL answer false to all three checks, and the empty
// string does too.
void TestKwString::characterClasses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<bool>("lower");
    QTest::addColumn<bool>("punct");
    QTest::newRow("empty") << "" << false << false << false;
    QTest::newRow("upper then digits") << "A12" << true << false << false;
    QTest::newRow("lower") << "z" << true << true << false;
    QTest::newRow("accented lower") << QString::fromUtf8("é") << false << false << false;
    QTest::newRow("digit") << "7" << false << false << false;
    QTest::newRow("blank") << " x" << false << false << false;
    QTest::newRow("apostrophe") << "'" << false << false << true;
    QTest::newRow("hyphen") << "-" << false << false << true;
    QTest::newRow("full stop") << "." << false << false << true;
    QTest::newRow("at sign") << "@" << false << false << true;
    QTest::newRow("backquote") << "`" << false << false << true;
    QTest::newRow("tilde") << "~" << false << false << true;
    QTest::newRow("bracket") << "[" << false << false << true;
    QTest::newRow("typographic quote") << QString::fromUtf8("“") << false << false << false;
    QTest::newRow("no-break space") << QString(QChar(0xA0)) << false << false << false;
    QTest::newRow("control") << QString(QChar(9)) << false << false << false;
    QTest::newRow("DEL") << QString(QChar(127)) << false << false << false;
}

void TestKwString::characterClasses() {
    QFETCH(QString, text);
    QFETCH(bool, alpha);
    QFETCH(bool, lower);
    QFETCH(bool, punct);
    QCOMPARE(KwString::isAlpha(text), alpha);
    QCOMPARE(KwString::isLower(text), lower);
    QCOMPARE(KwString::isPunct(text), punct);
}

// The text is split at its last full stop, which is dropped. "Rom. 8.3" gives "Rom. 8" and "3".
// Without a stop the whole text is the prefix and the suffix is empty. A leading stop leaves an
// empty prefix.
void TestKwString::prefixAndSuffix_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("several stops") << "a.b.c"
                                   << "a.b"
                                   << "c";
    QTest::newRow("no stop") << "Lectoria 1"
                             << "Lectoria 1"
                             << "";
    QTest::newRow("leading stop") << ".txt"
                                  << ""
                                  << "txt";
    QTest::newRow("trailing stop") << "notes."
                                   << "notes"
                                   << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("title with stops") << "Rom. 8.3"
                                      << "Rom. 8"
                                      << "3";
}

void TestKwString::prefixAndSuffix() {
    QFETCH(QString, text);
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    QCOMPARE(KwString::getPrefix(text), prefix);
    QCOMPARE(KwString::getSuffix(text), suffix);
}

// Fields are split at single blanks, so "5  7" has an empty second field: green is 0 and blue is
// 7. Each field gives its leading number with any fraction cut off ("1.9" → 1, "12abc" → 12). A
// field that starts with no number gives 0. Fields after the third are ignored.
void TestKwString::colourText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("empty") << "" << 0 << 0 << 0;
    QTest::newRow("two fields") << "10 20" << 10 << 20 << 0;
    QTest::newRow("fractions truncate") << "1.9 2.5 3.99" << 1 << 2 << 3;
    QTest::newRow("double blank empties green") << "5  7" << 5 << 0 << 7;
    QTest::newRow("trailing words ignored") << "1 2 3 4 five" << 1 << 2 << 3;
    QTest::newRow("number then letters") << "12abc 3x 4" << 12 << 3 << 4;
    QTest::newRow("not numbers") << "red green blue" << 0 << 0 << 0;
}

void TestKwString::colourText() {
    QFETCH(QString, text);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    const KwColor c = KwMisc::stringToColor(text);
    QCOMPARE(int(c.red), red);
    QCOMPARE(int(c.green), green);
    QCOMPARE(int(c.blue), blue);
    // The parsed colour's alpha is 0 in every row, even when all three channels are read.
    QCOMPARE(int(c.alpha), 0);
}

// Str writes only red, green and blue separated by blanks. Alpha 77 is lost, so parsing the text
// back gives alpha 0 and not the colour that was written.
void TestKwString::colourRoundTripDropsAlpha() {
    const KwColor c{255, 128, 0, 77};
    QCOMPARE(KwString::Str(c), QStringLiteral("255 128 0"));
    QCOMPARE(KwMisc::stringToColor(KwString::Str(c)), (KwColor{255, 128, 0, 0}));
}

void TestKwString::booleanText() {
    QCOMPARE(KwString::Str(true), QStringLiteral("true"));
    QCOMPARE(KwString::Str(false), QStringLiteral("false"));
}

QTEST_GUILESS_MAIN(TestKwString)
#include "tst_kwstring.moc"
