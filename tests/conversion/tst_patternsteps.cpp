/*
 * Tests the PatternSteps line and text steps and the PatternPass regular-expression passes they
 * are built from. Data rows feed single lines through a step chosen by name, and whole texts
 * through the space and hyphen steps. Further tests check that every pass in Passes has a valid
 * pattern and how replacements, groups and empty matches behave. Other tests check that a lone
 * UTF-16 surrogate makes a pass refuse the text. The last two tests compare each pass's own search
 * with the same pass built by withoutFinder(), on fixed texts and on seeded random texts.
 */
#include "conversion/PatternPass.h"
#include "conversion/PatternSteps.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using namespace PatternSteps;

namespace {

using LineStep = std::function<QStringList(QStringList)>;

// Maps a row's step name to the line step it exercises; an unknown name yields an empty
// std::function, which throws std::bad_function_call when called.
LineStep lineStep(const QString& name) {
    if (name == u"leading")
        return [](QStringList l) { return removeLeadingBookVerseNumbers(std::move(l)); };
    if (name == u"trailing")
        return [](QStringList l) { return removeTrailingBookVerseNumbers(std::move(l)); };
    if (name == u"verse")
        return [](QStringList l) { return removeVerseNumbers(std::move(l)); };
    if (name == u"parens")
        return [](QStringList l) { return removeParensReferences(std::move(l)); };
    if (name == u"brackets")
        return [](QStringList l) { return removeBracketReferences(std::move(l)); };
    return {};
}

// The name is only the label printed when a check on that pass fails; pass is held by reference,
// not stored by value.
struct NamedPass {
    const char* name;
    const PatternPass& pass;
};

// Lists every pass with both bracket kinds of the two marker passes as separate entries, so each
// variant is checked on its own.
QList<NamedPass> allPasses() {
    using namespace Passes;
    return {{"leadingBookVerse", leadingBookVerse()},
            {"trailingBookVerse", trailingBookVerse()},
            {"verseRange", verseRange()},
            {"leadingNumber", leadingNumber()},
            {"innerNumber", innerNumber()},
            {"quotedMarker ()", quotedMarker(MarkerBrackets::Parentheses)},
            {"quotedMarker []", quotedMarker(MarkerBrackets::SquareBrackets)},
            {"marker ()", marker(MarkerBrackets::Parentheses)},
            {"marker []", marker(MarkerBrackets::SquareBrackets)},
            {"multipleSpaces", multipleSpaces()},
            {"hyphenSpaces", hyphenSpaces()}};
}

} // namespace

class TestPatternSteps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineSteps_data();
    void lineSteps();
    void lineStepsKeepTheListLength();
    void textSteps_data();
    void textSteps();
    void textStepsIntoASpareBuffer();

    void everyPatternIsValid();
    void patternPassReplacements_data();
    void patternPassReplacements();
    void unpairedSurrogateLeavesTheTargetUnchanged();
    void candidateSearchFindsWhatAPlainSearchFinds_data();
    void candidateSearchFindsWhatAPlainSearchFinds();
    void candidateSearchOnRandomText();
};

void TestPatternSteps::lineSteps_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("leading: abbreviation") << "leading"
                                           << "Gen. 1:1 In the beginning"
                                           << "In the beginning";
    QTest::newRow("leading: numbered book") << "leading"
                                            << "1 John 2:3 text"
                                            << "text";
    QTest::newRow("leading: full stop between") << "leading"
                                                << "Ps 23.1 The Lord"
                                                << "The Lord";
    QTest::newRow("leading: reference only") << "leading"
                                             << "John 3:16"
                                             << "";
    // A book name of several words is not recognised at the start, so the line is left whole.
    QTest::newRow("leading: name of several words") << "leading"
                                                    << "Song of Songs 2:1 text"
                                                    << "Song of Songs 2:1 text";
    // Only the book, chapter and first verse are taken, so the end of a range is left behind.
    QTest::newRow("leading: range leaves its end") << "leading"
                                                   << "John 3:16-17 For God"
                                                   << "-17 For God";
    QTest::newRow("leading: not at the start") << "leading"
                                               << "See John 3:16 here"
                                               << "See John 3:16 here";
    QTest::newRow("leading: no match") << "leading"
                                       << "In the beginning"
                                       << "In the beginning";

    QTest::newRow("trailing: reference") << "trailing"
                                         << "and the earth was void John 3:16"
                                         << "and the earth was void";
    QTest::newRow("trailing: numbered book") << "trailing"
                                             << "text 1 John 2:3"
                                             << "text";
    // Only the word just before the reference is taken as the book name, so earlier words of a
    // longer name stay.
    QTest::newRow("trailing: last word taken as the name") << "trailing"
                                                           << "text Song of Songs 2:1"
                                                           << "text Song of";
    // Unlike the leading step, a line holding nothing but a reference is not emptied.
    QTest::newRow("trailing: reference only") << "trailing"
                                              << "John 3:16"
                                              << "John 3:16";
    // A range at the end of the line is not matched, so nothing is removed.
    QTest::newRow("trailing: range") << "trailing"
                                     << "text John 3:16-17"
                                     << "text John 3:16-17";
    // Trailing white space does not stop the match and goes with the reference.
    QTest::newRow("trailing: white space after it") << "trailing"
                                                    << "text John 3:16 \t"
                                                    << "text";

    QTest::newRow("verse: range at the start") << "verse"
                                               << "16-17 For God"
                                               << "For God";
    QTest::newRow("verse: range inside") << "verse"
                                         << "life. 17-18 For"
                                         << "life. For";
    QTest::newRow("verse: number at the start") << "verse"
                                                << "16 For God"
                                                << "For God";
    // A number need not be followed by a blank to be removed.
    QTest::newRow("verse: number glued") << "verse"
                                         << "16For God"
                                         << "For God";
    QTest::newRow("verse: range alone keeps its end") << "verse"
                                                      << "16-17"
                                                      << "-17";
    QTest::newRow("verse: number alone") << "verse"
                                         << "12"
                                         << "";
    QTest::newRow("verse: number inside") << "verse"
                                          << "life. 17 For"
                                          << "life. For";
    QTest::newRow("verse: after a bracket") << "verse"
                                            << "[44 where"
                                            << "[where";
    // Only the digits go; the brackets around them stay.
    QTest::newRow("verse: bracketed number") << "verse"
                                             << "[2]"
                                             << "[]";
    QTest::newRow("verse: numbers in the text too") << "verse"
                                                    << "the 12 apostles"
                                                    << "the apostles";
    // Numbers are removed anywhere in the line, not only verse numbers, so text numbers and
    // chapters are lost too.
    QTest::newRow("verse: before a full stop") << "verse"
                                               << "chapter 3."
                                               << "chapter .";
    // Here the chapter of a full reference is taken and the colon and verse stay.
    QTest::newRow("verse: takes the chapter of a reference") << "verse"
                                                             << "John 3:16 says"
                                                             << "John :16 says";
    // At the start only the first number is removed; the next one is left.
    QTest::newRow("verse: first number only at the start") << "verse"
                                                           << "1 2 For"
                                                           << "2 For";
    // A number that ends the line is kept.
    QTest::newRow("verse: number at line end stays") << "verse"
                                                     << "he said 6"
                                                     << "he said 6";
    QTest::newRow("verse: no match") << "verse"
                                     << "In the beginning"
                                     << "In the beginning";

    QTest::newRow("parens: marker") << "parens"
                                    << "loved(A) the world"
                                    << "loved the world";
    // Each marker becomes one blank, so two markers in a row leave two blanks before the existing
    // one.
    QTest::newRow("parens: two markers, two blanks") << "parens"
                                                     << "x(A)(B) y"
                                                     << "x  y";
    // A marker at the end of a line is still replaced by a blank, leaving a trailing space.
    QTest::newRow("parens: at line end") << "parens"
                                         << "life.(C)"
                                         << "life. ";
    // A parenthesised text longer than a marker is not touched.
    QTest::newRow("parens: not a marker") << "parens"
                                          << "(see v. 3) here"
                                          << "(see v. 3) here";
    // Right after an opening quote the marker is removed without a blank, so the quote joins the
    // next word.
    QTest::newRow("parens: opening quote keeps") << "parens"
                                                 << "He said, \"(A)I am"
                                                 << "He said, \"I am";
    QTest::newRow("parens: quote at line start") << "parens"
                                                 << "\"(A) In"
                                                 << "\"In";
    // A quote that follows other text counts as closing, so the marker is replaced by a blank as
    // usual.
    QTest::newRow("parens: closing quote is no opening one") << "parens"
                                                             << "light,\"(G) and"
                                                             << "light,\" and";
    // A space between quote and marker breaks the quoted case, so the marker becomes a blank next
    // to the existing one.
    QTest::newRow("parens: quote apart from the marker") << "parens"
                                                         << "said, \" (A)I"
                                                         << "said, \"  I";
    // The curly left quote is not treated as a quote: the marker is replaced by a blank.
    QTest::newRow("parens: curly quote")
        << "parens" << QString::fromUtf16(u"\u201C(A)I am") << QString::fromUtf16(u"\u201C I am");
    // The leading marker becomes a blank while the one after the quote is removed outright,
    // showing both rules apply in one line.
    QTest::newRow("parens: marker first, then a quoted one") << "parens"
                                                             << "(A) \"(B)word"
                                                             << " \"word";
    // Bracket markers follow the same rules as parenthesised ones.
    QTest::newRow("brackets: marker") << "brackets"
                                      << "Son,[a] that"
                                      << "Son, that";
    QTest::newRow("brackets: at line end") << "brackets"
                                           << "life.[a]"
                                           << "life. ";
    QTest::newRow("brackets: opening quote keeps") << "brackets"
                                                   << "\"[b]Come"
                                                   << "\"Come";
    QTest::newRow("brackets: parentheses untouched") << "brackets"
                                                     << "a(A) b"
                                                     << "a(A) b";
}

void TestPatternSteps::lineSteps() {
    QFETCH(QString, step);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    // The const list is passed by value into the step, so the step receives a shared copy that it
    // must detach before writing.
    const QStringList lines{line};
    QCOMPARE(lineStep(step)(lines), QStringList{expected});
    QCOMPARE(lines, QStringList{line}); // a list shared with the caller is copied, not changed
}

// Every step maps line for line, so lines it empties stay as empty entries; for example "12" under
// verse and "John 3:16" under leading. An empty list stays empty.
void TestPatternSteps::lineStepsKeepTheListLength() {
    const QStringList lines{"John 3:16", "", "12", "(A)", "text 1 John 2:3", "plain"};
    for (const char* name : {"leading", "trailing", "verse", "parens", "brackets"}) {
        QCOMPARE(lineStep(name)(lines).size(), lines.size());
        QCOMPARE(lineStep(name)({}), QStringList{});
    }
}

void TestPatternSteps::textSteps_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("spaces: two blanks") << "spaces"
                                        << "a  b"
                                        << "a b";
    // Runs of space, tab, form feed and carriage return collapse into a single space.
    QTest::newRow("spaces: mixed run") << "spaces"
                                       << "a\t\f \r b"
                                       << "a b";
    // A single tab is not a run and is left alone.
    QTest::newRow("spaces: single tab") << "spaces"
                                        << "a\tb"
                                        << "a\tb";
    QTest::newRow("spaces: line feeds stay") << "spaces"
                                             << "a\n\nb"
                                             << "a\n\nb";
    // Line feeds are not part of a run, so the blanks beside a line feed are not merged across it.
    QTest::newRow("spaces: blanks around a line feed") << "spaces"
                                                       << "a \n b"
                                                       << "a \n b";
    QTest::newRow("spaces: empty") << "spaces"
                                   << ""
                                   << "";
    QTest::newRow("hyphen: spaced") << "hyphen"
                                    << "well - known"
                                    << "well-known";
    QTest::newRow("hyphen: run") << "hyphen"
                                 << "a -- b"
                                 << "a--b";
    // Blanks around a hyphen are removed, including a line feed after it, which joins the two
    // lines.
    QTest::newRow("hyphen: across a line end") << "hyphen"
                                               << "word -\nnext"
                                               << "word-next";
    QTest::newRow("hyphen: two spaced") << "hyphen"
                                        << "a - - b"
                                        << "a--b";
    // Blanks at the ends of the text go too when they border a hyphen.
    QTest::newRow("hyphen: at both ends") << "hyphen"
                                          << " - a - "
                                          << "-a-";
    // Only the ASCII hyphen-minus is handled, not the en dash.
    QTest::newRow("hyphen: other dashes untouched")
        << "hyphen" << QString::fromUtf16(u"a \u2013 b") << QString::fromUtf16(u"a \u2013 b");
    QTest::newRow("hyphen: empty") << "hyphen"
                                   << ""
                                   << "";
}

void TestPatternSteps::textSteps() {
    QFETCH(QString, step);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Rows named "spaces" go to removeMultipleSpaces and all others to miscOperations, which the
    // hyphen rows test.
    QCOMPARE(step == u"spaces" ? removeMultipleSpaces(text) : miscOperations(text), expected);
}

// The two-argument forms write their result into the given buffer and report an Outcome. The long
// earlier contents show that the buffer is overwritten rather than appended to. The second call
// shows Unchanged is returned when nothing matches, without checking the buffer's contents then.
void TestPatternSteps::textStepsIntoASpareBuffer() {
    QString spare = QStringLiteral("left over from before, and long enough");
    QCOMPARE(removeMultipleSpaces(QStringLiteral("a  b"), spare), PatternPass::Outcome::Replaced);
    QCOMPARE(spare, QStringLiteral("a b"));
    QCOMPARE(miscOperations(QStringLiteral("a b"), spare), PatternPass::Outcome::Unchanged);
}

void TestPatternSteps::everyPatternIsValid() {
    // An invalid pattern would make its step silently do nothing.
    for (const NamedPass& named : allPasses()) {
        QVERIFY2(named.pass.expression().isValid(), named.name);
        // Every pass must be built without QRegularExpression options, so for example
        // case-insensitive matching is never switched on.
        QCOMPARE(named.pass.expression().patternOptions(),
                 QRegularExpression::PatternOptions(QRegularExpression::NoPatternOption));
    }
}

// Builds a PatternPass directly from a pattern, a replacement and whether the first match or all
// matches are replaced.
void TestPatternSteps::patternPassReplacements_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first only") << "a"
                                << "b" << false << "aaa"
                                << "baa";
    QTest::newRow("every match") << "a"
                                 << "b" << true << "aaa"
                                 << "bbb";
    QTest::newRow("no match") << "x"
                              << "y" << true << "aaa"
                              << "aaa";
    // Back-references in the replacement are filled from the numbered groups, here swapping them.
    QTest::newRow("groups") << "(a)(b)"
                            << R"(\2\1)" << true << "abab"
                            << "baba";
    // A group that took no part in a match is replaced by empty text.
    QTest::newRow("group that took no part") << "(a)|(b)"
                                             << R"([\1\2])" << true << "ab"
                                             << "[a][b]";
    // Searching resumes after each replaced match, so "aaaa" gives two matches and becomes "aa",
    // not "a".
    QTest::newRow("replaced text is not searched again") << "aa"
                                                         << "a" << true << "aaaa"
                                                         << "aa";
    // An empty match at each position is replaced and the search then steps past one character. So
    // "x*" on "ab" matches at 0, 1 and 2, giving "-a-b-".
    QTest::newRow("empty matches step on") << "x*"
                                           << "-" << true << "ab"
                                           << "-a-b-";
}

void TestPatternSteps::patternPassReplacements() {
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    QFETCH(bool, all);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    const PatternPass pass(pattern, replacement,
                           all ? PatternPass::Matches::All : PatternPass::Matches::First);
    QString text = target;
    // apply returns true even for the no-match row, so its result does not say whether the text
    // changed; it returns false for text with an unpaired surrogate.
    QVERIFY(pass.apply(text));
    QCOMPARE(text, expected);
}

void TestPatternSteps::unpairedSurrogateLeavesTheTargetUnchanged() {
    // 0xD800 is a high surrogate with no low surrogate after it, so the text is not valid UTF-16
    // even though it holds double spaces.
    const QString broken = QStringLiteral("a  b") + QChar(0xD800) + QStringLiteral("  c");
    QString target = broken;
    QVERIFY(!Passes::multipleSpaces().apply(target));
    QCOMPARE(target, broken);
    // The step built on the pass passes such text through untouched as well.
    QCOMPARE(removeMultipleSpaces(broken), broken);

    // The same character outside the BMP written as a proper surrogate pair is handled normally,
    // and the spaces on both sides collapse.
    QString paired = QString::fromUtf16(u"a  \U0001D11E  c");
    QVERIFY(Passes::multipleSpaces().apply(paired));
    QCOMPARE(paired, QString::fromUtf16(u"a \U0001D11E c"));
}

// Each row is run through every pass, so a row aims at cases where some pass's own search could
// skip or misplace a match. Examples are ranges after blanks, overlapping ranges, numbers right
// after earlier matches, quotes next to markers and characters beyond ASCII.
void TestPatternSteps::candidateSearchFindsWhatAPlainSearchFinds_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("ranges after white space") << " \t 12-3 x 4-5\t6-7, 8-9";
    QTest::newRow("range clamped by an earlier match") << "1-2-3-4 5-6-7";
    QTest::newRow("digits before a space run") << "a 1 2-3. [4] [5 x 6  7";
    QTest::newRow("numbers right after matches") << "[1][2] 3 4 5x 6";
    QTest::newRow("quotes and markers") << "\"(A)\"(B) \"(C) x\"(D) \"[a]\"[b]";
    QTest::newRow("marker runs") << "(A)(B) [a][b] (c d) (e)";
    QTest::newRow("space runs") << " \t\f\r  a \n  b\t\tc \n\n d  ";
    QTest::newRow("hyphens") << " - a--b - -c \n- \n -";
    QTest::newRow("beyond ASCII") << QString::fromUtf16(u"\u00A0-\u00A0 1\u00A02 \u201C(A)");
}

// The pass as built is compared with the same pass from withoutFinder(), whose result serves as
// the reference.
void TestPatternSteps::candidateSearchFindsWhatAPlainSearchFinds() {
    QFETCH(QString, text);
    for (const NamedPass& named : allPasses()) {
        const QString expected = named.pass.withoutFinder().replaced(text);
        QCOMPARE(named.pass.replaced(text), expected);
    }
}

// The fixed seed makes every run draw the same texts, so a failure can be repeated.
void TestPatternSteps::candidateSearchOnRandomText() {
    // Short texts from the characters the finders care about reach every corner of them.
    const QString alphabet = QStringLiteral(" \t\f\r\n-0123\"()[]aZ.:,");
    QRandomGenerator random(20240601);
    QList<NamedPass> passes = allPasses();
    // The plain versions are built once, outside the loop, and kept in the same order as passes,
    // so index p pairs each pass with its own reference.
    QList<PatternPass> plain;
    for (const NamedPass& named : passes)
        plain.append(named.pass.withoutFinder());
    for (int round = 0; round < 20000; ++round) {
        QString text;
        // bounded(24) gives a length from 0 to 23, so the empty text is among the cases.
        const int length = random.bounded(24);
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(random.bounded(int(alphabet.size()))));
        for (int p = 0; p < passes.size(); ++p) {
            // QFAIL ends the test at the first difference and reports the pass name and the text
            // that caused it.
            if (passes.at(p).pass.replaced(text) != plain.at(p).replaced(text)) {
                QFAIL(qPrintable(QStringLiteral("%1 differs on \"%2\"")
                                     .arg(QLatin1String(passes.at(p).name), text)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestPatternSteps)
#include "tst_patternsteps.moc"
