#include "reports/ReportFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace orveltest {

namespace {

using orvel::Group;
using orvel::Hemisphere;
using orvel::LoggedObservation;
using orvel::LoggedSpot;
using orvel::Observation;

LoggedSpot Spot(double x, double y, double squares) { return LoggedSpot{0, {x, y, squares}}; }

Group MakeGroup(int number, std::optional<char> zurich, std::string mcIntosh, std::vector<LoggedSpot> spots) {
    Group g;
    g.Number = number;
    g.Zurich = zurich;
    g.McIntosh = std::move(mcIntosh);
    g.Spots = std::move(spots);
    return g;
}

Observation At(int year, int month, int day, int hour, int minute, int second, std::optional<char> seeing) {
    Observation o;
    o.Instant = {year, month, day, hour, minute, second};
    o.Observer = "ORVL";
    o.Seeing = seeing;
    o.Card.DiskDiameter = 150.0;
    return o;
}

// `asStoredBefore`: an observation as an older Orvel stored it, with what the
// log now refuses (a spot off the disk, a group of no known hemisphere),
// which the reports still meet in a lifetime's log.
LoggedObservation Reduced(Observation o, orvel::YearTables& years, bool asStoredBefore = false) {
    const std::string problem = asStoredBefore ? std::string() : orvel::ObservationProblem(o);
    if (!problem.empty()) throw std::logic_error("fixture observation: " + problem);
    LoggedObservation lo;
    lo.Figures = orvel::ReduceObservation(o, years);
    lo.Record = std::move(o);
    return lo;
}

}  // namespace

std::vector<LoggedObservation> MarchLog() {
    orvel::YearTables years;
    std::vector<Observation> log;

    Observation before = At(2024, 2, 29, 10, 0, 0, 'G');
    before.Groups.push_back(MakeGroup(1, 'H', "Hsx", {Spot(-10, 20, 4)}));
    log.push_back(before);

    Observation third = At(2024, 3, 3, 8, 30, 0, 'G');
    third.Groups.push_back(MakeGroup(1, 'C', "Cso", {Spot(-40, 30, 6), Spot(-46, 28, 2), Spot(-50, 27, 1)}));
    third.Groups[0].NoaaRegion = 13590;
    third.Groups.push_back(MakeGroup(2, 'D', "Dai", {Spot(20, -35, 8), Spot(28, -33, 4)}));
    third.Groups[1].CountedSpots = 5;
    log.push_back(third);

    Observation fifthEarly = At(2024, 3, 5, 7, 10, 0, 'F');
    fifthEarly.Groups.push_back(MakeGroup(1, 'C', "Cro", {Spot(-20, 30, 5), Spot(-26, 29, 2)}));
    log.push_back(fifthEarly);

    Observation fifth = At(2024, 3, 5, 11, 45, 0, 'G');
    fifth.Groups.push_back(MakeGroup(1, 'D', "Dso", {Spot(-18, 31, 7), Spot(-24, 29, 3), Spot(-27, 28, 2)}));
    fifth.Groups.push_back(MakeGroup(2, 'H', "Hsx", {Spot(45, -30, 5)}));
    log.push_back(fifth);

    log.push_back(At(2024, 3, 9, 9, 0, 0, '2'));

    Observation twelfth = At(2024, 3, 12, 10, 5, 30, '4');
    twelfth.Groups.push_back(MakeGroup(1, 'B', "Bxo", {Spot(10, 15, 1), Spot(4, 16, 1)}));
    twelfth.Groups.push_back(MakeGroup(2, 'A', "Axx", {Spot(80, 0, 1)}));
    twelfth.Groups[1].HandHemisphere = Hemisphere::South;
    twelfth.Groups[1].CountedSpots = 1;
    twelfth.Groups.push_back(MakeGroup(3, std::nullopt, "", {}));
    twelfth.Groups[2].CountedSpots = 2;
    log.push_back(twelfth);

    // Counted under cloud, not measured.
    Observation fourteenth = At(2024, 3, 14, 12, 20, 0, 'F');
    fourteenth.Counted = orvel::CountedCard{{2, 5}, {1, 3}};
    log.push_back(fourteenth);

    Observation after = At(2024, 4, 1, 8, 0, 0, 'E');
    after.Groups.push_back(MakeGroup(1, 'H', "Hsx", {Spot(30, 20, 4)}));
    log.push_back(after);

    std::vector<LoggedObservation> reduced;
    for (Observation& o : log) {
        const bool asStoredBefore = o.Instant.UTDay == 12 && o.Instant.UTMonth == 3;
        reduced.push_back(Reduced(std::move(o), years, asStoredBefore));
    }
    return reduced;
}

LoggedObservation SimpleObservation(int year, int month, int day, int hour, int minute, std::optional<char> seeing,
                                    const std::string& observer) {
    orvel::YearTables years;
    Observation o = At(year, month, day, hour, minute, 0, seeing);
    o.Observer = observer;
    o.Groups.push_back(MakeGroup(1, 'A', "Axx", {Spot(5, 5, 1)}));
    return Reduced(std::move(o), years);
}

std::string ExpectedReport(const std::string& name) {
    std::ifstream in(std::string(ORVEL_SOURCE_DIR) + "/tests/data/reports/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace orveltest
