#include "cli/Json.h"

#include <charconv>
#include <cmath>

namespace orvelcli {

std::string JsonQuote(std::string_view s) {
    std::string out = "\"";
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    static constexpr char Hex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += Hex[c >> 4];
                    out += Hex[c & 15];
                } else {
                    out += ch;  // UTF-8 passes through
                }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::Separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_) out_ += ',';
    first_ = false;
}

void JsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    first_ = true;
}

void JsonWriter::BeginObject(std::string_view key) {
    Key(key);
    BeginObject();
}

void JsonWriter::EndObject() {
    out_ += '}';
    first_ = false;
}

void JsonWriter::BeginArray(std::string_view key) {
    Key(key);
    Separate();
    out_ += '[';
    first_ = true;
}

void JsonWriter::EndArray() {
    out_ += ']';
    first_ = false;
}

void JsonWriter::Key(std::string_view key) {
    Separate();
    out_ += JsonQuote(key);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::Value(double v) {
    Separate();
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 17);
    out_.append(buf, ec == std::errc() ? end : buf);
}

void JsonWriter::Value(long long v) {
    Separate();
    out_ += std::to_string(v);
}

void JsonWriter::Value(bool v) {
    Separate();
    out_ += v ? "true" : "false";
}

void JsonWriter::Value(std::string_view v) {
    Separate();
    out_ += JsonQuote(v);
}

}  // namespace orvelcli
