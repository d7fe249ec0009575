// A small writer for the JSON that orvel-cli prints.
#pragma once

#include <string>
#include <string_view>

namespace orvelcli {

class JsonWriter {
public:
    void BeginObject();
    void BeginObject(std::string_view key);  // an object as the value of `key`
    void EndObject();
    void BeginArray(std::string_view key);
    void EndArray();
    void Key(std::string_view key);
    void Value(double v);  // 17 significant digits; null for a value JSON cannot hold
    void Value(long long v);
    void Value(int v) { Value(static_cast<long long>(v)); }
    void Value(bool v);
    void Value(std::string_view v);
    void Value(const char* v) { Value(std::string_view(v)); }
    template <typename T>
    void Field(std::string_view key, T v) {
        Key(key);
        Value(v);
    }
    const std::string& Text() const { return out_; }

private:
    void Separate();
    std::string out_;
    bool first_ = true;
    bool afterKey_ = false;
};

std::string JsonQuote(std::string_view s);

}  // namespace orvelcli
