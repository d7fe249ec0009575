// A section's counts of any shape: the personal factors and the index are
// numbers, never NaN or infinite, and factors that held still keep the
// section's k·R adding up to its R.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "section/PersonalFactors.h"
#include "section/SectionIndex.h"

using namespace orvel::section;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int minimumDays = data[0] % 6;
    // Four bytes a count: the observer, the day of March, and R (up to 511),
    // split between the hemispheres by the R's low bits.
    std::vector<ObserverDay> counts;
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = 1; i + 4 <= size && counts.size() < 2000; i += 4) {
        const int observer = data[i] % 12, day = data[i + 1] % 31 + 1;
        const int r = (data[i + 2] | (data[i + 3] << 8)) % 512;
        if (!seen.emplace(observer, day).second) continue;
        const int north = r == 0 ? 0 : data[i + 3] % (r + 1);
        counts.push_back({"O" + std::to_string(observer), {2024, 3, day}, r, north, r - north});
    }
    if (!CountsProblem(counts).empty()) std::abort();
    const SectionFactors f = FactorsOfTheSection(counts, {.MinimumDays = minimumDays, .MaximumPasses = 300});
    double raw = 0, scaled = 0;
    for (const PersonalFactor& p : f.Factors) {
        if (!p.K) continue;
        if (!std::isfinite(*p.K) || *p.K < 0) std::abort();
        if (p.Spread && !(std::isfinite(*p.Spread) && *p.Spread >= 0)) std::abort();
        for (const ObserverDay& c : counts)
            if (c.Observer == p.Observer) {
                raw += c.R;
                scaled += *p.K * c.R;
            }
    }
    if (f.Converged && raw > 0 && std::fabs(scaled - raw) > 1e-9 * raw) std::abort();
    for (const DailyIndex& d : DailySectionIndex(counts, f.Factors)) {
        if (d.Observers < 1 || !std::isfinite(d.Total.Mean) || !std::isfinite(d.North.Mean) ||
            !std::isfinite(d.South.Mean))
            std::abort();
        if (d.Total.Spread && !std::isfinite(*d.Total.Spread)) std::abort();
    }
    return 0;
}
