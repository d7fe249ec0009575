#include "ephemeris/SolarInstant.h"

#include <climits>

#include "ephemeris/OrvelFunctionsU.h"
#include "ephemeris/YearTable.h"

namespace orvel {

namespace {

double Interpolate(double a, double b, double f) { return (b - a) * f + a; }

// The following year's first row, from its own best source. A source with no
// rows at all gives the formulas' row instead of a cleared slot.
DailyEphemeris FirstRowOfNextYear(int year) {
    EphemerisYear next = LoadYear(year + 1);
    if (next.TableDays > 0) return next.YearTable[0];
    ComputeYear(next.TableYear, next.YearTable);
    return next.YearTable[0];
}

int FindRow(const EphemerisYear& year, const UTInstant& t) {
    const int days = year.TableDays < YearTableSlots ? year.TableDays : YearTableSlots;
    for (int i = 0; i < days; ++i) {
        const DailyEphemeris& row = year.YearTable[i];
        if (row.Year == t.UTYear && row.Month == t.UTMonth && row.Day == t.UTDay) return i;
    }
    return -1;
}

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

}  // namespace

double DayFraction(const UTInstant& t) {
    return (t.UTHour + t.UTMinute * 0.016666666666666666 + t.UTSecond * 0.0002777777777777778) *
           0.041666666666666664;
}

SolarFigures ComputeInstant(const EphemerisYear& year, const UTInstant& t, double observerLat, double observerLong) {
    const int i = FindRow(year, t);
    if (i < 0) {
        // The table does not cover the date (a short data file): the formulas do.
        EphemerisYear computed;
        computed.TableYear = t.UTYear;
        computed.TableDays = ComputeYear(t.UTYear, computed.YearTable);
        if (FindRow(computed, t) < 0) return SolarFigures{};  // not a date of the calendar
        return ComputeInstant(computed, t, observerLat, observerLong);
    }
    const DailyEphemeris& a = year.YearTable[i];
    SolarFigures s;
    if (a.Month == 12 && a.Day == 31) s = Interpolated(a, FirstRowOfNextYear(year.TableYear), DayFraction(t));
    else if (i + 1 < year.TableDays && i + 1 < YearTableSlots) s = Interpolated(a, year.YearTable[i + 1], DayFraction(t));
    else s = RowAlone(a);  // the last row of a short table, with no next day to go to
    const double gst = SiderealTime(t.UTYear, t.UTMonth, t.UTDay, t.UTHour, t.UTMinute, t.UTSecond);
    AltAzimuth(observerLat, observerLong, s.SunRA, s.SunDec, gst, s.SunAltitude, s.SunAzimuth);
    return s;
}

}  // namespace orvel
