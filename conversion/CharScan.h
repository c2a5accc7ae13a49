#pragma once

#include <QtGlobal>
#include <cstring>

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
    for (; i + 4 <= size; i += 4) {
        quint64 word;
        std::memcpy(&word, text + i, sizeof word);
        // Lanes beyond ASCII are set aside first, so that the sums below stay in their lanes.
        const quint64 beyond = (word & 0xFF80FF80FF80FF80ull);
        const quint64 beyondLanes = ((beyond & low15) + low15 | beyond) & highs;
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

} // namespace CharScan
