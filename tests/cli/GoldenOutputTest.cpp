// The command line's figures and texts against outputs saved before the
// code was restructured (tests/data/golden). Doubles must match bit for bit
// and texts character for character. Three changes are deliberate: the
// year's rows take the instant's key names, a spot off the disk is null,
// and on 31 December of a data file's year with no table for the next year
// the day runs towards the almanac's 1 January, as if that year's data file
// were there, rather than the formulas'.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

using nlohmann::json;
using orveltest::RunCli;

namespace {

std::string GoldenFile(const std::string& name) {
    std::ifstream in(std::string(ORVEL_SOURCE_DIR) + "/tests/data/golden/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The golden outputs were made beside this year's data file.
void WriteDataFile(const orveltest::TempWorkDir& dir) {
    dir.Write("orveldata2006.txt", GoldenFile("orveldata2006.txt"));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// Every value of `old`, under its key or the key it was renamed to, is in
// `now` exactly; numbers compare as doubles, so 2 and 2.0 are one value.
void ExpectSame(const json& old, const json& now, const std::map<std::string, std::string>& renamed,
                const std::string& where) {
    for (const auto& [key, value] : old.items()) {
        const auto r = renamed.find(key);
        const std::string newKey = r == renamed.end() ? key : r->second;
        SCOPED_TRACE(where + " " + key);
        ASSERT_TRUE(now.contains(newKey)) << "no " << newKey;
        const json& v = now.at(newKey);
        if (value.is_object()) {
            ExpectSame(value, v, {}, where + "." + key);
        } else if (value.is_number()) {
            ASSERT_TRUE(v.is_number()) << v.dump();
            EXPECT_EQ(v.get<double>(), value.get<double>());
        } else {
            EXPECT_EQ(v, value);
        }
    }
}

}  // namespace

TEST(GoldenOutput, YearTablesAreUnchanged) {
    const std::map<std::string, std::string> renamed = {
        {"RA", "SunRA"}, {"Dec", "SunDec"}, {"DiamMin", "DiamMinutes"}, {"DiamSec", "DiamSeconds"}, {"CR", "CRNumber"}};
    const orveltest::TempWorkDir dir;
    WriteDataFile(dir);
    for (const char* year : {"1995", "2024", "2006"}) {
        SCOPED_TRACE(year);
        const json old = json::parse(GoldenFile(std::string("year") + year + ".json"));
        const auto r = RunCli(std::string("year ") + year + " --json");
        ASSERT_EQ(r.status, 0) << r.err;
        const json now = json::parse(r.out);
        for (const char* key : {"TableYear", "TableDays", "Tabulated", "source"}) EXPECT_EQ(now.at(key), old.at(key)) << key;
        const json& oldRows = old.at("rows");
        const json& newRows = now.at("rows");
        ASSERT_EQ(newRows.size(), oldRows.size());
        for (std::size_t i = 0; i < oldRows.size(); ++i) ExpectSame(oldRows[i], newRows[i], renamed, "row " + std::to_string(i));
    }
}

TEST(GoldenOutput, InstantsAreUnchanged) {
    const std::vector<std::string> cases = Lines(GoldenFile("instant-cases.txt"));
    const std::vector<std::string> outputs = Lines(GoldenFile("instant.jsonl"));
    ASSERT_EQ(cases.size(), outputs.size());
    const orveltest::TempWorkDir dir;
    WriteDataFile(dir);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i]);
        json old = json::parse(outputs[i]);
        const auto r = RunCli("instant " + cases[i] + " --json");
        ASSERT_EQ(r.status, 0) << r.err;
        const json now = json::parse(r.out);
        // Off the disk the position is no figure.
        if (old.at("SpotRho") == -999.0) {
            for (const char* key : {"SpotRho", "SpotLat", "SpotLong"}) {
                EXPECT_TRUE(now.at(key).is_null()) << key;
                old.erase(key);
            }
            EXPECT_EQ(now.at("OnDisk"), false);
        } else {
            EXPECT_EQ(now.at("OnDisk"), true);
        }
        if (cases[i].starts_with("--date 2006-12-31")) {
            // The same as with 2007's data file beside 2006's, to the bit.
            ASSERT_EQ(RunCli("datafile 2007").status, 0);
            const auto withNext = RunCli("instant " + cases[i] + " --json");
            std::filesystem::remove(dir.Path() / "orveldata2007.txt");
            ASSERT_EQ(withNext.status, 0) << withNext.err;
            ExpectSame(json::parse(withNext.out), now, {}, "instant with 2007's file");
            EXPECT_NE(now.at("L0"), old.at("L0")) << "towards the formulas' 1 January, as before";
            for (const char* key : {"SunRA", "SunDec", "B0", "L0", "P", "DiamMinutes", "DiamSeconds", "CRNumber",
                                    "SunAltitude", "SunAzimuth", "SpotRho", "SpotLat", "SpotLong", "SpotArea", "labels"})
                old.erase(key);
        }
        ExpectSame(old, now, {}, "instant");
    }
}
