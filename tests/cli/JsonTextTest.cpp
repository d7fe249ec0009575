// The JSON lines written straight from the records against nlohmann-json's
// compact dump of the same records, which they were written by before:
// byte for byte, for the numbers that its own digits and forms make hard
// (whole numbers, exponents, -0, the extremes, non-finite as null) and the
// texts it escapes (quotes, controls, UTF-8, bytes that are no UTF-8).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "cli/JsonText.h"

namespace {

using Json = nlohmann::ordered_json;
using orvel::FieldList;
using orvel::FieldValue;

Json ValueOf(const FieldValue& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return nullptr;
            else if constexpr (std::is_same_v<T, double>) return std::isfinite(x) ? Json(x) : Json(nullptr);
            else return x;
        },
        v);
}

Json ObjectOf(const FieldList& fields) {
    Json j = Json::object();
    for (const orvel::Field& f : fields) j[std::string(f.Name)] = ValueOf(f.Value);
    return j;
}

std::string Dumped(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n"; }

std::string Line(const FieldList& fields, const FieldList* labels = nullptr) {
    std::string out;
    orvelcli::AppendJsonLine(out, fields, labels);
    return out;
}

TEST(JsonLines, AreNlohmannsDumpByteForByte) {
    constexpr double Max = std::numeric_limits<double>::max(), Min = std::numeric_limits<double>::denorm_min();
    const FieldList numbers = {
        {"whole", 150.0},     {"zero", 0.0},          {"minusZero", -0.0},       {"tenth", 0.1},
        {"small", 1e-5},      {"smaller", 1.5e-7},    {"large", 1e15},           {"larger", 1e16},
        {"huge", 1.2345e20},  {"max", Max},           {"min", Min},              {"negative", -359.99999999999994},
        {"nan", std::nan("")}, {"inf", INFINITY},     {"int", std::int64_t{-9223372036854775807 - 1}},
        {"intMax", std::int64_t{9223372036854775807}}, {"yes", true},            {"no", false},
        {"null", std::monostate{}}};
    const FieldList texts = {{"plain", std::string("18h 40m 57s")},
                             {"degree", std::string("-23\u00b0 06' 21\"")},
                             {"quote", std::string("a \"b\" \\ c")},
                             {"controls", std::string("tab\tline\nbell\x07\x1f del\x7f")},
                             {"notUtf8", std::string("\xff\xfe ok \xc3")},
                             {"empty", std::string()},
                             {"with \"key\"", std::string("x")}};
    for (const FieldList* fields : {&numbers, &texts}) EXPECT_EQ(Line(*fields), Dumped(ObjectOf(*fields)));

    Json withLabels = ObjectOf(numbers);
    withLabels["labels"] = ObjectOf(texts);
    EXPECT_EQ(Line(numbers, &texts), Dumped(withLabels));
    EXPECT_EQ(Line({}), Dumped(Json::object()));
    Json onlyLabels = Json::object();
    onlyLabels["labels"] = Json::object();
    const FieldList none;
    EXPECT_EQ(Line({}, &none), Dumped(onlyLabels));

    std::vector<FieldList> rows = {numbers, {}, texts};
    Json table = ObjectOf(texts);
    Json& array = table["rows"] = Json::array();
    for (const FieldList& r : rows) array.push_back(ObjectOf(r));
    std::string out;
    orvelcli::AppendJsonTable(out, texts, "rows", rows);
    EXPECT_EQ(out, Dumped(table));
    out.clear();
    orvelcli::AppendJsonTable(out, {}, "rows", {});
    EXPECT_EQ(out, "{\"rows\":[]}\n");
}

// Doubles of every magnitude and of the figures' own: random bit patterns,
// and values near the readouts' ranges with their last bits stirred.
TEST(JsonLines, WriteEveryDoubleAsNlohmannDoes) {
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<double> angle(-400.0, 400.0);
    for (int i = 0; i < 200000; ++i) {
        const double d = i % 2 ? std::bit_cast<double>(random()) : angle(random) * std::pow(10.0, i % 13 - 6);
        const FieldList f = {{"v", d}};
        ASSERT_EQ(Line(f), Dumped(ObjectOf(f))) << d;
    }
}

}  // namespace
