#include "cli/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace orvelcli {

namespace {

using Json = nlohmann::ordered_json;

// Room for any number's text: nlohmann's double (at most 24 bytes, with
// its ".0" and exponent) or an integer's 20 digits and sign.
constexpr std::size_t NumberRoom = 64;

// Plain printable ASCII, which JSON writes as it is.
bool Plain(std::string_view s) {
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E || c == '"' || c == '\\') return false;
    }
    return true;
}

void AppendString(std::string& out, std::string_view s) {
    if (Plain(s)) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    // Escapes and bytes that are no UTF-8 (replaced rather than thrown on;
    // none are expected) exactly as nlohmann writes them.
    out += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendValue(std::string& out, const orvel::FieldValue& v) {
    char text[NumberRoom];
    switch (v.index()) {
        case 0: out += "null"; return;
        case 1: out += std::get<bool>(v) ? "true" : "false"; return;
        case 2: out.append(text, std::to_chars(text, text + sizeof text, std::get<std::int64_t>(v)).ptr); return;
        case 3: {
            const double d = std::get<double>(v);
            if (!std::isfinite(d)) {
                out += "null";
                return;
            }
            // nlohmann's own shortest digits (Grisu2, then "2.0" for a whole
            // number and "1e+20" past its exponent bounds): what its dump writes.
            out.append(text, nlohmann::detail::to_chars(text, text + sizeof text, d));
            return;
        }
        default: AppendString(out, std::get<std::string>(v)); return;
    }
}

// The members of `fields`, without the braces.
void AppendMembers(std::string& out, const orvel::FieldList& fields) {
    bool first = true;
    for (const orvel::Field& f : fields) {
        if (!first) out += ',';
        first = false;
        AppendString(out, f.Name);
        out += ':';
        AppendValue(out, f.Value);
    }
}

void AppendObject(std::string& out, const orvel::FieldList& fields) {
    out += '{';
    AppendMembers(out, fields);
    out += '}';
}

}  // namespace

void AppendJsonLine(std::string& out, const orvel::FieldList& fields, const orvel::FieldList* labels) {
    out += '{';
    AppendMembers(out, fields);
    if (labels) {
        if (!fields.empty()) out += ',';
        out += "\"labels\":";
        AppendObject(out, *labels);
    }
    out += "}\n";
}

void AppendJsonTable(std::string& out, const orvel::FieldList& fields, std::string_view rowsKey,
                     const std::vector<orvel::FieldList>& rows) {
    out += '{';
    AppendMembers(out, fields);
    if (!fields.empty()) out += ',';
    AppendString(out, rowsKey);
    out += ":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += ',';
        AppendObject(out, rows[i]);
    }
    out += "]}\n";
}

}  // namespace orvelcli
