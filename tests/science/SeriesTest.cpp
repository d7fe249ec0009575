// Monthly and yearly means, the 13-month smoothing against a hand-worked
// series, and the butterfly diagram's points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "science/ButterflyChart.h"
#include "science/Series.h"

namespace {

using namespace orvel;

// A card with its numbers as the log stores them.
LoggedObservation Card(UTInstant t, int g, int f, int gN, char seeing = 'G') {
    LoggedObservation o;
    o.Record.Instant = t;
    o.Record.Seeing = seeing;
    SunspotNumbers& n = o.Figures.Numbers;
    n.g = g;
    n.f = f;
    n.R = 10 * g + f;
    n.gN = gN;
    n.gS = g - gN;
    n.RN = 10 * gN + (g ? f * gN / g : 0);
    n.RS = n.R - n.RN;
    return o;
}

TEST(Series, MonthlyMeansTakeOneCardADay) {
    const std::vector<LoggedObservation> cards = {
        Card({2001, 6, 1, 8, 0, 0}, 4, 30, 2, 'F'),  // R 70, passed over for the better seeing
        Card({2001, 6, 1, 12, 0, 0}, 5, 20, 5, 'E'),  // R 70 as well, but all north: RN 70
        Card({2001, 6, 3, 9, 0, 0}, 2, 10, 0, 'G'),   // R 30, all south
        Card({2001, 7, 2, 9, 0, 0}, 1, 1, 1, 'G'),    // R 11
        Card({2002, 1, 5, 9, 0, 0}, 3, 3, 3, 'G'),    // R 33
    };
    const std::vector<PeriodMean> m = MonthlyMeans(cards);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].Year, 2001);
    EXPECT_EQ(m[0].Month, 6);
    EXPECT_EQ(m[0].ObservingDays, 2);
    EXPECT_DOUBLE_EQ(m[0].R, 50.0);
    EXPECT_DOUBLE_EQ(m[0].RN, 35.0);
    EXPECT_DOUBLE_EQ(m[0].RS, 15.0);
    EXPECT_DOUBLE_EQ(m[0].MDF, 3.5);
    EXPECT_EQ(m[1].Month, 7);
    EXPECT_EQ(m[2].Year, 2002);

    // The day's card: the better seeing of the two of 1 June.
    EXPECT_EQ(CardOfTheDay(std::span(cards).first(2)), &cards[1]);
    EXPECT_EQ(CardOfTheDay({}), nullptr);

    const std::vector<PeriodMean> y = YearlyMeans(cards);
    ASSERT_EQ(y.size(), 2u);
    EXPECT_EQ(y[0].Month, 0);
    EXPECT_EQ(y[0].ObservingDays, 3);
    EXPECT_DOUBLE_EQ(y[0].R, (70.0 + 30.0 + 11.0) / 3.0);
    EXPECT_DOUBLE_EQ(y[0].MDF, (5.0 + 2.0 + 1.0) / 3.0);
}

// Months 0..13 with the value i^2. Hand working:
//   month 6: (0.5 * 0 + (1 + 4 + ... + 121) + 0.5 * 144) / 12 = (506 + 72) / 12 = 48.1667
//   month 7: (0.5 * 1 + (4 + ... + 144) + 0.5 * 169) / 12 = (0.5 + 649 + 84.5) / 12 = 61.1667
// (A plain 13-month mean would give 650 / 13 = 50 for month 6.)
TEST(Series, SmoothedLikeSilso) {
    std::vector<std::optional<double>> monthly;
    for (int i = 0; i < 14; ++i) monthly.push_back(double(i * i));
    const std::vector<std::optional<double>> s = Smoothed13(monthly);
    ASSERT_EQ(s.size(), 14u);
    for (int i : {0, 5, 8, 13}) EXPECT_FALSE(s[i]) << i;
    ASSERT_TRUE(s[6] && s[7]);
    EXPECT_NEAR(*s[6], 578.0 / 12.0, 1e-12);
    EXPECT_NEAR(*s[7], 734.0 / 12.0, 1e-12);

    // A month missing leaves every window through it empty.
    monthly[10].reset();
    const std::vector<std::optional<double>> gap = Smoothed13(monthly);
    EXPECT_FALSE(gap[6]);
    EXPECT_FALSE(gap[7]);
}

TEST(Series, SmoothedROverTheLogsMonths) {
    std::vector<LoggedObservation> cards;
    // A card on the 10th of each month from 2000-01 to 2001-02 (14 months),
    // R = 10 * month index: months 6 and 7 (2000-07, 2000-08) can be smoothed.
    for (int i = 0; i < 14; ++i) cards.push_back(Card({2000 + i / 12, 1 + i % 12, 10, 9, 0, 0}, i, 0, i));
    std::vector<PeriodMean> m = MonthlyMeans(cards);
    ASSERT_EQ(m.size(), 14u);
    std::vector<std::optional<double>> s = SmoothedR(m);
    EXPECT_FALSE(s[5]);
    ASSERT_TRUE(s[6]);
    EXPECT_NEAR(*s[6], 60.0, 1e-12);  // a straight line comes through unchanged
    ASSERT_TRUE(s[7]);
    // Without 2000-11 (index 10) the months around it have no smoothed value.
    cards.erase(cards.begin() + 10);
    m = MonthlyMeans(cards);
    s = SmoothedR(m);
    ASSERT_EQ(s.size(), 13u);
    EXPECT_FALSE(s[6]);
    EXPECT_FALSE(s[7]);
}

TEST(Series, ButterflyPointsCarryTheDateAsYearAndRotation) {
    LoggedObservation o;
    o.Record.Id = 42;
    o.Record.Instant = {2001, 7, 2, 12, 0, 0};  // day 183 of 365, at noon: 2001.5
    o.Figures.Sun.CRNumber = 1979;
    o.Figures.Sun.L0 = 90.0;  // three quarters through the rotation
    for (auto [number, lat] : {std::pair{1, std::optional<double>(12.5)}, std::pair{2, std::optional<double>()},
                               std::pair{3, std::optional<double>(-20.0)}}) {
        Group g;
        g.Number = number;
        o.Record.Groups.push_back(g);
        GroupFigures f;
        f.Latitude = lat;
        f.Area = 100.0 * number;
        o.Figures.Groups.push_back(f);
    }
    LoggedObservation later = o;
    later.Record.Instant = {2002, 1, 1, 0, 0, 0};
    const std::vector<LoggedObservation> cards = {o, later};

    const std::vector<ButterflyPoint> p = ButterflyData(cards);
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[0].Year, 2001.5);
    EXPECT_DOUBLE_EQ(p[0].Rotation, 1979.75);
    EXPECT_DOUBLE_EQ(p[0].Latitude, 12.5);
    EXPECT_EQ(p[1].GroupNumber, 3);
    EXPECT_DOUBLE_EQ(p[1].Area, 300.0);
    EXPECT_EQ(p[1].ObservationId, 42);
    EXPECT_DOUBLE_EQ(p[2].Year, 2002.0);

    EXPECT_EQ(ButterflyData(cards, {2001, 7, 2}, {2001, 12, 31}).size(), 2u);
    EXPECT_EQ(ButterflyData(cards, {2001, 7, 3}, {2002, 1, 1}).size(), 2u);
    EXPECT_EQ(ButterflyData(cards, {2001, 7, 3}, {2001, 12, 31}).size(), 0u);
}

// Fifty years of a group a day at each of a handful of latitudes, some a
// hair apart: the drawing thins the dots, yet every day's point lies within
// a quarter of a dot's radius (0.35 mm) of a dot drawn in its hemisphere's
// ink, no two dots drawn lie that close, and groups a twentieth of a degree
// apart (0.1 mm on the page), or of either hemisphere, keep dots of their own.
TEST(Series, ButterflyDotsAreThinnedWithoutLosingWhatCanBeSeen) {
    std::vector<ButterflyPoint> points;
    for (int day = 0; day < 50 * 365; ++day)
        for (const double lat : {25.0, 25.1, 12.0, -3.0, -0.01, 0.0, 0.05, -31.4}) {
            ButterflyPoint p;
            p.Year = 1975.0 + day / 365.0 + (lat == 12.0 ? 0.00002 * (day % 7) : 0.0);
            p.Latitude = lat;
            points.push_back(p);
        }
    const ButterflyFrame frame = ButterflyFrameOf(points, {});
    const Drawing d = ButterflyDrawing(points);
    // The dots of each ink, north's redder, sorted across so that a point's
    // neighbours lie in a window.
    std::vector<std::vector<PagePoint>> hemispheres(2);
    const auto across = [](const PagePoint& a, const PagePoint& b) { return a.X < b.X; };
    for (const Shape& s : d.Shapes) {
        const auto* dots = std::get_if<Dots>(&s);
        if (!dots) continue;
        EXPECT_DOUBLE_EQ(dots->RadiusMm, 0.35);
        std::vector<PagePoint>& c = hemispheres[dots->Ink.Red > dots->Ink.Blue ? 0 : 1];
        c.insert(c.end(), dots->Centres.begin(), dots->Centres.end());
    }
    const double spacing = 0.35 / 4;
    std::size_t drawn = 0;
    for (std::vector<PagePoint>& c : hemispheres) {
        std::sort(c.begin(), c.end(), across);
        drawn += c.size();
        for (std::size_t i = 0; i < c.size(); ++i)
            for (std::size_t j = i + 1; j < c.size() && c[j].X - c[i].X < spacing; ++j)
                ASSERT_GE(std::hypot(c[j].X - c[i].X, c[j].Y - c[i].Y), spacing) << c[i].X << ", " << c[i].Y;
    }
    EXPECT_LT(drawn, points.size() / 4);
    for (const ButterflyPoint& p : points) {
        const PagePoint at = ButterflyPlace(frame, p.Year, p.Latitude);
        const std::vector<PagePoint>& c = hemispheres[p.Latitude >= 0 ? 0 : 1];
        const auto from = std::lower_bound(c.begin(), c.end(), PagePoint{at.X - spacing, 0}, across);
        const auto to = std::upper_bound(c.begin(), c.end(), PagePoint{at.X + spacing, 0}, across);
        const bool seen = std::any_of(from, to, [&](const PagePoint& q) { return std::hypot(q.X - at.X, q.Y - at.Y) < spacing; });
        ASSERT_TRUE(seen) << p.Year << " at " << p.Latitude;
    }
}

// Points no log keeps (a latitude or a time of NaN, inf or 1e300) and axis
// ends that are no span: the drawing casts none of them to an integer
// (undefined behaviour, which the sanitizer build stops on), draws only the
// points a page can show, and always ends.
TEST(Series, ButterflyOfValuesThatDoNotFitIsStillADrawing) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<ButterflyPoint> points;
    for (const double lat : {nan, inf, -inf, 1e300, 91.0, 12.0}) {
        ButterflyPoint p;
        p.Year = 2024.5;
        p.Rotation = 2280.5;
        p.Latitude = lat;
        points.push_back(p);
    }
    for (const double time : {nan, inf, 1e300, -1e300}) {
        ButterflyPoint p;
        p.Year = p.Rotation = time;
        p.Latitude = -8.0;
        points.push_back(p);
    }
    struct Ends {
        std::optional<double> From, To;
    };
    const Ends ends[] = {{}, {2024.0, 2024.0}, {1e300, 1e300 + 1}, {-inf, inf}, {nan, nan}, {0.0, 5e-324}, {2024.4, 2024.6}};
    for (const TimeAxis axis : {TimeAxis::Years, TimeAxis::Rotations}) {
        for (const Ends& e : ends) {
            ButterflyOptions options;
            options.Axis = axis;
            options.From = e.From;
            options.To = e.To;
            const ButterflyFrame frame = ButterflyFrameOf(points, options);
            EXPECT_LE(frame.Latitude, 90.0);
            EXPECT_TRUE(std::isfinite(frame.TimeFrom) && std::isfinite(frame.TimeTo) && frame.TimeTo > frame.TimeFrom);
            std::size_t dots = 0;
            for (const Shape& s : ButterflyDrawing(points, options).Shapes)
                if (const auto* d = std::get_if<Dots>(&s)) dots += d->Centres.size();
            EXPECT_LE(dots, 1u);  // the one point of the Sun, where the axis shows its time
        }
    }
}

}  // namespace
