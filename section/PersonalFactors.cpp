/*
 * Turns counts into one factor per observer, either from SILSO's daily numbers or from the
 * observers' agreement with one another. Both ways index the counts by observer and by day, then
 * average an observer's day factors. The second first settles who takes part, then repeats passes
 * over the k until they hold still, and takes the spreads last, from the final k. An observer
 * refused a k still gets an entry, with the common days found and K empty.
 */
#include "section/PersonalFactors.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "section/MeanAndSpread.h"

namespace orvel::section {

namespace {

// The counts in a fixed order (observers by code, then days), whatever the
// order they came in, so that every sum is taken in the same order and the
// same counts give the same bits.
struct Indexed {
    struct Count {
        std::size_t Day;  // in Days
        double R;
    };
    std::vector<std::string> Observers;
    std::vector<CalendarDate> Days;
    std::vector<std::vector<Count>> ByObserver;  // each in the order of its days
    struct Entry {
        std::size_t Observer;
        double R;
    };
    std::vector<std::vector<Entry>> ByDay;  // each in the order of the observers
};

// The maps first gather the distinct codes and days, then number them in key order. Counts of B on
// the 5th, A on the 9th and A on the 5th give Observers A, B and Days 5th, 9th, so ByDay[0] holds
// A, then B.
Indexed IndexOf(std::span<const ObserverDay> counts) {
    Indexed x;
    std::map<std::string, std::size_t> observers;
    std::map<CalendarDate, std::size_t> days;
    for (const ObserverDay& c : counts) {
        observers.emplace(c.Observer, 0);
        days.emplace(c.Day, 0);
    }
    // The number is written back through the reference, for the lookups that fill ByObserver.
    for (auto& [code, i] : observers) {
        i = x.Observers.size();
        x.Observers.push_back(code);
    }
    for (auto& [day, i] : days) {
        i = x.Days.size();
        x.Days.push_back(day);
    }
    x.ByObserver.resize(x.Observers.size());
    x.ByDay.resize(x.Days.size());
    for (const ObserverDay& c : counts)
        x.ByObserver[observers[c.Observer]].push_back({days[c.Day], static_cast<double>(c.R)});
    // Observers are walked in rising order, so each ByDay list comes out sorted without a sort of
    // its own. The order is fixed only with one count per observer and day, since std::sort may
    // swap equals.
    for (std::size_t o = 0; o < x.ByObserver.size(); ++o) {
        std::sort(x.ByObserver[o].begin(), x.ByObserver[o].end(),
                  [](const Indexed::Count& a, const Indexed::Count& b) { return a.Day < b.Day; });
        for (const Indexed::Count& c : x.ByObserver[o]) x.ByDay[c.Day].push_back({o, c.R});
    }
    return x;
}

PersonalFactor FactorFrom(const std::string& observer, const std::vector<double>& dayFactors,
                          const FactorOptions& options) {
    PersonalFactor f;
    f.Observer = observer;
    f.CommonDays = static_cast<int>(dayFactors.size());
    // The test for an empty list matters when MinimumDays is 0: the mean of no values would be
    // NaN.
    if (f.CommonDays < options.MinimumDays || dayFactors.empty()) return f;
    const MeanAndSpread m = MeanAndSpreadOf(dayFactors);
    f.K = m.Mean;
    f.Spread = m.Spread;
    return f;
}

}  // namespace

SectionFactors FactorsAgainstSilso(std::span<const ObserverDay> counts, std::span<const SilsoDay> silso,
                                   const FactorOptions& options) {
    const Indexed x = IndexOf(counts);
    SectionFactors out;
    for (std::size_t o = 0; o < x.Observers.size(); ++o) {
        std::vector<double> dayFactors;
        for (const Indexed::Count& c : x.ByObserver[o]) {
            if (c.R <= 0) continue;
            const SilsoDay* reference = FindSilsoDay(silso, x.Days[c.Day]);
            if (!reference || !reference->Number) continue;
            // A reference of 60 against an R of 50 gives a factor of 1.2.
            dayFactors.push_back(*reference->Number / c.R);
        }
        out.Factors.push_back(FactorFrom(x.Observers[o], dayFactors, options));
    }
    return out;
}

SectionFactors FactorsOfTheSection(std::span<const ObserverDay> counts, const FactorOptions& options) {
    const Indexed x = IndexOf(counts);
    const std::size_t n = x.Observers.size();
    std::vector<bool> in(n, true);
    // Each observer's common days: those with spots of their own and
    // another observer still in. Leaving one out may leave another short.
    std::vector<int> common(n, 0);
    // Each round counts afresh and ends the loop if it drops nobody. With a minimum of 30, let B
    // share 15 days with A and 20 others with C. C, having only those 20, goes in the first round;
    // B falls from 35 to 15 at most and goes in the next.
    for (bool changed = true; changed;) {
        changed = false;
        std::fill(common.begin(), common.end(), 0);
        for (const std::vector<Indexed::Entry>& day : x.ByDay) {
            int present = 0;
            for (const Indexed::Entry& e : day) present += in[e.Observer] ? 1 : 0;
            // Observers already out are still counted, against those in, because their CommonDays
            // are reported too. Another's count of 0 makes a day common; one's own does not.
            for (const Indexed::Entry& e : day) {
                const int others = present - (in[e.Observer] ? 1 : 0);
                if (others >= 1 && e.R > 0) ++common[e.Observer];
            }
        }
        for (std::size_t o = 0; o < n; ++o) {
            // The test for 0 keeps out an observer without any day factor even when MinimumDays is
            // 0, as their mean would turn k into NaN.
            if (in[o] && (common[o] < options.MinimumDays || common[o] == 0)) {
                in[o] = false;
                changed = true;
            }
        }
    }

    std::vector<double> k(n, 1.0);
    double rawTotal = 0;
    for (std::size_t o = 0; o < n; ++o)
        if (in[o])
            for (const Indexed::Count& c : x.ByObserver[o]) rawTotal += c.R;

    // The day's sums of k·R, and the number of observers in, for a given k.
    std::vector<double> daySum(x.Days.size());
    std::vector<int> dayCount(x.Days.size());
    // Must run with the same factors that dayFactorsOf is then given, because that takes an
    // observer's own k·R back out of these sums.
    const auto sumDays = [&](const std::vector<double>& factors) {
        for (std::size_t d = 0; d < x.Days.size(); ++d) {
            daySum[d] = 0;
            dayCount[d] = 0;
            for (const Indexed::Entry& e : x.ByDay[d]) {
                if (!in[e.Observer]) continue;
                daySum[d] += factors[e.Observer] * e.R;
                ++dayCount[d];
            }
        }
    };
    // Observer o's factors of the day against the others' mean k·R.
    const auto dayFactorsOf = [&](std::size_t o, const std::vector<double>& factors) {
        std::vector<double> out;
        for (const Indexed::Count& c : x.ByObserver[o]) {
            // With fewer than two observers in, nobody is left to compare with and the division
            // below would be by 0.
            if (c.R <= 0 || dayCount[c.Day] < 2) continue;
            // With every k at 1 and counts of 40, 50 and 60, the others' mean for the first is
            // (150 - 40) / 2 = 55, and the factor 55 / 40 = 1.375.
            const double others = (daySum[c.Day] - factors[o] * c.R) / (dayCount[c.Day] - 1);
            out.push_back(others / c.R);
        }
        return out;
    };

    SectionFactors result;
    result.Converged = false;
    for (int pass = 1; pass <= options.MaximumPasses; ++pass) {
        sumDays(k);
        std::vector<double> next = k;
        for (std::size_t o = 0; o < n; ++o) {
            if (!in[o]) continue;
            const std::vector<double> dayFactors = dayFactorsOf(o, k);
            // Reads only the k of the pass before, so the order of the observers does not matter.
            // Two observers who count 50 and 100 each day have factors 2 and 0.5; halfway from 1
            // these give 1.5 and 0.75, and both then stand at 75.
            next[o] = 0.5 * (k[o] + MeanAndSpreadOf(dayFactors).Mean);
        }
        double scaledTotal = 0;
        for (std::size_t o = 0; o < n; ++o)
            if (in[o])
                for (const Indexed::Count& c : x.ByObserver[o]) scaledTotal += next[o] * c.R;
        const double scale = scaledTotal > 0 ? rawTotal / scaledTotal : 1.0;
        double moved = 0;
        for (std::size_t o = 0; o < n; ++o) {
            if (!in[o]) continue;
            next[o] *= scale;
            // A k that others' zeros drive to nothing never holds still.
            const double change = std::fabs(next[o] - k[o]);
            // The change is relative to the old k; a k that rises from 0 counts as an endless
            // move, so that pass cannot end the loop.
            moved = std::max(moved, k[o] > 0 ? change / k[o] : (change > 0 ? HUGE_VAL : 0.0));
        }
        k = std::move(next);
        result.Passes = pass;
        if (moved <= options.Tolerance) {
            result.Converged = true;
            break;
        }
    }

    // The sums still belong to the k before the last pass, so they are taken again for the final
    // k.
    sumDays(k);
    for (std::size_t o = 0; o < n; ++o) {
        PersonalFactor f;
        f.Observer = x.Observers[o];
        f.CommonDays = common[o];
        if (in[o]) {
            // The day's factors against the others, scaled so that their mean is the k.
            const std::vector<double> dayFactors = dayFactorsOf(o, k);
            const MeanAndSpread m = MeanAndSpreadOf(dayFactors);
            f.K = k[o];
            // Day factors with mean 1.25 and spread 0.25, for a k of 1, give a spread of 0.2. A
            // mean of 0 cannot be scaled, and leaves the spread empty.
            if (m.Spread && m.Mean > 0) f.Spread = *m.Spread * k[o] / m.Mean;
        }
        result.Factors.push_back(std::move(f));
    }
    return result;
}

}  // namespace orvel::section
