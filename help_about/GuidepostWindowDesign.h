#pragma once

#include "platform/WindowDesign.h"

// The help window's design: its content size, least and largest sizes, the HTML view that
// covers the content area and the toolbar that stands in the window's toolbar area.
namespace GuidepostWindowDesign {

const WindowDesign::Window& design();

} // namespace GuidepostWindowDesign
