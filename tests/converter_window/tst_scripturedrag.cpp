// Where the drag button's drag item stands, and the scrap payload it carries.

#include "converter_window/ScriptureDrag.h"

#include <QtTest>

// Checks two helpers of the drag button, row by row: where the dragged item's rectangle lies
// around the press point, and the bytes of the scrap payload. Each slot reads its row's columns
// and compares one call's result with the expected value. No window is shown, so the test runs
// without a GUI.
class TestScriptureDrag : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void itemRect_data();
    void itemRect();
    void payload_data();
    void payload();
};

void TestScriptureDrag::itemRect_data() {
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("32 by 32") << QPoint(10, 12) << QSize(32, 32) << QRect(-6, -4, 32, 32);
    // The picture is centred on the press by whole halves: 31/2 is 15 and 17/2 is 8. The corner is
    // therefore 16-15 by 16-8, that is 1, 8.
    QTest::newRow("odd sizes truncate") << QPoint(16, 16) << QSize(31, 17) << QRect(1, 8, 32, 32);
    QTest::newRow("no picture") << QPoint(7, 9) << QSize(0, 0) << QRect(7, 9, 32, 32);
    QTest::newRow("one point") << QPoint(0, 0) << QSize(1, 1) << QRect(0, 0, 32, 32);
}

void TestScriptureDrag::itemRect() {
    QFETCH(QPoint, press);
    QFETCH(QSize, picture);
    QFETCH(QRect, rect);
    // The rectangle takes the button's size, not the picture's.
    QCOMPARE(ScriptureDrag::itemRect(press, picture, QSize(32, 32)), rect);
}

void TestScriptureDrag::payload_data() {
    QTest::addColumn<QString>("citation");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Citation and text are trimmed, UTF-8 encoded and joined by one NUL byte: 9 bytes, the NUL,
    // then 17 bytes make 27.
    QTest::newRow("both trimmed") << " John 3:16 "
                                  << "For God so loved.\n"
                                  << QByteArray("John 3:16\0For God so loved.", 27);
    QTest::newRow("empty citation starts with NUL") << ""
                                                    << "Text" << QByteArray("\0Text", 5);
    QTest::newRow("inner line ends kept") << "c"
                                          << "a\nb" << QByteArray("c\0a\nb", 5);
    QTest::newRow("UTF-8") << QString::fromUtf8("Genèse") << QString::fromUtf8("créa")
                           << QByteArray("Gen\xc3\xa8se\0cr\xc3\xa9"
                                         "a",
                                         13);
}

void TestScriptureDrag::payload() {
    QFETCH(QString, citation);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ScriptureDrag::payload(citation, text), bytes);
}

QTEST_GUILESS_MAIN(TestScriptureDrag)
#include "tst_scripturedrag.moc"
