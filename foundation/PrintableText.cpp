#include "foundation/PrintableText.h"

namespace orvel {

namespace {

// The length of the valid UTF-8 sequence at `at` (1 to 4), or 0 when the
// bytes there are not one (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, or a sequence cut short).
std::size_t Utf8Length(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b = byte(at);
    if (b < 0x80) return 1;
    std::size_t length = 0;
    char32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        cp = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        cp = b & 0x0Fu;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        cp = b & 0x07u;
    } else {
        return 0;
    }
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (overlong || surrogate || cp > 0x10FFFF) return 0;
    return length;
}

// True for the characters a message never shows as they are.
bool Escaped(std::string_view s, std::size_t at, std::size_t length) {
    const auto b = static_cast<unsigned char>(s[at]);
    if (length == 1) return b < 0x20 || b == 0x7F;
    const auto b1 = static_cast<unsigned char>(s[at + 1]);
    if (length == 2) return b == 0xC2 && b1 >= 0x80 && b1 <= 0x9F;  // C1: U+0080 to U+009F
    // U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR
    return length == 3 && b == 0xE2 && b1 == 0x80 &&
           (static_cast<unsigned char>(s[at + 2]) == 0xA8 || static_cast<unsigned char>(s[at + 2]) == 0xA9);
}

void AppendEscape(std::string& out, unsigned char b) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    switch (b) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default:
            out += "\\x";
            out += Hex[b >> 4];
            out += Hex[b & 0xF];
    }
}

}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            AppendEscape(out, static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (Escaped(text, at, length)) {
            for (std::size_t i = 0; i < length; ++i) AppendEscape(out, static_cast<unsigned char>(text[at + i]));
        } else {
            out.append(text, at, length);
        }
        at += length;
    }
    return out;
}

}  // namespace orvel
