// Long series from the log: monthly and yearly means of the sunspot numbers,
// the 13-month smoothed number, and the butterfly diagram's points.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "log/LogFile.h"

namespace orvel {

// Means over the observing days of a month or a year. A day with several
// cards counts once, by the card a daily report takes (the best seeing,
// then the earliest).
struct PeriodMean {
    int Year = 0;
    int Month = 0;  // 1-12; 0 for a year's mean
    int ObservingDays = 0;
    double R = 0.0, RN = 0.0, RS = 0.0;
    double MDF = 0.0;  // the mean daily number of groups
};

// Each month (or year) with at least one observing day, oldest first.
std::vector<PeriodMean> MonthlyMeans(std::span<const LoggedObservation> cards);
std::vector<PeriodMean> YearlyMeans(std::span<const LoggedObservation> cards);
// The same read where the data is, from `first` to `last`: the log sums
// each month's (or year's) observing days, and only the sums are read.
Result<std::vector<PeriodMean>, LogError> MonthlyMeans(LogFile& log, const CalendarDate& first, const CalendarDate& last);
Result<std::vector<PeriodMean>, LogError> YearlyMeans(LogFile& log, const CalendarDate& first, const CalendarDate& last);

// Both from one reading of the log: the months' sums, and the years' as
// their months' add up.
struct MonthlyAndYearly {
    std::vector<PeriodMean> Monthly, Yearly;
};
Result<MonthlyAndYearly, LogError> MonthlyAndYearlyMeans(LogFile& log, const CalendarDate& first, const CalendarDate& last);

// The means of a month's (or a year's) sums.
PeriodMean MeanOf(const ObservingDaySums& sums);

// The 13-month smoothed value of month i of a run of consecutive months, as
// SILSO computes it: the running mean over months i-6 to i+6 with the two
// end months at half weight, divided by 12. Empty where a month of the 13 is
// missing or lies outside the run.
std::vector<std::optional<double>> Smoothed13(std::span<const std::optional<double>> monthly);

// The smoothed R of each month of `monthly` (as MonthlyMeans gives it): a
// month without observations breaks the run.
std::vector<std::optional<double>> SmoothedR(std::span<const PeriodMean> monthly);

// One group of one card, for the butterfly diagram.
struct ButterflyPoint {
    double Year = 0.0;      // decimal year of the card's instant
    double Rotation = 0.0;  // Carrington rotation and its fraction at the instant
    double Latitude = 0.0;  // degrees
    double Area = 0.0;      // millionths
    int GroupNumber = 0;
    CalendarDate Day;  // the card's UT date
    std::int64_t ObservationId = 0;
};

// Every group with a position on every card, in the order of the cards. A
// group with no spot on the disk has no latitude and gives no point.
std::vector<ButterflyPoint> ButterflyData(std::span<const LoggedObservation> cards);
// The same for the cards from `first` to `last`, both days included.
std::vector<ButterflyPoint> ButterflyData(std::span<const LoggedObservation> cards, const CalendarDate& first,
                                          const CalendarDate& last);

// The same streamed from the log, from `first` to `last`: only the groups'
// places and their cards' instants and solar figures are read.
Result<std::vector<ButterflyPoint>, LogError> ButterflyData(LogFile& log, const CalendarDate& first, const CalendarDate& last);
// The point of a group as the log keeps it.
ButterflyPoint PointOf(const GroupPlace& group);
// The points of the cards from `first` to `last`, of points in the order of
// their cards' dates (as ButterflyData gives them): a part of `points`.
std::span<const ButterflyPoint> PointsIn(std::span<const ButterflyPoint> points, const CalendarDate& first,
                                         const CalendarDate& last);

// The decimal year of an instant: 2001-07-02 12:00 is 2001.5.
double DecimalYear(const UTInstant& t);
// CR + (360 - L0) / 360.
double DecimalRotation(const SolarFigures& sun);
double DecimalRotation(std::int32_t crNumber, double l0);

}  // namespace orvel

namespace orvel {

// The card of the day that a daily report takes: of those given, the one of
// best seeing, then the earliest; none when none is given.
const LoggedObservation* CardOfTheDay(std::span<const LoggedObservation> cardsOfADay);

}  // namespace orvel
