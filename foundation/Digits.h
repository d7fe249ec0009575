// Decimal digits read from and written into fixed places of a text: the
// fields of a date, a time of day or a file name, where a number has a set
// width and nothing else may stand.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvel {

// The number that the `count` digits at `at` write (at most 9 of them);
// empty when the text ends sooner or any of them is not a digit 0 to 9.
inline std::optional<int> DigitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (count == 0 || count > 9 || at > text.size() || text.size() - at < count) return std::nullopt;
    int v = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The last two and the last four decimal digits of `v` (0 or more) at
// `out`; each gives the place after them.
inline char* PutTwoDigits(int v, char* out) {
    out[0] = static_cast<char>('0' + v / 10 % 10);
    out[1] = static_cast<char>('0' + v % 10);
    return out + 2;
}

inline char* PutFourDigits(int v, char* out) { return PutTwoDigits(v, PutTwoDigits(v / 100, out)); }

}  // namespace orvel
