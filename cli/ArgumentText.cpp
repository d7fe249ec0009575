#include "cli/ArgumentText.h"

#include <climits>
#include <string>

#include "foundation/Calendar.h"

namespace orvelcli {

namespace {

// The value of `count` digits at `pos`, or -1 when any is not a digit.
int Digits(std::string_view text, std::size_t pos, std::size_t count) {
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

bool ReadDate(std::string_view text, orvel::UTInstant& t) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    const int y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
    if (y < FirstYear || m < 1 || m > 12 || d < 1 || d > orvel::MonthLength(y, m)) return false;
    t.UTYear = y;
    t.UTMonth = m;
    t.UTDay = d;
    return true;
}

std::optional<MonthDays> ReadMonth(std::string_view text) {
    orvel::UTInstant t;
    if (text.size() != 7 || !ReadDate(std::string(text) + "-01", t)) return std::nullopt;
    return MonthDays{t.Date(), {t.UTYear, t.UTMonth, orvel::MonthLength(t.UTYear, t.UTMonth)}};
}

bool ReadTime(std::string_view text, orvel::UTInstant& t) {
    if ((text.size() != 5 && text.size() != 8) || text[2] != ':') return false;
    if (text.size() == 8 && text[5] != ':') return false;
    const int h = Digits(text, 0, 2), n = Digits(text, 3, 2), s = text.size() == 8 ? Digits(text, 6, 2) : 0;
    if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59) return false;
    t.UTHour = h;
    t.UTMinute = n;
    t.UTSecond = s;
    return true;
}

std::optional<int> ReadYear(std::string_view text, int first, int last) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    const int y = Digits(text, 0, text.size());
    if (y < first || y > last) return std::nullopt;
    return y;
}

std::optional<int> ReadCount(std::string_view text) {
    if (text.empty() || text.size() > 10) return std::nullopt;
    long long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > INT_MAX) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace orvelcli
