// The section's work on its shared log (log/LogFile.h, a file or a
// PostgreSQL server): each observer's counts of each day read from it, an
// observer's own log sent to it, and the factors and the index of a period
// worked out from what it holds.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "log/LogFile.h"
#include "section/PersonalFactors.h"
#include "section/SectionCounts.h"
#include "section/SectionIndex.h"
#include "section/SilsoDaily.h"

namespace orvel::section {

// Each observer's one count of each day: the observation of the day that
// the daily reports take (the best seeing, SeeingRank, then the earliest).
// An observation without an observer's code is no one's, and is left out.
std::vector<ObserverDay> OnePerObserverDay(std::span<const ObserverCount> counts);

// The counts of the days from `first` to `last`, both included, as
// OnePerObserverDay takes them from the log.
Result<std::vector<ObserverDay>, LogError> ReadObserverDays(LogFile& log, const CalendarDate& first, const CalendarDate& last);

struct Month {
    int Year = 0, Month = 0;
};

struct Submission {
    CalendarDate First, Last;        // the days sent: a month's, or every day the log holds
    std::size_t Sent = 0;       // the observer's observations of those days
    std::size_t Replaced = 0;   // those of the observer the section held for them before
    std::size_t OtherCodes = 0; // the log's observations of those days under another code, or none, not sent
};

// The observations of `observer` in their own log, of `month` or of every
// day when there is none, sent to the section: the section's observations
// of that observer for those days are replaced by them, in one
// transaction, so that sending a month again replaces it and never doubles
// it. Their inputs and figures go as the observer's log keeps them.
Result<Submission, LogError> SubmitToSection(LogFile& own, LogFile& section, const std::string& observer,
                                      const std::optional<Month>& month);

// Which reference the factors are taken against.
enum class Reference {
    Section,  // the section's own (FactorsOfTheSection)
    Silso,    // SILSO's international sunspot number (FactorsAgainstSilso)
};

// The factors of the section's observers over the counts of a period.
// The counts must be ones CountsProblem takes; `silso` is used with the
// SILSO reference only.
SectionFactors FactorsOf(std::span<const ObserverDay> counts, Reference reference, std::span<const SilsoDay> silso,
                         const FactorOptions& options = {});

// The twelve months up to and including `month`: the period over which the
// index of a month takes its factors unless another is given, so that an
// observer with a month's worth of days in the year has a k.
void FactorPeriodFor(const Month& month, CalendarDate& first, CalendarDate& last);

// The first and last day of a month.
CalendarDate FirstDayOf(const Month& month);
CalendarDate LastDayOf(const Month& month);

// One month of the section's index beside one observer's own R.
struct IndexAgainstOwn {
    // The section's index of the month as `section index` gives it: the
    // factors over the twelve months up to it (FactorPeriodFor), the mean of
    // its daily index; no Total in a month without an index.
    MonthlyIndex Section;
    // The observer's own mean R over their days of the month in their own
    // log, each day's count chosen as the section chooses it; none in a
    // month without one.
    int OwnDays = 0;
    std::optional<double> OwnR;
};

// Every month from `first` to `last`, both included, in order: the
// section's index against the own R of `observer`, whose own log is `own`.
// Only the observer's own observations count: a card in `own` under
// another code, or none, is left out. The section's counts must be ones
// CountsProblem takes; a section that holds others is refused as damaged.
Result<std::vector<IndexAgainstOwn>, LogError> SectionIndexAgainstOwn(LogFile& section, LogFile& own,
                                                               const std::string& observer, const Month& first,
                                                               const Month& last, Reference reference = Reference::Section,
                                                               std::span<const SilsoDay> silso = {},
                                                               const FactorOptions& options = {});

}  // namespace orvel::section
