// Reports over cards that the window's boxes take but whose figures do not
// fit a report: a disk so small that the square of its diameter underflows
// gives a spot at its centre an infinite area, and two spots of areas near
// the largest double overflow the sums a group's position is weighted by.
// Found by the reports fuzzer, whose input is in its corpus
// (groups-nan-location): the groups report showed a NaN position rounded
// to a long, "S-9223372036854775808W-9223372036854775808".
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "reports/Reports.h"
#include "support/TempDir.h"

using namespace orvel;

namespace {

LoggedObservation Reduced(double diameter, const std::vector<SpotMeasure>& spots) {
    Observation o;
    o.Instant = {2024, 3, 3, 8, 30, 0};
    o.Observer = "ORVL";
    o.Card.DiskDiameter = diameter;
    Group& g = o.Groups.emplace_back();
    g.Number = 1;
    g.Zurich = 'C';
    g.McIntosh = "Cso";
    for (const SpotMeasure& s : spots) g.Spots.push_back({0, s});
    YearTables years;
    const ObservationFigures figures = ReduceObservation(o, years);
    return {o, figures};
}

// The report's lines that begin with a figure.
std::vector<std::string> FigureLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (std::isdigit(static_cast<unsigned char>(text[at]))) lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool IsWhole(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

TEST(OutsizeFigures, AGroupKeepsItsPlaceAndShowsNoArea) {
    const struct {
        const char* name;
        double diameter;  // mm, as the box takes it
        std::vector<SpotMeasure> spots;
        const char *extent, *count;  // LL and NN as NOAA writes them: 01 for one spot
    } cases[] = {
        {"an area that is infinite", 1e-300, {{0.0, 0.0, 5.0}}, "01", "01"},
        {"areas whose sum is infinite", 1e-150, {{0.0, 0.0, 200.0}, {0.0, 0.0, 200.0}}, "00", "02"},
    };
    const orveltest::TempWorkDir dir;
    const Result<ReportPeriod, std::string> march = ParsePeriod("2024-03");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LoggedObservation> log{Reduced(c.diameter, c.spots)};
        const GroupFigures& g = log[0].Figures.Groups.at(0);
        ASSERT_FALSE(std::isfinite(g.Area));
        // Every spot lies at the centre, so the group does too: at the
        // centre's latitude (B0), on the central meridian.
        ASSERT_TRUE(g.Latitude && g.Cmd && g.LongExtent && g.CarringtonLong);
        EXPECT_NEAR(*g.Latitude, log[0].Figures.Sun.B0, 1e-9);
        EXPECT_NEAR(*g.Cmd, 0.0, 1e-9);
        EXPECT_NEAR(*g.LongExtent, 0.0, 1e-9);
        EXPECT_EQ(g.Hemisphere, Hemisphere::South);  // B0 is -7 degrees in March

        const Result<std::string, std::string> groups = MakeReport(ReportKind::Groups, log, *march, {});
        ASSERT_TRUE(groups) << groups.Error();
        const std::vector<std::string> groupLines = FigureLines(*groups);
        ASSERT_EQ(groupLines.size(), 1u) << *groups;
        // Location at the centre, a Carrington longitude, no area, no extent.
        std::vector<std::string> fields = Words(groupLines[0]);
        ASSERT_EQ(fields.size(), 11u) << groupLines[0];
        EXPECT_TRUE(fields[4] == "S07E00" || fields[4] == "S07W00") << groupLines[0];
        EXPECT_TRUE(IsWhole(fields[5])) << groupLines[0];
        fields[4] = fields[5] = "#";
        const std::vector<std::string> expected{"2024-03-03", "08:30", "1", "-", "#", "#", "-", "Cso", c.extent, c.count,
                                                "C"};
        EXPECT_EQ(fields, expected) << groupLines[0];

        const Result<std::string, std::string> ussps = MakeReport(ReportKind::Ussps, log, *march, {});
        ASSERT_TRUE(ussps) << ussps.Error();
        // The group: its number, then the area's three figures, slashed.
        const std::vector<std::string> usspsLines = FigureLines(*ussps);
        ASSERT_GE(usspsLines.size(), 2u) << *ussps;
        EXPECT_EQ(usspsLines[1].substr(0, 5), "01///") << *ussps;

        const Result<std::string, std::string> json = MakeReport(ReportKind::Json, log, *march, {});
        ASSERT_TRUE(json) << json.Error();
        EXPECT_NE(json->find("\"Area\":null"), std::string::npos);
        EXPECT_EQ(json->find("nan"), std::string::npos);
    }
}

// The figures of a damaged log file, or one of another program: stored
// cells that are no number or past any degrees. Found by the reports
// fuzzer changing stored cells (its corpus: stored-extent-out-of-range),
// when the groups report showed an extent of -9223372036854775808. Each
// figure that does not fit its column is '-', and the rest of the line
// stays as it was.
TEST(OutsizeFigures, StoredFiguresThatAreNoNumberOrPastAnyDegrees) {
    const orveltest::TempWorkDir dir;
    const Result<ReportPeriod, std::string> march = ParsePeriod("2024-03");
    const LoggedObservation sound = Reduced(150.0, {{10.0, -20.0, 4.0}});
    const auto groupLine = [&](const LoggedObservation& o) {
        const Result<std::string, std::string> groups = MakeReport(ReportKind::Groups, std::vector<LoggedObservation>{o},
                                                       *march, {});
        if (!groups) return std::vector<std::string>{groups.Error()};
        const std::vector<std::string> lines = FigureLines(*groups);
        return lines.size() == 1 ? Words(lines[0]) : std::vector<std::string>{*groups};
    };
    const auto usspsGroup = [&](const LoggedObservation& o) {
        const Result<std::string, std::string> ussps = MakeReport(ReportKind::Ussps, std::vector<LoggedObservation>{o},
                                                      *march, {"ORVL", ""});
        const std::vector<std::string> lines = ussps ? FigureLines(*ussps) : std::vector<std::string>{};
        return lines.size() >= 2 ? lines[1] : (ussps ? *ussps : ussps.Error());
    };
    const std::vector<std::string> soundLine = groupLine(sound);
    ASSERT_EQ(soundLine.size(), 11u);
    const std::string soundUssps = usspsGroup(sound);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        void (*damage)(GroupFigures&, double);
        std::size_t field;   // the groups report's word it shows in
        std::size_t ussps;   // the USSPS group line's characters it shows in, from 2
        std::size_t length;
    } cases[] = {
        {"latitude", [](GroupFigures& f, double v) { f.Latitude = v; }, 4, 6, 5},
        {"CMD", [](GroupFigures& f, double v) { f.Cmd = v; }, 4, 6, 5},
        {"Carrington longitude", [](GroupFigures& f, double v) { f.CarringtonLong = v; }, 5, 0, 0},
        {"area", [](GroupFigures& f, double v) { f.Area = v; }, 6, 2, 3},
        {"longitudinal extent", [](GroupFigures& f, double v) { f.LongExtent = v; }, 8, 0, 0},
    };
    for (const auto& c : cases) {
        for (const double value : {nan, 1e300, -std::numeric_limits<double>::infinity()}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(value));
            LoggedObservation damaged = sound;
            c.damage(damaged.Figures.Groups.at(0), value);
            std::vector<std::string> expected = soundLine;
            expected[c.field] = "-";
            EXPECT_EQ(groupLine(damaged), expected);
            std::string expectedUssps = soundUssps;
            if (c.length) expectedUssps.replace(c.ussps, c.length, std::string(c.length, '/'));
            EXPECT_EQ(usspsGroup(damaged), expectedUssps);
        }
    }
}
