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
LogResult<std::vector<ObserverDay>> ReadObserverDays(LogFile& log, const LogDate& first, const LogDate& last);

struct Month {
    int Year = 0, Month = 0;
};

struct Submission {
    LogDate First, Last;        // the days sent: a month's, or every day the log holds
    std::size_t Sent = 0;       // the observer's observations of those days
    std::size_t Replaced = 0;   // those of the observer the section held for them before
    std::size_t OtherCodes = 0; // the log's observations of those days under another code, or none, not sent
};

// The observations of `observer` in their own log, of `month` or of every
// day when there is none, sent to the section: the section's observations
// of that observer for those days are replaced by them, in one
// transaction, so that sending a month again replaces it and never doubles
// it. Their inputs and figures go as the observer's log keeps them.
LogResult<Submission> SubmitToSection(LogFile& own, LogFile& section, const std::string& observer,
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
void FactorPeriodFor(const Month& month, LogDate& first, LogDate& last);

// The first and last day of a month.
LogDate FirstDayOf(const Month& month);
LogDate LastDayOf(const Month& month);

}  // namespace orvel::section
