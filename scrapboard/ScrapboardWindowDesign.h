#pragma once

#include "platform/WindowDesign.h"

// The scrapboard's design: its content size, which is also its least, and its seven controls
// with their kinds, captions, frames, locked edges, tab indexes, help tags, accessible names and
// pop-up items, in the order they are created.
namespace ScrapboardWindowDesign {

const WindowDesign::Window& design();

} // namespace ScrapboardWindowDesign
