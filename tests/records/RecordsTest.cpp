// The writers of records: CSV in both styles (the command line's and the
// report's), the two kinds of JSON digits, and the one WriteRecords that
// the commands describe their columns to.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "records/CsvTable.h"
#include "records/JsonText.h"
#include "records/WriteRecords.h"

using namespace orvel;

namespace {

const FieldList Observation = {{"date", std::string("2024-03-05")}, {"R", std::int64_t{35}}};
const FieldList GroupRow = {{"group", std::int64_t{1}}, {"CMD", -12.5}, {"Area", 120.0}};
const FieldList SpotRow = {{"group", std::int64_t{1}}, {"SpotX", 10.25}, {"CMD", -12.75},
                           {"AreaLabel", std::string("     20")}};

}  // namespace

// Kinds whose fields share names, in columns given by the caller: a spot's
// CMD goes to the group's CMD column though it comes after SpotX.
TEST(CsvTable, GivenColumnsTakeEachFieldByItsName) {
    for (const CsvStyle style : {CommandLineCsv, ReportCsv}) {
        CsvTable table(style, {"kind", "date", "R", "group", "CMD", "Area", "SpotX", "AreaLabel"});
        const FieldList groupKind = {{"kind", std::string("group")}}, spotKind = {{"kind", std::string("spot")}};
        const int g = table.AddKind({&groupKind, &Observation, &GroupRow});
        const int s = table.AddKind({&spotKind, &Observation, &SpotRow});
        std::string out;
        table.AppendHeader(out);
        table.AppendRow(out, g, {&groupKind, &Observation, &GroupRow});
        table.AppendRow(out, s, {&spotKind, &Observation, &SpotRow});
        const std::string end = style.End == LineEnd::CrLf ? "\r\n" : "\n";
        // The report keeps a label's leading spaces bare, as RFC 4180 does;
        // the command line quotes them for readers that trim.
        const std::string label = style.QuoteEdgeSpaces ? "\"     20\"" : "     20";
        EXPECT_EQ(out, "kind,date,R,group,CMD,Area,SpotX,AreaLabel" + end +
                           "group,2024-03-05,35,1,-12.5,120,," + end +
                           "spot,2024-03-05,35,1,-12.75,,10.25," + label + end);
    }
}

// Arranged columns keep every kind's fields in order, and a number is its
// shortest text however often it repeats (the cache of repeated numbers).
TEST(CsvTable, ArrangedColumnsAndRepeatedNumbers) {
    CsvTable table;
    const FieldList a = {{"x", 0.1}, {"y", -0.0}}, b = {{"x", 0.1}, {"z", std::string("a,\"b\"")}};
    const int ka = table.AddKind(a), kb = table.AddKind(b);
    std::string out;
    table.AppendHeader(out);
    for (int i = 0; i < 2; ++i) table.AppendRow(out, ka, a);
    table.AppendRow(out, kb, b);
    EXPECT_EQ(out, "x,y,z\n0.1,-0,\n0.1,-0,\n0.1,,\"a,\"\"b\"\"\"\n");
    EXPECT_THROW(table.AppendRow(out, ka, FieldList{{"x", 1.0}}), std::logic_error);  // not the kind's fields
}

// The command line's JSON is nlohmann-json's dump; the report's has the
// shortest digits with a point. Both read back as the same double.
TEST(JsonText, EachStyleOfDigitsReadsBackToTheBit) {
    std::mt19937_64 random(20);
    std::uniform_real_distribution<double> degrees(-180.0, 180.0);
    for (int i = 0; i < 20000; ++i) {
        const double v = i < 10000 ? degrees(random) : std::ldexp(degrees(random), i % 200 - 100);
        const FieldList fields = {{"v", v}};
        std::string library, shortest;
        AppendJsonObject(library, {&fields}, JsonDigits::Library);
        AppendJsonObject(shortest, {&fields}, JsonDigits::Shortest);
        EXPECT_EQ(library, nlohmann::json({{"v", v}}).dump());
        EXPECT_EQ(nlohmann::json::parse(shortest)["v"].get<double>(), v) << shortest;
        EXPECT_NE(shortest.find_first_of(".e"), std::string::npos) << shortest;
    }
    const FieldList whole = {{"a", 100000.0}, {"b", 0.0001}, {"n", std::nan("")}, {"t", std::string("°\n")}};
    std::string library, shortest;
    AppendJsonObject(library, {&whole}, JsonDigits::Library);
    AppendJsonObject(shortest, {&whole}, JsonDigits::Shortest);
    EXPECT_EQ(library, R"({"a":100000.0,"b":0.0001,"n":null,"t":"°\n"})");
    EXPECT_EQ(shortest, R"({"a":1e+05,"b":1e-04,"n":null,"t":"°\n"})");
}

TEST(WriteRecords, TheThreeFormsOfOneTable) {
    RecordTable table;
    table.Rows = {{{"group", std::int64_t{1}}, {"Latitude", 12.34}, {"OnDisk", true}},
                  {{"group", std::int64_t{12}}, {"Latitude", std::monostate{}}, {"OnDisk", false}}};
    table.Columns = {{"group", TextTable::Align::Right, "group"},
                     {"latitude", TextTable::Align::Right, "Latitude"},
                     {"where", TextTable::Align::Left, "",
                      [](const FieldList& f) {
                          return std::get<bool>(FieldNamed(f, "OnDisk")) ? "on the disk" : "behind the limb";
                      }}};
    table.Indent = "  ";
    std::string text, csv, json;
    WriteRecords(RecordFormat::Text, table, text);
    WriteRecords(RecordFormat::Csv, table, csv);
    WriteRecords(RecordFormat::Json, table, json);
    EXPECT_EQ(text,
              "  group   latitude   where\n"
              "      1       12.3   on the disk\n"
              "     12              behind the limb\n");
    EXPECT_EQ(csv, "group,Latitude,OnDisk\n1,12.34,true\n12,,false\n");
    EXPECT_EQ(json, "{\"group\":1,\"Latitude\":12.34,\"OnDisk\":true}\n{\"group\":12,\"Latitude\":null,\"OnDisk\":false}\n");
    std::string none;
    WriteRecords(RecordFormat::Csv, RecordTable{}, none);
    EXPECT_EQ(none, "");  // no records, no header
}
