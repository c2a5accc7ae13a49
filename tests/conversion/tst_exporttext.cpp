/*
 * Checks ExportText::buildExportScripture with a data-driven Qt test: each row gives a scripture
 * text, a citation and the expected result, and the test slot compares the function's output with
 * it. The rows pin down how the result is built. The scripture is kept exactly as given, and the
 * citation is trimmed and dropped when blank. Otherwise it is wrapped in parentheses and appended
 * after a line feed.
 */
#include "conversion/ExportText.h"

#include <QtTest>

class TestExportText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buildExportScripture_data();
    void buildExportScripture();
};

void TestExportText::buildExportScripture_data() {
    QTest::addColumn<QString>("scripture");
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no citation") << "For God so loved."
                                 << ""
                                 << "For God so loved.";
    QTest::newRow("blank citation") << "For God so loved."
                                    << " \t "
                                    << "For God so loved.";
    QTest::newRow("citation trimmed, on its own line") << "For God so loved."
                                                       << "  John 3:16 "
                                                       << "For God so loved.\n(John 3:16)";
    // Parentheses already in the citation are not stripped, so a second pair is wrapped around
    // them.
    QTest::newRow("parentheses doubled") << "x"
                                         << "(John 3:16)"
                                         << "x\n((John 3:16))";
    // The line feed is added even when the scripture is empty, so the result starts with it.
    QTest::newRow("empty scripture with a citation") << ""
                                                     << "John 3:16"
                                                     << "\n(John 3:16)";
    // Trailing blanks and inner line feeds of the scripture survive, so only the citation is
    // trimmed.
    QTest::newRow("scripture taken unchanged") << "a\nb "
                                               << "c"
                                               << "a\nb \n(c)";
}

void TestExportText::buildExportScripture() {
    QFETCH(QString, scripture);
    QFETCH(QString, citation);
    QFETCH(QString, expected);
    QCOMPARE(ExportText::buildExportScripture(scripture, citation), expected);
}

QTEST_GUILESS_MAIN(TestExportText)
#include "tst_exporttext.moc"
