#include "records/TextTable.h"

#include <algorithm>

namespace orvel {

std::size_t DisplayWidth(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

void TextTable::Add(std::vector<std::string> cells) {
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
}

void TextTable::AppendTo(std::string& out, std::string_view indent) const {
    std::vector<std::size_t> width(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        width[c] = DisplayWidth(columns_[c].Header);
        for (const auto& row : rows_) width[c] = std::max(width[c], DisplayWidth(row[c]));
    }
    const auto line = [&](const auto& cellOf) {
        std::string text(indent);
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const std::string& cell = cellOf(c);
            const std::size_t pad = width[c] - DisplayWidth(cell);
            if (c > 0) text.append(Gap, ' ');
            if (columns_[c].Alignment == Align::Right) text.append(pad, ' ');
            text += cell;
            if (columns_[c].Alignment == Align::Left) text.append(pad, ' ');
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out += text;
        out += '\n';
    };
    line([&](std::size_t c) -> const std::string& { return columns_[c].Header; });
    for (const auto& row : rows_) line([&](std::size_t c) -> const std::string& { return row[c]; });
}

}  // namespace orvel
