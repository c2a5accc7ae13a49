/*
 * Tests the process-wide book table that BookCitation builds. They check that it is empty before
 * initialize, that it holds 66 full names in canonical order with their positions as lookup
 * values, and that initialize rebuilds it after addBook has changed it. The slots share that state
 * and run in declaration order. So emptyBeforeInitialize must stay first, and lookup relies on
 * table having called initialize.
 */
#include "conversion/BookCitation.h"

#include <QtTest>

class TestBookCitation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void emptyBeforeInitialize();
    void table();
    void lookup_data();
    void lookup();
    void initializeAgainRebuildsTheSameTable();
    void addBookOverwritesAnExistingName();
};

void TestBookCitation::emptyBeforeInitialize() {
    QVERIFY(BookCitation::bookList().isEmpty());
    QVERIFY(BookCitation::bookLookup().isEmpty());
    QVERIFY(!BookCitation::re());
}

void TestBookCitation::table() {
    BookCitation::initialize();
    const QList<BookName>& books = BookCitation::bookList();
    QCOMPARE(books.size(), 66);
    QCOMPARE(books.first().name, QStringLiteral("Genesis"));
    QCOMPARE(books.last().name, QStringLiteral("Revelation"));
    QCOMPARE(BookCitation::bookLookup().size(), 66);
    QSet<QString> folded;
    // Each name must map back to its own position, and no book carries an abbreviation after
    // initialize.
    for (int i = 0; i < books.size(); ++i) {
        QCOMPARE(BookCitation::bookLookup().value(books.at(i).name, -1), i);
        QVERIFY(books.at(i).abreviation.isEmpty());
        folded.insert(books.at(i).name.toLower());
    }
    QCOMPARE(folded.size(), 66); // distinct even without regard to case
    QVERIFY(BookCitation::re());
    QVERIFY(BookCitation::re()->pattern().isEmpty());
}

void TestBookCitation::lookup_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("position");
    QTest::newRow("Genesis") << "Genesis" << 0;
    QTest::newRow("Ruth") << "Ruth" << 7;
    QTest::newRow("Song of Solomon") << "Song of Solomon" << 21;
    QTest::newRow("Malachi") << "Malachi" << 38;
    QTest::newRow("Matthew") << "Matthew" << 39;
    QTest::newRow("John") << "John" << 42;
    QTest::newRow("1 John") << "1 John" << 61;
    QTest::newRow("2 John") << "2 John" << 62;
    QTest::newRow("3 John") << "3 John" << 63;
    QTest::newRow("Revelation") << "Revelation" << 65;
    // Lookup is keyed by full names only, so an abbreviation misses and gives the default -1.
    QTest::newRow("abbreviation unknown") << "Gen." << -1;
}

void TestBookCitation::lookup() {
    QFETCH(QString, name);
    QFETCH(int, position);
    QCOMPARE(BookCitation::bookLookup().value(name, -1), position);
}

// Calling initialize a second time must not append a second copy of the 66 books.
void TestBookCitation::initializeAgainRebuildsTheSameTable() {
    BookCitation::initialize();
    QCOMPARE(BookCitation::bookList().size(), 66);
    QCOMPARE(BookCitation::bookLookup().value("Revelation"), 65);
    QVERIFY(BookCitation::re());
}

void TestBookCitation::addBookOverwritesAnExistingName() {
    // addBook appends even when the name is already there. The list grows to 67 and the lookup for
    // "Ruth" moves to the new entry, 66.
    BookCitation::addBook("Ruth", "Ru");
    QCOMPARE(BookCitation::bookList().size(), 67);
    QCOMPARE(BookCitation::bookLookup().value("Ruth"), 66);
    QCOMPARE(BookCitation::bookList().last().abreviation, QStringLiteral("Ru"));
    // Rebuilding puts "Ruth" back at 7, which leaves the shared table as later code expects it.
    BookCitation::initialize();
    QCOMPARE(BookCitation::bookLookup().value("Ruth"), 7);
}

QTEST_GUILESS_MAIN(TestBookCitation)
#include "tst_bookcitation.moc"
