#pragma once

#include <utility>

// Runs one step of the conversion so that no failure leaves it: a step that throws (in practice
// only when memory runs out) gives back its target unchanged. Conversions run on keystrokes, so
// a failure must cost the user one step of cleaning, never the application.
//
// The target is an implicitly shared Qt value, so keeping it for the fallback is a reference,
// not a copy, and handing it back cannot fail.
template <typename Target, typename Step>
Target guardedStep(const Target& target, Step&& step) noexcept {
    try {
        return std::forward<Step>(step)(target);
    } catch (...) {
        return target;
    }
}
