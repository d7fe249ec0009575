#include "ui/state/WindowSizes.h"

#include <charconv>
#include <string_view>

#include "foundation/AtomicFile.h"
#include "foundation/FileRead.h"

namespace orvel {

namespace {

constexpr std::size_t MaxBytes = 16 * 1024;

std::optional<int> Side(std::string_view text) {
    int v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    if (v < SmallestWindowSide || v > LargestWindowSide) return std::nullopt;
    return v;
}

}  // namespace

std::map<std::string, WindowSize> ReadWindowSizes(const std::string& path) {
    std::map<std::string, WindowSize> sizes;
    const FileBytes file = ReadSmallFile(path, MaxBytes);
    if (file.Status != FileStatus::Read) return sizes;
    const std::string_view text = file.Bytes;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view line = text.substr(from, end - from);
        from = end + 1;
        const std::size_t a = line.find(' '), b = a == std::string_view::npos ? a : line.find(' ', a + 1);
        if (b == std::string_view::npos) continue;
        const auto w = Side(line.substr(a + 1, b - a - 1)), h = Side(line.substr(b + 1));
        if (a == 0 || !w || !h) continue;
        sizes[std::string(line.substr(0, a))] = {*w, *h};
    }
    return sizes;
}

bool WriteWindowSizes(const std::string& path, const std::map<std::string, WindowSize>& sizes) {
    std::string text;
    for (const auto& [name, size] : sizes)
        text += name + " " + std::to_string(size.Width) + " " + std::to_string(size.Height) + "\n";
    return WriteFileAtomically(path, text).HasValue();
}

}  // namespace orvel
