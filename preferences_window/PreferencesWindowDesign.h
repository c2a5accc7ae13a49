#pragma once

#include "platform/WindowDesign.h"

// The preferences dialog's design: its fixed content size and its eighteen controls with their
// kinds, captions, frames, locked edges and tab indexes, in the order they are created.
namespace PreferencesWindowDesign {

const WindowDesign::Window& design();

} // namespace PreferencesWindowDesign
