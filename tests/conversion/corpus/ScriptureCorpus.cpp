/*
 * Builds a repeatable byte corpus that looks like scripture copied from web pages, and provides
 * two ways to rewrite its line ends. generate draws every choice from one Random seeded by the
 * variant. It hands the text to a Writer, which appends to the output buffer and counts the column
 * so that tokens wrap at the current width. Each chapter sets the width and line-end style, then
 * writes a title, optional headings and references, verses through verse(), and a footnote block.
 * The marker counters live in generate and reach verse by reference, so their letters run on
 * across a chapter and restart with the next one.
 */
#include "ScriptureCorpus.h"

#include <array>
#include <string_view>

namespace ScriptureCorpus {

namespace {

// Deterministic generator: the same start value always gives the same sequence, on any platform. A
// start of 0 gives state 1, not 0, and a zero state would stay zero under xorshift.
class Random {
public:
    explicit Random(quint64 start) : m_state(start * 0x9E3779B97F4A7C15ull + 1) {}

    // xorshift64*: small, fast and the same everywhere.
    quint64 next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    // n must be positive. The result lies in [0, n).
    int below(int n) { return int(next() % quint64(n)); }
    // True for about percent of every 100 calls. For example, chance(2) holds only when below(100)
    // gives 0 or 1.
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};

constexpr std::array<std::string_view, 64> words = {
    "and",     "the",      "of",       "that",  "he",         "unto",  "in",        "his",
    "they",    "them",     "for",      "was",   "with",       "all",   "which",     "said",
    "land",    "people",   "before",   "upon",  "house",      "king",  "came",      "servant",
    "spoke",   "children", "heaven",   "earth", "light",      "water", "darkness",  "face",
    "brought", "forth",    "grass",    "fruit", "tree",       "day",   "night",     "made",
    "blessed", "called",   "gathered", "great", "mountain",   "city",  "gate",      "word",
    "spirit",  "moved",    "covenant", "bread", "wilderness", "sons",  "daughters", "went",
    "stood",   "answered", "behold",   "mercy", "peace",      "law",   "prophet",   "altar",
};

constexpr std::array<std::string_view, 8> capitals = {"LORD", "GOD",    "I", "A",
                                                      "HOLY", "LORD'S", "O", "AMEN"};

constexpr std::array<std::string_view, 12> books = {"Genesis", "Exodus",  "Ruth",   "Psalms",
                                                    "Isaiah",  "Matthew", "Mark",   "Luke",
                                                    "John",    "Acts",    "Romans", "Revelation"};

constexpr std::array<std::string_view, 6> abbreviations = {"Gen.", "Ex.",   "Ps",
                                                           "Isa.", "Matt.", "1 John"};

// Holds the output buffer and the generator by reference, so both must outlive the Writer.
// m_column counts the bytes since the last line end, and token reads it to decide when to wrap.
class Writer {
public:
    Writer(QByteArray& out, Random& random) : m_out(out), m_random(random) {}

    void lineEnd() {
        m_out.append(m_crlf ? "\r\n" : "\n");
        m_column = 0;
    }
    void setCrLf(bool crlf) { m_crlf = crlf; }
    // Some sites give a paragraph as one line, others wrap it.
    void setWidth(qsizetype width) { m_width = width; }

    // Appends a token to the running paragraph, wrapping at the width.
    void token(std::string_view text, bool spaceBefore = true) {
        // A token that would pass the width starts a new line instead of getting a blank before
        // it. For example, at column 75 with width 78, "land" would reach 79, so a line end comes
        // first. A token at column 0 is never wrapped, so a token wider than the width sits alone
        // on a long line.
        if (m_column > 0 && m_column + qsizetype(text.size()) > m_width) {
            lineEnd();
        } else if (m_column > 0 && spaceBefore) {
            // About one blank in fifty is doubled, giving the runs that the multipleSpaces option
            // collapses.
            m_out.append(m_random.chance(2) ? "  " : " ");
            ++m_column;
        }
        m_out.append(text.data(), qsizetype(text.size()));
        m_column += qsizetype(text.size());
    }
    // Never wraps and never adds a blank, but still moves the column, so the next token knows
    // where the line stands.
    void raw(std::string_view text) {
        m_out.append(text.data(), qsizetype(text.size()));
        m_column += qsizetype(text.size());
    }
    qsizetype column() const { return m_column; }

private:
    QByteArray& m_out;
    Random& m_random;
    qsizetype m_column = 0;
    qsizetype m_width = 78;
    bool m_crlf = false;
};

// Gives letter labels for indexes 0 to 701: one letter below 26, two letters from 26 on. With 'A',
// index 27 gives (27/26-1)%26=0, which is 'A', then 27%26=1, which is 'B', so "AB". Index 701
// gives "ZZ". Every caller takes its counter modulo 702, which keeps it inside these 702 labels.
QByteArray marker(char first, int index) {
    QByteArray text;
    if (index >= 26)
        text.append(char(first + (index / 26 - 1) % 26));
    text.append(char(first + index % 26));
    return text;
}

// Writes one verse as tokens: its number (3% of the time as a range "n-(n+1)"), then 8 to 29
// words, then a full stop that also closes any quote still open.
void verse(Writer& w, Random& random, int number, int& crossReference, int& footnote) {
    QByteArray numberText = QByteArray::number(number);
    if (random.chance(3))
        numberText += "-" + QByteArray::number(number + 1);
    w.token(numberText.toStdString());
    const int length = 8 + random.below(22);
    bool quoteOpen = false;
    for (int i = 0; i < length; ++i) {
        QByteArray word;
        if (random.chance(4))
            word = QByteArray(capitals[size_t(random.below(int(capitals.size())))].data());
        else
            word = QByteArray(words[size_t(random.below(int(words.size())))].data());
        // Capitalises the first word here, before any quote is put in front, so word[0] is still a
        // letter.
        if (i == 0)
            word[0] = char(std::toupper(word[0]));
        // Only one quote is open at a time. The quote and its optional marker go in front of the
        // word, so the marker sits right after the quote, as in "(A)For.
        if (!quoteOpen && random.chance(3)) {
            // An opening quote, sometimes with a marker glued to it.
            QByteArray quote = random.chance(15) ? "\xE2\x80\x9C" : "\"";
            if (random.chance(40))
                quote += "(" + marker('A', crossReference++ % 702) + ")";
            word = quote + word;
            quoteOpen = true;
        }
        if (random.chance(10)) {
            word += random.chance(50) ? "," : ";";
            // A comma or semicolon sometimes closes the open quote, so a quote may run to the
            // verse's end.
            if (quoteOpen && random.chance(30)) {
                word += "\"";
                quoteOpen = false;
            }
        }
        if (random.chance(6))
            word += "(" + marker('A', crossReference++ % 702) + ")";
        if (random.chance(3))
            word += "[" + marker('a', footnote++ % 702) + "]";
        w.token(word.toStdString());
        if (random.chance(1)) {
            w.token(random.chance(50) ? "-" : "--");
        }
    }
    // Glued to the last word with no blank. An open quote is closed after the stop.
    w.token(quoteOpen ? ".\"" : ".", false);
    // One verse in ten ends with a parenthesised marker glued after the stop.
    if (random.chance(10))
        w.token(QByteArray("(" + marker('A', crossReference++ % 702) + ")").toStdString(), false);
}

} // namespace

// Writes whole chapters until the size reaches bytes, so the result can pass bytes by up to one
// chapter. It always ends with a blank line. A bytes of zero or less gives an empty array.
QByteArray generate(qsizetype bytes, quint64 variant) {
    QByteArray out;
    out.reserve(bytes + 4096);
    Random random(variant);
    Writer w(out, random);
    int chapter = 0;
    while (out.size() < bytes) {
        ++chapter;
        // Every fifth chapter uses CR LF line ends. All the others use LF.
        w.setCrLf(chapter % 5 == 0);
        // Even chapters wrap at 78 columns. Odd chapters get a width of 1 << 20, so each of their
        // paragraphs stays on one line unless it passes a mebibyte.
        w.setWidth(chapter % 2 == 0 ? 78 : 1 << 20);
        // chapter starts at 1, so the first chapter uses books[1], "Exodus". The books then cycle
        // every 12 chapters.
        const std::string_view book = books[size_t(chapter % int(books.size()))];
        // Chapter title line and section heading, each followed by a blank line.
        w.raw(book);
        w.raw(" ");
        // Chapter numbers cycle through 1 to 150, so chapter 150 prints 1.
        w.raw(QByteArray::number(chapter % 150 + 1).toStdString());
        w.lineEnd();
        w.lineEnd();
        // The counters restart in each chapter, so its first markers are (A) and [a].
        int crossReference = 0;
        int footnote = 0;
        // Verse numbers run on across the paragraphs of a chapter instead of restarting.
        int number = 1;
        const int paragraphs = 2 + random.below(4);
        for (int p = 0; p < paragraphs; ++p) {
            // A section heading ends with a single line end, with no blank line after it.
            if (random.chance(50)) {
                w.raw("The ");
                w.raw(words[size_t(random.below(int(words.size())))]);
                w.raw(" of the ");
                w.raw(words[size_t(random.below(int(words.size())))]);
                w.lineEnd();
            }
            // Written raw, so no blank comes before the reference. The first verse token then adds
            // one, because the column is past 0.
            if (random.chance(20)) {
                // A paragraph that starts with its own reference.
                w.raw(abbreviations[size_t(random.below(int(abbreviations.size())))]);
                w.raw(QByteArray(" " + QByteArray::number(chapter % 150 + 1) + ":" +
                                 QByteArray::number(number))
                          .toStdString());
            }
            const int verses = 3 + random.below(6);
            for (int v = 0; v < verses; ++v, ++number)
                verse(w, random, number, crossReference, footnote);
            // Written as a token, so this closing reference can wrap onto its own line. Its
            // numbers are 1 to 50 for the chapter and 1 to 30 for the verse.
            if (random.chance(20)) {
                w.token(std::string(books[size_t(random.below(int(books.size())))]) + " " +
                        QByteArray::number(1 + random.below(50)).toStdString() + ":" +
                        QByteArray::number(1 + random.below(30)).toStdString());
            }
            // The first line end closes the paragraph's last line and the second leaves a blank
            // line.
            w.lineEnd();
            w.lineEnd();
        }
        // A footnote block as sites print it under the chapter.
        w.raw("Footnotes");
        w.lineEnd();
        for (int f = 0; f < 2; ++f) {
            w.raw(std::string(book) + " " + QByteArray::number(chapter % 150 + 1).toStdString() +
                  ":" + QByteArray::number(1 + f).toStdString() + " Or the " +
                  std::string(words[size_t(random.below(int(words.size())))]));
            w.lineEnd();
        }
        // The blank line that ends each chapter makes the whole output end at a line end.
        w.lineEnd();
    }
    return out;
}

// Keeps the length. Each CR and LF becomes its own blank, so CR LF turns into two blanks.
QByteArray asSingleLine(QByteArray text) {
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

// CR LF counts as one line end, while lone CR, lone LF and LF CR count as one, one and two. For
// example, "a\r\nb\n\rc" with "\r" gives "a\rb\r\rc".
QByteArray withLineEnds(const QByteArray& text, QByteArrayView lineEnd) {
    QByteArray out;
    // Only an estimate of one line end per 16 bytes. append grows the buffer past it when needed.
    out.reserve(text.size() + text.size() / 16 * lineEnd.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\r' && c != '\n') {
            out.append(c);
            continue;
        }
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        out.append(lineEnd);
    }
    return out;
}

} // namespace ScriptureCorpus
