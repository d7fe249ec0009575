// What makes a printed card register itself in a scan: four filled squares
// near the page's corners, and a row of cells along the top that holds the
// card's date, UT, disk diameter, orientation and grids, with a check sum,
// beside the same line printed for the eye at the foot. The marks give the
// page's place in the scan; the cells are then read where the marks say
// they are.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cards/Drawing.h"
#include "cards/Paper.h"
#include "ephemeris/SolarInstant.h"
#include "reduction/CardReduction.h"

namespace orvel {

// The marks: squares of this side, their centres this far from the page's
// edges, inside what a printer prints.
inline constexpr double kCardMarkSideMm = 4.0;
inline constexpr double kCardMarkInsetMm = 6.5;

// Top-left, top-right, bottom-right and bottom-left, mm from the page's
// top-left corner: clockwise as the page is seen.
std::array<PagePoint, 4> CardMarkCentres(Paper paper);

// What the cells hold.
struct CardCode {
    UTInstant Instant;
    double DiskDiameterMm = 150.0;  // to the micrometre
    DiameterUnit Unit = DiameterUnit::Millimetres;
    int FlipSign = 1, MirrorSign = 1;
    GridSize Grid = GridSize::Millimetre;
    int SpacingDeg = 10;            // of the heliographic grid: 5, 10 or 15
    orvel::Paper Paper = Paper::A4;
};

inline constexpr int kCardCodeCells = 96;
using CardCodeBits = std::array<bool, kCardCodeCells>;  // true: an inked cell

// The cells of a code, and the code of cells; empty when the cells are not
// a code (their check sum or their end cells do not hold).
CardCodeBits EncodeCardCode(const CardCode& code);
std::optional<CardCode> DecodeCardCode(const CardCodeBits& bits);

// Where the cells lie: a row along the top of the page between the top
// marks, mm from the page's top-left corner.
struct CardCodeStrip {
    double LeftMm = 0.0, TopMm = 0.0;
    double CellWidthMm = 0.0, CellHeightMm = 0.0;
    PagePoint CellCentre(int cell) const {
        return {LeftMm + (cell + 0.5) * CellWidthMm, TopMm + CellHeightMm / 2};
    }
};
CardCodeStrip CardCodeStripOn(Paper paper);

// The line printed at the foot: "2024-03-15 10:30:00 UT · disk 150.0 mm ·
// north up, east right · squares 1 mm · grid 10°".
std::string CardCodeLine(const CardCode& code);

// The shapes: the marks, the cells and the line, in page mm.
void AddCardMarks(const CardCode& code, Drawing& page);

}  // namespace orvel
