// The sizes the windows were last left at, so that each opens as the user
// left it: one "Name width height" a line, pixels, in a small file of its
// own beside the observer profile (the settings file stays as it is).
#pragma once

#include <map>
#include <optional>
#include <string>

namespace orvel {

struct WindowSize {
    int Width = 0, Height = 0;
};

// A size no screen refuses: at least this, and at most what a file may hold.
inline constexpr int SmallestWindowSide = 200;
inline constexpr int LargestWindowSide = 20000;

// Each named window's size; a line that is not one is passed over.
std::map<std::string, WindowSize> ReadWindowSizes(const std::string& path);
// Replaces the file whole with `sizes`; false when it could not be written.
bool WriteWindowSizes(const std::string& path, const std::map<std::string, WindowSize>& sizes);

}  // namespace orvel
