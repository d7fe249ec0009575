#include "ephemeris/SolarInstant.h"

#include <climits>

#include "ephemeris/DataFile.h"
#include "ephemeris/FormulaYear.h"
#include "ephemeris/Horizon.h"
#include "foundation/Calendar.h"

namespace orvel {

namespace {

double Interpolate(double a, double b, double f) { return (b - a) * f + a; }

int DateIndex(int month, int day) { return (month - 1) * 31 + (day - 1); }

SolarFigures Interpolated(const DailyEphemeris& a, const DailyEphemeris& b, double f) {
    SolarFigures s;
    if (b.RA - a.RA > 0) {
        s.SunRA = Interpolate(a.RA, b.RA, f);
    } else {
        s.SunRA = Interpolate(a.RA, b.RA + 24, f);
        if (s.SunRA > 24) s.SunRA -= 24;
    }
    s.SunDec = Interpolate(a.Dec, b.Dec, f);
    s.B0 = Interpolate(a.B0, b.B0, f);
    s.P = Interpolate(a.P, b.P, f);

    if (a.L0 - b.L0 > 0) {  // the normal, decreasing case
        s.L0 = Interpolate(a.L0, b.L0, f);
        s.CRNumber = a.CR;
    } else {  // a new rotation begins during the day
        s.L0 = Interpolate(a.L0, b.L0 - 360, f);
        s.CRNumber = a.CR;
        if (s.L0 < 0) {
            s.L0 += 360;
            if (a.CR < INT32_MAX) s.CRNumber = a.CR + 1;
        }
    }

    if (a.DiamMin == b.DiamMin) {
        s.DiamMinutes = a.DiamMin;
        s.DiamSeconds = Interpolate(a.DiamSec, b.DiamSec, f);
    } else if (a.DiamMin > b.DiamMin) {
        s.DiamSeconds = Interpolate(a.DiamSec + 60, b.DiamSec, f);
        if (s.DiamSeconds > 60) {
            s.DiamMinutes = a.DiamMin;
            s.DiamSeconds -= 60;
        } else {
            s.DiamMinutes = b.DiamMin;
        }
    } else {
        s.DiamSeconds = Interpolate(a.DiamSec, b.DiamSec + 60, f);
        if (s.DiamSeconds > 60) {
            s.DiamMinutes = b.DiamMin;
            s.DiamSeconds -= 60;
        } else {
            s.DiamMinutes = a.DiamMin;
        }
    }
    return s;
}

// The figures of a row held through its day.
SolarFigures RowAlone(const DailyEphemeris& a) {
    SolarFigures s;
    s.SunRA = a.RA;
    s.SunDec = a.Dec;
    s.B0 = a.B0;
    s.L0 = a.L0;
    s.P = a.P;
    s.DiamMinutes = a.DiamMin;
    s.DiamSeconds = a.DiamSec;
    s.CRNumber = a.CR;
    return s;
}

// The following year's first row, from its own best source. A source with no
// rows at all gives the formulas' row instead of a cleared slot. After a
// data file's year (`source`), a next year of the formulas gives way to the
// precise row of 1 January, where the tables have one.
DailyEphemeris FirstRowOfNextYear(YearTables& years, int year, TableSource source) {
    const LoadedYear& next = years.Get(year + 1);
    if (source == TableSource::DataFile && next.Report().Source == TableSource::Computed)
        if (const std::optional<DailyEphemeris> precise = years.PreciseRow(year + 1, 1, 1)) return *precise;
    if (next.Table().TableDays > 0) return next.Table().YearTable[0];
    return next.FormulaTable().YearTable[0];
}

// The figures of the date's row in `table` (slot i, of `source`), towards
// the next day.
SolarFigures FromRow(YearTables& years, const EphemerisYear& table, int i, double f, TableSource source) {
    const DailyEphemeris a = table.YearTable[i];  // the next year's load may replace `table`
    if (a.Month == 12 && a.Day == 31) return Interpolated(a, FirstRowOfNextYear(years, table.TableYear, source), f);
    if (i + 1 < table.TableDays && i + 1 < YearTableSlots) return Interpolated(a, table.YearTable[i + 1], f);
    // The last row of a short data file: towards the next date at the file's
    // precision where there is a source of it, or else held through its day.
    if (source == TableSource::DataFile && a.Month >= 1 && a.Month <= 12 && a.Day >= 1 &&
        a.Day <= MonthLength(a.Year, a.Month)) {
        const bool monthEnds = a.Day == MonthLength(a.Year, a.Month);  // not December: that is above
        if (const std::optional<DailyEphemeris> next =
                years.PreciseRow(a.Year, monthEnds ? a.Month + 1 : a.Month, monthEnds ? 1 : a.Day + 1))
            return Interpolated(a, *next, f);
    }
    return RowAlone(a);
}

}  // namespace

LoadedYear::LoadedYear(int year) {
    table_.TableYear = year;
    table_.DataFileName = DataFileNameFor(year);
    report_ = LoadYearTable(table_);
    IndexDates();
}

LoadedYear::LoadedYear(const EphemerisYear& table, const YearLoadReport& report) : table_(table), report_(report) {
    IndexDates();
}

void LoadedYear::IndexDates() {
    slotOfDate_.fill(-1);
    const int days = table_.TableDays < YearTableSlots ? table_.TableDays : YearTableSlots;
    for (int i = days - 1; i >= 0; --i) {
        const DailyEphemeris& row = table_.YearTable[i];
        if (row.Year != table_.TableYear || row.Month < 1 || row.Month > 12 || row.Day < 1 || row.Day > 31) continue;
        slotOfDate_[DateIndex(row.Month, row.Day)] = static_cast<std::int16_t>(i);  // the first wins
    }
}

int LoadedYear::FindRow(int month, int day) const {
    if (month < 1 || month > 12 || day < 1 || day > 31) return -1;
    return slotOfDate_[DateIndex(month, day)];
}

const EphemerisYear& LoadedYear::FormulaTable() const {
    if (!formulas_) {
        formulas_ = std::make_unique<EphemerisYear>();
        formulas_->TableYear = table_.TableYear;
        formulas_->TableDays = ComputeYear(table_.TableYear, formulas_->YearTable);
    }
    return *formulas_;
}

YearTables::YearTables(PreciseRowSource precise) : precise_(std::move(precise)) {}

std::optional<DailyEphemeris> YearTables::PreciseRow(int year, int month, int day) {
    if (!precise_) return std::nullopt;
    for (const PreciseEntry& e : preciseRows_)
        if (e.Year == year && e.Month == month && e.Day == day) return e.Row;
    // A few dates are asked for at a time (the ends of the years kept); past
    // that the oldest goes.
    if (preciseRows_.size() >= YearsKept) preciseRows_.erase(preciseRows_.begin());
    preciseRows_.push_back({year, month, day, precise_(year, month, day)});
    return preciseRows_.back().Row;
}

YearTables::Entry* YearTables::Find(int year) {
    for (Entry& e : entries_)
        if (e.year->Table().TableYear == year) return &e;
    return nullptr;
}

const LoadedYear& YearTables::Store(std::unique_ptr<LoadedYear> loaded) {
    const int year = loaded->Table().TableYear;
    Entry* slot = Find(year);
    if (!slot && entries_.size() < YearsKept) slot = &entries_.emplace_back();
    if (!slot) {
        slot = &entries_.front();
        for (Entry& e : entries_)
            if (e.lastUse < slot->lastUse) slot = &e;
    }
    slot->year = std::move(loaded);
    slot->lastUse = ++clock_;
    return *slot->year;
}

const LoadedYear& YearTables::Load(int year) { return Store(std::make_unique<LoadedYear>(year)); }

const LoadedYear& YearTables::Hold(const EphemerisYear& table, TableSource source) {
    YearLoadReport report;
    report.Source = source;
    report.DataFileName = table.DataFileName;
    report.RowsRead = table.TableDays;
    return Store(std::make_unique<LoadedYear>(table, report));
}

const LoadedYear& YearTables::Get(int year) {
    if (Entry* e = Find(year)) {
        e->lastUse = ++clock_;
        return *e->year;
    }
    return Load(year);
}

SolarFigures ComputeInstant(YearTables& years, const UTInstant& t, double observerLat, double observerLong) {
    const LoadedYear& year = years.Get(t.UTYear);
    const double f = DayFraction(t.UTHour, t.UTMinute, t.UTSecond);
    SolarFigures s;
    const int i = year.FindRow(t.UTMonth, t.UTDay);
    if (i >= 0) {
        const TableSource source = year.Report().Source;
        s = FromRow(years, year.Table(), i, f, source);
        s.Source = source;
    } else {
        // The table does not cover the date (a short data file): the formulas do.
        if (t.UTDay < 1 || t.UTDay > MonthLength(t.UTYear, t.UTMonth)) return SolarFigures{};  // not a date
        const int slot = DayOfYear(t.UTYear, t.UTMonth, t.UTDay) - 1;
        s = FromRow(years, year.FormulaTable(), slot, f, TableSource::Computed);
        s.Source = TableSource::Computed;
    }
    const double gst = SiderealTime(t.UTYear, t.UTMonth, t.UTDay, t.UTHour, t.UTMinute, t.UTSecond);
    AltAzimuth(observerLat, observerLong, s.SunRA, s.SunDec, gst, s.SunAltitude, s.SunAzimuth);
    return s;
}

}  // namespace orvel
