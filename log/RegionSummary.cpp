/*
 * Parses the text of a Solar Region Summary into regions with spots, plages and regions due to
 * return. ReadRegionSummary goes line by line, the current section deciding which row reader gets
 * the words, and the helpers answer nullopt for text they cannot read. The issue date must be
 * known before section I, since it completes four-figure region numbers and the day of the month
 * in VALID AT. A fault in the structure ends the read with out.Error set and no summary, while a
 * bad spot or plage row is only noted in Skipped.
 */
#include "log/RegionSummary.h"

#include <cctype>
#include <charconv>

#include "foundation/Calendar.h"

namespace orvel {

namespace {

enum class Section { Before, Spots, Plages, Returning, After };

std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Also drops a closing carriage return: lines are split at the line feed alone, so a file with
// CRLF endings would keep it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words are views into s and last only as long as its text; the row readers copy what they
// keep. Runs of blanks give no empty words.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A whole number of at most `places` figures.
std::optional<int> Figures(std::string_view s, std::size_t places) {
    // The limit also keeps the number inside an int (callers here ask for five figures at most),
    // so from_chars cannot overflow and its result goes unchecked. A sign is no figure: "-5" is
    // refused.
    if (!AllDigits(s) || s.size() > places) return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// "S17" (a latitude) or "W75"; sign by the letters given.
std::optional<int> Signed(std::string_view s, char plus, char minus, std::size_t places) {
    if (s.size() < 2) return std::nullopt;
    const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    if (h != plus && h != minus) return std::nullopt;
    const auto v = Figures(s.substr(1), places);
    if (!v) return std::nullopt;
    // With plus 'N' and minus 'S', "S17" gives -17 and "n06" gives 6.
    return h == plus ? *v : -*v;
}

struct Location {
    int Latitude = 0, Cmd = 0;
};

// "N06W02": latitude in two figures, then the CMD in two or three.
std::optional<Location> LocationOf(std::string_view s) {
    if (s.size() < 6 || s.size() > 7) return std::nullopt;
    const auto lat = Signed(s.substr(0, 3), 'N', 'S', 2);
    const auto cmd = Signed(s.substr(3), 'W', 'E', 3);
    if (!lat || !cmd || *lat < -90 || *lat > 90 || *cmd < -180 || *cmd > 180) return std::nullopt;
    return Location{*lat, *cmd};
}

std::optional<int> RegionNumber(std::string_view s, const UTInstant& issued) {
    const auto n = Figures(s, 5);
    // Fewer than four figures are refused rather than completed. Five are taken as the full
    // number, and four go to FullRegionNumber with the issue date.
    if (!n || s.size() < 4) return std::nullopt;
    if (s.size() == 5) return *n;
    return FullRegionNumber(*n, issued.UTYear, issued.UTMonth, issued.UTDay);
}

// "Dso" from "DSO" or "Dso": a capital and two small letters.
std::optional<std::string> McIntoshOf(std::string_view s) {
    if (s.size() != 3) return std::nullopt;
    for (char c : s)
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
    std::string m;
    m += static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    m += static_cast<char>(std::tolower(static_cast<unsigned char>(s[1])));
    m += static_cast<char>(std::tolower(static_cast<unsigned char>(s[2])));
    return m;
}

std::optional<SrsRegion> SpotRow(const std::vector<std::string_view>& w, const UTInstant& issued) {
    if (w.size() < 7) return std::nullopt;
    SrsRegion r;
    const auto number = RegionNumber(w[0], issued);
    const auto place = LocationOf(w[1]);
    const auto lo = Figures(w[2], 3);
    const auto area = Figures(w[3], 5);
    const auto mcintosh = McIntoshOf(w[4]);
    const auto ll = Figures(w[5], 3);
    const auto nn = Figures(w[6], 3);
    // One unreadable column refuses the whole row, so a region is never half filled. Issued in
    // 2015, "2415 N06W02 123 0030 Dso 05 04 Beta Gamma" gives number 12415, latitude 6, CMD 2,
    // longitude 123, area 30, extent 5, 4 spots and the type "Beta Gamma".
    if (!number || !place || !lo || !area || !mcintosh || !ll || !nn) return std::nullopt;
    r.Number = *number;
    r.Latitude = place->Latitude;
    r.Cmd = place->Cmd;
    r.CarringtonLong = *lo;
    r.Area = *area;
    r.McIntosh = *mcintosh;
    r.LongExtent = *ll;
    r.Spots = *nn;
    for (std::size_t i = 7; i < w.size(); ++i) {
        if (!r.MagneticType.empty()) r.MagneticType += ' ';
        r.MagneticType += std::string(w[i]);
    }
    return r;
}

std::optional<SrsPlage> PlageRow(const std::vector<std::string_view>& w, const UTInstant& issued) {
    if (w.size() < 2) return std::nullopt;
    const auto number = RegionNumber(w[0], issued);
    const auto place = LocationOf(w[1]);
    if (!number || !place) return std::nullopt;
    SrsPlage p{*number, place->Latitude, place->Cmd, std::nullopt};
    // A third word that is not a number leaves the longitude unset but keeps the row.
    if (w.size() > 2) p.CarringtonLong = Figures(w[2], 3);  // a COMMENT may follow
    return p;
}

std::optional<SrsReturning> ReturningRow(const std::vector<std::string_view>& w, const UTInstant& issued) {
    // Stricter than the plage rows, because a refused line is how ReadRegionSummary finds the end
    // of this section: a sentence of more than three words must not pass as a region.
    if (w.size() < 2 || w.size() > 3) return std::nullopt;
    const auto number = RegionNumber(w[0], issued);
    const auto lat = Signed(w[1], 'N', 'S', 2);
    if (!number || !lat) return std::nullopt;
    SrsReturning r{*number, *lat, std::nullopt};
    if (w.size() == 3) {
        r.CarringtonLong = Figures(w[2], 3);
        if (!r.CarringtonLong) return std::nullopt;
    }
    return r;
}

// ":Issued: 2015 Sep 06 0030 UTC"
std::optional<UTInstant> IssuedOf(std::string_view rest) {
    const auto w = Words(rest);
    if (w.size() < 4) return std::nullopt;
    const auto year = Figures(w[0], 4);
    std::string month = Upper(w[1]);
    if (month.size() < 3) return std::nullopt;
    // Gives "Sep" from "SEP" or "September", the form handed to MonthFromAbbreviation.
    month = month.substr(0, 1) + static_cast<char>(std::tolower(month[1])) + static_cast<char>(std::tolower(month[2]));
    const int m = MonthFromAbbreviation(month);
    const auto day = Figures(w[2], 2);
    const auto hhmm = Figures(w[3], 4);
    // The order of the tests matters: m is known not to be 0 before MonthLength is asked, and each
    // optional is tested before it is read. The size test refuses "030", which Figures alone would
    // accept; "0030" becomes hour 0, minute 30.
    if (!year || *year < 1601 || m == 0 || !day || *day < 1 || *day > MonthLength(*year, m) || !hhmm ||
        w[3].size() != 4 || *hhmm / 100 > 23 || *hhmm % 100 > 59)
        return std::nullopt;
    return UTInstant{*year, m, *day, *hhmm / 100, *hhmm % 100, 0};
}

// Meant for steps of one day, as its callers use it, since crossing a month's end lands on the
// nearest day of the next month whatever the size of the step. Month and year change before
// MonthLength is asked, so a step back from March 1 in a leap year gives February 29.
void StepDay(UTInstant& t, int by) {
    t.UTDay += by;
    if (t.UTDay < 1) {
        if (--t.UTMonth < 1) {
            t.UTMonth = 12;
            --t.UTYear;
        }
        t.UTDay = MonthLength(t.UTYear, t.UTMonth);
    } else if (t.UTDay > MonthLength(t.UTYear, t.UTMonth)) {
        t.UTDay = 1;
        if (++t.UTMonth > 12) {
            t.UTMonth = 1;
            ++t.UTYear;
        }
    }
}

// "... VALID AT 05/2400Z ...": the day of the month on or before the issue
// date, and the hour; 2400 is the next day's 00:00.
std::optional<UTInstant> ValidOf(std::string_view upperLine, const UTInstant& issued) {
    const std::size_t at = upperLine.find("VALID AT ");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view s = upperLine.substr(at + 9);
    const std::size_t slash = s.find('/');
    if (slash == std::string_view::npos || slash > 2) return std::nullopt;
    const auto day = Figures(s.substr(0, slash), 2);
    const auto hhmm = s.size() >= slash + 5 ? Figures(s.substr(slash + 1, 4), 4) : std::nullopt;
    if (!day || !hhmm || *hhmm > 2400 || *hhmm % 100 > 59) return std::nullopt;
    UTInstant t{issued.UTYear, issued.UTMonth, issued.UTDay, 0, 0, 0};
    // Walks back from the issue date until the day of the month matches. Issued 2015 Sep 06 with
    // "05/2400", one step gives Sep 05, and 2400 then steps forward to Sep 06 00:00. A day such as
    // 45 never matches and is given up after 32 steps.
    for (int back = 0; t.UTDay != *day; ++back) {
        if (back > 31) return std::nullopt;
        StepDay(t, -1);
    }
    if (*hhmm == 2400) StepDay(t, 1);
    else {
        t.UTHour = *hhmm / 100;
        t.UTMinute = *hhmm % 100;
    }
    return t;
}

bool StartsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

int FullRegionNumber(int written, int issuedYear, int issuedMonth, int issuedDay) {
    // Four figures are taken to have run out on 2002 June 14. An issue of 2015 completes 2415 to
    // 12415; in December 2002, 5 becomes 10005 while 9990 stays as written.
    const bool past9999 = issuedYear > 2002 || (issuedYear == 2002 && (issuedMonth > 6 || (issuedMonth == 6 && issuedDay >= 14)));
    if (!past9999 || written >= 10000) return written;
    // In the months after, regions from 9000 up could still be listed (due to return).
    if (written >= 9000 && issuedYear <= 2003) return written;
    return written + 10000;
}

SrsRead ReadRegionSummary(std::string_view text) {
    SrsRead out;
    RegionSummary s;
    bool haveIssued = false, haveSpots = false, haveValid = false;
    Section section = Section::Before;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size() && section != Section::After) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        for (char c : raw) {
            if (c == '\0') {
                out.Error = {lineNumber, "a NUL byte: not a text file"};
                return out;
            }
        }
        const std::string_view line = Trimmed(raw);
        if (line.empty()) continue;
        const std::string upper = Upper(line);
        if (StartsWith(upper, ":ISSUED:")) {
            // The first issue line counts; a later one must not change the date by which rows were
            // already completed.
            if (haveIssued) continue;
            // The prefix is eight characters long, and Upper keeps the length, so the offset found
            // in upper holds for line too.
            const auto issued = IssuedOf(line.substr(8));
            if (!issued) {
                out.Error = {lineNumber, "the :Issued: line has no date and time of the form 2015 Sep 06 0030 UTC"};
                return out;
            }
            s.Issued = *issued;
            haveIssued = true;
            continue;
        }
        // The full stop keeps the headings apart: "IA.", "II." and "III." do not begin with "I.",
        // so none of these tests can catch another's line.
        if (StartsWith(upper, "IA.")) {
            section = Section::Plages;
            continue;
        }
        if (StartsWith(upper, "III.")) {
            section = Section::After;
            continue;
        }
        if (StartsWith(upper, "II.")) {
            section = Section::Returning;
            continue;
        }
        if (StartsWith(upper, "I.")) {
            if (!haveIssued) {
                out.Error = {lineNumber, "the sunspot section comes before the :Issued: line"};
                return out;
            }
            section = Section::Spots;
            haveSpots = true;
            if (const auto valid = ValidOf(upper, s.Issued)) {
                s.ValidAt = *valid;
                haveValid = true;
            }
            continue;
        }
        if (section == Section::Before) {
            if (upper.find("CORRECTED COPY") != std::string::npos) s.Corrected = true;
            continue;
        }
        // Column headings and the "None" of an empty section are passed over. Otherwise they would
        // be listed as skipped rows or, among the returning regions, end the reading.
        if (StartsWith(upper, "NMBR") || upper == "NONE") continue;
        const std::vector<std::string_view> w = Words(line);
        bool read = false;
        if (section == Section::Spots) {
            if (auto r = SpotRow(w, s.Issued)) {
                s.Regions.push_back(std::move(*r));
                read = true;
            }
        } else if (section == Section::Plages) {
            if (auto p = PlageRow(w, s.Issued)) {
                s.Plages.push_back(*p);
                read = true;
            }
        } else if (auto r = ReturningRow(w, s.Issued)) {
            s.Returning.push_back(*r);
            read = true;
        }
        if (read) continue;
        // After the last section come plain words (comments, notices, NNN).
        if (section == Section::Returning) {
            section = Section::After;
            continue;
        }
        // Only spot and plage rows come this far; the line number and at most 120 characters are
        // kept.
        s.Skipped.push_back({lineNumber, std::string(line.substr(0, 120))});
    }
    if (!haveIssued) {
        out.Error = {0, "no :Issued: line: not a Solar Region Summary"};
        return out;
    }
    if (!haveSpots) {
        out.Error = {0, "no section I (Regions with Sunspots): not a Solar Region Summary"};
        return out;
    }
    if (!haveValid) {
        // Without the line's time the places are those of the issue day's 00:00 UT.
        s.ValidAt = {s.Issued.UTYear, s.Issued.UTMonth, s.Issued.UTDay, 0, 0, 0};
    }
    // IssuedOf admits no earlier year, but the walk in ValidOf can cross New Year: issued 1601 Jan
    // 01 with "31/1200" gives 1600 Dec 31.
    if (s.ValidAt.UTYear < 1601) {
        out.Error = {0, "the places are of a day before 1601"};
        return out;
    }
    out.Summary = std::move(s);
    return out;
}

}  // namespace orvel
