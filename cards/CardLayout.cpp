#include "cards/CardLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "cards/CardMarks.h"
#include "diagram/DiskGeometry.h"
#include "diagram/DiskGrid.h"
#include "foundation/Angles.h"
#include "foundation/FixedText.h"
#include "readouts/ReadoutNumbers.h"
#include "sunspot/CardUnits.h"

namespace orvel {

namespace {

// The page, mm.
constexpr double kMarginMm = 8.0;
constexpr double kRuleYMm = 40.0;            // the line under the header
constexpr double kDiskAreaTopMm = 42.0;
constexpr double kFooterMm = 12.0;           // above the bottom margin, for the scale bar
constexpr double kCompassRoomMm = 8.0;       // outside the limb, for the ticks and letters

// The header: rows of label and value in two columns, the seeing box, and
// the table of counts at the right edge.
constexpr double kFirstRowYMm = 15.0;
constexpr double kRowStepMm = 6.5;
constexpr double kFirstLabelXMm = kMarginMm, kFirstValueXMm = 27.0;
constexpr double kSecondLabelXMm = 68.0, kSecondValueXMm = 76.0;
constexpr double kSeeingLabelXMm = 104.0, kSeeingBoxXMm = 118.0, kSeeingBoxWidthMm = 16.0;
constexpr double kCountCellWidthMm = 14.0, kCountCellHeightMm = 6.5;
constexpr double kCountTableTopMm = 17.0;
constexpr double kCountLabelGapMm = 2.0;
constexpr double kLabelSizeMm = 3.2, kValueSizeMm = 3.6;
constexpr double kBlankLineBelowMm = 0.8, kBlankLineEndXMm = 60.0;  // under a value left to fill in
constexpr double kFieldStrokeMm = 0.25;
constexpr Ink kLabelInk{0.35, 0.35, 0.35};
constexpr Ink kGridInk{0.45, 0.45, 0.45};
// An expected group: a faint circle the pencil goes over.
constexpr Ink kExpectedInk{0.62, 0.72, 0.88};
constexpr double kExpectedRadiusMm = 3.0;

// How far the printed grid may leave its sampled curves, mm. With the
// sampling's own error and the files' rounding (Cairo keeps 1/256 of a
// device unit) it stays within 0.015 mm of the exact projection, a third of
// a 600 dpi printer's dot, while the file holds a fifth of the samples: the
// PDF's time goes with its points.
constexpr double kGridToleranceMm = 0.01;

// Around the disk.
constexpr double kCompassTickMm = 2.5;
constexpr double kCompassLetterMm = 5.5;  // the letters' middles, outside the limb
constexpr double kPoleLetterMm = 1.5;     // the pole letter's point, outside the limb
// The latitude labels: the white they leave outside the limb, their size,
// and the gap they keep from each other, the compass letters and their ticks.
constexpr double kLatitudeLabelOffLimbMm = 2.0;
constexpr double kLatitudeLabelSizeMm = 2.2;
constexpr double kLabelGapMm = 0.4;
constexpr double kOnTheLimb = 1e-6;  // of the radius
// A text's ink, estimated without its font: DejaVu Sans' digits, degree
// sign and capitals run at most 0.65 em a character (0.8 bold), capitals
// stand 0.73 em, and with the ascent and descent a line takes 1.2 em.
constexpr double kEmPerCharacter = 0.65, kEmPerBoldCharacter = 0.8;
constexpr double kCapHeightEm = 0.73, kLineHeightEm = 1.2, kLineMiddleEm = 0.35;
constexpr double kSpotLabelSizeMm = 2.5;
constexpr double kSpotLabelOffsetMm = 1.0;
constexpr double kRegionsNoteAboveBarMm = 5.0;  // the regions' note, over the scale bar

// The scale bar: 100 mm, or 4 in on a card measured in inches.
constexpr double kScaleBarMm = 100.0;
constexpr double kScaleBarInches = 4.0;
constexpr double kScaleBarTickMm = 1.5;
constexpr double kFooterTextSizeMm = 3.0;

// The Sun's apparent diameter stays near half a degree; anything far from
// it comes from a broken data file.
constexpr double kLargestSunDiameterDeg = 10.0;

double DiskAreaBottomMm(const PaperSize& page) { return page.HeightMm - kMarginMm - kFooterMm; }

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string Degrees(int degrees) { return std::to_string(degrees) + DegreeSign; }

// A rectangle on the page, mm.
struct PageBox {
    double Left = 0.0, Top = 0.0, Right = 0.0, Bottom = 0.0;

    bool Meets(const PageBox& other, double gap) const {
        return Left - gap < other.Right && other.Left - gap < Right && Top - gap < other.Bottom &&
               other.Top - gap < Bottom;
    }
};

std::size_t CodePoints(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Where a text's line lies, from its anchors: generous, so that two texts
// whose boxes do not meet do not touch on paper.
PageBox LineBoxOf(const Text& text) {
    const double em = text.SizeMm;
    const double width = CodePoints(text.Utf8) * (text.Bold ? kEmPerBoldCharacter : kEmPerCharacter) * em;
    double left = text.At.X;
    if (text.Across == AcrossAnchor::Middle) left -= width * 0.5;
    if (text.Across == AcrossAnchor::End) left -= width;
    double baseline = text.At.Y;
    if (text.UpDown == UpDownAnchor::CapMiddle) baseline += kCapHeightEm * em * 0.5;
    if (text.UpDown == UpDownAnchor::CapTop) baseline += kCapHeightEm * em;
    const double middle = baseline - kLineMiddleEm * em;
    return {left, middle - kLineHeightEm * em * 0.5, left + width, middle + kLineHeightEm * em * 0.5};
}

PageBox LineBoxOf(const Polyline& line) {
    PageBox box{line.Points.front().X, line.Points.front().Y, line.Points.front().X, line.Points.front().Y};
    for (const PagePoint& p : line.Points) {
        box.Left = std::min(box.Left, p.X), box.Right = std::max(box.Right, p.X);
        box.Top = std::min(box.Top, p.Y), box.Bottom = std::max(box.Bottom, p.Y);
    }
    return box;
}

// Adds shapes to the page in painting order.
class CardPainter {
public:
    CardPainter(const CardRequest& request, Drawing& page)
        : request_(request), page_(page), disk_(CardDiskOn(request.Paper, request.Card.DiskDiameter)) {}

    void Header() {
        const CardHeader& h = request_.Header;
        const std::string disk = request_.Card.Unit == DiameterUnit::Inches
                                     ? FixedDecimals(request_.Card.DiskDiameter / DefaultMmPerInch, 2) + " in"
                                     : FixedDecimals(request_.Card.DiskDiameter, 1) + " mm";
        const char* firstLabels[] = {"Date", "UT", "Observer", "Disk"};
        const std::string firstValues[] = {h.Date, h.Time, h.Observer, disk};
        const char* secondLabels[] = {"B0", "L0", "P", "CR"};
        const std::string secondValues[] = {h.B0, h.L0, h.P, h.CR};
        for (int row = 0; row < 4; ++row) {
            const double y = kFirstRowYMm + row * kRowStepMm;
            Label({kFirstLabelXMm, y}, firstLabels[row]);
            Value({kFirstValueXMm, y}, firstValues[row]);
            // No observer given: a line to write the name on.
            if (firstValues[row].empty())
                page_.Shapes.push_back(Polyline{{{kFirstValueXMm, y + kBlankLineBelowMm}, {kBlankLineEndXMm, y + kBlankLineBelowMm}},
                                                kFieldStrokeMm, false, kLabelInk});
            Label({kSecondLabelXMm, y}, secondLabels[row]);
            Value({kSecondValueXMm, y}, secondValues[row]);
        }

        // Fields to fill in by hand: the seeing, and g, f and R for the
        // whole disk and each hemisphere.
        const double boxTop = kFirstRowYMm - kCountCellHeightMm + 1.5;
        Label({kSeeingLabelXMm, boxTop + kCountCellHeightMm * 0.5}, "Seeing", UpDownAnchor::CapMiddle);
        Box(kSeeingBoxXMm, boxTop, kSeeingBoxWidthMm, kCountCellHeightMm);
        CellValue(kSeeingBoxXMm + kSeeingBoxWidthMm * 0.5, boxTop + kCountCellHeightMm * 0.5, h.Seeing);
        const double right = page_.WidthMm - kMarginMm;
        const double tableLeft = right - 3 * kCountCellWidthMm;
        const char* columns[] = {"g", "f", "R"};
        const char* rows[] = {"Total", "North", "South"};
        for (int c = 0; c < 3; ++c)
            page_.Shapes.push_back(Text{{tableLeft + (c + 0.5) * kCountCellWidthMm, kFirstRowYMm},
                                        columns[c], kLabelSizeMm, AcrossAnchor::Middle, UpDownAnchor::Baseline,
                                        false, kLabelInk});
        const CardCounts* counts[] = {&h.Total, &h.North, &h.South};
        for (int r = 0; r < 3; ++r) {
            const double top = kCountTableTopMm + r * kCountCellHeightMm, middle = top + kCountCellHeightMm * 0.5;
            page_.Shapes.push_back(Text{{tableLeft - kCountLabelGapMm, middle}, rows[r], kLabelSizeMm,
                                        AcrossAnchor::End, UpDownAnchor::CapMiddle, false, kLabelInk});
            const std::string* values[] = {&counts[r]->g, &counts[r]->f, &counts[r]->R};
            for (int c = 0; c < 3; ++c) {
                const double left = tableLeft + c * kCountCellWidthMm;
                Box(left, top, kCountCellWidthMm, kCountCellHeightMm);
                CellValue(left + kCountCellWidthMm * 0.5, middle, *values[c]);
            }
        }
        page_.Shapes.push_back(Polyline{{{kMarginMm, kRuleYMm}, {right, kRuleYMm}}, kFieldStrokeMm, false, {}});
    }

    void Grid() {
        const SolarFigures& sun = request_.Sun;
        const DiskOrientation orientation{sun.B0, sun.P, DegreesFromArc(sun.DiamMinutes, sun.DiamSeconds),
                                          request_.Card.FlipSign, request_.Card.MirrorSign};
        runs_ = VisibleGrid(orientation, request_.SpacingDeg, kGridToleranceMm / disk_.RadiusMm);
        const std::vector<GridRun>& runs = runs_;
        // The light lines first, so that the equator and the central
        // meridian lie over the lines they cross.
        for (const bool heavy : {false, true}) {
            for (const GridRun& run : runs) {
                if ((run.Degrees == 0.0) != heavy) continue;
                Polyline line;
                line.StrokeMm = heavy ? kCardHeavyGridStrokeMm : kCardGridStrokeMm;
                line.Ink = heavy ? Ink{} : kGridInk;
                line.Points.reserve(run.Points.size());
                for (const DiskXY& p : run.Points) line.Points.push_back(OnPage(p.X * disk_.RadiusMm, p.Y * disk_.RadiusMm));
                page_.Shapes.push_back(std::move(line));
            }
        }
        page_.Shapes.push_back(Circle{disk_.Centre, disk_.RadiusMm, kCardLimbStrokeMm, {}});
    }

    // N, S, E and W outside the limb, where the window's diagram puts them
    // for the card's flip and mirror; the pole letter at position angle P.
    void Compass() {
        const CompassTexts texts = CompassTextsFor(request_.Card.FlipSign, request_.Card.MirrorSign);
        struct Side {
            std::string_view text;
            double dx, dy;  // the way out from the centre, y up
        } sides[] = {{texts.Top, 0, 1}, {texts.Right, 1, 0}, {texts.Bottom, 0, -1}, {texts.Left, -1, 0}};
        const double R = disk_.RadiusMm;
        for (const Side& side : sides) {
            const Polyline tick{{OnPage(side.dx * R, side.dy * R),
                                 OnPage(side.dx * (R + kCompassTickMm), side.dy * (R + kCompassTickMm))},
                                kCardLimbStrokeMm, false, {}};
            const double out = R + kCompassLetterMm;
            const Text letter{OnPage(side.dx * out, side.dy * out), Trimmed(side.text), kCardCompassSizeMm,
                              AcrossAnchor::Middle, UpDownAnchor::CapMiddle, true, {}};
            taken_.push_back(LineBoxOf(tick));
            taken_.push_back(LineBoxOf(letter));
            page_.Shapes.push_back(tick);
            page_.Shapes.push_back(letter);
        }

        // Above its point when north is up, hanging below it when flipped.
        const double P = DegToRad(request_.Sun.P);
        const double mirror = request_.Card.MirrorSign, flip = request_.Card.FlipSign;
        const double out = R + kPoleLetterMm;
        const Text pole{OnPage(std::sin(P) * (mirror * out), std::cos(P) * (flip * out)), "P", kCardPoleSizeMm,
                        AcrossAnchor::Middle,
                        request_.Card.FlipSign == -1 ? UpDownAnchor::CapTop : UpDownAnchor::Baseline, false, {}};
        taken_.push_back(LineBoxOf(pole));
        page_.Shapes.push_back(pole);
    }

    // Each parallel's latitude outside the limb where it meets it, so that a
    // line can be told from its neighbours at a glance; left out where the
    // label would crowd a compass letter, the pole letter or another label.
    void LatitudeLabels() {
        const double R = disk_.RadiusMm;
        for (const GridRun& run : runs_) {
            if (run.Kind != GridLineKind::Parallel || run.Degrees == 0.0) continue;
            const std::string text = Degrees(static_cast<int>(std::lround(std::fabs(run.Degrees)))) +
                                     (run.Degrees > 0.0 ? "N" : "S");
            for (const DiskXY& end : {run.Points.front(), run.Points.back()}) {
                const double r = std::hypot(end.X, end.Y);
                if (std::fabs(r - 1.0) > kOnTheLimb) continue;  // a parallel seen whole has no end
                // Out along the limb's normal until the label's box clears
                // the limb by the gap, whichever way the box is turned to it.
                const double dx = end.X / r, dy = end.Y / r;
                Text label{{}, text, kLatitudeLabelSizeMm, AcrossAnchor::Middle, UpDownAnchor::CapMiddle, false,
                           kLabelInk};
                const PageBox size = LineBoxOf(label);
                const double halfWidth = (size.Right - size.Left) * 0.5, halfHeight = (size.Bottom - size.Top) * 0.5;
                const double out = R + kLatitudeLabelOffLimbMm + halfWidth * std::fabs(dx) + halfHeight * std::fabs(dy);
                // The box's middle, not its cap middle, goes there.
                const double boxMiddleBelowAnchor = (size.Top + size.Bottom) * 0.5;
                label.At = OnPage(dx * out, dy * out);
                label.At.Y -= boxMiddleBelowAnchor;
                const PageBox box = LineBoxOf(label);
                const bool crowded = std::any_of(taken_.begin(), taken_.end(),
                                                 [&](const PageBox& kept) { return box.Meets(kept, kLabelGapMm); });
                if (crowded) continue;
                taken_.push_back(box);
                page_.Shapes.push_back(label);
            }
        }
    }

    // Each spot where the window's dot shows it: x to the right and y up
    // from the disk centre, whatever the orientation. Each group's number
    // once, up and to the right of its highest spot, where it covers none
    // of the others: a number at every spot would bury a group of twenty.
    void Spots() {
        std::map<int, PagePoint> highest;  // by group number
        for (const CardSpot& spot : request_.Spots) {
            const PagePoint at = OnPage(spot.X, spot.Y);
            if (!OnThePage(at)) continue;
            page_.Shapes.push_back(Dot{at, kCardSpotRadiusMm, {}});
            const auto [place, first] = highest.try_emplace(spot.Group, at);
            if (!first && at.Y < place->second.Y) place->second = at;
        }
        for (const auto& [group, at] : highest)
            page_.Shapes.push_back(Text{{at.X + kSpotLabelOffsetMm, at.Y - kSpotLabelOffsetMm}, std::to_string(group),
                                        kSpotLabelSizeMm, AcrossAnchor::Start, UpDownAnchor::Baseline, false, {}});
    }

    // The expected groups, faint, under whatever is drawn over them.
    void Expected() {
        for (const CardSpot& e : request_.Expected) {
            const PagePoint at = OnPage(e.X, e.Y);
            if (!OnThePage(at)) continue;
            page_.Shapes.push_back(Circle{at, kExpectedRadiusMm, kFieldStrokeMm, kExpectedInk});
            page_.Shapes.push_back(Text{{at.X + kExpectedRadiusMm + 0.6, at.Y + kExpectedRadiusMm + 0.6},
                                        std::to_string(e.Group), kSpotLabelSizeMm, AcrossAnchor::Start,
                                        UpDownAnchor::CapMiddle, false, kExpectedInk});
        }
    }

    // NOAA's regions where they will stand: an open grey-green square, its
    // number to the upper left (a group's number goes to the upper right),
    // and under the disk the note of where they come from.
    void Regions() {
        const Ink green{0.0, 0.45, 0.2};
        for (const CardRegion& region : request_.Regions) {
            const PagePoint at = OnPage(region.X, region.Y);
            if (!OnThePage(at)) continue;
            const double h = kCardRegionHalfSideMm;
            page_.Shapes.push_back(Polyline{{{at.X - h, at.Y - h}, {at.X + h, at.Y - h}, {at.X + h, at.Y + h}, {at.X - h, at.Y + h}},
                                            kCardHeavyGridStrokeMm, true, green});
            page_.Shapes.push_back(Text{{at.X - h - kSpotLabelOffsetMm, at.Y - h - kSpotLabelOffsetMm}, region.Label,
                                        kSpotLabelSizeMm, AcrossAnchor::End, UpDownAnchor::Baseline, false, green});
        }
        if (!request_.RegionsNote.empty()) {
            const double y = page_.HeightMm - kMarginMm - kScaleBarTickMm - kRegionsNoteAboveBarMm;
            page_.Shapes.push_back(Text{{kMarginMm, y}, request_.RegionsNote, kSpotLabelSizeMm, AcrossAnchor::Start,
                                        UpDownAnchor::Baseline, false, green});
        }
    }

    void Footer() {
        const bool inches = request_.Card.Unit == DiameterUnit::Inches;
        const double length = inches ? kScaleBarInches * DefaultMmPerInch : kScaleBarMm;
        const double y = page_.HeightMm - kMarginMm - kScaleBarTickMm;
        const double left = kMarginMm, right = kMarginMm + length;
        page_.Shapes.push_back(Polyline{{{left, y - kScaleBarTickMm},
                                         {left, y},
                                         {right, y},
                                         {right, y - kScaleBarTickMm}},
                                        kFieldStrokeMm, false, {}});
        const std::string scale = inches ? "4 in" : "100 mm";
        page_.Shapes.push_back(Text{{right + 3.0, y}, scale + ": check the printed scale", kFooterTextSizeMm,
                                    AcrossAnchor::Start, UpDownAnchor::CapMiddle, false, kLabelInk});
        page_.Shapes.push_back(Text{{page_.WidthMm - kMarginMm, y}, "Heliographic grid " + Degrees(request_.SpacingDeg),
                                    kFooterTextSizeMm, AcrossAnchor::End, UpDownAnchor::CapMiddle, false,
                                    kLabelInk});
    }

private:
    PagePoint OnPage(double xMm, double yMm) const { return {disk_.Centre.X + xMm, disk_.Centre.Y - yMm}; }
    // Within the page's edges; a point of a NaN is not.
    bool OnThePage(PagePoint at) const {
        return at.X >= 0.0 && at.X <= page_.WidthMm && at.Y >= 0.0 && at.Y <= page_.HeightMm;
    }

    void Label(PagePoint at, std::string text, UpDownAnchor upDown = UpDownAnchor::Baseline) {
        page_.Shapes.push_back(
            Text{at, std::move(text), kLabelSizeMm, AcrossAnchor::Start, upDown, false, kLabelInk});
    }
    void Value(PagePoint at, std::string text) {
        page_.Shapes.push_back(
            Text{at, std::move(text), kValueSizeMm, AcrossAnchor::Start, UpDownAnchor::Baseline, true, {}});
    }
    // A filled-in field, in the middle of its box; nothing for a blank one.
    void CellValue(double x, double y, const std::string& text) {
        if (text.empty()) return;
        page_.Shapes.push_back(Text{{x, y}, text, kValueSizeMm, AcrossAnchor::Middle, UpDownAnchor::CapMiddle, true, {}});
    }
    void Box(double left, double top, double width, double height) {
        page_.Shapes.push_back(
            Polyline{{{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}},
                     kFieldStrokeMm, true, {}});
    }

    const CardRequest& request_;
    Drawing& page_;
    CardDisk disk_;
    std::vector<GridRun> runs_;
    std::vector<PageBox> taken_;  // where the letters stand, that no label may cover
};

}  // namespace

double LargestCardDiameterMm(Paper paper) {
    const PaperSize page = PaperSizeOf(paper);
    const double across = page.WidthMm - 2 * kMarginMm;
    const double down = DiskAreaBottomMm(page) - kDiskAreaTopMm;
    return std::min(across, down) - 2 * kCompassRoomMm;
}

CardDisk CardDiskOn(Paper paper, double diameterMm) {
    const PaperSize page = PaperSizeOf(paper);
    return {{page.WidthMm * 0.5, (kDiskAreaTopMm + DiskAreaBottomMm(page)) * 0.5}, diameterMm * 0.5};
}

std::optional<OutputError> CardRequestProblem(const CardRequest& request) {
    const auto usage = [](std::string message) { return OutputError{OutputProblem::Usage, std::move(message)}; };
    if (!IsCardSpacing(request.SpacingDeg)) {
        std::string allowed;
        for (const int s : kCardSpacingsDeg) allowed += (allowed.empty() ? "" : ", ") + std::to_string(s);
        return usage("the grid spacing must be one of " + allowed + " degrees, not " + std::to_string(request.SpacingDeg));
    }
    const CardSetup& card = request.Card;
    if (!(card.DiskDiameter > 0.0) || !std::isfinite(card.DiskDiameter))
        return usage("the disk diameter must be greater than 0");
    const double largest = LargestCardDiameterMm(request.Paper);
    if (card.DiskDiameter > largest)
        return usage("a disk of " + FixedDecimals(card.DiskDiameter, 1) + " mm does not fit on " +
                     std::string(PaperName(request.Paper)) + " paper (" + FixedDecimals(largest, 1) + " mm at most)");
    if ((card.FlipSign != 1 && card.FlipSign != -1) || (card.MirrorSign != 1 && card.MirrorSign != -1))
        return usage("the flip and mirror signs must be +1 or -1");
    const SolarFigures& sun = request.Sun;
    const double S = DegreesFromArc(sun.DiamMinutes, sun.DiamSeconds);
    if (!std::isfinite(sun.B0) || std::fabs(sun.B0) >= 90.0 || !std::isfinite(sun.P) || !(S >= 0.0) ||
        !(S < kLargestSunDiameterDeg))
        return usage("the solar figures of the instant are not those of the Sun (B0, P or the diameter)");
    return std::nullopt;
}

Result<Drawing, OutputError> BuildCardDrawing(const CardRequest& request) {
    if (auto problem = CardRequestProblem(request)) return *problem;
    const PaperSize paper = PaperSizeOf(request.Paper);
    Drawing page;
    page.WidthMm = paper.WidthMm;
    page.HeightMm = paper.HeightMm;
    CardPainter painter(request, page);
    painter.Header();
    painter.Grid();
    painter.Compass();
    painter.LatitudeLabels();
    painter.Expected();
    painter.Regions();
    painter.Spots();
    painter.Footer();
    // The marks and the code that let a scan of the card register itself.
    CardCode code;
    code.Instant = request.Instant;
    code.DiskDiameterMm = request.Card.DiskDiameter;
    code.Unit = request.Card.Unit;
    code.FlipSign = request.Card.FlipSign;
    code.MirrorSign = request.Card.MirrorSign;
    code.Grid = request.Card.Grid;
    code.SpacingDeg = request.SpacingDeg;
    code.Paper = request.Paper;
    AddCardMarks(code, page);
    return page;
}

}  // namespace orvel
