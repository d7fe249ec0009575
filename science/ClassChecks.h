// A group's classes checked against what was measured on the card. A class
// the measurements contradict is flagged, with the reason; it is never
// changed, for the observer saw the group and the card holds only points.
//
// The rules and their boundaries are those of the Zurich classes
// (Waldmeier) and of McIntosh's modified Zurich class (McIntosh, Solar
// Physics 125, 251, 1990), as the Royal Observatory of Belgium's SIDC
// states them in its guide to the classification
// (https://www.sidc.be/educational/classification.php): D up to 10 deg, E
// above 10 and up to 15 deg, F above 15 deg; a penumbra of 2.5 deg
// north-south or less is small (r, s, a), above it large (h, k). Unipolar
// is a single spot or a cluster within 3 deg (McIntosh 1990).
//
//   rule                 classes            measured             contradicted when
//   Unipolar             Z A H J, M A H     spots' longitudes    more than 3 deg apart
//   BipolarSpots         Z B-G, M B-F       spots counted        fewer than 2
//   ExtentD              Z D, M D           longitudinal extent  above 10 deg
//   ExtentE              Z E, M E           longitudinal extent  below 10 or above 15 deg
//   ExtentF              Z F, M F           longitudinal extent  below 15 deg
//   ExtentG              Z G                longitudinal extent  below 10 deg
//   SizeH                Z H                group's size         below 2.5 deg
//   SizeJ                Z J                group's size         above 2.5 deg
//   ZurichMcIntosh       both given         the two letters      Z and M disagree (G is
//                                                                M E or F, J is M H)
//   McIntoshValid        M                  the letters          not one of the 60 Zpc
//   PenumbraSmall        M p = r, s, a      largest spot's N-S   above 2.5 deg
//   PenumbraLarge        M p = h, k         largest spot's N-S   below 2.5 deg
//
// A limit is judged on the figure as it is shown (degrees to 0.1, areas to
// whole millionths): a figure shown equal to its limit is never flagged,
// for the measurement cannot tell which side it lies on.
//
// A spot is one point on the card with an area, so its north-south size is
// not measured: a round penumbra of the area is d = sqrt(8 A 1e-6) radians
// across (2.5 deg is 238 millionths), but a penumbra may be drawn out. The
// checks take penumbrae no more than twice as long as they are wide, so
// that the north-south size lies between d / sqrt 2 and d sqrt 2, and flag
// only a size outside that range: a small penumbra on a spot of about 495
// millionths or more, a large one on a spot of about 114 or less. (SIDC adds that a large penumbra
// is therefore 250 millionths or more, which holds for a round one; NOAA
// classes h and k on groups of 150 to 230 millionths, so it is not applied.)
// Zurich H and J are told by the spot's diameter, its greatest length, which
// lies between d and d sqrt 2. A group's size is the greatest of its
// extents and its largest spot's diameter.
// A rule whose measurement is missing (no spot on the disk) is not applied.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "log/GroupClass.h"
#include "log/ObservationFigures.h"

namespace orvel {

enum class ClassRule {
    Unipolar,
    BipolarSpots,
    ExtentD,
    ExtentE,
    ExtentF,
    ExtentG,
    SizeH,
    SizeJ,
    ZurichMcIntosh,
    McIntoshValid,
    PenumbraSmall,
    PenumbraLarge,
};

// What the card measured of a group.
struct GroupMeasures {
    int Spots = 0;                                // counted
    std::optional<double> LongExtent, LatExtent;  // degrees; empty with no spot on the disk
    // The largest spot's area, millionths, as far as the measurements tell:
    // at least the largest measured spot's, and at most that too when every
    // counted spot was measured. Another source may know only one bound (a
    // region summary gives the whole group's area, which no spot exceeds).
    std::optional<double> LargestSpotAreaAtLeast, LargestSpotAreaAtMost;
};

GroupMeasures MeasuresOf(const GroupFigures& group, const std::vector<SpotFigures>& spots);

// The diameter, degrees, of a circle of `area` millionths of the hemisphere.
double SpotSizeOfArea(double area);

// The penumbrae's greatest length to width, which bounds a spot's
// north-south size by its area: from SpotSizeOfArea / sqrt(2) to times sqrt(2).
inline constexpr double PenumbraElongation = 2.0;

struct ClassFlag {
    int GroupNumber = 0;
    ClassRule Rule = ClassRule::Unipolar;
    bool TooLarge = false;  // the group is larger than its class allows
    std::string Reason;     // "group 3: D needs ... ; measured ..."
};

// The flags of one group's classes (either may be missing).
std::vector<ClassFlag> CheckGroupClasses(int groupNumber, std::optional<char> zurich, const std::string& mcIntosh,
                                         const GroupMeasures& m);

// The flags of every group of a card, in the card's order.
std::vector<ClassFlag> CheckClasses(const LoggedObservation& o);

// Every class the measurements allow, in alphabetical order.
std::vector<char> ZurichClassesAllowed(const GroupMeasures& m);
std::vector<std::string> McIntoshClassesAllowed(const GroupMeasures& m);

struct ClassSuggestion {
    int GroupNumber = 0;
    std::vector<char> Zurich;           // when the group has no Zurich class
    std::vector<std::string> McIntosh;  // when it has no McIntosh class
};

// For each group of the card lacking a class, those its measurements allow.
std::vector<ClassSuggestion> SuggestClasses(const LoggedObservation& o);

// What the log window shows of one group's classes: the reasons against
// each class, taken alone so that a flag marks the cell of the class it
// is against (Zurich against McIntosh marks both); the rules broken, each
// once, in the order the checks find them; and for a class not given,
// those the measurements allow.
struct GroupClassNotes {
    std::vector<std::string> ZurichFlags, McIntoshFlags;
    std::vector<ClassRule> Rules;
    std::vector<char> ZurichAllowed;
    std::vector<std::string> McIntoshAllowed;
};
GroupClassNotes ClassNotesOf(const Group& g, const GroupMeasures& m);

}  // namespace orvel
