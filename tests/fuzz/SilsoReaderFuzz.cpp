// SILSO's daily file of any bytes: either every line is a day, each after
// the one before and of the calendar, with numbers as the file has them,
// or the reading names the line it stopped at and gives no day.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "section/SilsoDaily.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const orvel::section::SilsoReading r = orvel::section::ReadSilsoDaily(text);
    if (!r.Problem.empty()) {
        if (!r.Days.empty() || r.Problem.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (std::size_t i = 0; i < r.Days.size(); ++i) {
        const orvel::section::SilsoDay& d = r.Days[i];
        if (!orvel::section::IsSectionDay(d.Day)) std::abort();
        if (i > 0 && !(r.Days[i - 1].Day < d.Day)) std::abort();
        if (d.Number && !(std::isfinite(*d.Number) && *d.Number >= 0)) std::abort();
        if (d.Deviation && !(std::isfinite(*d.Deviation) && *d.Deviation >= 0)) std::abort();
        if (d.Observations < 0 || !std::isfinite(d.DecimalYear)) std::abort();
        if (orvel::section::FindSilsoDay(r.Days, d.Day) != &r.Days[i]) std::abort();
    }
    return 0;
}
