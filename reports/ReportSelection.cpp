#include "reports/ReportSelection.h"

#include <algorithm>

#include "reports/Seeing.h"

namespace orvel {

namespace {

// The computed-figures note names at most this many observations, so that a
// long period's note stays one line.
constexpr std::size_t ListedAtMost = 10;

}  // namespace

ObservationList ObservationsIn(std::span<const LoggedObservation> log, const ReportPeriod& period) {
    ObservationList in;
    for (const LoggedObservation& o : log)
        if (period.Contains(o.Record.Instant.Date())) in.push_back(&o);
    std::stable_sort(in.begin(), in.end(), [](const LoggedObservation* a, const LoggedObservation* b) {
        return a->Record.Instant < b->Record.Instant;
    });
    return in;
}

std::vector<DayChoice> ChooseOnePerDay(const ObservationList& inPeriod) {
    std::vector<DayChoice> days;
    for (const LoggedObservation* o : inPeriod) {
        if (!days.empty() && days.back().Taken->Record.Instant.Date() == o->Record.Instant.Date()) {
            DayChoice& day = days.back();
            ++day.PassedOver;
            // Earliest first, so only a strictly better seeing replaces the one held.
            if (SeeingRank(o->Record.Seeing) < SeeingRank(day.Taken->Record.Seeing)) day.Taken = o;
        } else {
            days.push_back({o, 0});
        }
    }
    return days;
}

ObservationList TakenOf(const std::vector<DayChoice>& days) {
    ObservationList taken;
    taken.reserve(days.size());
    for (const DayChoice& d : days) taken.push_back(d.Taken);
    return taken;
}

std::vector<std::string> DayChoiceNotes(const std::vector<DayChoice>& days) {
    std::vector<std::string> notes;
    for (const DayChoice& d : days) {
        if (d.PassedOver == 0) continue;
        const Observation& o = d.Taken->Record;
        const std::string seeing = o.Seeing ? "seeing " + std::string(1, *o.Seeing) : "no seeing noted";
        notes.push_back(DateText(o.Instant.Date()) + ": took the observation of " + ClockText(o.Instant) + " UT (" +
                        seeing + ", the best, then the earliest) and passed over " + std::to_string(d.PassedOver) +
                        (d.PassedOver == 1 ? " other" : " others"));
    }
    return notes;
}

std::vector<std::string> ComputedFiguresNotes(const ObservationList& used) {
    std::vector<const Observation*> computed;
    for (const LoggedObservation* o : used)
        if (o->Figures.Sun.Source == TableSource::Computed) computed.push_back(&o->Record);
    if (computed.empty()) return {};
    std::string note = "the solar figures of ";
    if (computed.size() == used.size()) {
        note += used.size() == 1 ? "the observation" : "all " + std::to_string(used.size()) + " observations";
        return {note + " came from the formulas, not a table"};
    }
    note += std::to_string(computed.size()) + " of the " + std::to_string(used.size()) +
            " observations came from the formulas, not a table: ";
    for (std::size_t i = 0; i < computed.size() && i < ListedAtMost; ++i)
        note += (i ? ", " : "") + DateClockText(computed[i]->Instant);
    if (computed.size() > ListedAtMost) note += " and " + std::to_string(computed.size() - ListedAtMost) + " more";
    return {note};
}

std::vector<std::string> UnknownHemisphereNotes(const ObservationList& used) {
    std::vector<std::string> notes;
    for (const LoggedObservation* o : used) {
        const SunspotNumbers& n = o->Figures.Numbers;
        const int unknown = n.g - n.gN - n.gS;
        if (unknown == 0) continue;
        notes.push_back(DateClockText(o->Record.Instant) + ": " + std::to_string(unknown) +
                        (unknown == 1 ? " group" : " groups") +
                        " of no known hemisphere (no spot on the disk, none given by hand) " +
                        (unknown == 1 ? "counts" : "count") + " in g and f only");
    }
    return notes;
}

std::vector<std::string> CountedCardsNotes(const ObservationList& used) {
    std::vector<const Observation*> counted;
    for (const LoggedObservation* o : used)
        if (CardKindOf(o->Record) == CardKind::Counted) counted.push_back(&o->Record);
    if (counted.empty()) return {};
    std::string note = counted.size() == 1 ? "counted, not measured (g and f given by hemisphere, no groups): "
                                           : "counted, not measured (g and f given by hemisphere, no groups), " +
                                                 std::to_string(counted.size()) + " cards: ";
    for (std::size_t i = 0; i < counted.size() && i < ListedAtMost; ++i)
        note += (i ? ", " : "") + DateClockText(counted[i]->Instant);
    if (counted.size() > ListedAtMost) note += " and " + std::to_string(counted.size() - ListedAtMost) + " more";
    return {note};
}

std::string ObserverOf(const Observation& o, const ReportOptions& options) {
    return o.Observer.empty() ? options.Observer : o.Observer;
}

std::string HeaderObserver(const ObservationList& used, const ReportOptions& options) {
    for (const LoggedObservation* o : used) {
        std::string code = ObserverOf(o->Record, options);
        if (!code.empty()) return code;
    }
    return {};
}

std::vector<std::string> SeveralObserversNotes(const ObservationList& used, const ReportOptions& options) {
    std::vector<std::string> codes;
    for (const LoggedObservation* o : used) {
        std::string code = ObserverOf(o->Record, options);
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(std::move(code));
    }
    if (codes.size() < 2) return {};
    std::string note = "the observations are of " + std::to_string(codes.size()) + " observers:";
    for (const std::string& c : codes) note += " " + (c.empty() ? std::string("(no code)") : c);
    return {note};
}

}  // namespace orvel
