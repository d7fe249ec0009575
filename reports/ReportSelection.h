// Which stored observations a report is made of: those of the period,
// earliest first, and for the daily reports one a day, with the notes that
// say what was chosen and what the figures rest on.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "log/ObservationFigures.h"
#include "reports/ReportOptions.h"
#include "reports/ReportPeriod.h"

namespace orvel {

using ObservationList = std::vector<const LoggedObservation*>;

// The observations whose UT date lies in the period, by their instant; two
// of one instant stay in the order given.
ObservationList ObservationsIn(std::span<const LoggedObservation> log, const ReportPeriod& period);

struct DayChoice {
    const LoggedObservation* Taken = nullptr;
    int PassedOver = 0;  // the day's other observations
};

// One observation for each UT day: the one of best seeing (SeeingRank),
// then the earliest. `inPeriod` is as ObservationsIn gives it.
std::vector<DayChoice> ChooseOnePerDay(const ObservationList& inPeriod);
ObservationList TakenOf(const std::vector<DayChoice>& days);

// A note for each day where observations were passed over: the day, the
// one taken and how many were not.
std::vector<std::string> DayChoiceNotes(const std::vector<DayChoice>& days);

// A note when the solar figures of some of the observations came from the
// formulas rather than a table (a data file or a built-in year), naming
// them; none when every one came from a table.
std::vector<std::string> ComputedFiguresNotes(const ObservationList& used);

// A note for each observation with groups of no known hemisphere, which
// count in g and f but in neither hemisphere's figures.
std::vector<std::string> UnknownHemisphereNotes(const ObservationList& used);

// A note naming the cards that were counted but not measured: their g and
// f were given by hemisphere, and they have no groups to list.
std::vector<std::string> CountedCardsNotes(const ObservationList& used);

// The observation's own code, else the options'.
std::string ObserverOf(const Observation& o, const ReportOptions& options);
// The header's code: the first that ObserverOf gives, in the order used.
std::string HeaderObserver(const ObservationList& used, const ReportOptions& options);
// A note naming the codes when the observations used carry more than one.
std::vector<std::string> SeveralObserversNotes(const ObservationList& used, const ReportOptions& options);

}  // namespace orvel
