#include "conversion/PatternPass.h"

#include <cstring>

PatternPass::PatternPass(const QString& pattern, const QString& replacement, Matches matches,
                         CandidateFinder finder, Matcher matcher)
    : m_expression(pattern), m_replacement(replacement), m_matches(matches), m_finder(finder),
      m_matcher(matcher) {
    // Compile (and JIT-compile) now, so no conversion pays for it.
    m_expression.optimize();
    QString literal;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c == u'\\' && i + 1 < replacement.size() && replacement.at(i + 1) >= u'0' &&
            replacement.at(i + 1) <= u'9') {
            if (!literal.isEmpty())
                m_pieces.append({literal, -1});
            literal.clear();
            m_pieces.append({QString(), replacement.at(i + 1).unicode() - u'0'});
            ++i;
        } else {
            literal.append(c);
        }
    }
    if (!literal.isEmpty())
        m_pieces.append({literal, -1});
}

PatternPass PatternPass::withoutFinder() const {
    return PatternPass(m_expression.pattern(), m_replacement, m_matches);
}

void PatternPass::appendReplacement(QString& out, const QRegularExpressionMatch& match) const {
    for (const Piece& piece : m_pieces) {
        if (piece.group < 0)
            out.append(piece.literal);
        else
            out.append(match.capturedView(piece.group)); // a group that took no part adds nothing
    }
}

namespace {

// True when some character of the text is a surrogate, looking at four at a time.
bool holdsSurrogate(QStringView text) {
    const char16_t* p = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    constexpr quint64 ones = 0x0001000100010001ull;
    constexpr quint64 highs = 0x8000800080008000ull;
    for (; i + 4 <= size; i += 4) {
        quint64 word;
        std::memcpy(&word, p + i, sizeof word);
        // A lane is zero exactly where its character is a surrogate (0xD800 to 0xDFFF).
        const quint64 lanes = (word & 0xF800F800F800F800ull) ^ 0xD800D800D800D800ull;
        if (((lanes - ones) & ~lanes & highs) != 0)
            return true;
    }
    for (; i < size; ++i) {
        if ((p[i] & 0xF800) == 0xD800)
            return true;
    }
    return false;
}

} // namespace

bool PatternPass::isWellFormed(QStringView text) {
    if (!holdsSurrogate(text))
        return true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

// Looks for the next match at or after `from`. Before its first search in a target it checks
// the target once itself and then tells the facility not to check: the facility's own check
// would cost a pass over the whole target at every search.
PatternPass::Search PatternPass::nextMatch(const QString& target, qsizetype from, bool& checked,
                                           QRegularExpressionMatch& match) const {
    if (m_finder) {
        from = m_finder(target, from);
        if (from < 0)
            return Search::None;
    }
    if (!checked && !isWellFormed(target))
        return Search::Failed;
    checked = true;
    match = m_expression.match(target, from, QRegularExpression::NormalMatch,
                               QRegularExpression::DontCheckSubjectStringMatchOption);
    if (!match.isValid())
        return Search::Failed;
    return match.hasMatch() ? Search::Found : Search::None;
}

bool PatternPass::apply(QString& target, Subject subject) const noexcept {
    QString out;
    const Outcome outcome = replaceInto(target, out, subject);
    if (outcome == Outcome::Replaced)
        target = std::move(out);
    return outcome != Outcome::Failed;
}

PatternPass::Outcome PatternPass::replaceInto(const QString& source, QString& out,
                                              Subject subject) const noexcept {
    try {
        return replace(source, out, subject == Subject::WellFormed);
    } catch (...) {
        return Outcome::Failed;
    }
}

PatternPass::Outcome PatternPass::replaceByHand(const QString& source, QString& out,
                                                bool checked) const {
    Found found;
    if (!m_matcher(source, 0, found))
        return Outcome::Unchanged;
    // Where the pattern would refuse the text, so does the matcher.
    if (!checked && !isWellFormed(source))
        return Outcome::Failed;
    out.resize(0); // keeps the storage
    out.reserve(source.size());
    const QStringView text(source);
    qsizetype copiedUpTo = 0;
    for (;;) {
        out.append(text.sliced(copiedUpTo, found.start - copiedUpTo));
        for (const Piece& piece : m_pieces) {
            if (piece.group < 0)
                out.append(piece.literal);
            else if (piece.group < 5 && found.groupStart[piece.group] >= 0)
                out.append(
                    text.sliced(found.groupStart[piece.group],
                                found.groupEnd[piece.group] - found.groupStart[piece.group]));
        }
        copiedUpTo = found.end;
        if (m_matches == Matches::First || !m_matcher(source, copiedUpTo, found))
            break;
    }
    out.append(text.sliced(copiedUpTo));
    return Outcome::Replaced;
}

bool PatternPass::replaceInPlace(QString& target) const noexcept {
    Found found;
    if (!m_matcher || !m_matcher(target, 0, found))
        return false;
    QChar* text;
    try {
        text = target.data(); // the pipeline's own text is never shared, so nothing is copied
    } catch (...) {
        return false;
    }
    target.truncate(replaceInPlace(text, target.size(), found));
    return true;
}

qsizetype PatternPass::replaceInPlace(QChar* text, qsizetype size) const noexcept {
    Found found;
    if (!m_matcher || !m_matcher(QStringView(text, size), 0, found))
        return size;
    return replaceInPlace(text, size, found);
}

qsizetype PatternPass::replaceInPlace(QChar* text, qsizetype size, Found& found) const noexcept {
    const QStringView target(text, size);
    const auto move = [text](qsizetype to, qsizetype from, qsizetype length) {
        if (to != from && length > 0)
            std::memmove(text + to, text + from, size_t(length) * sizeof(QChar));
    };
    qsizetype written = found.start;
    qsizetype copiedUpTo = found.start;
    for (;;) {
        move(written, copiedUpTo, found.start - copiedUpTo);
        written += found.start - copiedUpTo;
        // Each piece comes from at or after the place it is written to.
        for (const Piece& piece : m_pieces) {
            if (piece.group < 0) {
                std::memcpy(text + written, piece.literal.constData(),
                            size_t(piece.literal.size()) * sizeof(QChar));
                written += piece.literal.size();
            } else if (piece.group < 5 && found.groupStart[piece.group] >= 0) {
                const qsizetype length =
                    found.groupEnd[piece.group] - found.groupStart[piece.group];
                move(written, found.groupStart[piece.group], length);
                written += length;
            }
        }
        copiedUpTo = found.end;
        if (m_matches == Matches::First || !m_matcher(target, copiedUpTo, found))
            break;
    }
    move(written, copiedUpTo, size - copiedUpTo);
    return written + size - copiedUpTo;
}

PatternPass::Outcome PatternPass::replace(const QString& source, QString& out, bool checked) const {
    if (m_matcher)
        return replaceByHand(source, out, checked);
    // Most targets hold no candidate at all: they are settled before a match object is made.
    if (m_finder && m_finder(source, 0) < 0)
        return Outcome::Unchanged;
    QRegularExpressionMatch match;
    Search search = nextMatch(source, 0, checked, match);
    if (search != Search::Found)
        return search == Search::None ? Outcome::Unchanged : Outcome::Failed;

    out.resize(0); // keeps the storage
    out.reserve(source.size());
    const QStringView text(source);
    qsizetype copiedUpTo = 0;
    for (;;) {
        out.append(text.sliced(copiedUpTo, match.capturedStart() - copiedUpTo));
        appendReplacement(out, match);
        copiedUpTo = match.capturedEnd();
        if (m_matches == Matches::First)
            break;
        qsizetype from = copiedUpTo;
        if (match.capturedLength() == 0) {
            // An empty match must not be found again at the same place: step over one character.
            if (from >= text.size())
                break;
            from += (text[from].isHighSurrogate() && from + 1 < text.size()) ? 2 : 1;
            out.append(text.sliced(copiedUpTo, from - copiedUpTo));
            copiedUpTo = from;
        }
        search = nextMatch(source, from, checked, match);
        if (search == Search::Failed)
            return Outcome::Failed;
        if (search == Search::None)
            break;
    }
    out.append(text.sliced(copiedUpTo));
    return Outcome::Replaced;
}

QString PatternPass::replaced(const QString& target) const {
    QString result = target;
    apply(result);
    return result;
}
