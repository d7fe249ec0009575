/*
 * Vets counts before any arithmetic and words the first problem met. Each count is first tested
 * alone, in the order given. Only when all pass are they sorted by observer and day, which puts
 * two counts of one day side by side, so that comparing neighbours finds them.
 */
#include "section/SectionCounts.h"

#include <algorithm>
#include <vector>

namespace orvel::section {

bool IsSectionDay(const CalendarDate& d) { return d.Year >= 1 && d.Year <= 9999 && IsCalendarDate(d); }

std::string CountsProblem(std::span<const ObserverDay> counts) {
    // Pointers into the caller's counts, which keep their own order.
    std::vector<const ObserverDay*> sorted;
    sorted.reserve(counts.size());
    for (const ObserverDay& c : counts) {
        const std::string who = c.Observer.empty() ? "a count" : c.Observer + "'s count";
        // Tested first, so that the messages below can name the observer.
        if (c.Observer.empty()) return "a count of " + DateText(c.Day) + " has no observer's code";
        if (!IsSectionDay(c.Day)) return who + " of " + DateText(c.Day) + " is of a day the calendar does not have";
        if (c.R < 0 || c.RNorth < 0 || c.RSouth < 0) return who + " of " + DateText(c.Day) + " is below 0";
        sorted.push_back(&c);
    }
    std::sort(sorted.begin(), sorted.end(), [](const ObserverDay* a, const ObserverDay* b) {
        return a->Observer != b->Observer ? a->Observer < b->Observer : a->Day < b->Day;
    });
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i]->Observer == sorted[i - 1]->Observer && sorted[i]->Day == sorted[i - 1]->Day)
            return sorted[i]->Observer + " has two counts of " + DateText(sorted[i]->Day);
    return {};
}

}  // namespace orvel::section
