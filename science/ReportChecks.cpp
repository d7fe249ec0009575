/*
 * Runs a series of checks over the cards of a report and gathers one message for each finding. The
 * cards are first put in time order, which the comparison of cards within a day depends on. Each
 * card is then checked by itself, group by group, and against the first card of its date, while
 * its group numbers are collected for a last look at the numbering of the whole period. The cards
 * themselves are left unchanged.
 */
#include "science/ReportChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <set>
#include <tuple>

#include "foundation/FixedText.h"
#include "science/ClassChecks.h"

namespace orvel {

namespace {

// What a card counts, for comparing two cards of a day.
struct CardCount {
    int g = 0, s = 0;
    std::vector<std::tuple<int, char, std::string>> classes;  // by group number
};

// Totals entered by hemisphere take precedence over the groups, and then no classes are listed.
// Otherwise a group's own count of spots, where given, replaces the number of spots stored: a
// group with 5 stored spots and CountedSpots 8 adds 8 to s.
CardCount CountOf(const LoggedObservation& o) {
    CardCount c;
    if (const std::optional<CountedCard>& counted = o.Record.Counted) {
        c.g = counted->North.Groups + counted->South.Groups;
        c.s = counted->North.Spots + counted->South.Spots;
        return c;
    }
    for (std::size_t i = 0; i < o.Record.Groups.size(); ++i) {
        const Group& g = o.Record.Groups[i];
        ++c.g;
        c.s += g.CountedSpots.value_or(static_cast<int>(g.Spots.size()));
        c.classes.emplace_back(g.Number, g.Zurich.value_or(' '), g.McIntosh);
    }
    // Sorted so that two cards listing the same groups in a different order compare equal.
    std::sort(c.classes.begin(), c.classes.end());
    return c;
}

}  // namespace

std::vector<ReportCheck> CheckBeforeReport(std::span<const LoggedObservation> cards, bool seeingNeeded) {
    // Pointers are sorted rather than the cards, which stay in the caller's order and must outlive
    // the call. Cards of the same instant keep the order they were given in.
    std::vector<const LoggedObservation*> sorted;
    for (const LoggedObservation& o : cards) sorted.push_back(&o);
    std::stable_sort(sorted.begin(), sorted.end(), [](const LoggedObservation* a, const LoggedObservation* b) {
        return a->Record.Instant < b->Record.Instant;
    });

    std::vector<ReportCheck> out;
    std::set<int> numbers;
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        const LoggedObservation& o = *sorted[k];
        const UTInstant& t = o.Record.Instant;
        const std::string day = DateText(t.Date());

        const CardCount count = CountOf(o);
        // The sum is worked out afresh from the counts and held against the stored figure: g 3 and
        // s 17 give 47, and any other R is reported.
        const int w = 10 * count.g + count.s;
        if (o.Figures.Numbers.R != w) {
            out.push_back({ReportCheckKind::WrongW, t, 0,
                           day + ": W is " + std::to_string(o.Figures.Numbers.R) + " but 10 g + s is " +
                               std::to_string(w) + " (g " + std::to_string(count.g) + ", s " +
                               std::to_string(count.s) + ")"});
        }

        if (seeingNeeded && !o.Record.Seeing) {
            out.push_back({ReportCheckKind::NoSeeing, t, 0,
                           day + " " + ClockText(t) + ": no seeing noted (the AAVSO's report needs it; orvel-cli log set " +
                               std::to_string(o.Record.Id) + " --seeing G, or the log window)"});
        }

        for (std::size_t i = 0; i < o.Record.Groups.size() && i < o.Figures.Groups.size(); ++i) {
            const Group& group = o.Record.Groups[i];
            const int number = group.Number;
            numbers.insert(number);
            const std::string which = day + " group " + std::to_string(number) + ": ";
            // Record and figures run in parallel here too, by group and then by spot, so both
            // levels of the figures are bounds-checked before use. A spot whose reduction gave no
            // position is the one reported, numbered from 1 in the message.
            for (std::size_t s = 0; s < group.Spots.size() && i < o.Figures.Spots.size() && s < o.Figures.Spots[i].size();
                 ++s) {
                if (o.Figures.Spots[i][s].Reduced.Position) continue;
                const SpotMeasure& m = group.Spots[s].Measure;
                out.push_back({ReportCheckKind::OffDisk, t, number,
                               which + "spot " + std::to_string(s + 1) + " (x " + ShortestText(m.X) + ", y " +
                                   ShortestText(m.Y) + " mm) lies off the disk of " +
                                   ShortestText(o.Record.Card.DiskDiameter) +
                                   " mm; it counts in f but has no place: move it onto the disk or delete it"});
            }
            // A group without spots gets the first message alone; the hemisphere is looked at once
            // there is a spot to count.
            if (o.Figures.Groups[i].Spots < 1) {
                out.push_back({ReportCheckKind::UncountedGroup, t, number,
                               which + "it counts no spot, yet adds 10 to R: give its spots or delete it"});
            } else if (!o.Figures.Groups[i].Hemisphere) {
                out.push_back({ReportCheckKind::UncountedGroup, t, number,
                               which + "no hemisphere (no spot on the disk, none given by hand): it counts in g and "
                                       "f but in neither hemisphere"});
            }
            // A group without a latitude is passed over. The size of the latitude is compared, so
            // north and south are treated alike, and exactly 50 degrees is not reported.
            const std::optional<double> lat = o.Figures.Groups[i].Latitude;
            if (lat && std::abs(*lat) > HighestLatitude) {
                out.push_back({ReportCheckKind::HighLatitude, t, number,
                               day + " group " + std::to_string(number) + ": latitude " + FixedDecimals(*lat, 1) +
                                   "\u00b0 is above 50\u00b0"});
            }
        }
        for (const ClassFlag& f : CheckClasses(o)) {
            // Other contradictions between a class and the measurements are left out of the
            // report's checks; a group smaller than its class is one of them.
            if (!f.TooLarge) continue;
            out.push_back({ReportCheckKind::LargerThanClass, t, f.GroupNumber, day + " " + f.Reason});
        }

        // A day's later cards against its first.
        if (k > 0 && sorted[k - 1]->Record.Instant.Date() == t.Date()) {
            // Steps back to the first card of the date, so that with three cards the second and
            // the third are both compared with the first, not with each other. This works because
            // the sort has put cards of one date side by side.
            std::size_t first = k - 1;
            while (first > 0 && sorted[first - 1]->Record.Instant.Date() == t.Date()) --first;
            const CardCount base = CountOf(*sorted[first]);
            std::string what;
            if (base.g != count.g) what += " g " + std::to_string(base.g) + " against " + std::to_string(count.g) + ";";
            if (base.s != count.s) what += " s " + std::to_string(base.s) + " against " + std::to_string(count.s) + ";";
            if (base.classes != count.classes) what += " the groups or their classes differ;";
            if (!what.empty()) {
                // Each difference ends in a semicolon, and the last one is dropped: the message
                // closes with "disagree: g 3 against 4; s 17 against 20".
                what.pop_back();
                out.push_back({ReportCheckKind::CardsDisagree, sorted[first]->Record.Instant, 0,
                               day + ": the cards of " + ClockText(sorted[first]->Record.Instant) + " and " +
                                   ClockText(t) + " disagree:" + what});
            }
        }
    }

    if (!numbers.empty()) {
        // The gaps between numbers next to each other, counted rather than
        // stepped through: numbers far apart (1 and 2,000,000,000) would
        // take the check minutes.
        constexpr std::int64_t Named = 20;
        std::string missing;
        std::int64_t gaps = 0;
        // The set holds each number once in rising order, so neighbours bound a gap. Numbers 3, 4
        // and 7 give an empty gap [4, 4) and then [5, 7), which names 5 and 6. A single number has
        // no neighbour and the loop does not run.
        for (auto it = numbers.begin(), next = std::next(it); next != numbers.end(); it = next++) {
            // Widened to 64 bits before adding 1, so that the largest int does not overflow.
            const std::int64_t from = std::int64_t{*it} + 1, to = *next;  // the gap [from, to)
            // At this point gaps + (n - from) is how many missing numbers have been named so far,
            // across all gaps, so the limit holds for the whole message. Numbers 1 and 30 leave 28
            // missing: 2 to 21 are named, followed by "and 8 more".
            for (std::int64_t n = from; n < to && gaps + (n - from) < Named; ++n)
                missing += (missing.empty() ? "" : ", ") + std::to_string(n);
            gaps += to - from;
        }
        if (gaps > Named) missing += " and " + std::to_string(gaps - Named) + " more";
        if (gaps > 0) {
            out.push_back({ReportCheckKind::NumberingGap, sorted.front()->Record.Instant, 0,
                           DateText(sorted.front()->Record.Instant.Date()) + " to " + DateText(sorted.back()->Record.Instant.Date()) +
                               ": no group numbered " + missing + " between " + std::to_string(*numbers.begin()) +
                               " and " + std::to_string(*numbers.rbegin())});
        }
    }
    return out;
}

}  // namespace orvel
