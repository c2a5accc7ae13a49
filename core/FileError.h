#pragma once

#include <stdexcept>

// A file that could not be opened, read or written.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
