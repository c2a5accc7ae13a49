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

    for (const PassPair& pair : passPairs())
        require(pair.fast->replaced(text) == pair.plain.replaced(text),
                "candidate search differs from a plain search");
    return 0;
}
