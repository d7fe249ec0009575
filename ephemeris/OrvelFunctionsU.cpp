#include "ephemeris/OrvelFunctionsU.h"

#include <cmath>

namespace orvel {

namespace {

// Orbital elements of the Sun's apparent orbit, epoch 1990 January 0.0.
constexpr double MeanDailyMotion = 0.9856473563866011;   // degrees per day
constexpr double LongitudeAtEpoch = 279.403303;          // degrees
constexpr double LongitudeOfPerigee = 282.768422;        // degrees
constexpr double Eccentricity = 0.016713;
constexpr double KeplerTolerance = 0.000001;             // radians

constexpr double DaysPerCentury = 2.7378507871321012e-05;  // 1 / 36525

// Day fraction of a time of day.
double HoursOf(int hour, int minute, double second) {
    return hour + minute * 0.016666666666666666 + second * 0.0002777777777777778;
}

}  // namespace

bool IsLeapYear(int year) {
    if (year % 100 != 0) return year % 4 == 0;
    return year % 400 == 0;
}

int MonthLength(int year, int month) {
    static constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && IsLeapYear(year)) return 29;
    return Lengths[month - 1];
}

double JulianDay(int year, int month, int day, int hour, int minute, double second) {
    int y = year;
    int m = month;
    if (month == 1 || month == 2) {
        y = year - 1;
        m = month + 12;
    }
    // Gregorian correction, decided by the given year and month, not by y and m.
    int b = 0;
    if (year > 1582 || (year == 1582 && ((month == 10 && day >= 15) || month == 11 || month == 12))) {
        const int a = static_cast<int>(std::floor(y * 0.01));
        b = static_cast<int>(std::floor(a * 0.25)) + (2 - a);
    }
    const int c = y < 0 ? static_cast<int>(std::floor(y * 365.25 - 0.75))
                        : static_cast<int>(std::floor(y * 365.25));
    const int d = static_cast<int>(std::floor((m + 1) * 30.60001));
    return (b + c + d) + day + HoursOf(hour, minute, second) * 0.041666666666666664 + 1720994.5;
}

double SunLongitude(int year, int month, int day, int hour, int minute, double second) {
    // Days since 1990 January 0.0 UT.
    const double days = JulianDay(year, month, day, hour, minute, second) - JulianDay(1990, 1, 0, 0, 0, 0);
    // Mean anomaly.
    double n = days * MeanDailyMotion;
    n = n - std::floor(n * 0.002777777777777778) * 360;
    double meanAnomaly = n + LongitudeAtEpoch - LongitudeOfPerigee;
    if (meanAnomaly < 0) meanAnomaly += 360;
    meanAnomaly = DegToRad(meanAnomaly);
    // Kepler's equation E - e sin E = M, by Newton's method.
    double e = meanAnomaly;
    double delta = e - Eccentricity * std::sin(e) - meanAnomaly;
    while (std::fabs(delta) > KeplerTolerance) {
        e = e - delta / (1 - Eccentricity * std::cos(e));
        delta = e - Eccentricity * std::sin(e) - meanAnomaly;
    }
    // True anomaly, degrees (114.59... is 2 x 180 / pi).
    const double trueAnomaly =
        std::atan(std::tan(e * 0.5) * std::sqrt((1 + Eccentricity) / (1 - Eccentricity))) * 114.59155902616465;
    double longitude = trueAnomaly + LongitudeOfPerigee;
    if (longitude > 360) longitude -= 360;
    if (longitude < 0) longitude += 360;
    return longitude;
}

void SunEquatorial(int year, int month, int day, int hour, int minute, double second,
                   double longitude, double& ra, double& dec) {
    // Julian centuries from J2000.0.
    const double t = (JulianDay(year, month, day, hour, minute, second) - JulianDay(2000, 1, 1, 12, 0, 0)) *
                     DaysPerCentury;
    // Mean obliquity of the ecliptic, degrees.
    const double obliquity = 23.441893 - (46.815 * t + 0.0006 * t * t - 0.00181 * t * t * t) * 0.0002777777777777778;
    const double lambda = DegToRad(longitude);
    const double eps = DegToRad(obliquity);
    ra = RadToDeg(std::atan2(std::cos(eps) * std::sin(lambda), std::cos(lambda))) * 0.06666666666666667;
    if (ra < 0) ra += 24;
    dec = RadToDeg(std::asin(std::sin(lambda) * std::sin(eps)));
}

double SiderealTime(int year, int month, int day, int hour, int minute, int second) {
    // Julian centuries from J2000.0 to 0h UT of the date.
    const double t = (JulianDay(year, month, day, 0, 0, 0) - JulianDay(2000, 1, 1, 12, 0, 0)) * DaysPerCentury;
    // Sidereal time at 0h UT, hours, brought into 0..24 by whole days.
    double t0 = 2400.051336 * t + 6.697374558 + 0.000025862 * t * t;
    if (t0 >= 0) {
        while (t0 > 24) t0 -= 24;
    } else {
        while (t0 < 0) t0 += 24;
    }
    double g = HoursOf(hour, minute, second) * 1.002737909 + t0;
    if (g > 24) g -= 24;
    if (g < 0) g += 24;
    return g;
}

void AltAzimuth(double lat, double lon, double ra, double dec, double gst, double& altitude, double& azimuth) {
    // Local sidereal time and hour angle, hours.
    double lst = lon * 0.06666666666666667 + gst;
    if (lst > 24) lst -= 24;
    if (lst < 0) lst += 24;
    double h = lst - ra;
    if (h > 24) h -= 24;
    if (h < 0) h += 24;

    const double phi = DegToRad(lat);
    const double delta = DegToRad(dec);
    const double hourAngle = DegToRad(h * 15);

    if (lat == 90) {
        altitude = dec;
    } else if (lat == -90) {
        altitude = -dec;
    } else {
        const double x = std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hourAngle);
        if (x > 1) altitude = 90;
        else if (x < -1) altitude = -90;
        else altitude = RadToDeg(std::asin(x));
    }

    bool special = true;
    if (lat == 90) azimuth = h * 15 - 180;
    else if (lat == -90) azimuth = 360 - h * 15;
    else if (altitude == 90) azimuth = 0;
    else special = false;
    if (special) {
        if (azimuth < 0) azimuth += 360;
        return;
    }

    const double alt = DegToRad(altitude);
    const double c = (std::sin(delta) - std::sin(phi) * std::sin(alt)) / (std::cos(phi) * std::cos(alt));
    if (std::sin(hourAngle) < 0) {  // the Sun east of the meridian
        if (c > 1) azimuth = 0;
        else if (c < -1) azimuth = 180;
        else azimuth = RadToDeg(std::acos(c));
    } else {
        if (c > 1) azimuth = 360;
        else if (c < -1) azimuth = 180;
        else azimuth = 360 - RadToDeg(std::acos(c));
    }
}

}  // namespace orvel
