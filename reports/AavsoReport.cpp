// The AAVSO Solar Section's monthly relative-number report, in the column
// layout of their report form (as the AAVSO's own SUNKEY program writes it),
// which their processing software reads by column:
//
//   Solar data from: CODE
//   For the month of: MAR 2024
//
//   # Note: seeing: ...
//
//   Day See   UT   g    s    W  ng  sg   ns   ss  Obs
//     3   G 0830   2    8   28   1   1    3    5  CODE
//
// One line per observed UT day: the day, the seeing as E, G, F or P, the UT
// as hhmm, g, s (the spots counted), W = 10g + s, the groups north and south
// and their spots, and the observer code in capitals, as the AAVSO writes
// codes. The numbers are right-aligned in fixed widths. Every coded field
// holds a figure: a day without seeing is refused (the checks before a
// report name it), and the notes go in a block of # lines before the table,
// never among its rows.
#include <string>

#include "foundation/Calendar.h"
#include "reports/ReportWriters.h"
#include "reports/Seeing.h"
#include "reports/TextColumns.h"

namespace orvel {

namespace {

// Column widths, each with the space before it.
constexpr int DayWidth = 3, SeeingWidth = 4, UtWidth = 5, GroupsWidth = 4, SpotsWidth = 5, WolfWidth = 5,
              HemisphereGroupsWidth = 4, HemisphereSpotsWidth = 5;
constexpr const char* CodeGap = "  ";

std::string HeadingLine() {
    std::string l;
    AppendRight(l, "Day", DayWidth);
    AppendRight(l, "See", SeeingWidth);
    AppendRight(l, "UT", UtWidth);
    AppendRight(l, "g", GroupsWidth);
    AppendRight(l, "s", SpotsWidth);
    AppendRight(l, "W", WolfWidth);
    AppendRight(l, "ng", HemisphereGroupsWidth);
    AppendRight(l, "sg", HemisphereGroupsWidth);
    AppendRight(l, "ns", HemisphereSpotsWidth);
    AppendRight(l, "ss", HemisphereSpotsWidth);
    return l + CodeGap + "Obs";
}

std::string DayLine(const LoggedObservation& o, const std::string& code, char seeing) {
    const SunspotNumbers& n = o.Figures.Numbers;
    std::string l;
    AppendRight(l, o.Record.Instant.UTDay, DayWidth);
    AppendRight(l, std::string(1, seeing), SeeingWidth);
    AppendRight(l, HhmmText(o.Record.Instant), UtWidth);
    AppendRight(l, n.g, GroupsWidth);
    AppendRight(l, n.f, SpotsWidth);
    AppendRight(l, n.R, WolfWidth);
    AppendRight(l, n.gN, HemisphereGroupsWidth);
    AppendRight(l, n.gS, HemisphereGroupsWidth);
    AppendRight(l, n.fN, HemisphereSpotsWidth);
    AppendRight(l, n.fS, HemisphereSpotsWidth);
    return l + CodeGap + code;
}

std::string UpperCase(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

}  // namespace

Result<std::string, std::string> AavsoReport(const ObservationList& inPeriod, const ReportPeriod& period,
                                 const ReportOptions& options) {
    if (!period.WithinOneMonth()) return Fail(NotOneMonth("aavso", period));
    const std::vector<DayChoice> days = ChooseOnePerDay(inPeriod);
    const ObservationList used = TakenOf(days);
    for (const LoggedObservation* o : used) {
        const std::string when = DateClockText(o->Record.Instant);
        if (ObserverOf(o->Record, options).empty())
            return Fail("the aavso report needs an observer code: the observation of " +
                                                 when + " carries none, and none was given");
        if (!o->Record.Seeing || !SeeingLetter(*o->Record.Seeing))
            return Fail("the aavso report needs the seeing of every day: the observation of " +
                                                 when + " has none (orvel-cli log set " +
                                                 std::to_string(o->Record.Id) + " --seeing G, or the log window)");
    }

    std::string out = "Solar data from: " + UpperCase(HeaderObserver(used, options)) + "\n";
    out += "For the month of: " + UpperCase(MonthAbbreviation(period.First.Month)) + " " +
           std::to_string(period.First.Year) + "\n\n";
    std::string table = HeadingLine() + "\n";
    for (const LoggedObservation* o : used)
        table += DayLine(*o, UpperCase(ObserverOf(o->Record, options)), *SeeingLetter(*o->Record.Seeing)) + "\n";

    std::vector<std::string> notes = {SeeingScaleNote};
    if (!period.IsWholeMonth()) notes.push_back("the days from " + DateText(period.First) + " to " +
                                                DateText(period.Last) + " only");
    for (auto part : {DayChoiceNotes(days), CountedCardsNotes(used), UnknownHemisphereNotes(used), ComputedFiguresNotes(used),
                      SeveralObserversNotes(used, options)})
        notes.insert(notes.end(), part.begin(), part.end());
    // The notes before the table, each line marked as a comment.
    std::string block;
    AppendNotes(block, notes);
    for (std::size_t at = 0, end; (end = block.find('\n', at)) != std::string::npos; at = end + 1)
        out += "# " + block.substr(at, end - at + 1);
    out += "\n" + table;
    return out;
}

}  // namespace orvel
