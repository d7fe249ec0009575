// The monthly table of the BAA and SPA white-light programmes, in the
// columns of the BAA Solar Section's white-light form: one line per
// observed UT day with the groups (g) and spots (f) of each hemisphere and
// of the whole disk, R = 10g + f and the Quality number Q of the day's
// groups (QualityOf), and at the foot the observing days, the mean daily
// frequency of groups (MDF, the mean of g), the mean R and the mean Q, to
// two decimals:
//
//   Seeing: 1 excellent, 2 good, 3 fair, 4 poor (the SPA's scale)
//
//   Day    UT See  gn  gs   g  fn  fs   f    R   Q
//     3 08:30   2   1   1   2   3   5   8   28   7
//
//   Observing days: 4
//                North   South    Disk
//   MDF           0.75    0.75    1.75
//   Mean R        9.50    9.25   21.75
//   Mean Q                         4.25
//
// The seeing is on one scale, named at the head: the SPA's four steps, the
// log's E G F P read as 1 2 3 4 and its 1 to 5 as they are, 5 as 4 ('-'
// for none). A card counted but not measured has no groups to class: its Q
// is '-' and the mean Q is over the other days.
#include <string>

#include <algorithm>

#include "foundation/FixedText.h"
#include "log/GroupClass.h"
#include "reports/ReportWriters.h"
#include "reports/Seeing.h"
#include "reports/TextColumns.h"

namespace orvel {

namespace {

constexpr int DayWidth = 3, UtWidth = 6, SeeingWidth = 4, CountWidth = 4, RWidth = 5, QWidth = 4;
constexpr const char* SeeingScaleHead = "Seeing: 1 excellent, 2 good, 3 fair, 4 poor (the SPA's scale)";

// The seeing on the SPA's scale: 1 to 4.
std::string SpaSeeing(std::optional<char> seeing) {
    const std::optional<int> digit = seeing ? SeeingDigit(*seeing) : std::nullopt;
    if (!digit) return "-";
    return std::to_string(std::min(*digit, 4));
}
constexpr int MeanLabelWidth = 10, MeanWidth = 8, MeanDecimals = 2;

std::string HeadingLine() {
    std::string l;
    AppendRight(l, "Day", DayWidth);
    AppendRight(l, "UT", UtWidth);
    AppendRight(l, "See", SeeingWidth);
    for (const char* h : {"gn", "gs", "g", "fn", "fs", "f"}) AppendRight(l, h, CountWidth);
    AppendRight(l, "R", RWidth);
    AppendRight(l, "Q", QWidth);
    return l;
}

std::string DayLine(const LoggedObservation& o) {
    const SunspotNumbers& n = o.Figures.Numbers;
    std::string l;
    AppendRight(l, o.Record.Instant.UTDay, DayWidth);
    AppendRight(l, ClockText(o.Record.Instant), UtWidth);
    AppendRight(l, SpaSeeing(o.Record.Seeing), SeeingWidth);
    for (int v : {n.gN, n.gS, n.g, n.fN, n.fS, n.f}) AppendRight(l, v, CountWidth);
    AppendRight(l, n.R, RWidth);
    // A counted card has no groups to class, so no Q.
    if (CardKindOf(o.Record) == CardKind::Counted)
        AppendRight(l, "-", QWidth);
    else
        AppendRight(l, QualityOf(o.Record).Q, QWidth);
    return l;
}

std::string MeansLine(const char* label, double north, double south, double disk) {
    std::string l;
    AppendLeft(l, label, MeanLabelWidth);
    for (double v : {north, south, disk}) AppendRight(l, HalfAwayDecimals(v, MeanDecimals), MeanWidth);
    return l;
}

}  // namespace

Result<std::string, std::string> BaaReport(const ObservationList& inPeriod, const ReportPeriod& period,
                               const ReportOptions& options) {
    if (!period.WithinOneMonth()) return Fail(NotOneMonth("baa", period));
    const std::vector<DayChoice> days = ChooseOnePerDay(inPeriod);
    const ObservationList used = TakenOf(days);

    std::string out = "BAA / SPA white-light sunspot report\n";
    const std::string code = HeaderObserver(used, options);
    if (!code.empty()) out += "Observer: " + code + "\n";
    out += std::string(period.IsWholeMonth() ? "Month: " : "Period: ") + period.Text() + "\n";
    out += std::string(SeeingScaleHead) + "\n\n";
    out += HeadingLine() + "\n";

    long long gN = 0, gS = 0, g = 0, rN = 0, rS = 0, r = 0, q = 0, qDays = 0;
    std::vector<std::string> unclassified;
    for (const LoggedObservation* o : used) {
        out += DayLine(*o) + "\n";
        const QualityNumber quality = QualityOf(o->Record);
        if (CardKindOf(o->Record) != CardKind::Counted) {
            q += quality.Q;
            ++qDays;
        }
        if (quality.Unclassified > 0)
            unclassified.push_back(DateText(o->Record.Instant.Date()) + ": Q leaves out " +
                                   std::to_string(quality.Unclassified) +
                                   (quality.Unclassified == 1 ? " group" : " groups") + " without a Zurich class");
        const SunspotNumbers& n = o->Figures.Numbers;
        gN += n.gN;
        gS += n.gS;
        g += n.g;
        rN += n.RN;
        rS += n.RS;
        r += n.R;
    }
    const double count = static_cast<double>(used.size());
    out += "\nObserving days: " + std::to_string(used.size()) + "\n";
    std::string heading;
    AppendLeft(heading, "", MeanLabelWidth);
    for (const char* h : {"North", "South", "Disk"}) AppendRight(heading, h, MeanWidth);
    out += heading + "\n";
    out += MeansLine("MDF", gN / count, gS / count, g / count) + "\n";
    out += MeansLine("Mean R", rN / count, rS / count, r / count) + "\n";
    std::string meanQ;
    AppendLeft(meanQ, "Mean Q", MeanLabelWidth);
    AppendRight(meanQ, "", 2 * MeanWidth);
    AppendRight(meanQ, qDays > 0 ? HalfAwayDecimals(static_cast<double>(q) / static_cast<double>(qDays), MeanDecimals) : "-",
                MeanWidth);
    out += meanQ + "\n";

    std::vector<std::string> notes = {SeeingScaleNote};
    for (auto part : {DayChoiceNotes(days), CountedCardsNotes(used), UnknownHemisphereNotes(used), unclassified, ComputedFiguresNotes(used),
                      SeveralObserversNotes(used, options)})
        notes.insert(notes.end(), part.begin(), part.end());
    out += "\n";
    AppendNotes(out, notes);
    return out;
}

}  // namespace orvel
