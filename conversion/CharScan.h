#pragma once

#include <QtGlobal>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Finds the first character in a range of ASCII codes, looking at four UTF-16 characters at a
// time: the characters the conversion looks for (digits, capitals) are rare in scripture, so
// most of a long text is passed over four at a time.
namespace CharScan {

// The first position at or after `from` holding a character from lo to hi (both ASCII), or,
// when orBeyondAscii is set, any character beyond ASCII; `size` when there is none.
inline qsizetype findInRange(const char16_t* text, qsizetype from, qsizetype size, char16_t lo,
                             char16_t hi, bool orBeyondAscii) {
    constexpr quint64 ones = 0x0001000100010001ull;
    constexpr quint64 highs = 0x8000800080008000ull;
    constexpr quint64 low15 = 0x7FFF7FFF7FFF7FFFull;
    const quint64 aboveOrAtLo = (0x8000u - lo) * ones;
    const quint64 aboveHi = (0x8000u - hi - 1u) * ones;
    qsizetype i = from;
#ifdef __SSE2__
    // Eight at a time where the processor has the instructions for it.
    const __m128i low = _mm_set1_epi16(short(lo));
    const __m128i span = _mm_set1_epi16(short(hi - lo));
    const __m128i lastAscii = _mm_set1_epi16(0x7F);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        // c - lo, taken without sign, is at most hi - lo exactly for c from lo to hi.
        __m128i hits = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(chars, low), span), zero);
        if (orBeyondAscii)
            hits = _mm_or_si128(
                hits, _mm_xor_si128(_mm_cmpeq_epi16(_mm_subs_epu16(chars, lastAscii), zero),
                                    _mm_set1_epi16(-1)));
        if (_mm_movemask_epi8(hits) != 0)
            break;
    }
#endif
    for (; i + 4 <= size; i += 4) {
        quint64 word;
        std::memcpy(&word, text + i, sizeof word);
        // Lanes beyond ASCII are set aside first, so that the sums below stay in their lanes.
        const quint64 beyond = (word & 0xFF80FF80FF80FF80ull);
        const quint64 beyondLanes = (((beyond & low15) + low15) | beyond) & highs;
        const quint64 ascii = word & ~((beyondLanes >> 15) * 0xFFFF) & low15;
        const quint64 inRange = ((ascii + aboveOrAtLo) & ~(ascii + aboveHi) & highs) & ~beyondLanes;
        if (inRange != 0 || (orBeyondAscii && beyondLanes != 0))
            break;
    }
    for (; i < size; ++i) {
        const char16_t c = text[i];
        if ((c >= lo && c <= hi) || (orBeyondAscii && c >= 128))
            return i;
    }
    return size;
}

// The first position at or after `from` holding c, or `size` when there is none. Inline, and
// eight at a time where the processor can: most searches run over a line of a few dozen
// characters, where calling out to a general search costs more than the search.
inline qsizetype find(const char16_t* text, qsizetype from, qsizetype size, char16_t c) {
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; i + 8 <= size; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(chars, wanted));
        if (hits != 0)
            return i + __builtin_ctz(unsigned(hits)) / 2;
    }
#endif
    for (; i < size; ++i) {
        if (text[i] == c)
            return i;
    }
    return size;
}

} // namespace CharScan
