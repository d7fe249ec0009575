#include "science/ClassChecks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/Angles.h"
#include "foundation/FixedText.h"
#include "log/GroupClass.h"

namespace orvel {

namespace {

constexpr double UnipolarExtent = 3.0;
constexpr double SizeHJ = 2.5;
constexpr double PenumbraSize = 2.5;
constexpr double ExtentDE = 10.0, ExtentEF = 15.0;

// Degrees as shown, to 0.1, and the figure they stand for.
std::string Deg(double v) { return FixedDecimals(v, 1) + "\u00b0"; }
double Shown(double degrees) {
    const std::string text = FixedDecimals(degrees, 1);
    double shown = degrees;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}
// A shown figure against its limit: -1 below, 0 equal (never flagged), +1 above.
int Against(double degrees, double limit) {
    const double shown = Shown(degrees);
    return shown < limit ? -1 : shown > limit ? 1 : 0;
}

struct Checker {
    int number;
    std::vector<ClassFlag>& flags;
    void Flag(ClassRule rule, bool tooLarge, const std::string& what) {
        flags.push_back({number, rule, tooLarge, "group " + std::to_string(number) + ": " + what});
    }
};

bool IsUnipolarLetter(char c) { return c == 'A' || c == 'H' || c == 'J'; }
bool IsBipolarLetter(char c) { return c >= 'B' && c <= 'G'; }

// The largest spot's north-south size as far as its area tells, degrees.
std::optional<double> LeastSpotSize(const GroupMeasures& m) {
    if (!m.LargestSpotAreaAtLeast) return std::nullopt;
    return SpotSizeOfArea(*m.LargestSpotAreaAtLeast) / std::sqrt(PenumbraElongation);
}
std::optional<double> GreatestSpotSize(const GroupMeasures& m) {
    if (!m.LargestSpotAreaAtMost) return std::nullopt;
    return SpotSizeOfArea(*m.LargestSpotAreaAtMost) * std::sqrt(PenumbraElongation);
}

// The rules on the letter alone; `scheme` names it in the reason.
void CheckLetter(Checker& k, char c, const char* scheme, const GroupMeasures& m) {
    const std::string name = std::string(scheme) + " " + c;
    const std::optional<double> e = m.LongExtent;
    // One spot has no spread: a summary's LL of one spot is its own length.
    if (IsUnipolarLetter(c) && e && m.Spots >= 2 && Against(*e, UnipolarExtent) > 0) {
        k.Flag(ClassRule::Unipolar, true,
               name + " is unipolar, within " + Deg(UnipolarExtent) + " in longitude; measured " + Deg(*e));
    }
    if (IsBipolarLetter(c) && m.Spots < 2) {
        k.Flag(ClassRule::BipolarSpots, false,
               name + " is bipolar and needs at least 2 spots; counted " + std::to_string(m.Spots));
    }
    if (!e) return;
    switch (c) {
        case 'D':
            if (Against(*e, ExtentDE) > 0)
                k.Flag(ClassRule::ExtentD, true, name + " needs an extent of 10\u00b0 or less; measured " + Deg(*e));
            break;
        case 'E':
            if (Against(*e, ExtentDE) < 0 || Against(*e, ExtentEF) > 0) {
                k.Flag(ClassRule::ExtentE, Against(*e, ExtentEF) > 0,
                       name + " needs an extent above 10\u00b0 and up to 15\u00b0; measured " + Deg(*e));
            }
            break;
        case 'F':
            if (Against(*e, ExtentEF) < 0)
                k.Flag(ClassRule::ExtentF, false, name + " needs an extent above 15\u00b0; measured " + Deg(*e));
            break;
        case 'G':
            if (Against(*e, ExtentDE) < 0)
                k.Flag(ClassRule::ExtentG, false, name + " needs an extent above 10\u00b0; measured " + Deg(*e));
            break;
        default: break;
    }
}

// The group's size, the greatest of its extents and its largest spot's, at
// the least and at the most the measurements allow.
std::optional<double> GroupSize(const GroupMeasures& m, const std::optional<double>& spot) {
    if (!m.LongExtent) return std::nullopt;
    return std::max({*m.LongExtent, m.LatExtent.value_or(0.0), spot.value_or(0.0)});
}

void CheckZurich(Checker& k, char z, const GroupMeasures& m) {
    CheckLetter(k, z, "Zurich", m);
    // H and J are told by the spot's diameter, its greatest length: at least
    // that of a round spot of its area.
    if (z == 'H' && m.LargestSpotAreaAtMost) {
        const std::optional<double> most = GroupSize(m, GreatestSpotSize(m));
        if (most && Against(*most, SizeHJ) < 0)
            k.Flag(ClassRule::SizeH, false, "Zurich H needs a size above 2.5\u00b0; measured " + Deg(*most) + " at most");
    }
    if (z == 'J') {
        const std::optional<double> round =
            m.LargestSpotAreaAtLeast ? std::optional<double>(SpotSizeOfArea(*m.LargestSpotAreaAtLeast)) : std::nullopt;
        const std::optional<double> least = GroupSize(m, round);
        if (least && Against(*least, SizeHJ) > 0)
            k.Flag(ClassRule::SizeJ, true, "Zurich J needs a size of 2.5\u00b0 or less; measured " + Deg(*least) + " at least");
    }
}

void CheckMcIntosh(Checker& k, const std::string& c, const GroupMeasures& m) {
    if (!IsMcIntoshClass(c)) {
        k.Flag(ClassRule::McIntoshValid, false, "McIntosh " + c + " is not one of the 60 classes");
        return;
    }
    CheckLetter(k, c[0], "McIntosh", m);
    const char p = c[1];
    const std::optional<double> least = LeastSpotSize(m), most = GreatestSpotSize(m);
    if ((p == 'r' || p == 's' || p == 'a') && least && Against(*least, PenumbraSize) > 0) {
        k.Flag(ClassRule::PenumbraSmall, true,
               std::string("McIntosh ") + p + " is a small penumbra, 2.5\u00b0 or less north-south; the largest spot, of " +
                   FixedDecimals(*m.LargestSpotAreaAtLeast, 0) + " millionths, is at least " + Deg(*least));
    }
    if ((p == 'h' || p == 'k') && most && Against(*most, PenumbraSize) < 0) {
        k.Flag(ClassRule::PenumbraLarge, false,
               std::string("McIntosh ") + p + " is a large penumbra, more than 2.5\u00b0 north-south; the largest spot, of " +
                   FixedDecimals(*m.LargestSpotAreaAtMost, 0) + " millionths, is at most " + Deg(*most));
    }
}

bool AgreesWithMcIntosh(char z, char m) {
    switch (z) {
        case 'G': return m == 'E' || m == 'F';
        case 'J': return m == 'H';
        default: return z == m;
    }
}

constexpr char ZurichLetters[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'J'};

}  // namespace

double SpotSizeOfArea(double area) {
    // The hemisphere is 2 pi steradians; a circle of a small solid angle s
    // is 2 sqrt(s / pi) radians across.
    const double solidAngle = std::max(0.0, area) * 1e-6 * 2.0 * Pi;
    return 2.0 * std::sqrt(solidAngle / Pi) * DegreesPerRadian;
}

GroupMeasures MeasuresOf(const GroupFigures& group, const std::vector<SpotFigures>& spots) {
    GroupMeasures m;
    m.Spots = group.Spots;
    m.LongExtent = group.LongExtent;
    m.LatExtent = group.LatExtent;
    int onDisk = 0;
    for (const SpotFigures& s : spots) {
        if (!s.Reduced.Position) continue;
        ++onDisk;
        if (!m.LargestSpotAreaAtLeast || s.Reduced.Area > *m.LargestSpotAreaAtLeast)
            m.LargestSpotAreaAtLeast = s.Reduced.Area;
    }
    // A spot counted but not measured could be the largest.
    if (m.LargestSpotAreaAtLeast && onDisk >= group.Spots) m.LargestSpotAreaAtMost = m.LargestSpotAreaAtLeast;
    return m;
}

std::vector<ClassFlag> CheckGroupClasses(int groupNumber, std::optional<char> zurich, const std::string& mcIntosh,
                                         const GroupMeasures& m) {
    std::vector<ClassFlag> flags;
    Checker k{groupNumber, flags};
    if (zurich) CheckZurich(k, *zurich, m);
    if (!mcIntosh.empty()) CheckMcIntosh(k, mcIntosh, m);
    if (zurich && !mcIntosh.empty() && IsMcIntoshClass(mcIntosh) && !AgreesWithMcIntosh(*zurich, mcIntosh[0])) {
        k.Flag(ClassRule::ZurichMcIntosh, false,
               std::string("Zurich ") + *zurich + " and McIntosh " + mcIntosh + " disagree");
    }
    return flags;
}

std::vector<ClassFlag> CheckClasses(const LoggedObservation& o) {
    std::vector<ClassFlag> flags;
    const auto& groups = o.Record.Groups;
    for (std::size_t i = 0; i < groups.size() && i < o.Figures.Groups.size(); ++i) {
        const GroupMeasures m = MeasuresOf(o.Figures.Groups[i], o.Figures.Spots[i]);
        std::vector<ClassFlag> g = CheckGroupClasses(groups[i].Number, groups[i].Zurich, groups[i].McIntosh, m);
        flags.insert(flags.end(), g.begin(), g.end());
    }
    return flags;
}

std::vector<char> ZurichClassesAllowed(const GroupMeasures& m) {
    std::vector<char> allowed;
    for (char z : ZurichLetters) {
        if (CheckGroupClasses(0, z, "", m).empty()) allowed.push_back(z);
    }
    return allowed;
}

std::vector<std::string> McIntoshClassesAllowed(const GroupMeasures& m) {
    std::vector<std::string> allowed;
    for (char z : {'A', 'B', 'C', 'D', 'E', 'F', 'H'}) {
        for (char p : {'a', 'h', 'k', 'r', 's', 'x'}) {
            for (char c : {'c', 'i', 'o', 'x'}) {
                const std::string code{z, p, c};
                if (IsMcIntoshClass(code) && CheckGroupClasses(0, std::nullopt, code, m).empty()) {
                    allowed.push_back(code);
                }
            }
        }
    }
    return allowed;
}

std::vector<ClassSuggestion> SuggestClasses(const LoggedObservation& o) {
    std::vector<ClassSuggestion> out;
    const auto& groups = o.Record.Groups;
    for (std::size_t i = 0; i < groups.size() && i < o.Figures.Groups.size(); ++i) {
        const Group& g = groups[i];
        if (g.Zurich && !g.McIntosh.empty()) continue;
        const GroupMeasures m = MeasuresOf(o.Figures.Groups[i], o.Figures.Spots[i]);
        ClassSuggestion s;
        s.GroupNumber = g.Number;
        if (!g.Zurich) s.Zurich = ZurichClassesAllowed(m);
        if (g.McIntosh.empty()) s.McIntosh = McIntoshClassesAllowed(m);
        out.push_back(std::move(s));
    }
    return out;
}

GroupClassNotes ClassNotesOf(const Group& g, const GroupMeasures& m) {
    GroupClassNotes n;
    if (g.Zurich)
        for (const ClassFlag& f : CheckGroupClasses(g.Number, g.Zurich, "", m)) n.ZurichFlags.push_back(f.Reason);
    if (!g.McIntosh.empty())
        for (const ClassFlag& f : CheckGroupClasses(g.Number, std::nullopt, g.McIntosh, m))
            n.McIntoshFlags.push_back(f.Reason);
    for (const ClassFlag& f : CheckGroupClasses(g.Number, g.Zurich, g.McIntosh, m)) {
        if (std::find(n.Rules.begin(), n.Rules.end(), f.Rule) == n.Rules.end()) n.Rules.push_back(f.Rule);
        if (f.Rule == ClassRule::ZurichMcIntosh) {
            n.ZurichFlags.push_back(f.Reason);
            n.McIntoshFlags.push_back(f.Reason);
        }
    }
    if (!g.Zurich) n.ZurichAllowed = ZurichClassesAllowed(m);
    if (g.McIntosh.empty()) n.McIntoshAllowed = McIntoshClassesAllowed(m);
    return n;
}

}  // namespace orvel
