/*
 * Unit tests for the conversion pipeline. They run convertText end to end under option sets
 * written as short descriptions, and check its handling of line ends and empty input. They also
 * cover the option keys, each step function on its own, and the guard that lets a step fail
 * without losing its input. A last test has convertText survive memory exhaustion in a forked
 * child. optionsFrom turns a description such as "none +titleLines" into ConversionOptions, and
 * each _data slot feeds rows to the slot of the same name through QFETCH.
 */
#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"
#include "conversion/StepGuard.h"

#include <QtTest>

#include <cstdlib>
#include <new>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#endif

using namespace ConversionPipeline;

namespace {

// "all" or "none", then "+key" / "-key" to turn single options on or off.
ConversionOptions optionsFrom(const QString& description) {
    // SkipEmptyParts keeps extra blanks between words from giving empty keys.
    const QStringList words = description.split(u' ', Qt::SkipEmptyParts);
    ConversionOptions options;
    // Any first word other than "all", "none" included, starts with every option off.
    const bool base = words.value(0) == u"all";
    for (const QString& key : ConversionOptions::keys())
        options.set(key, base);
    for (const QString& word : words.mid(1)) {
        // The first character is the sign and is cut off: '+' turns the option on and anything
        // else turns it off. set returns false for an unknown key, and that stops the run, so a
        // mistyped row cannot quietly test other options.
        if (!options.set(word.mid(1), word.startsWith(u'+')))
            qFatal("unknown option in test: %s", qPrintable(word));
    }
    return options;
}

} // namespace

// Qt runs these slots in declaration order, and each _data slot supplies the rows for the slot of
// the same name.
class TestConversionPipeline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertText_data();
    void convertText();
    void emptyInputGivesEmptyTextUnderEveryOption();
    void lineEndConventionsGiveTheSameResult_data();
    void lineEndConventionsGiveTheSameResult();

    void optionKeys();
    void setByKey_data();
    void setByKey();

    void parseIntoLines_data();
    void parseIntoLines();
    void removeTitleLines_data();
    void removeTitleLines();
    void hasPunctuation_data();
    void hasPunctuation();
    void removeBlankLinesComparesWithEmptyOnly();
    void joinLines_data();
    void joinLines();
    void isAllCaps_data();
    void isAllCaps();
    void changeCaps_data();
    void changeCaps();

    void guardedStepGivesBackItsTargetWhenTheStepThrows();
    void convertTextSurvivesMemoryExhaustion();
};

void TestConversionPipeline::convertText_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // With every option off: lines trimmed, joined with "\n", hyphens closed up, whole trimmed.
    QTest::newRow("none: lines trimmed and kept") << "none"
                                                  << "  In the beginning  \n\n  God created. \n"
                                                  << "In the beginning\n\nGod created.";
    // No option switches the hyphen step off, so blanks around a hyphen go even with every option
    // off.
    QTest::newRow("none: hyphen step always runs") << "none"
                                                   << "well - known"
                                                   << "well-known";
    // The hyphen step takes the line end as white space next to the hyphen, so the two lines
    // become one.
    QTest::newRow("none: hyphen at line end joins the lines") << "none"
                                                              << "a word -\nnext one"
                                                              << "a word-next one";
    // Each lone CR is a line end of its own. Two CRs therefore give an empty line between a and b,
    // written with LF.
    QTest::newRow("none: CR never reaches the result") << "none"
                                                       << "a\r\rb"
                                                       << "a\n\nb";
    QTest::newRow("none: unpaired surrogate becomes a replacement character")
        << "none" << QString::fromUtf16(u"a") + QChar(0xD800) + QStringLiteral("b")
        << QString::fromUtf16(u"a\uFFFDb");

    // Title lines.
    QTest::newRow("titleLines: a single unpunctuated line disappears")
        << "none +titleLines"
        << "In the beginning God created the heaven and the earth"
        << "";
    // Here the only line is also the last, which counts like a line before a blank, so it goes.
    QTest::newRow("titleLinesWithBlank: a single unpunctuated line disappears")
        << "none +titleLinesWithBlank"
        << "In the beginning God created the heaven and the earth"
        << "";
    // The heading has no punctuation, but the next line is text, not blank, so it stays.
    QTest::newRow("titleLinesWithBlank: title before text stays")
        << "none +titleLinesWithBlank"
        << "The Creation\nIn the beginning."
        << "The Creation\nIn the beginning.";
    QTest::newRow("titleLinesWithBlank: title before blank goes")
        << "none +titleLinesWithBlank"
        << "The Creation\n\nIn the beginning."
        << "In the beginning.";
    // Only the heading just before the blank goes. "Genesis 1" is followed by another heading, not
    // by a blank.
    QTest::newRow("titleLinesWithBlank: first of two titles stays")
        << "none +titleLinesWithBlank"
        << "Genesis 1\nThe Creation\n\nIn the beginning."
        << "Genesis 1\n\nIn the beginning.";
    // Without the need for a blank, every non-empty line without punctuation goes, wherever it
    // stands.
    QTest::newRow("titleLines: every title goes") << "none +titleLines"
                                                  << "Genesis 1\nThe Creation\nIn the beginning."
                                                  << "In the beginning.";
    // The apostrophe is the one ASCII punctuation mark that does not count, so "Jesus' Baptism" is
    // taken for a title.
    QTest::newRow("title: apostrophe alone is no punctuation") << "none +titleLines"
                                                               << "Jesus' Baptism\nHe came."
                                                               << "He came.";
    QTest::newRow("title: straight quote is punctuation") << "none +titleLines"
                                                          << "The \"Word\"\nHe came."
                                                          << "The \"Word\"\nHe came.";
    QTest::newRow("title: colon is punctuation") << "none +titleLines"
                                                 << "Psalm 23:1\nHe came."
                                                 << "Psalm 23:1\nHe came.";
    // Characters beyond ASCII are never punctuation here, so curly quotes leave the line a title.
    QTest::newRow("title: curly quotes are no punctuation")
        << "none +titleLines" << QString::fromUtf16(u"The \u201CWord\u201D\nHe came.")
        << "He came.";
    // Titles are judged before the pattern steps: a marker makes a heading punctuated.
    QTest::newRow("order: heading with a marker counts as punctuated")
        << "none +titleLines +parensReferences"
        << "The Creation(A)\nIn the beginning."
        << "The Creation \nIn the beginning.";

    // Blank lines.
    QTest::newRow("blankLines off: blank lines survive") << "none"
                                                         << "a.\n\n\nb."
                                                         << "a.\n\n\nb.";
    // parseIntoLines has already trimmed the line holding one blank to empty, so blankLines
    // removes it too.
    QTest::newRow("blankLines: blank lines go") << "none +blankLines"
                                                << "a.\n\n \nb."
                                                << "a.\nb.";
    // blankLines runs before the pattern steps, so the line that leadingBookVerse empties is kept.
    QTest::newRow("order: a line emptied by a step stays as an empty line")
        << "none +leadingBookVerse +blankLines"
        << "For God.\nJohn 3:16\nso loved."
        << "For God.\n\nso loved.";
    // The emptied line stands between two line ends, and joining writes one blank for each, giving
    // two blanks.
    QTest::newRow("order: joined, the emptied line leaves two blanks")
        << "none +leadingBookVerse +blankLines +joinLines"
        << "For God.\nJohn 3:16\nso loved."
        << "For God.  so loved.";
    // multipleSpaces then collapses those two blanks into one.
    QTest::newRow("order: multiple spaces collapse them")
        << "none +leadingBookVerse +blankLines +joinLines +multipleSpaces"
        << "For God.\nJohn 3:16\nso loved."
        << "For God. so loved.";

    // Each pattern step under its own option.
    QTest::newRow("leadingBookVerse") << "none +leadingBookVerse"
                                      << "Gen. 1:1 In the beginning"
                                      << "In the beginning";
    // With the option off, the abbreviated reference stays in the text.
    QTest::newRow("leadingBookVerse off") << "none"
                                          << "Gen. 1:1 In the beginning"
                                          << "Gen. 1:1 In the beginning";
    QTest::newRow("trailingBookVerse") << "none +trailingBookVerse"
                                       << "and the earth was void John 3:16"
                                       << "and the earth was void";
    QTest::newRow("leadingVerseNumbers") << "none +leadingVerseNumbers"
                                         << "16 For God so loved"
                                         << "For God so loved";
    QTest::newRow("parensReferences") << "none +parensReferences"
                                      << "loved(A) the world"
                                      << "loved the world";
    // The marker goes while the comma before it stays.
    QTest::newRow("bracketReferences") << "none +bracketReferences"
                                       << "Son,[a] that"
                                       << "Son, that";
    // Joining writes one blank per line end, so the empty line between b and c gives two blanks.
    QTest::newRow("joinLines") << "none +joinLines"
                               << "a\nb\n\nc"
                               << "a b  c";
    // A mixed run such as "\t " collapses to one blank as well.
    QTest::newRow("multipleSpaces") << "none +multipleSpaces"
                                    << "a  b\t\tc\t d"
                                    << "a b c d";
    // A single tab is no run, so it stays a tab.
    QTest::newRow("multipleSpaces: single tab stays") << "none +multipleSpaces"
                                                      << "a\tb"
                                                      << "a\tb";
    // Line ends do not count in the runs this step collapses.
    QTest::newRow("multipleSpaces: two line ends stay") << "none +multipleSpaces"
                                                        << "a\n\nb"
                                                        << "a\n\nb";
    // Only pieces with no lower-case ASCII letter are lowered. "the" and "said" are left as they
    // are.
    QTest::newRow("changecaps") << "none +changecaps"
                                << "the LORD said"
                                << "the lord said";

    // Order of the pattern steps.
    QTest::newRow("order: book reference before verse numbers")
        << "none +leadingBookVerse +leadingVerseNumbers"
        << "John 3:16 For God"
        << "For God";
    // The chapter number after a blank is taken for a verse number and removed. The verse after
    // the colon stays.
    QTest::newRow("order: verse numbers alone break the reference") << "none +leadingVerseNumbers"
                                                                    << "In John 3:16 says"
                                                                    << "In John :16 says";
    // Verse numbers go first, so "[2]" loses its digit, and the empty brackets no longer match the
    // marker step.
    QTest::newRow("order: verse numbers before markers leave []")
        << "none +leadingVerseNumbers +bracketReferences"
        << "text [2] more"
        << "text [] more";
    // The marker goes but the blanks on both sides of it stay, because multipleSpaces is off.
    QTest::newRow("order: markers without verse numbers") << "none +bracketReferences"
                                                          << "text [2] more"
                                                          << "text  more";

    // The opening quote stays when its marker goes; a marker after a closing quote is an
    // ordinary marker.
    QTest::newRow("quote: marker after an opening quote") << "none +parensReferences"
                                                          << "He said, \"(A)I am"
                                                          << "He said, \"I am";
    // After a closing quote the ordinary marker step takes the marker. The quote and the blank
    // after it stay.
    QTest::newRow("quote: marker after a closing quote")
        << "none +parensReferences"
        << "\"Let there be light,\"(G) and there was"
        << "\"Let there be light,\" and there was";
    // The same opening-quote case with square brackets under bracketReferences.
    QTest::newRow("quote: bracket marker after an opening quote") << "none +bracketReferences"
                                                                  << "\"[a]Come"
                                                                  << "\"Come";

    // Capitals.
    QTest::newRow("caps: one-letter capitals are lowered") << "none +joinLines +changecaps"
                                                           << "I say A word"
                                                           << "i say a word";
    // Pieces split only at blanks, so "END\nof" is one piece with lower-case letters and keeps its
    // capitals.
    QTest::newRow("caps: line end does not split a piece") << "none +changecaps"
                                                           << "THE END\nof it"
                                                           << "the END\nof it";
    // Joining turns the line end into a blank, so "END" becomes a piece of its own and is lowered.
    QTest::newRow("caps: joined, the same words split") << "none +joinLines +changecaps"
                                                        << "THE END\nof it"
                                                        << "the end of it";
    // isAllCaps ignores the accented capital and sees only "COLE", so the piece counts as
    // capitals. Lowering then changes the whole piece, accented letter included.
    QTest::newRow("caps: letters beyond ASCII are lowered too")
        << "none +changecaps" << QString::fromUtf16(u"\u00C9COLE du")
        << QString::fromUtf16(u"\u00E9cole du");

    // Everything together.
    QTest::newRow("all: a chapter as copied")
        << "all"
        << "John 3\r\n\r\nFor God So Loved the World\r\n\r\n16 \"(A)For God so loved(B) the "
           "world,[a] that he\r\ngave his one and only Son. 17 For God did not send his "
           "Son - the LORD's\r\n\r\nJohn 3:16 Or his only begotten Son\r\n"
        << "\"For God so loved the world, that he gave his one and only Son. For God did not "
           "send his Son-the LORD's Or his only begotten Son";
}

void TestConversionPipeline::convertText() {
    QFETCH(QString, options);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(ConversionPipeline::convertText(input, optionsFrom(options)), expected);
}

void TestConversionPipeline::emptyInputGivesEmptyTextUnderEveryOption() {
    const QStringList inputs = {QString(), QStringLiteral(""), QStringLiteral(" \t\r\n\r\n \n\r ")};
    // Tries all 2048 combinations of the 11 options. Null, empty and whitespace-only input, with
    // CR, LF and CR LF mixed, must each give the empty string.
    for (int mask = 0; mask < (1 << 11); ++mask) {
        ConversionOptions options;
        for (int bit = 0; bit < 11; ++bit)
            options.set(ConversionOptions::keys().at(bit), (mask >> bit) & 1);
        for (const QString& input : inputs)
            QCOMPARE(ConversionPipeline::convertText(input, options), QString());
    }
}

void TestConversionPipeline::lineEndConventionsGiveTheSameResult_data() {
    QTest::addColumn<QString>("options");
    QTest::newRow("none") << "none";
    QTest::newRow("all") << "all";
    QTest::newRow("all -joinLines") << "all -joinLines";
    QTest::newRow("all -joinLines -blankLines") << "all -joinLines -blankLines";
}

// The same lines joined four ways. The LF form's result is the reference that the others must
// match.
void TestConversionPipeline::lineEndConventionsGiveTheSameResult() {
    QFETCH(QString, options);
    const QStringList lines = {"Genesis 1",
                               "",
                               "The Creation",
                               "",
                               "1 In the beginning(A) God",
                               "created.[a] 2 And the earth",
                               "",
                               "",
                               "was void -",
                               "and empty.",
                               ""};
    const QString lf = lines.join(u'\n');
    const QString crlf = lines.join(QStringLiteral("\r\n"));
    const QString cr = lines.join(u'\r');
    // LF before a blank line and CR after it: LF CR must count as two line ends, not one.
    QString alternating = lines.first();
    // A CR follows only an empty line and an LF follows every other line. For example, "Genesis
    // 1", "", "The Creation" gives "Genesis 1\n\rThe Creation". A CR is followed only by the next
    // line's text, or by another CR when that line is empty, so CR LF never appears.
    for (qsizetype i = 1; i < lines.size(); ++i)
        alternating += (lines.at(i - 1).isEmpty() ? u'\r' : u'\n') + lines.at(i);
    QVERIFY(alternating.contains(QStringLiteral("\n\r")));
    QVERIFY(!alternating.contains(QStringLiteral("\r\n")));

    const ConversionOptions o = optionsFrom(options);
    const QString expected = ConversionPipeline::convertText(lf, o);
    // A non-empty reference keeps the comparisons from passing merely because every form came out
    // empty.
    QVERIFY(!expected.isEmpty());
    QVERIFY(!expected.contains(u'\r'));
    QCOMPARE(ConversionPipeline::convertText(crlf, o), expected);
    QCOMPARE(ConversionPipeline::convertText(cr, o), expected);
    QCOMPARE(ConversionPipeline::convertText(alternating, o), expected);
}

// The key order is also the bit order used by emptyInputGivesEmptyTextUnderEveryOption and the
// field order in setByKey.
void TestConversionPipeline::optionKeys() {
    const QStringList expected = {"leadingVerseNumbers", "leadingBookVerse",  "trailingBookVerse",
                                  "parensReferences",    "bracketReferences", "blankLines",
                                  "multipleSpaces",      "titleLines",        "titleLinesWithBlank",
                                  "joinLines",           "changecaps"};
    QCOMPARE(ConversionOptions::keys(), expected);
    QVERIFY(ConversionOptions() == optionsFrom("all")); // every option starts on, as its default
}

void TestConversionPipeline::setByKey_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("field"); // position of the field that the key must turn off, or -1
    const QStringList keys = ConversionOptions::keys();
    for (int i = 0; i < keys.size(); ++i)
        QTest::newRow(qPrintable(keys.at(i))) << keys.at(i) << i;
    // Keys must match exactly. An unknown key, a key in a different case, a padded key and an
    // empty key are all refused.
    QTest::newRow("unknown") << "autoConvert" << -1;
    QTest::newRow("case matters") << "JoinLines" << -1;
    QTest::newRow("no trimming") << " joinLines" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestConversionPipeline::setByKey() {
    QFETCH(QString, key);
    QFETCH(int, field);
    ConversionOptions options;
    // set reports whether it knew the key.
    QCOMPARE(options.set(key, false), field >= 0);
    // The fields are listed in key order, so index i here matches the field column of
    // setByKey_data.
    const bool fields[] = {
        options.leadingVerseNumbers, options.leadingBookVerse,  options.trailingBookVerse,
        options.parensReferences,    options.bracketReferences, options.blankLines,
        options.multipleSpaces,      options.titleLines,        options.titleLinesWithBlank,
        options.joinLines,           options.changecaps};
    // A known key turns off only its own field. A refused key leaves all 11 on, since options
    // start all on.
    for (int i = 0; i < 11; ++i)
        QCOMPARE(fields[i], i != field);
}

void TestConversionPipeline::parseIntoLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Even empty text gives one line, an empty one.
    QTest::newRow("empty") << "" << QStringList{""};
    QTest::newRow("one line, trimmed") << " \t a b \t " << QStringList{"a b"};
    QTest::newRow("CR") << "a\rb" << QStringList{"a", "b"};
    QTest::newRow("LF") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("CR LF is one line end") << "a\r\nb" << QStringList{"a", "b"};
    // LF then CR makes two line ends with an empty line between them. Only CR then LF counts as
    // one.
    QTest::newRow("LF CR is two") << "a\n\rb" << QStringList{"a", "", "b"};
    // A final line end leaves a trailing empty line.
    QTest::newRow("ends with a line end") << "a\n" << QStringList{"a", ""};
    // CR LF ends "a", the lone CR makes an empty line, LF ends "b", and the final CR leaves a
    // trailing empty line: five lines in all.
    QTest::newRow("mixed") << "a\r\n\rb\nc\r" << QStringList{"a", "", "b", "c", ""};
    // Trimming removes the no-break space as well as ASCII white space.
    QTest::newRow("no-break space is trimmed")
        << QString::fromUtf16(u"\u00A0a\u00A0") << QStringList{"a"};
    // A valid surrogate pair passes unchanged.
    QTest::newRow("surrogate pair kept")
        << QString::fromUtf16(u"a\U0001D11Eb") << QStringList{QString::fromUtf16(u"a\U0001D11Eb")};
    // A lone surrogate becomes U+FFFD.
    QTest::newRow("lone low surrogate")
        << QString::fromUtf16(u"a") + QChar(0xDC00) << QStringList{QString::fromUtf16(u"a\uFFFD")};
    // A high surrogate followed by a line end has no partner either, so it is replaced too.
    QTest::newRow("high surrogate before line end")
        << QString::fromUtf16(u"a") + QChar(0xD800) + QStringLiteral("\nb")
        << QStringList{QString::fromUtf16(u"a\uFFFD"), "b"};
}

void TestConversionPipeline::parseIntoLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(ConversionPipeline::parseIntoLines(text), lines);
}

void TestConversionPipeline::removeTitleLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("needBlankAfter");
    QTest::addColumn<QStringList>("expected");
    // Under both settings "Text." and the blanks stay.
    const QStringList mixed = {"Title", "Text.", "", "Other Title", "", "Last"};
    // "Title", "Other Title" and "Last" are all unpunctuated and non-empty, so all three go.
    QTest::newRow("all titles go") << mixed << false << QStringList{"Text.", "", ""};
    // "Title" is followed by text and stays. "Other Title" is followed by a blank and "Last" is
    // the last line, so both go.
    QTest::newRow("titles before blank or last go")
        << mixed << true << QStringList{"Title", "Text.", "", ""};
    // Each line is judged against the given list. "Two" goes, but as One's next line it still
    // counts as not blank, so "One" stays.
    QTest::newRow("next line judged as given")
        << QStringList{"One", "Two", ""} << true << QStringList{"One", ""};
    // " \t" counts as blank once trimmed, so "Title" before it goes. The blank line itself is
    // never a title.
    QTest::newRow("blank is judged trimmed")
        << QStringList{"Title", " \t"} << true << QStringList{" \t"};
    QTest::newRow("empty list") << QStringList{} << true << QStringList{};
}

void TestConversionPipeline::removeTitleLines() {
    QFETCH(QStringList, lines);
    QFETCH(bool, needBlankAfter);
    QFETCH(QStringList, expected);
    const QStringList given = lines; // shared with the step's argument
    QCOMPARE(ConversionPipeline::removeTitleLines(lines, needBlankAfter), expected);
    QCOMPARE(lines, given); // the caller's list is not touched
}

void TestConversionPipeline::hasPunctuation_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("punctuated");
    // An empty line has no punctuation.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letters and digits") << "Psalm 23" << false;
    QTest::newRow("apostrophe only") << "Jesus' Baptism" << false;
    QTest::newRow("straight quote") << "a \"b" << true;
    QTest::newRow("colon") << "a:b" << true;
    QTest::newRow("hyphen") << "a-b" << true;
    // The tilde is the last ASCII punctuation mark and still counts.
    QTest::newRow("tilde, last of the range") << "a~" << true;
    // The em dash and curly quotes lie beyond ASCII, so the line counts as unpunctuated.
    QTest::newRow("curly quotes and dash") << QString::fromUtf16(u"\u201Ca\u2014b\u2019") << false;
}

void TestConversionPipeline::hasPunctuation() {
    QFETCH(QString, line);
    QFETCH(bool, punctuated);
    QCOMPARE(ConversionPipeline::hasPunctuation(line), punctuated);
}

void TestConversionPipeline::removeBlankLinesComparesWithEmptyOnly() {
    // This step does not trim, so " " is not empty and stays. Only the "" lines go.
    QCOMPARE(ConversionPipeline::removeBlankLines({"a", "", " ", "", "b", ""}),
             (QStringList{"a", " ", "b"}));
}

void TestConversionPipeline::joinLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("withBlank");
    QTest::addColumn<QString>("expected");
    // Joining an empty list gives empty text under either setting.
    QTest::newRow("empty list") << QStringList{} << true << "";
    QTest::newRow("one line") << QStringList{"a"} << false << "a";
    // With blanks as separators, the empty middle line leaves two blanks.
    QTest::newRow("blank") << QStringList{"a", "", "b"} << true << "a  b";
    QTest::newRow("line end") << QStringList{"a", "", "b"} << false << "a\n\nb";
}

void TestConversionPipeline::joinLines() {
    QFETCH(QStringList, lines);
    QFETCH(bool, withBlank);
    QFETCH(QString, expected);
    QCOMPARE(ConversionPipeline::joinLines(lines, withBlank), expected);
}

void TestConversionPipeline::isAllCaps_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("allCaps");
    // True whenever there is no lower-case ASCII letter, so empty, numeric and punctuation-only
    // words count as capitals.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("number") << "123" << true;
    QTest::newRow("punctuation") << "--" << true;
    QTest::newRow("one capital") << "A" << true;
    QTest::newRow("capitals with punctuation") << "LORD'S," << true;
    QTest::newRow("lower-case letter last") << "LORDs" << false;
    QTest::newRow("lower-case letter first") << "lORD" << false;
    // Letters beyond ASCII are skipped, so a word made only of them counts as capitals.
    QTest::newRow("letters beyond ASCII never decide")
        << QString::fromUtf16(u"\u00E9\u00E8") << true;
}

void TestConversionPipeline::isAllCaps() {
    QFETCH(QString, word);
    QFETCH(bool, allCaps);
    QCOMPARE(ConversionPipeline::isAllCaps(word), allCaps);
}

void TestConversionPipeline::changeCaps_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("nothing to lower") << "the lord 12, said"
                                      << "the lord 12, said";
    // Pieces split at each single blank and empty pieces are kept, so leading, trailing and
    // doubled blanks come back.
    QTest::newRow("every blank restored") << "  THE  LORD  "
                                          << "  the  lord  ";
    // A tab does not split, so "WORD\tword" is one mixed piece and stays.
    QTest::newRow("tab does not split") << "WORD\tword OTHER"
                                        << "WORD\tword other";
    QTest::newRow("line end does not split") << "ONE\nTWO three"
                                             << "one\ntwo three";
    // The piece after the last blank is handled too.
    QTest::newRow("last piece") << "said GOD"
                                << "said god";
    QTest::newRow("mixed piece stays") << "LORD's house"
                                       << "LORD's house";
}

void TestConversionPipeline::changeCaps() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ConversionPipeline::changeCaps(text), expected);
}

void TestConversionPipeline::guardedStepGivesBackItsTargetWhenTheStepThrows() {
    // convertText is declared noexcept, so any failure inside it has to be caught there.
    static_assert(noexcept(ConversionPipeline::convertText(QString(), ConversionOptions())));
    const QStringList target{"a", "b"};
    // When the step throws bad_alloc, guardedStep gives back its target unchanged.
    const QStringList result =
        guardedStep(target, [](const QStringList&) -> QStringList { throw std::bad_alloc(); });
    QCOMPARE(result, target);
    // When the step does not throw, its own result comes back.
    QCOMPARE(guardedStep(target, [](const QStringList& l) { return l.mid(1); }), QStringList{"b"});
}

// Memory that runs out during a conversion (the realistic failure of a text facility) must not
// end the program: convertText returns, with whatever the steps that could run made of the text.
void TestConversionPipeline::convertTextSurvivesMemoryExhaustion() {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LECTORIA_ASAN_ALLOCATOR
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(LECTORIA_ASAN_ALLOCATOR)
    QSKIP("the address sanitizer ends the process where operator new would throw");
#elif !defined(Q_OS_LINUX)
    QSKIP("needs fork and an address-space limit");
#else
    // A text of some megabytes in lines, with markers that a complete conversion removes.
    QString text;
    // 4 << 20 characters of UTF-16, at least 8 MiB. The loop below fills up to the capacity
    // actually given.
    text.reserve(4 << 20);
    const QString verse =
        QStringLiteral("16 \"(A)For God so loved(B) the world,[a] that he gave. ");
    // Needing room for one more line end keeps every append within capacity, so the buffer never
    // reallocates. A line end goes in whenever the size lies within the first verse-length of a
    // 4096-character block, so lines are about 4096 characters long and the text starts with "\n".
    while (text.size() + verse.size() + 1 <= text.capacity())
        text += (text.size() % 4096 < verse.size()) ? u'\n' + verse : verse;

    // The child writes one byte into this pipe to report its result, and the parent reads it.
    int report[2];
    QCOMPARE(pipe(report), 0);
    // Forking keeps the capped address space and the drained heap inside the child.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Memory runs out: the address space is capped a little above what exists now, and
        // whatever the allocator still holds free below the cap is taken too, blocks at a time,
        // until an allocation fails. Then a few blocks go back, room for small steps but far
        // from the text's size that converting needs, however much was free before.
        FILE* statm = std::fopen("/proc/self/statm", "r");
        // The first field of /proc/self/statm is the process's total size in pages.
        unsigned long pages = 0;
        if (!statm || std::fscanf(statm, "%lu", &pages) != 1)
            _exit(3);
        std::fclose(statm);
        std::vector<void*> taken;
        // Reserved before the cap is set, so push_back never allocates under the cap. The 1 << 20
        // blocks of 16 KiB also bound the loop at 16 GiB if the cap never stops it.
        taken.reserve(1 << 20);
        rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        // The cap is the current size plus 8 MiB. For example, 50000 pages of 4096 bytes give a
        // cap of 204800000 + 8388608 bytes.
        limit.rlim_cur = pages * sysconf(_SC_PAGESIZE) + (8 << 20);
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(4);
        constexpr size_t block = 16 << 10;
        while (taken.size() < taken.capacity()) {
            void* p = std::malloc(block);
            if (!p)
                break;
            taken.push_back(p);
        }
        // Freeing at most 16 blocks gives back 256 KiB, far less than the 8 MiB text that a
        // complete conversion needs.
        for (int i = 0; i < 16 && !taken.empty(); ++i) {
            std::free(taken.back());
            taken.pop_back();
        }
        // A complete conversion removes the markers, so getting the input back shows that the
        // conversion could not complete.
        const char gaveBackInput =
            ConversionPipeline::convertText(text, ConversionOptions()) == text;
        // _exit ends the child without running the test framework's exit handlers or destructors.
        // Codes 3, 4 and 5 mark setup failures that the parent's status check catches.
        _exit(write(report[1], &gaveBackInput, 1) == 1 ? 0 : 5);
    }
    // The parent closes its write end, so read returns end of file if the child dies without
    // writing.
    close(report[1]);
    char gaveBackInput = 0;
    const bool reported = read(report[0], &gaveBackInput, 1) == 1;
    close(report[0]);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A child killed by a signal, or by abort, fails here. Only a normal exit shows that
    // convertText returned.
    QVERIFY2(WIFEXITED(status), "the conversion ended the process");
    QCOMPARE(WEXITSTATUS(status), 0);
    QVERIFY(reported);
    QVERIFY2(gaveBackInput, "the conversion completed although memory ran out");
#endif
}

QTEST_GUILESS_MAIN(TestConversionPipeline)
#include "tst_conversionpipeline.moc"
