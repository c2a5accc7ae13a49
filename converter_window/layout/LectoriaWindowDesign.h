#pragma once

#include "platform/WindowDesign.h"

// The converter window's design: its content size, which is also its least, and its 24 controls
// with their kinds, captions, frames, locked edges, tab indexes, help tags and accessible names,
// in the order they are created.
namespace LectoriaWindowDesign {

const WindowDesign::Window& design();

} // namespace LectoriaWindowDesign
