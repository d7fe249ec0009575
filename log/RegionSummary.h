// NOAA SWPC's Solar Region Summary (SRS), the daily text product issued at
// 00:30 UT that lists the regions of the day before, their places rotated
// to 24:00 UT:
//
//   :Issued: 2015 Sep 06 0030 UTC
//   ...
//   I.  Regions with Sunspots.  Locations Valid at 05/2400Z
//   Nmbr Location  Lo  Area  Z   LL   NN Mag Type
//   2409 N06W02   019  0010 Bxo  02   03 Beta
//   IA. H-alpha Plages without Spots.  Locations Valid at 05/2400Z Sep
//   Nmbr  Location  Lo
//   2405  S21W73   090
//   II. Regions Due to Return 06 Sep to 08 Sep
//   Nmbr Lat    Lo
//   None
//
// Location is the latitude and the central meridian distance (E east, W
// west) in whole degrees, Lo the Carrington longitude, Area the corrected
// area in millionths of the hemisphere, Z the McIntosh class, LL the
// longitudinal extent in degrees and NN the number of spots. The files of
// 1996 to 2000 are in capitals, with three-figure counts, a COMMENT column
// and an NNN at the end; a corrected copy says so in a line of colons.
// Region numbers are written in four figures: from June 2002 NOAA's 10000th
// region is written 0000, and so on.
//
// The reader takes the real product in all its forms. A row it cannot read
// (NOAA's own typing slips happen) is passed over and named, so that one
// slip does not cost the day; a text without the :Issued: line and the
// sunspot section is not a summary at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/SolarInstant.h"

namespace orvel {

// Section I: a region with sunspots.
struct SrsRegion {
    int Number = 0;     // NOAA's full number (12409, 9169)
    int Latitude = 0;   // degrees, north positive
    int Cmd = 0;        // degrees from the central meridian, west positive
    std::optional<int> CarringtonLong;  // Lo, degrees
    std::optional<int> Area;            // millionths of the hemisphere
    std::string McIntosh;               // as NOAA's letters read, in the log's case: "Dso"
    std::optional<int> LongExtent;      // LL, degrees
    std::optional<int> Spots;           // NN
    std::string MagneticType;           // "Beta-Gamma", as written
};

// Section IA: a plage without spots.
struct SrsPlage {
    int Number = 0;
    int Latitude = 0, Cmd = 0;
    std::optional<int> CarringtonLong;
};

// Section II: a region due to return round the east limb.
struct SrsReturning {
    int Number = 0;
    int Latitude = 0;
    std::optional<int> CarringtonLong;
};

struct SrsSkippedLine {
    int Line = 0;  // 1 for the first
    std::string Text;
};

struct RegionSummary {
    UTInstant Issued;   // the :Issued: line
    UTInstant ValidAt;  // the places' instant: 24:00 UT of the day before, as 00:00 UT
    bool Corrected = false;
    std::vector<SrsRegion> Regions;
    std::vector<SrsPlage> Plages;
    std::vector<SrsReturning> Returning;
    std::vector<SrsSkippedLine> Skipped;  // rows of a section that could not be read
};

struct SrsReadError {
    int Line = 0;  // 0 for the whole text
    std::string Message;
};

struct SrsRead {
    std::optional<RegionSummary> Summary;
    SrsReadError Error;  // when there is no summary
    explicit operator bool() const { return Summary.has_value(); }
};

// The longest text read: a summary is a few kilobytes.
inline constexpr std::size_t MaxRegionSummaryBytes = 256 * 1024;

SrsRead ReadRegionSummary(std::string_view text);

// NOAA's full number of a region written in four figures in a summary
// issued on the date: from 14 June 2002 the count passed 9999 and went on
// at 0000, so that 0001 is 10001 (numbers from 9000 up written in 2002
// still being the old regions).
int FullRegionNumber(int written, int issuedYear, int issuedMonth, int issuedDay);

}  // namespace orvel
