#include "cli/InstantRows.h"

#include "cli/ArgumentText.h"
#include "cli/CsvText.h"
#include "cli/InstantFields.h"
#include "cli/JsonText.h"
#include "cli/OrderedWork.h"
#include "sunspot/EntryRules.h"

namespace orvelcli {

namespace {

enum Column : std::size_t { DateColumn, TimeColumn, LatColumn, LongColumn };
constexpr std::size_t RequiredColumns = 2;

// Rows reduced and written a batch at a time: enough to make the hand-over
// between threads cheap, few enough that the batches in hand stay small.
constexpr std::size_t BatchRows = 128;

RowsOutcome Bad(std::int64_t line, const InputHeader& header, std::size_t column, std::string message) {
    return {RowsOutcome::Kind::BadInput, {line, header.Name(column), std::move(message)}};
}

RowsOutcome Bad(const InputError& e) { return {RowsOutcome::Kind::BadInput, e}; }

struct InstantBatch {
    std::vector<orvel::CardInputs> Rows;
    // What the loads of the years found, where they found a problem.
    std::vector<std::pair<int, orvel::YearLoadReport>> Loads;
};

// A thread's reduction and writing of the rows: year tables and the CSV
// table's repeated numbers of its own.
struct InstantWriter {
    orvel::YearTables Years;
    CsvTable Table;
    int Kind = 0;
    Format Output = Format::Csv;
    bool WithTexts = false;
    orvel::FieldList Fields, Labels;
    orvel::CardReduction Reduced;

    void Do(InstantBatch& batch, std::string& text) {
        for (const orvel::CardInputs& row : batch.Rows) {
            if (WithTexts) Reduced = orvel::ReduceCard(row, Years);
            else Reduced.Figures = orvel::ReduceCardFigures(row, Years);
            InstantFields({row, Reduced.Figures, WithTexts ? &Reduced.Texts : nullptr, Years.Get(row.Instant.UTYear)},
                          Fields, Labels);
            const orvel::FieldList* more = WithTexts ? &Labels : nullptr;
            if (Output == Format::Csv) Table.AppendRow(text, Kind, Fields, more);
            else AppendJsonLine(text, Fields, more);
        }
        batch.Loads.clear();
        Years.ForEachHeld([&batch](const orvel::LoadedYear& y) {
            if (y.Report().Problem != orvel::DataFileProblem::None) batch.Loads.emplace_back(y.Table().TableYear, y.Report());
        });
    }
};

}  // namespace

RowsOutcome WriteInstantRows(orvel::CsvReader& in, const orvel::CardInputs& defaults, Format format, bool withTexts,
                             TextSink& out, orvel::YearTables& years, DataFileWarnings* warnings,
                             std::size_t threads) {
    using Result = orvel::CsvReader::Result;
    Result next = in.Next();
    if (next == Result::Failed) return {RowsOutcome::Kind::ReadFailed, {}};
    if (next == Result::End) return Bad({1, "", "no header: the first line names the columns, date and time at least"});
    InputHeader header({"date", "time", "lat", "long"}, RequiredColumns);
    if (auto e = header.Read(in)) return Bad(*e);
    const int dateField = header.FieldOf(DateColumn), timeField = header.FieldOf(TimeColumn);
    const int latField = header.FieldOf(LatColumn), longField = header.FieldOf(LongColumn);

    std::string csvHeader;
    InstantWriter model;
    model.Output = format;
    model.WithTexts = withTexts;
    if (format == Format::Csv) {
        const orvel::CardReduction sample{};
        const orvel::LoadedYear sampleYear(orvel::EphemerisYear{}, orvel::YearLoadReport{});
        InstantFields({defaults, sample.Figures, withTexts ? &sample.Texts : nullptr, sampleYear}, model.Fields,
                      model.Labels);
        model.Kind = model.Table.AddKind(model.Fields, withTexts ? &model.Labels : nullptr);
        model.Table.AppendHeader(csvHeader);
    }
    // Each thread's own year tables, of the caller's kind.
    const orvel::PreciseRowSource& precise = years.PreciseRows();
    OrderedWork<InstantBatch, InstantWriter> work(threads, [&] {
        InstantWriter w;
        w.Years = orvel::YearTables(precise);
        w.Table = model.Table;
        w.Kind = model.Kind;
        w.Output = model.Output;
        w.WithTexts = model.WithTexts;
        return w;
    });
    // The header first, then each batch's text as it is, without a copy.
    if (!out.Take(csvHeader)) return {RowsOutcome::Kind::WriteFailed, {}};
    const auto take = [&](InstantBatch& batch, std::string& written) {
        if (warnings)
            for (const auto& [year, report] : batch.Loads) warnings->Note(year, report);
        return out.Take(written);
    };

    orvel::CardInputs row = defaults;
    InstantBatch batch;
    batch.Rows.reserve(BatchRows);
    while ((next = in.Next()) == Result::Record) {
        const std::int64_t line = in.Line();
        if (auto e = header.CheckWidth(in)) return Bad(*e);
        const std::string_view date = in.Field(static_cast<std::size_t>(dateField));
        const std::string_view time = in.Field(static_cast<std::size_t>(timeField));
        if (!ReadDate(date, row.Instant))
            return Bad(line, header, DateColumn, "bad date " + Quoted(date) + " (" + std::string(DateForm) + ")");
        if (!ReadTime(time, row.Instant))
            return Bad(line, header, TimeColumn, "bad time " + Quoted(time) + " (" + std::string(TimeForm) + ")");
        row.Site = defaults.Site;
        // An empty cell or no column: the observer of the options.
        const auto site = [&](int field, Column column, auto rule, const char* what, const char* range, double& into) {
            const std::string_view text = field >= 0 ? in.Field(static_cast<std::size_t>(field)) : std::string_view();
            if (text.empty()) return std::optional<RowsOutcome>();
            const auto v = ReadNumber(text, rule);
            if (!v)
                return std::optional<RowsOutcome>(
                    Bad(line, header, column, "bad " + std::string(what) + " " + Quoted(text) + " (" + range + ")"));
            into = *v;
            return std::optional<RowsOutcome>();
        };
        if (auto bad = site(latField, LatColumn, orvel::AcceptObserverLatitude, "latitude", "a number from -90 to 90",
                            row.Site.Latitude))
            return *bad;
        if (auto bad = site(longField, LongColumn, orvel::AcceptObserverLongitude, "longitude",
                            "a number from -180 to 360", row.Site.Longitude))
            return *bad;
        batch.Rows.push_back(row);
        if (batch.Rows.size() == BatchRows) {
            if (!work.Give(std::move(batch), take)) return {RowsOutcome::Kind::WriteFailed, {}};
            batch = InstantBatch();
            batch.Rows.reserve(BatchRows);
        }
    }
    if (next == Result::Failed) return {RowsOutcome::Kind::ReadFailed, {}};
    if (!batch.Rows.empty() && !work.Give(std::move(batch), take)) return {RowsOutcome::Kind::WriteFailed, {}};
    if (!work.Finish(take)) return {RowsOutcome::Kind::WriteFailed, {}};
    return {};
}

}  // namespace orvelcli
