#include "records/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace orvel {

namespace {

using Json = nlohmann::ordered_json;

// Room for any number's text: nlohmann's double (at most 24 bytes, with
// its ".0" and exponent) or an integer's 20 digits and sign.
constexpr std::size_t NumberRoom = 64;

// A lead byte's count of bytes in UTF-8 (none for C0, C1 and past F4,
// which no well-formed text holds).
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// True when the text is well-formed UTF-8 with nothing JSON escapes: no
// control character, quote or backslash. nlohmann-json writes such a text
// as it is.
bool IsPlainJsonText(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == '"' || c == '\\') return false;
            ++i;
            continue;
        }
        const std::size_t length = Utf8Length(c);
        if (length == 0 || i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        // Overlong three- and four-byte forms, surrogates and code points past U+10FFFF.
        const unsigned char second = static_cast<unsigned char>(s[i + 1]);
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
            (c == 0xF4 && second > 0x8F))
            return false;
        i += length;
    }
    return true;
}

void AppendNumber(std::string& out, double d, JsonDigits digits) {
    char text[NumberRoom];
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    if (digits == JsonDigits::Library) {
        // nlohmann's own shortest digits (Grisu2, then "2.0" for a whole
        // number and "1e+20" past its exponent bounds): what its dump writes.
        out.append(text, nlohmann::detail::to_chars(text, text + sizeof text, d));
        return;
    }
    const auto [end, ec] = std::to_chars(text, text + sizeof text, d);
    out.append(text, end);
    if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e'; }) == end) out += ".0";
}

// The members of `fields`, without the braces, each after a comma but the
// first of the object (`first` says whether one was written).
void AppendMembers(std::string& out, const FieldList& fields, bool& first, JsonDigits digits) {
    for (const Field& f : fields) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, f.Name);
        out += ':';
        AppendJsonValue(out, f.Value, digits);
    }
}

void AppendObject(std::string& out, const FieldList& fields) {
    out += '{';
    bool first = true;
    AppendMembers(out, fields, first, JsonDigits::Library);
    out += '}';
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view s) {
    if (IsPlainJsonText(s)) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    // Escapes and bytes that are no UTF-8 (replaced rather than thrown on)
    // exactly as nlohmann writes them.
    out += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void AppendJsonLine(std::string& out, const FieldList& fields, const FieldList* labels) {
    out += '{';
    bool first = true;
    AppendMembers(out, fields, first, JsonDigits::Library);
    if (labels) {
        if (!first) out += ',';
        out += "\"labels\":";
        AppendObject(out, *labels);
    }
    out += "}\n";
}

void AppendJsonTable(std::string& out, const FieldList& fields, std::string_view rowsKey,
                     const std::vector<FieldList>& rows) {
    out += '{';
    bool first = true;
    AppendMembers(out, fields, first, JsonDigits::Library);
    if (!first) out += ',';
    AppendJsonString(out, rowsKey);
    out += ":[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) out += ',';
        AppendObject(out, rows[i]);
    }
    out += "]}\n";
}

void AppendJsonObject(std::string& out, std::initializer_list<const FieldList*> lists, JsonDigits digits) {
    out += '{';
    bool first = true;
    for (const FieldList* list : lists) AppendMembers(out, *list, first, digits);
    out += '}';
}

void AppendJsonValue(std::string& out, const FieldValue& v, JsonDigits digits) {
    char text[NumberRoom];
    switch (v.index()) {
        case 0: out += "null"; return;
        case 1: out += std::get<bool>(v) ? "true" : "false"; return;
        case 2: out.append(text, std::to_chars(text, text + sizeof text, std::get<std::int64_t>(v)).ptr); return;
        case 3: AppendNumber(out, std::get<double>(v), digits); return;
        default: AppendJsonString(out, std::get<std::string>(v)); return;
    }
}

}  // namespace orvel
