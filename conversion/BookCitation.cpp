/*
 * Keeps one shared book table, made on first use; initialize resets it and fills it with the 66
 * names through addBook, and until then re() is null and both collections are empty.
 */
#include "conversion/BookCitation.h"

#include <memory>

namespace BookCitation {

namespace {

// The list gives a book by position, and the hash gives the position by name; addBook keeps the
// two in step.
struct Table {
    QList<BookName> bookList;
    QHash<QString, qint32> bookLookup;
    std::unique_ptr<QRegularExpression> re;
};

Table& table() {
    static Table instance;
    return instance;
}

constexpr const char* bookNames[] = {
    "Genesis",
    "Exodus",
    "Leviticus",
    "Numbers",
    "Deuteronomy",
    "Joshua",
    "Judges",
    "Ruth",
    "1 Samuel",
    "2 Samuel",
    "1 Kings",
    "2 Kings",
    "1 Chronicles",
    "2 Chronicles",
    "Ezra",
    "Nehemiah",
    "Esther",
    "Job",
    "Psalms",
    "Proverbs",
    "Ecclesiastes",
    "Song of Solomon",
    "Isaiah",
    "Jeremiah",
    "Lamentations",
    "Ezekiel",
    "Daniel",
    "Hosea",
    "Joel",
    "Amos",
    "Obadiah",
    "Jonah",
    "Micah",
    "Nahum",
    "Habakkuk",
    "Zephaniah",
    "Haggai",
    "Zechariah",
    "Malachi",
    "Matthew",
    "Mark",
    "Luke",
    "John",
    "Acts",
    "Romans",
    "1 Corinthians",
    "2 Corinthians",
    "Galatians",
    "Ephesians",
    "Philippians",
    "Colossians",
    "1 Thessalonians",
    "2 Thessalonians",
    "1 Timothy",
    "2 Timothy",
    "Titus",
    "Philemon",
    "Hebrews",
    "James",
    "1 Peter",
    "2 Peter",
    "1 John",
    "2 John",
    "3 John",
    "Jude",
    "Revelation",
};

// Holds the name list at exactly 66 entries if it is edited.
static_assert(std::size(bookNames) == 66);

} // namespace

void initialize() {
    Table& t = table();
    // A new pattern object with no pattern replaces any earlier one, so re() is non-null from here
    // on.
    t.re = std::make_unique<QRegularExpression>();
    t.bookLookup = QHash<QString, qint32>();
    t.bookList.clear();
    for (const char* name : bookNames)
        addBook(QString::fromLatin1(name), QString());
}

void addBook(const QString& name, const QString& abreviation) {
    Table& t = table();
    t.bookList.append(BookName(name, abreviation));
    // The index is the list size less one: Genesis, appended first, gets 0 and Revelation 65; a
    // repeated name keeps both rows but the hash points at the later one.
    t.bookLookup.insert(name, qint32(t.bookList.size() - 1));
}

const QList<BookName>& bookList() {
    return table().bookList;
}

const QHash<QString, qint32>& bookLookup() {
    return table().bookLookup;
}

const QRegularExpression* re() {
    return table().re.get();
}

} // namespace BookCitation
