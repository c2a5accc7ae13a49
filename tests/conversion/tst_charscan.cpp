// The character scan that passes over text several characters at a time must find exactly the
// first character that a scan of one character at a time finds, wherever it lies.

#include "conversion/CharScan.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Reference answer. It returns the first index from `from` whose code lies in lo..hi, or is at
// least 128 when beyond is set. It returns text.size() when nothing matches, including when from
// equals the size.
qsizetype plainFind(const QList<char16_t>& text, qsizetype from, char16_t lo, char16_t hi,
                    bool beyond) {
    for (qsizetype i = from; i < text.size(); ++i)
        if ((text[i] >= lo && text[i] <= hi) || (beyond && text[i] >= 128))
            return i;
    return text.size();
}

} // namespace

class TestCharScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findsWhatAPlainScanFinds_data();
    void findsWhatAPlainScanFinds();
};

void TestCharScan::findsWhatAPlainScanFinds_data() {
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<bool>("beyond");
    QTest::newRow("digits") << int(u'0') << int(u'9') << false;
    QTest::newRow("capitals or beyond ASCII") << int(u'A') << int(u'Z') << true;
    QTest::newRow("controls and blank") << int(u'\t') << int(u' ') << false;
    QTest::newRow("one code") << int(u'~') << int(u'~') << false;
}

void TestCharScan::findsWhatAPlainScanFinds() {
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(bool, beyond);
    // Codes near the edges of the range, of ASCII and of the lanes, mostly letters in between.
    const QList<char16_t> edges = {char16_t(lo - 1),
                                   char16_t(lo),
                                   char16_t(hi),
                                   char16_t(hi + 1),
                                   0x7F,
                                   0x80,
                                   0xFF,
                                   0x100,
                                   0x7FFF,
                                   0x8000,
                                   char16_t(0x8000 + lo),
                                   0xFFFF,
                                   char16_t(lo | 0x100),
                                   0};
    // A fixed seed, so a failing text comes back the same on every run.
    QRandomGenerator random(12345);
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 39, so empty texts are tested too.
        QList<char16_t> text(random.bounded(0, 40));
        // One code in eight comes from edges. The filler letters 'a' to 'z' lie outside every
        // tested range and below 128, so every match is an edge code.
        for (char16_t& c : text)
            c = random.bounded(8) == 0 ? edges[random.bounded(edges.size())]
                                       : char16_t(u'a' + random.bounded(26));
        // Every start is tried, including text.size() itself, where both scans must report the
        // end.
        for (qsizetype from = 0; from <= text.size(); ++from) {
            const qsizetype found = CharScan::findInRange(text.constData(), from, text.size(),
                                                          char16_t(lo), char16_t(hi), beyond);
            QCOMPARE(found, plainFind(text, from, char16_t(lo), char16_t(hi), beyond));
        }
    }
}

QTEST_GUILESS_MAIN(TestCharScan)
#include "tst_charscan.moc"
