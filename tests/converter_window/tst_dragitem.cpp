// How a drop is read: real text, or the first dragged file, told apart from the file addresses
// that Qt offers as text beside every file drag.

#include "converter_window/layout/DragItem.h"

#include <QMimeData>
#include <QtTest>

// Checks how DragItem::fromMimeData reads a drop, with cases ranging from plain text to file drags
// whose text only repeats the files' addresses. QtTest calls readsTextOrFile_data first; each of
// its rows builds a QMimeData in readsTextOrFile, which then compares hasText, text, hasFile and
// filePath with the row. nothingToRead covers a drop in an unknown format and a null pointer.
class TestDragItem : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTextOrFile_data();
    void readsTextOrFile();
    void nothingToRead();
};

// Each row gives the drag's text and URLs, then the expected result; an empty file column means no
// file is expected.
void TestDragItem::readsTextOrFile_data() {
    QTest::addColumn<QString>("text"); // null: no text/plain at all
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<bool>("hasText");
    QTest::addColumn<QString>("takenText");
    QTest::addColumn<QString>("file");

    const QString a = QStringLiteral("/tmp/a.txt");
    const QString b = QStringLiteral("/tmp/b.txt");
    const QString aUrl = QUrl::fromLocalFile(a).toString();
    const QString verse = QStringLiteral("  In the beginning\r\nGod created. ");

    QTest::newRow("plain text, kept as it is") << verse << QStringList() << true << verse << "";
    // An empty but non-null string still sets text/plain and is expected to count as text.
    QTest::newRow("empty text") << QString("") << QStringList() << true << QString("") << "";
    QTest::newRow("file without text") << QString() << QStringList{aUrl} << false << "" << a;
    QTest::newRow("file with its address as text") << aUrl << QStringList{aUrl} << false << "" << a;
    QTest::newRow("file with its path as text") << a + "\r\n"
                                                << QStringList{aUrl} << false << "" << a;
    QTest::newRow("two files, both addresses as text")
        << aUrl + "\n" + QUrl::fromLocalFile(b).toString()
        << QStringList{aUrl, QUrl::fromLocalFile(b).toString()} << false << "" << a;
    // Only blanks beside a file is expected to read as no text.
    QTest::newRow("file with blank text")
        << QString("  \n") << QStringList{aUrl} << false << "" << a;
    // Text that is not the files' addresses is kept, and the file is still taken.
    QTest::newRow("real text beside a file") << verse << QStringList{aUrl} << true << verse << a;
    QTest::newRow("web link is text")
        << "https://example.org/x.txt" << QStringList{"https://example.org/x.txt"} << true
        << "https://example.org/x.txt"
        << "";
    // Only the first item counts: a link first makes the drag Qt's text of its addresses.
    QTest::newRow("first item not a file") << QString() << QStringList{"https://example.org/", aUrl}
                                           << true << "https://example.org/\n" + aUrl + "\n"
                                           << "";
}

void TestDragItem::readsTextOrFile() {
    QFETCH(QString, text);
    QFETCH(QStringList, urls);
    QFETCH(bool, hasText);
    QFETCH(QString, takenText);
    QFETCH(QString, file);
    QMimeData data;
    QList<QUrl> list;
    for (const QString& u : urls)
        list.append(QUrl(u));
    // Rows without URLs leave the drag with no URL list at all.
    if (!list.isEmpty())
        data.setUrls(list);
    // A null text column skips setText entirely.
    if (!text.isNull())
        data.setText(text);
    const DragItem item = DragItem::fromMimeData(&data);
    QCOMPARE(item.hasText(), hasText);
    // Rows expecting no text put an empty takenText, so text() is compared only when text is
    // expected.
    if (hasText)
        QCOMPARE(item.text(), takenText);
    QCOMPARE(item.hasFile(), !file.isEmpty());
    QCOMPARE(item.filePath(), file);
}

void TestDragItem::nothingToRead() {
    QMimeData data;
    // A zero byte in an unrelated format must give neither text nor file.
    data.setData(QStringLiteral("public.data"), QByteArray("x\0y", 3));
    const DragItem item = DragItem::fromMimeData(&data);
    QVERIFY(!item.hasText());
    QVERIFY(!item.hasFile());
    QVERIFY(!DragItem::fromMimeData(nullptr).hasText());
}

QTEST_GUILESS_MAIN(TestDragItem)
#include "tst_dragitem.moc"
