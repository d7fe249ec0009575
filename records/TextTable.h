// Columns for people: each column as wide as its widest cell, counted in
// characters of UTF-8 (a degree sign takes one place), numbers aligned on
// the right and words on the left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvel {

class TextTable {
public:
    enum class Align { Left, Right };
    struct Column {
        std::string Header;
        Align Alignment;
    };
    explicit TextTable(std::vector<Column> columns) : columns_(std::move(columns)) {}
    void Add(std::vector<std::string> cells);
    // The header and the rows, each line after `indent`, without trailing spaces.
    void AppendTo(std::string& out, std::string_view indent = "") const;

    static constexpr std::size_t Gap = 3;  // spaces between columns

private:
    std::vector<Column> columns_;
    std::vector<std::vector<std::string>> rows_;
};

// Characters as seen on screen: UTF-8 continuation bytes take no room.
std::size_t DisplayWidth(std::string_view text);

}  // namespace orvel
