#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

// One replacement pass of the conversion: a pattern compiled once when the pass is made, a
// replacement in which \1 to \9 stand for what a group matched (every other character stands
// for itself), and whether only the first match or every match is replaced. Each search after a
// match goes on from the end of that match, so matches never overlap and replaced text is never
// searched again.
class PatternPass {
public:
    enum class Matches { First, All };

    // A position at or after `from` before which no match can start, or a negative number when
    // none can start at all. A pass that has one starts its searches there: the same matches as
    // a search from `from`, found without running the pattern over text that cannot match.
    using CandidateFinder = qsizetype (*)(QStringView text, qsizetype from);

    // A match: where it starts and ends, and where each group 1 to 4 matched (a negative start
    // for a group that took no part).
    struct Found {
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype groupStart[5] = {-1, -1, -1, -1, -1};
        qsizetype groupEnd[5] = {-1, -1, -1, -1, -1};
    };
    // Finds the leftmost match at or after `from` by hand, exactly as the pattern would; false
    // when there is none. Searching a long text match by match costs the pattern facility far
    // more than the matching itself, so the passes that run over every line or the whole
    // joined text have one. The pattern stays the definition: the fuzz target holds every
    // matcher to it.
    using Matcher = bool (*)(QStringView text, qsizetype from, Found& found);

    PatternPass(const QString& pattern, const QString& replacement, Matches matches,
                CandidateFinder finder = nullptr, Matcher matcher = nullptr);

    enum class Outcome { Replaced, Unchanged, Failed };

    // Whether a target is known to hold no unpaired surrogate (the pattern facility cannot
    // search such text). The conversion pipeline knows it of all its text; other targets are
    // checked once before the first search.
    enum class Subject { Unchecked, WellFormed };

    // Replaces in the target. When the replacement cannot complete (the target holds an
    // unpaired surrogate, the pattern facility reports an error instead of a match or a miss, or
    // memory runs out) the target is left unchanged and false is returned.
    bool apply(QString& target, Subject subject = Subject::Unchecked) const noexcept;

    // Writes the replaced source into `out`, reusing out's storage, so that passes over a long
    // text can take turns with two buffers instead of allocating one each. `out` holds the
    // result only when the outcome is Replaced.
    Outcome replaceInto(const QString& source, QString& out,
                        Subject subject = Subject::Unchecked) const noexcept;

    // Replaces in the target's own storage, for a pass with a matcher whose replacement is never
    // longer than what it replaces (so writing never overtakes reading). The target must hold no
    // unpaired surrogate. True when something was replaced.
    bool replaceInPlace(QString& target) const noexcept;
    // The same on characters that the caller owns: the new length, `size` when nothing changed.
    qsizetype replaceInPlace(QChar* text, qsizetype size) const noexcept;

    // The replaced text, or the target itself when nothing matched or the search failed.
    QString replaced(const QString& target) const;

    // The same pass searching plainly with the pattern, without its candidate finder or matcher.
    PatternPass withoutFinder() const;
    bool hasMatcher() const { return m_matcher != nullptr; }

    // True when the text holds no unpaired surrogate, which the pattern facility cannot search.
    static bool isWellFormed(QStringView text);

    const QRegularExpression& expression() const { return m_expression; }

private:
    struct Piece {
        QString literal;
        int group = -1; // a group reference when not negative
    };

    enum class Search { Found, None, Failed };
    Search nextMatch(const QString& target, qsizetype from, bool& checked,
                     QRegularExpressionMatch& match) const;
    Outcome replace(const QString& source, QString& out, bool checked) const;
    Outcome replaceByHand(const QString& source, QString& out, bool checked) const;
    qsizetype replaceInPlace(QChar* text, qsizetype size, Found& first) const noexcept;
    void appendReplacement(QString& out, const QRegularExpressionMatch& match) const;

    QRegularExpression m_expression;
    QString m_replacement;
    QList<Piece> m_pieces;
    Matches m_matches;
    CandidateFinder m_finder;
    Matcher m_matcher;
};
