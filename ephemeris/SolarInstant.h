// The solar figures at a UT instant, interpolated in the year table, and the
// year tables that the instants are computed from.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ephemeris/DailyEphemeris.h"
#include "ephemeris/YearTable.h"
#include "foundation/Instant.h"

namespace orvel {

struct SolarFigures {
    double SunRA = 0.0;        // hours
    double SunDec = 0.0;       // degrees
    double B0 = 0.0;           // degrees
    double L0 = 0.0;           // degrees
    double P = 0.0;            // degrees
    std::int32_t DiamMinutes = 0;
    double DiamSeconds = 0.0;
    std::int32_t CRNumber = 0;
    double SunAltitude = 0.0;  // degrees
    double SunAzimuth = 0.0;   // degrees from north through east
    // Where the row of the instant's date came from. The readouts show the
    // almanac's precision for a row of a data file or a built-in table.
    TableSource Source = TableSource::Computed;
    bool Tabulated() const { return Source != TableSource::Computed; }
};

// A year's table as loaded, with what the load found, and a lookup of the
// row of each date.
class LoadedYear {
public:
    // Loads the year from its best source under its own data-file name.
    explicit LoadedYear(int year);
    // A table made elsewhere, as if loaded from `report.Source`.
    LoadedYear(const EphemerisYear& table, const YearLoadReport& report);

    const EphemerisYear& Table() const { return table_; }
    const YearLoadReport& Report() const { return report_; }
    // The slot of the first row with the date, or -1.
    int FindRow(int month, int day) const;
    // The formulas' table of the year, for the dates the table lacks.
    const EphemerisYear& FormulaTable() const;

private:
    void IndexDates();
    EphemerisYear table_;
    YearLoadReport report_;
    std::array<std::int16_t, 12 * 31> slotOfDate_{};
    mutable std::unique_ptr<EphemerisYear> formulas_;
};

// The row of a date at 0h UT to the precision of a data file (rounded as
// the almanac prints it, with its rotation number), or none where it cannot
// be had. The almanac computes such rows (almanac/AlmanacRows.h); it is no
// part of the ephemeris, which sits below it, so the faces that link both
// hand its rows to the year tables they make.
using PreciseRowSource = std::function<std::optional<DailyEphemeris>(int year, int month, int day)>;

// The year tables that instants are computed from. Each year is loaded once
// and kept, so that the instants of 31 December, which need the first row
// of the year after, cost what any other instant costs. A few years are kept
// at a time; the least recently used goes first.
class YearTables {
public:
    // The formulas serve the day after a data file's last (below).
    YearTables() = default;
    // `precise` serves the day after a data file's last, at the file's precision.
    explicit YearTables(PreciseRowSource precise);

    // The row of the day after a data file's last row that its file does
    // not give: from the precise source, each date computed once; none
    // without a source or where it gives none.
    std::optional<DailyEphemeris> PreciseRow(int year, int month, int day);
    // The source given, for more year tables of the same kind (one a thread).
    const PreciseRowSource& PreciseRows() const { return precise_; }

    // Loads the year again from its sources (a data file may have changed).
    const LoadedYear& Load(int year);
    // The year as held, loading it when it is not.
    const LoadedYear& Get(int year);
    // Holds a table made elsewhere for its year, in place of its sources.
    const LoadedYear& Hold(const EphemerisYear& table, TableSource source);

    // Calls f(const LoadedYear&) for each year held now, so that a caller can
    // tell the user what the loads found.
    template <typename F>
    void ForEachHeld(F&& f) const {
        for (const Entry& e : entries_) f(*e.year);
    }

    static constexpr std::size_t YearsKept = 8;

private:
    struct Entry {
        std::unique_ptr<LoadedYear> year;
        std::uint64_t lastUse = 0;
    };
    Entry* Find(int year);
    const LoadedYear& Store(std::unique_ptr<LoadedYear> loaded);
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;

    PreciseRowSource precise_;
    // The precise rows asked for, each with its date; a few at a time.
    struct PreciseEntry {
        int Year = 0, Month = 0, Day = 0;
        std::optional<DailyEphemeris> Row;
    };
    std::vector<PreciseEntry> preciseRows_;
};

// Interpolates between the instant's row and the next day's, with the wraps
// of RA at 24 h, L0 at 360 degrees (and the rotation number), and the
// diameter seconds at 60. On 31 December the next day is the first row of
// the following year's own best source. A date without a row in its year's
// table is taken from the formulas; the last row of a short table is held
// through its day. A date that is not in the calendar gives all zeros.
//
// The day after a data file's last row is of the file's precision where the
// year tables have a precise source: on 31 December when the next year has
// neither a data file nor a built-in table (its own source would be the
// formulas, which drift by up to 0.07 degree of L0 at 23:59), and after the
// last row of a short file, which is then no longer held through its day.
SolarFigures ComputeInstant(YearTables& years, const UTInstant& t, double observerLat, double observerLong);

}  // namespace orvel
