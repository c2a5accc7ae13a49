#pragma once

#include "platform/WindowDesign.h"

// The About window's design: its content size, the canvas the splash picture shows through, the
// version label over it and the close timer, in the order they are created.
namespace AboutWindowDesign {

const WindowDesign::Window& design();

} // namespace AboutWindowDesign
