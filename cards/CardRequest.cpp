#include "cards/CardRequest.h"

#include <algorithm>

#include "foundation/Calendar.h"
#include "foundation/Instant.h"
#include "readouts/Readouts.h"

namespace orvel {

namespace {

// The readouts pad their texts on the left to line up in the window.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TwoDigits(int n) {
    std::string text = std::to_string(n);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

bool IsCardSpacing(int degrees) {
    return std::find(std::begin(kCardSpacingsDeg), std::end(kCardSpacingsDeg), degrees) != std::end(kCardSpacingsDeg);
}

CardHeader CardHeaderFor(const UTInstant& instant, const std::string& observer, const SolarFigures& sun) {
    const bool tabulated = sun.Tabulated();
    CardHeader header;
    header.Date = std::to_string(instant.UTDay) + " " + std::string(MonthAbbreviation(instant.UTMonth)) + " " +
                  std::to_string(instant.UTYear);
    header.Time = ClockSecondsText(instant);
    header.Observer = observer;
    header.B0 = Trimmed(B0Text(sun.B0, tabulated));
    header.L0 = Trimmed(L0Text(sun.L0, tabulated));
    header.P = Trimmed(PText(sun.P, tabulated));
    header.CR = Trimmed(CRText(sun.CRNumber));
    return header;
}

std::string CardFileStem(const CardRequest& request) {
    const UTInstant& t = request.Instant;
    return "card-" + std::to_string(t.UTYear) + "-" + TwoDigits(t.UTMonth) + "-" + TwoDigits(t.UTDay) + "-" +
           HhmmText(t);
}

std::vector<CardSpot> CardSpotsOf(const Observation& observation) {
    std::vector<CardSpot> spots;
    for (const Group& group : observation.Groups)
        for (const LoggedSpot& spot : group.Spots) spots.push_back({group.Number, spot.Measure.X, spot.Measure.Y});
    return spots;
}

CardRequest BlankCardRequest(const UTInstant& instant, const ObserverSite& site, const CardSetup& card,
                             const std::string& observer, YearTables& years) {
    CardRequest request;
    request.Instant = instant;
    request.Sun = ComputeInstant(years, instant, site.Latitude, site.Longitude);
    request.Card = card;
    request.Header = CardHeaderFor(instant, observer, request.Sun);
    return request;
}

CardRequest ObservationCardRequest(const Observation& observation, const SolarFigures& sun) {
    CardRequest request;
    request.Instant = observation.Instant;
    request.Sun = sun;
    request.Card = observation.Card;
    request.Header = CardHeaderFor(observation.Instant, observation.Observer, sun);
    request.Spots = CardSpotsOf(observation);
    return request;
}

CardRequest ObservationCardRequest(const Observation& observation, YearTables& years) {
    return ObservationCardRequest(
        observation, ComputeInstant(years, observation.Instant, observation.Site.Latitude, observation.Site.Longitude));
}

CardRequest ObservationCardRequest(const LoggedObservation& logged) {
    CardRequest request = ObservationCardRequest(logged.Record, logged.Figures.Sun);
    CardHeader& header = request.Header;
    if (logged.Record.Seeing) header.Seeing = std::string(1, *logged.Record.Seeing);
    const SunspotNumbers& n = logged.Figures.Numbers;
    const auto row = [](int g, int f, int R) { return CardCounts{std::to_string(g), std::to_string(f), std::to_string(R)}; };
    header.Total = row(n.g, n.f, n.R);
    header.North = row(n.gN, n.fN, n.RN);
    header.South = row(n.gS, n.fS, n.RS);
    return request;
}

}  // namespace orvel
