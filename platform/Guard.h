#pragma once

#include <functional>

// Never lets an exception cross a Qt frame: whatever escapes goes to the application's
// last-resort handler.
namespace Guard {

void run(const std::function<void()>& action);

} // namespace Guard
