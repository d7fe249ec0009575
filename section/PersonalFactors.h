// Each observer's personal reduction factor k, which brings their relative
// number R = 10g + f to the scale of a reference: k·R is what the reference
// would have counted. Wolf's definition, as the Zurich and Brussels series
// keep it: on a day both counted, the day's factor is the reference's
// number over the observer's, and the observer's k is the mean of the
// day's factors over the days they share; its spread is their standard
// deviation (Clette et al. 2007, Adv. Space Res. 40, 919).
//
// Two references:
//  - SILSO's international sunspot number, from its daily file;
//  - the section itself, as the AAVSO forms its American relative number
//    (Shapley 1949, PASP 61, 13): every observer's R is scaled to the
//    common mean of the others who counted on the same day, and the
//    scaling is repeated with the factors it gave until they hold still.
//
// A k from too few common days is refused, and the number of days behind
// each k is given with it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "section/SectionCounts.h"
#include "section/SilsoDaily.h"

namespace orvel::section {

struct FactorOptions {
    // The fewest common days a k is given from. About a month of days puts
    // the mean's standard error at a fifth of the day's factors' spread.
    int MinimumDays = 30;
    // The section's own factors have held still when none moves by more
    // than this part of itself in a pass; they are given up on after
    // MaximumPasses.
    double Tolerance = 1e-12;
    int MaximumPasses = 10000;
};

struct PersonalFactor {
    std::string Observer;
    // The days behind the k: those the observer counted spots (R above 0,
    // as a factor needs) and the reference has a number.
    int CommonDays = 0;
    std::optional<double> K;       // none from fewer than MinimumDays
    std::optional<double> Spread;  // the day's factors' standard deviation (n - 1); with K, from 2 days
};

struct SectionFactors {
    std::vector<PersonalFactor> Factors;  // one per observer, in the order of their codes
    int Passes = 0;
    bool Converged = true;  // false: the factors still moved after MaximumPasses
};

// The factors against SILSO's daily numbers (`silso` in order, as read);
// SILSO's days without a number are no common days. The counts must be
// ones CountsProblem takes.
SectionFactors FactorsAgainstSilso(std::span<const ObserverDay> counts, std::span<const SilsoDay> silso,
                                   const FactorOptions& options = {});

// The section's own factors. The reference for an observer on a day is the
// mean of k·R over the others who counted that day, so a common day is one
// with another observer; an observer with too few is left out, and the
// common days of those left are counted again without them, until every
// observer left has enough. Each pass moves every k halfway to the mean of
// its day's factors against the others' k of the pass before (by halves,
// so that two observers alone do not swap their factors for ever), then
// scales all of them by one number so that the section's k·R add up to
// its R, which keeps the index on the scale of the observers' own counts.
// The spread is that of the day's factors scaled to the k.
SectionFactors FactorsOfTheSection(std::span<const ObserverDay> counts, const FactorOptions& options = {});

}  // namespace orvel::section
