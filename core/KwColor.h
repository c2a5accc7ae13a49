#pragma once

#include <cstdint>

// A colour as the preference store keeps it. Alpha 0 is fully opaque.
struct KwColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    friend bool operator==(const KwColor&, const KwColor&) = default;
};
