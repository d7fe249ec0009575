/*
 * Goes from counts and factors to daily means of k·R, and from those to a month's mean. Counts
 * whose observer has a K are sorted by day and cut into runs, each run giving one DailyIndex. In
 * the month each day weighs the same, however many observers it had.
 */
#include "section/SectionIndex.h"

#include <algorithm>
#include <map>
#include <string>

namespace orvel::section {

std::vector<DailyIndex> DailySectionIndex(std::span<const ObserverDay> counts,
                                          std::span<const PersonalFactor> factors) {
    std::map<std::string, double> k;
    for (const PersonalFactor& f : factors)
        if (f.K) k[f.Observer] = *f.K;
    // By day, then by observer, so that each day's sums run in one order.
    std::vector<const ObserverDay*> taken;
    for (const ObserverDay& c : counts)
        if (k.count(c.Observer)) taken.push_back(&c);
    std::sort(taken.begin(), taken.end(), [](const ObserverDay* a, const ObserverDay* b) {
        return a->Day != b->Day ? a->Day < b->Day : a->Observer < b->Observer;
    });
    std::vector<DailyIndex> out;
    // Here i is a day's first count and j ends one past its last, so j - i is the number of
    // observers as long as none has two counts that day. A run is never empty, so its means are
    // never NaN.
    for (std::size_t i = 0; i < taken.size();) {
        std::size_t j = i;
        std::vector<double> total, north, south;
        for (; j < taken.size() && taken[j]->Day == taken[i]->Day; ++j) {
            // An R of 50 with k 1.2 and one of 80 with k 0.9 give 60 and 72, a daily index of 66.
            const double factor = k[taken[j]->Observer];
            total.push_back(factor * taken[j]->R);
            north.push_back(factor * taken[j]->RNorth);
            south.push_back(factor * taken[j]->RSouth);
        }
        DailyIndex d;
        d.Day = taken[i]->Day;
        d.Observers = static_cast<int>(j - i);
        d.Total = MeanAndSpreadOf(total);
        d.North = MeanAndSpreadOf(north);
        d.South = MeanAndSpreadOf(south);
        out.push_back(d);
        i = j;
    }
    return out;
}

MonthlyIndex MonthlySectionIndex(std::span<const DailyIndex> days, int year, int month) {
    MonthlyIndex m;
    m.Year = year;
    m.Month = month;
    std::vector<double> total, north, south;
    for (const DailyIndex& d : days) {
        if (d.Day.Year != year || d.Day.Month != month) continue;
        total.push_back(d.Total.Mean);
        north.push_back(d.North.Mean);
        south.push_back(d.South.Mean);
    }
    m.Days = static_cast<int>(total.size());
    if (m.Days == 0) return m;
    m.Total = MeanAndSpreadOf(total);
    m.North = MeanAndSpreadOf(north);
    m.South = MeanAndSpreadOf(south);
    return m;
}

}  // namespace orvel::section
