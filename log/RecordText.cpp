/*
 * Reads typed text into optional values for a record's fields. Each reader trims the text, returns
 * an empty TypedField when nothing is left (no value and no problem, so Read() is true), and
 * otherwise gives either a value or a sentence to show the observer.
 */
#include "log/RecordText.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "log/Observation.h"

namespace orvel {

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<int> WholeNumber(std::string_view text, int lo, int hi) {
    int v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // The whole text must be used up and the number lie within lo to hi: "12a" fails at p != end,
    // "-3" on the range, and an overflow through ec.
    if (text.empty() || ec != std::errc() || p != end || v < lo || v > hi) return std::nullopt;
    return v;
}

}  // namespace

TypedField<int> NoaaRegionFromText(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return {};
    if (const auto n = WholeNumber(text, 1, 99999)) return {n, {}};
    return {std::nullopt, "A NOAA region number is a whole number, such as 13615."};
}

TypedField<char> ZurichFromText(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return {};
    if (text.size() == 1) return {static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))), {}};
    return {std::nullopt, "The Zurich class is one letter, A to J."};
}

TypedField<std::string> McIntoshFromText(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return {};
    // Any text passes, with its case kept; this reader never sets a Problem.
    return {std::string(text), {}};
}

TypedField<int> CountedSpotsFromText(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return {};
    if (const auto n = WholeNumber(text, 0, std::numeric_limits<int>::max())) return {n, {}};
    return {std::nullopt, "The spots counted are a whole number, or empty for the spots measured."};
}

TypedField<char> SeeingFromText(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return {};
    // The text is not empty here, so text[0] exists. The length is tested afterwards, which turns
    // away "Good" although its first letter would do.
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (text.size() == 1 && IsSeeing(c)) return {c, {}};
    return {std::nullopt, "The seeing is one of E, G, F, P, or 1 (best) to 5."};
}

}  // namespace orvel
