// The csv and json reports read back: every field of every row, by its
// name, as RecordFields gives it, with the doubles bit for bit and a null
// as null (JSON) or an empty field (CSV).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "log/RecordFields.h"
#include "reports/ReportFixture.h"
#include "reports/Reports.h"
#include "support/TempDir.h"

using namespace orvel;
using json = nlohmann::ordered_json;  // keeps the keys in the order written

namespace {

struct ExpectedRow {
    std::string kind;
    FieldList fields;  // the observation's, then the group's or the spot's
};

std::vector<ExpectedRow> RowsOf(const std::vector<LoggedObservation>& log) {
    std::vector<ExpectedRow> rows;
    for (const LoggedObservation& lo : log) {
        FieldList observation;
        AppendObservationFields(lo.Record, lo.Figures, observation);
        // A card of no groups is a row of its own.
        if (lo.Record.Groups.empty()) rows.push_back(ExpectedRow{"observation", observation});
        for (std::size_t i = 0; i < lo.Record.Groups.size(); ++i) {
            const Group& g = lo.Record.Groups[i];
            ExpectedRow& group = rows.emplace_back(ExpectedRow{"group", observation});
            AppendGroupFields(g, lo.Figures.Groups[i], group.fields);
            for (std::size_t k = 0; k < g.Spots.size(); ++k) {
                ExpectedRow& spot = rows.emplace_back(ExpectedRow{"spot", observation});
                AppendSpotFields(g, g.Spots[k], lo.Figures.Spots[i][k], spot.fields);
            }
        }
    }
    return rows;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// RFC 4180 records: quoted fields may hold commas, doubled quotes and line breaks.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& field = records.back().back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else if (c == '"') quoted = false;
            else field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            records.emplace_back(1);
        } else if (c == '\r' || c == '\n') {
            ADD_FAILURE() << "a line break outside quotes that is not CRLF, at " << i;
        } else {
            field += c;
        }
    }
    EXPECT_EQ(records.back(), std::vector<std::string>(1)) << "the last record has no CRLF";
    records.pop_back();
    return records;
}

void ExpectCsvCell(const std::string& cell, const FieldValue& v) {
    if (std::holds_alternative<std::monostate>(v)) EXPECT_EQ(cell, "");
    else if (const auto* b = std::get_if<bool>(&v)) EXPECT_EQ(cell, *b ? "true" : "false");
    else if (const auto* i = std::get_if<std::int64_t>(&v)) EXPECT_EQ(cell, std::to_string(*i));
    else if (const auto* s = std::get_if<std::string>(&v)) EXPECT_EQ(cell, *s);
    else if (const auto* d = std::get_if<double>(&v)) {
        char* end = nullptr;
        const double back = std::strtod(cell.c_str(), &end);
        EXPECT_TRUE(!cell.empty() && *end == '\0') << cell;
        EXPECT_TRUE(SameBits(back, *d)) << cell << " reads back as " << back << ", not " << *d;
    }
}

void ExpectJsonValue(const json& j, const FieldValue& v) {
    if (std::holds_alternative<std::monostate>(v)) EXPECT_TRUE(j.is_null()) << j.dump();
    else if (const auto* b = std::get_if<bool>(&v)) EXPECT_EQ(j, *b);
    else if (const auto* i = std::get_if<std::int64_t>(&v)) {
        EXPECT_TRUE(j.is_number_integer()) << j.dump();
        EXPECT_EQ(j, *i);
    } else if (const auto* s = std::get_if<std::string>(&v)) EXPECT_EQ(j, *s);
    else if (const auto* d = std::get_if<double>(&v)) {
        ASSERT_TRUE(j.is_number_float()) << j.dump();
        EXPECT_TRUE(SameBits(j.get<double>(), *d)) << j.dump() << " is not " << *d;
    }
}

// The fixture, and one observation whose code needs CSV quoting and JSON
// escapes, with a spot at x = -0 (a sign a careless number text loses).
// The log refuses such a code; the writers must still quote whatever they
// are given, so it is set after the record is made.
std::vector<LoggedObservation> LogWithAwkwardValues() {
    const orveltest::TempWorkDir dir;
    std::vector<LoggedObservation> log = orveltest::MarchLog();
    LoggedObservation odd = orveltest::SimpleObservation(2024, 3, 20, 9, 0, 'E', "ODD");
    odd.Record.Observer = "A,\"B\"\r\nC\x01\xff";
    odd.Record.Groups[0].Spots[0].Measure.X = -0.0;
    log.push_back(odd);
    return log;
}

std::vector<LoggedObservation> InMarch(const std::vector<LoggedObservation>& log) {
    std::vector<LoggedObservation> march;
    for (const LoggedObservation& o : log)
        if (o.Record.Instant.UTMonth == 3) march.push_back(o);
    return march;
}

}  // namespace

TEST(CsvReport, ReadsBackAsTheFields) {
    const std::vector<LoggedObservation> log = LogWithAwkwardValues();
    const Result<std::string, std::string> r = MakeReport(ReportKind::Csv, log, *ParsePeriod("2024-03"), {});
    ASSERT_TRUE(r) << r.Error();
    const std::vector<std::vector<std::string>> records = ReadCsv(*r);
    const std::vector<ExpectedRow> rows = RowsOf(InMarch(log));
    ASSERT_EQ(records.size(), rows.size() + 1);
    const std::vector<std::string>& header = records[0];
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(header[0], "kind");
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const std::vector<std::string>& record = records[n + 1];
        ASSERT_EQ(record.size(), header.size()) << "row " << n;
        EXPECT_EQ(record[0], rows[n].kind);
        std::vector<bool> filled(header.size(), false);
        filled[0] = true;
        for (const Field& f : rows[n].fields) {
            SCOPED_TRACE("row " + std::to_string(n) + " " + std::string(f.Name));
            const auto at = std::find(header.begin(), header.end(), f.Name);
            ASSERT_NE(at, header.end());
            filled[at - header.begin()] = true;
            ExpectCsvCell(record[at - header.begin()], f.Value);
        }
        for (std::size_t c = 0; c < header.size(); ++c) {
            if (!filled[c]) {
                EXPECT_EQ(record[c], "") << "row " << n << " has a " << header[c];
            }
        }
    }
    // The code came through its quotes whole, and -0 kept its sign.
    EXPECT_EQ(records.back()[std::find(header.begin(), header.end(), "Observer") - header.begin()],
              "A,\"B\"\r\nC\x01\xff");
    EXPECT_EQ(records.back()[std::find(header.begin(), header.end(), "SpotX") - header.begin()], "-0");
}

TEST(JsonReport, ReadsBackAsTheFields) {
    const std::vector<LoggedObservation> log = LogWithAwkwardValues();
    const Result<std::string, std::string> r = MakeReport(ReportKind::Json, log, *ParsePeriod("2024-03"), {});
    ASSERT_TRUE(r) << r.Error();
    const json array = json::parse(*r);
    const std::vector<ExpectedRow> rows = RowsOf(InMarch(log));
    ASSERT_TRUE(array.is_array());
    ASSERT_EQ(array.size(), rows.size());
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const json& object = array[n];
        ASSERT_EQ(object.size(), rows[n].fields.size() + 1) << "row " << n;
        EXPECT_EQ(object.at("kind"), rows[n].kind);
        EXPECT_EQ(object.begin().key(), "kind") << "kind comes first";
        for (const Field& f : rows[n].fields) {
            const auto* text = std::get_if<std::string>(&f.Value);
            if (text && text->find('\xff') != std::string::npos) continue;  // no UTF-8: below
            SCOPED_TRACE("row " + std::to_string(n) + " " + std::string(f.Name));
            ASSERT_TRUE(object.contains(f.Name));
            ExpectJsonValue(object.at(f.Name), f.Value);
        }
    }
    // Escaped, with the byte that is not UTF-8 replaced, so that the array parses.
    EXPECT_EQ(array.back().at("Observer"), "A,\"B\"\r\nC\x01\xef\xbf\xbd");
    EXPECT_TRUE(std::signbit(array.back().at("SpotX").get<double>()));
}
