// Random text under random options through the conversion pipeline and the export text.
// Input layout: two bytes of option bits (bit 11 picks raw UTF-16, which can hold unpaired
// surrogates, over UTF-8), one byte giving the length of the citation, the citation, the text.

#include "conversion/ConversionOptions.h"
#include "conversion/ConversionPipeline.h"
#include "conversion/ExportText.h"
#include "conversion/PatternPass.h"
#include "conversion/PatternSteps.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

QString decode(const uint8_t* data, size_t size, bool utf16) {
    if (utf16)
        return QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

bool isPatternSpace(QChar c) {
    return c == u' ' || (c.unicode() >= 9 && c.unicode() <= 13);
}

bool isSpaceRunChar(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\r';
}

// Each pass that searches only from candidate positions, beside the same pattern searched
// plainly: they must always agree.
struct PassPair {
    const PatternPass* fast;
    PatternPass plain;
};

const QList<PassPair>& passPairs() {
    using namespace PatternSteps::Passes;
    using PatternSteps::MarkerBrackets;
    static const QList<PassPair> pairs = [] {
        QList<PassPair> list;
        for (const PatternPass* pass :
             {&verseRange(), &innerNumber(), &quotedMarker(MarkerBrackets::Parentheses),
              &quotedMarker(MarkerBrackets::SquareBrackets), &marker(MarkerBrackets::Parentheses),
              &marker(MarkerBrackets::SquareBrackets), &multipleSpaces(), &hyphenSpaces()})
            list.append({pass, pass->withoutFinder()});
        return list;
    }();
    return pairs;
}

// The pipeline put together plainly from its steps: lists of lines rewritten step by step,
// every pass searching with its pattern alone, the joined text copied at each step. The
// pipeline itself runs each line through all its steps at once, matches by hand and rewrites
// the joined text in place; it must give exactly this.
QString plainConversion(const QString& text, const ConversionOptions& o) {
    using namespace ConversionPipeline;
    using namespace PatternSteps;
    using Brackets = MarkerBrackets;
    QStringList lines = parseIntoLines(text);
    if (o.titleLinesWithBlank)
        lines = removeTitleLines(lines, true);
    if (o.titleLines)
        lines = removeTitleLines(lines, false);
    if (o.blankLines)
        lines = removeBlankLines(lines);
    const auto plain = [&lines](const PatternPass& pass) {
        lines = executeRegEx(pass.withoutFinder(), lines);
    };
    if (o.leadingBookVerse)
        plain(Passes::leadingBookVerse());
    if (o.trailingBookVerse)
        plain(Passes::trailingBookVerse());
    if (o.leadingVerseNumbers) {
        plain(Passes::verseRange());
        plain(Passes::leadingNumber());
        plain(Passes::innerNumber());
    }
    for (const auto& [on, brackets] : {std::pair{o.parensReferences, Brackets::Parentheses},
                                       std::pair{o.bracketReferences, Brackets::SquareBrackets}}) {
        if (on) {
            plain(Passes::quotedMarker(brackets));
            plain(Passes::marker(brackets));
        }
    }
    QString joined = joinLines(lines, o.joinLines);
    if (o.multipleSpaces)
        joined = Passes::multipleSpaces().withoutFinder().replaced(joined);
    if (o.changecaps)
        joined = changeCaps(joined);
    joined = Passes::hyphenSpaces().withoutFinder().replaced(joined);
    return joined.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const unsigned bits = data[0] | (unsigned(data[1]) << 8);
    ConversionOptions options;
    for (int i = 0; i < 11; ++i)
        options.set(ConversionOptions::keys().at(i), (bits >> i) & 1);
    const bool utf16 = (bits >> 11) & 1;
    const size_t citationSize = std::min<size_t>(data[2], size - 3);
    const QString citation = decode(data + 3, citationSize, utf16);
    const QString text = decode(data + 3 + citationSize, size - 3 - citationSize, utf16);

    const QString result = ConversionPipeline::convertText(text, options);
    require(!result.contains(u'\r'), "a CR in the result");
    require(result == result.trimmed(), "result not trimmed");
    require(PatternPass::isWellFormed(result), "unpaired surrogate in the result");
    if (options.joinLines)
        require(!result.contains(u'\n'), "line end in joined lines");
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result.at(i) != u'-')
            continue;
        require(i == 0 || !isPatternSpace(result.at(i - 1)), "white space before a hyphen");
        require(i + 1 == result.size() || !isPatternSpace(result.at(i + 1)),
                "white space after a hyphen");
    }
    if (options.multipleSpaces) {
        for (qsizetype i = 1; i < result.size(); ++i)
            require(!isSpaceRunChar(result.at(i - 1)) || !isSpaceRunChar(result.at(i)),
                    "a run of spaces survived");
    }

    const QString exported = ExportText::buildExportScripture(result, citation);
    const QString trimmedCitation = citation.trimmed();
    require(exported.startsWith(result), "export text does not start with the scripture");
    if (trimmedCitation.isEmpty()) {
        require(exported == result, "export text added to a blank citation");
    } else {
        require(exported.size() == result.size() + trimmedCitation.size() + 3,
                "export text length");
        require(exported.endsWith(u'\n' + (u'(' + trimmedCitation + u')')),
                "export text citation line");
    }

    for (const PassPair& pair : passPairs()) {
        const QString plain = pair.plain.replaced(text);
        require(pair.fast->replaced(text) == plain, "matcher differs from a plain search");
        if (PatternPass::isWellFormed(text)) {
            QString inPlace(text.constData(), text.size());
            pair.fast->replaceInPlace(inPlace);
            require(inPlace == plain, "replacing in place differs from a plain search");
        }
    }
    require(result == plainConversion(text, options), "pipeline differs from its plain steps");
    require(ConversionPipeline::convertText(QString(text.constData(), text.size()), options) ==
                result,
            "converting a text given up differs");
    return 0;
}
