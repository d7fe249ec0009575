// Just enough JSON reading for the tests: the value of a key in a flat object.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace orveltest {

// The raw text of the first value of "key" at or after `from`.
inline std::optional<std::string> JsonRaw(const std::string& json, const std::string& key, std::size_t from = 0) {
    const std::string needle = "\"" + key + "\":";
    const std::size_t at = json.find(needle, from);
    if (at == std::string::npos) return std::nullopt;
    std::size_t begin = at + needle.size();
    std::size_t end = begin;
    if (json[begin] == '"') {
        end = begin + 1;
        while (end < json.size() && json[end] != '"') end += json[end] == '\\' ? 2 : 1;
        return json.substr(begin + 1, end - begin - 1);
    }
    while (end < json.size() && json[end] != ',' && json[end] != '}' && json[end] != ']') ++end;
    return json.substr(begin, end - begin);
}

inline double JsonNumber(const std::string& json, const std::string& key, std::size_t from = 0) {
    const auto raw = JsonRaw(json, key, from);
    return raw ? std::strtod(raw->c_str(), nullptr) : -12345.678;
}

}  // namespace orveltest
