// Every report over a log of a few observations decoded from any bytes:
// stored through the log, a few of their cells changed behind its back,
// loaded back, and reported over a period. A
// report refuses with a message or gives a text; the CSV has as many
// fields on each row as in its header and one row per group and spot (and
// one for a card of no groups), the JSON parses to one object for each of
// them, no text shows nan or inf, and every figure of the groups report
// is one that fits a whole number.
// Then orvel-cli's log show, log list, track, predict and check read the
// same file, writing to standard output (-o -): each refuses in one line
// (a damaged log says so) with nothing written, or writes a text with no
// control character, no nan or inf and no runaway figure, whose JSON lines
// parse and whose CSV rows have the header's width.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "cli/CommandLine.h"
#include "foundation/Calendar.h"
#include "log/LogFile.h"
#include "log/LogSchema.h"
#include "reports/Reports.h"
#include "reports/ReportSelection.h"

namespace {

using namespace orvel;

const orvelfuzz::Scratch& Folder() {
    static const orvelfuzz::Scratch folder;
    return folder;
}

// A double that is often one of the values readers trip on.
double Number(FuzzedDataProvider& in, double lo, double hi) {
    static constexpr double Edges[] = {0.0, -0.0, 1e-300, -1e-300, 5e-324, 1e308, -1e308,
                                       std::numeric_limits<double>::max(), 89.999999, -90.0, 90.0, 180.0, -180.0,
                                       0.5, 1.0, 1e6};
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return Edges[in.ConsumeIntegralInRange<std::size_t>(0, std::size(Edges) - 1)];
        case 1: return in.ConsumeFloatingPoint<double>();
        default: return in.ConsumeFloatingPointInRange<double>(lo, hi);
    }
}

std::string Text(FuzzedDataProvider& in, std::size_t most) { return in.ConsumeRandomLengthString(most); }

Observation DecodeObservation(FuzzedDataProvider& in) {
    Observation o;
    // Years of the built-in tables and of the formulas, in a few months, so
    // that observations share days and periods.
    static constexpr int Years[] = {2001, 2024, 1890, 2150};
    o.Instant.UTYear = Years[in.ConsumeIntegralInRange<int>(0, 3)];
    o.Instant.UTMonth = in.ConsumeIntegralInRange<int>(1, 3);
    o.Instant.UTDay = in.ConsumeIntegralInRange<int>(1, 31);
    o.Instant.UTHour = in.ConsumeIntegralInRange<int>(0, 23);
    o.Instant.UTMinute = in.ConsumeIntegralInRange<int>(0, 59);
    o.Instant.UTSecond = in.ConsumeIntegralInRange<int>(0, 59);
    o.Site.Latitude = Number(in, -90, 90);
    o.Site.Longitude = Number(in, -180, 180);
    o.Card.DiskDiameter = Number(in, 1, 400);
    o.Card.Unit = in.ConsumeBool() ? DiameterUnit::Inches : DiameterUnit::Millimetres;
    o.Card.FlipSign = in.ConsumeBool() ? 1 : -1;
    o.Card.MirrorSign = in.ConsumeBool() ? 1 : -1;
    o.Card.Grid = in.ConsumeBool() ? GridSize::TwentyFifthInch : GridSize::Millimetre;
    // Mostly codes the log takes; now and then any bytes, which it refuses.
    o.Observer = in.ConsumeBool() ? std::string(in.PickValueInArray({"", "ABC", "XYZ12", "inf"})) : Text(in, 12);
    if (in.ConsumeBool()) o.Seeing = in.PickValueInArray({'E', 'G', 'F', 'P', '1', '3', '5'});
    if (in.ConsumeBool()) o.PersonalFactor = Number(in, 0.1, 2);
    o.Notes = Text(in, 40);
    const int groups = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < groups; ++i) {
        Group& g = o.Groups.emplace_back();
        g.Number = in.ConsumeBool() ? i + 1 : in.ConsumeIntegral<int>();
        if (in.ConsumeBool()) g.NoaaRegion = in.ConsumeIntegralInRange<int>(1, 99999);
        if (in.ConsumeBool()) g.Zurich = in.PickValueInArray({'A', 'B', 'C', 'D', 'E', 'F', 'H', 'J'});
        if (in.ConsumeBool()) g.McIntosh = in.PickValueInArray({"Axx", "Bxo", "Cso", "Dac", "Ekc", "Fkc", "Hsx"});
        if (in.ConsumeBool()) g.HandHemisphere = in.ConsumeBool() ? Hemisphere::North : Hemisphere::South;
        const int spots = in.ConsumeIntegralInRange<int>(0, 4);
        for (int k = 0; k < spots; ++k) {
            const double half = o.Card.DiskDiameter / 2;
            const double radius = std::isfinite(half) && half > 0 ? half : 100.0;
            const double x = Number(in, -radius, radius), y = Number(in, -radius, radius);
            g.Spots.push_back({0, {x, y, Number(in, 0, 50)}});
        }
        if (in.ConsumeBool()) g.CountedSpots = static_cast<int>(g.Spots.size()) + in.ConsumeIntegralInRange<int>(0, 30);
    }
    // A card of no groups: now and then one counted but not measured (its
    // counts as any, which the log may refuse); else a spotless day.
    if (groups == 0 && in.ConsumeBool()) {
        const auto count = [&] { return in.ConsumeIntegralInRange<int>(-1, 40); };
        o.Counted = CountedCard{{count(), count()}, {count(), count()}};
    }
    return o;
}

// True when a line of the groups report (one that starts with its date)
// holds a run of more digits than its figures can make: a figure that did
// not fit, such as a NaN rounded to a long (19 digits). A figure too wide
// for its column runs into the one before it, so an int may follow the
// minutes or a three-digit extent: 13 digits at most.
bool HasOverlongFigure(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (std::isdigit(static_cast<unsigned char>(text[at]))) {
            std::size_t run = 0;
            for (std::size_t i = at; i < end; ++i) {
                run = std::isdigit(static_cast<unsigned char>(text[i])) ? run + 1 : 0;
                if (run > 15) return true;
            }
        }
        at = end + 1;
    }
    return false;
}

// Changes a few cells of the stored rows behind the log's back, as a
// damaged file or one from another program may hold them: any column of
// any row, to an integer, a double (NaN and -0.0 as the log writes them, in
// 8 bytes), a text or NULL. The tables' and columns' names are the
// program's own; the values go in bound. Gives the count of cells changed.
int ChangeCells(FuzzedDataProvider& in, const std::string& path) {
    const int changes = in.ConsumeIntegralInRange<int>(0, 3);
    if (changes == 0) return 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        orvelfuzz::Broken("the log did not open for a change");
    }
    int changed = 0;
    for (int i = 0; i < changes; ++i) {
        struct Table {
            const char* name;
            std::span<const std::string_view> columns;
        };
        const Table tables[] = {
            {"observation", ObservationColumns}, {"sunspot_group", GroupColumns}, {"spot", SpotColumns}};
        const Table& table = tables[in.ConsumeIntegralInRange<int>(0, 2)];
        const std::string column(table.columns[in.ConsumeIntegralInRange<std::size_t>(0, table.columns.size() - 1)]);
        const std::string sql = "UPDATE " + std::string(table.name) + " SET " + column +
                                " = ?1 WHERE id = (SELECT id FROM " + table.name + " ORDER BY id LIMIT 1 OFFSET ?2)";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) orvelfuzz::Broken("no update: " + sql);
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
            case 0: sqlite3_bind_int64(st, 1, in.ConsumeIntegral<std::int64_t>()); break;
            case 1: sqlite3_bind_double(st, 1, Number(in, -1e6, 1e6)); break;
            case 2: {
                const std::string bytes = in.ConsumeBytesAsString(8);
                sqlite3_bind_blob(st, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string text = Text(in, 6);
                sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
            default: sqlite3_bind_null(st, 1);
        }
        sqlite3_bind_int(st, 2, in.ConsumeIntegralInRange<int>(0, 8));
        // A change the table's constraints refuse is no change.
        if (sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) > 0) ++changed;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return changed;
}

// The records of RFC 4180 text with CRLF line ends (LF, as orvel-cli
// writes its own CSV, when `lf`), as counts of fields; empty when the
// quoting is broken.
std::optional<std::vector<std::size_t>> CsvFieldCounts(const std::string& text, bool lf = false) {
    std::vector<std::size_t> counts;
    std::size_t fields = 1;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        any = true;
        if (quoted) {
            if (c != '"') continue;
            if (i + 1 < text.size() && text[i + 1] == '"') ++i;
            else quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            ++fields;
        } else if (c == '\r' && !lf) {
            if (i + 1 >= text.size() || text[i + 1] != '\n') return std::nullopt;
            ++i;
            counts.push_back(fields);
            fields = 1;
            any = false;
        } else if (c == '\n') {
            if (!lf) return std::nullopt;
            counts.push_back(fields);
            fields = 1;
            any = false;
        }
    }
    if (quoted || any) return std::nullopt;  // an open quote, or a last row without its line end
    return counts;
}

std::string Iso(int year, int month, int day) { return DateText({year, month, day}); }

// The log's commands of orvel-cli over the file, as a user runs them, with
// the output to standard output.
void CheckCommands(FuzzedDataProvider& in, const UTInstant& t, bool wordsInTexts) {
    const std::string path = Folder().File(DefaultLogFileName);
    const std::string day = Iso(t.UTYear, t.UTMonth, t.UTDay);
    const int lastDay = std::min(MonthLength(t.UTYear, t.UTMonth), t.UTDay + in.ConsumeIntegralInRange<int>(0, 12));
    const std::string later = Iso(t.UTYear, t.UTMonth, lastDay);
    const std::vector<std::vector<std::string>> commands = {
        {"log", "show", "--date", day}, {"log", "list"}, {"track", "--from", day, "--to", later},
        {"predict", "--date", day, "--to", later}, {"check", "--from", day, "--to", later}};
    for (std::vector<std::string> words : commands) {
        const std::string name = words[0] == "log" ? "log " + words[1] : words[0];
        const int format = words[0] == "check" ? 0 : in.ConsumeIntegralInRange<int>(0, 2);
        if (format == 1) words.push_back("--json");
        if (format == 2) words.push_back("--csv");
        for (const char* w : {"--log", path.c_str(), "-o", "-"}) words.push_back(w);
        std::vector<const char*> argv{"orvel-cli"};
        for (const std::string& w : words) argv.push_back(w.c_str());
        std::ostringstream out, err;
        std::string written;
        int status = 0;
        {
            const orvelfuzz::StandardOutputCapture standardOutput;
            status = orvelcli::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
            written = standardOutput.Text();
        }
        const std::string e = err.str(), shown = out.str() + written;
        if (status == 2) {
            if (!shown.empty()) orvelfuzz::Broken(name + " refused and wrote:\n" + shown);
            if (e.empty() || std::count(e.begin(), e.end(), '\n') != 1 || e.back() != '\n')
                orvelfuzz::Broken(name + "'s refusal is not one line:\n" + e);
            if (orvelfuzz::HasControlBytes(e)) orvelfuzz::Broken(name + "'s refusal holds a control character:\n" + e);
            continue;
        }
        if (status != 0) orvelfuzz::Broken(name + " gave status " + std::to_string(status) + ":\n" + e);
        if (orvelfuzz::HasControlBytes(shown)) orvelfuzz::Broken(name + " shows a control character:\n" + shown);
        if (orvelfuzz::HasRunawayDigits(shown)) orvelfuzz::Broken(name + " shows a runaway figure:\n" + shown);
        if (!wordsInTexts && orvelfuzz::ShowsNanOrInf(shown)) orvelfuzz::Broken(name + " shows nan or inf:\n" + shown);
        if (format == 1) {
            std::istringstream lines(shown);
            for (std::string line; std::getline(lines, line);)
                if (nlohmann::json::parse(line, nullptr, false).is_discarded())
                    orvelfuzz::Broken(name + " wrote a JSON line that does not parse:\n" + line);
        }
        if (format == 2 && !shown.empty()) {
            const std::optional<std::vector<std::size_t>> counts = CsvFieldCounts(shown, true);
            if (!counts) orvelfuzz::Broken(name + "'s CSV does not parse:\n" + shown);
            for (std::size_t n : *counts)
                if (n != counts->front()) orvelfuzz::Broken(name + ": a CSV row has not the header's width:\n" + shown);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<Observation> records;
    const int count = in.ConsumeIntegralInRange<int>(1, 5);
    for (int i = 0; i < count; ++i) records.push_back(DecodeObservation(in));
    const ReportOptions options{Text(in, 8), ""};

    // One log for the run, emptied for each input: making a new file each
    // time would take most of the run.
    static Result<LogFile, LogError> log = LogFile::Open(Folder().File(DefaultLogFileName));
    if (!log) orvelfuzz::Broken("the log did not open: " + log.Error().Message);
    {
        // Raw, for rows that the changes below may have left as the log refuses them.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(Folder().File(DefaultLogFileName).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                SQLITE_OK ||
            sqlite3_exec(db, "DELETE FROM spot; DELETE FROM sunspot_group; DELETE FROM observation", nullptr, nullptr,
                         nullptr) != SQLITE_OK)
            orvelfuzz::Broken("the log was not emptied");
        sqlite3_close(db);
    }
    static YearTables years;  // kept, as the window keeps its years between instants
    for (const Observation& o : records)
        (void)log->AddObservation(o, years, in.ConsumeBool() ? OnExisting::Replace : OnExisting::Refuse);
    const int changed = ChangeCells(in, Folder().File(DefaultLogFileName));
    {
        const auto spells = [](std::string text) {
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
            return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
        };
        bool anyWords = false;
        for (const Observation& o : records) anyWords = anyWords || spells(o.Observer);
        CheckCommands(in, records.front().Instant, anyWords);
    }

    // The period, as orvel-cli and the window take it: the first record's
    // month, its day, or a run from its day to a later one.
    const UTInstant& t = records.front().Instant;
    const std::string day = DateText({t.UTYear, t.UTMonth, t.UTDay});
    Result<ReportPeriod, std::string> period = Fail("");
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: period = ParsePeriod(day.substr(0, 7)); break;
        case 1: period = ParsePeriod(day); break;
        default: {
            const CalendarDate to{t.UTYear, in.ConsumeIntegralInRange<int>(t.UTMonth, 3),
                                  in.ConsumeIntegralInRange<int>(1, 31)};
            period = ParsePeriodBetween(day, DateText(to));
        }
    }
    if (!period) return 0;  // a day past its month's end, or a run that ends before it begins
    std::vector<LoggedObservation> stored;
    for (int month = period->First.Month; month <= period->Last.Month; ++month) {
        Result<std::vector<LoggedObservation>, LogError> list = log->LoadMonth(t.UTYear, month);
        if (!list && changed > 0) return 0;  // refused as damaged, as it may be
        if (!list) orvelfuzz::Broken("a month did not load: " + list.Error().Message);
        for (LoggedObservation& o : *list) stored.push_back(std::move(o));
    }
    const ObservationList inPeriod = ObservationsIn(stored, *period);
    std::size_t rows = 0;
    // The user's own texts may spell the words themselves.
    const auto spells = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
    };
    bool wordsInTexts = spells(options.Observer);
    for (const LoggedObservation* o : inPeriod) {
        wordsInTexts = wordsInTexts || spells(o->Record.Observer);
        for (const Group& g : o->Record.Groups) rows += 1 + g.Spots.size();
        if (o->Record.Groups.empty()) ++rows;  // a card of no groups is a row of its own
    }

    for (const ReportKind kind : AllReportKinds) {
        const Result<std::string, std::string> report = MakeReport(kind, stored, *period, options);
        const std::string name = ReportKindName(kind);
        if (!report) {
            if (report.Error().empty()) orvelfuzz::Broken(name + ": a refusal without a message");
            const bool mayRefuse = inPeriod.empty() || kind == ReportKind::Aavso || kind == ReportKind::Baa ||
                                   kind == ReportKind::Ussps;
            if (!mayRefuse) orvelfuzz::Broken(name + " refused: " + report.Error());
            continue;
        }
        const std::string& text = *report;
        if (!wordsInTexts && (orvelfuzz::HasWord(text, "nan") || orvelfuzz::HasWord(text, "inf") || orvelfuzz::HasWord(text, "-nan") ||
                              orvelfuzz::HasWord(text, "infinity")))
            orvelfuzz::Broken(name + " shows nan or inf:\n" + text);
        if (kind == ReportKind::Groups && HasOverlongFigure(text))
            orvelfuzz::Broken("a figure of the groups report does not fit:\n" + text);
        if (kind == ReportKind::Csv) {
            const std::optional<std::vector<std::size_t>> counts = CsvFieldCounts(text);
            if (!counts || counts->empty()) orvelfuzz::Broken("the CSV does not parse");
            for (std::size_t n : *counts)
                if (n != counts->front()) orvelfuzz::Broken("a CSV row has not the header's count of fields");
            if (counts->size() != rows + 1) orvelfuzz::Broken("the CSV has not one row per group, spot and card of none");
        } else if (kind == ReportKind::Json) {
            const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_array()) orvelfuzz::Broken("the JSON does not parse");
            if (parsed.size() != rows) orvelfuzz::Broken("the JSON has not one object per group, spot and card of none");
        }
    }
    return 0;
}
