#include "records/CsvTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace orvel {

namespace {

// The shortest text that reads back as the same double, fixed or
// scientific, whichever is shorter: std::to_chars, the library's own.
char* ShortestText(double d, char* at) { return std::to_chars(at, at + CsvNumberRoom, d).ptr; }

bool NeedsQuotes(std::string_view s, bool edgeSpaces) {
    if (s.empty()) return false;
    if (edgeSpaces && (s.front() == ' ' || s.back() == ' ')) return true;
    for (const char c : s)
        if (c == ',' || c == '"' || c == '\n' || c == '\r') return true;
    return false;
}

void AppendText(std::string& out, std::string_view s, bool edgeSpaces) {
    if (!NeedsQuotes(s, edgeSpaces)) {
        out += s;
        return;
    }
    out += '"';
    for (const char c : s) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The commas before the cell of `column` when the cells before `next` are written.
std::size_t CommasBefore(std::size_t column, std::size_t next) { return column - next + (next > 0 ? 1 : 0); }

}  // namespace

std::string_view LineEndText(LineEnd end) { return end == LineEnd::CrLf ? "\r\n" : "\n"; }

void AppendCsvText(std::string& out, std::string_view text, CsvStyle style) {
    AppendText(out, text, style.QuoteEdgeSpaces);
}

void AppendCsvField(std::string& out, const FieldValue& v, CsvStyle style) {
    char buf[32];
    switch (v.index()) {
        case 0: return;  // null
        case 1: out += std::get<bool>(v) ? "true" : "false"; return;
        case 2: {
            const auto r = std::to_chars(buf, buf + sizeof buf, std::get<std::int64_t>(v));
            out.append(buf, r.ptr);
            return;
        }
        case 3: {
            const double d = std::get<double>(v);
            if (!std::isfinite(d)) return;
            char text[CsvNumberRoom];
            out.append(text, ShortestText(d, text));
            return;
        }
        default: AppendText(out, std::get<std::string>(v), style.QuoteEdgeSpaces); return;
    }
}

CsvTable::CsvTable(CsvStyle style, std::vector<std::string> columns)
    : style_(style), fixedColumns_(true), columns_(std::move(columns)) {
    last_.assign(columns_.size(), LastNumber{});
}

int CsvTable::AddKind(std::initializer_list<const FieldList*> lists) {
    std::vector<std::string> names;
    for (const FieldList* list : lists)
        for (const Field& f : *list) names.emplace_back(f.Name);
    kindNames_.push_back(std::move(names));
    if (!fixedColumns_) Arrange();
    MapKinds();
    return static_cast<int>(kindNames_.size()) - 1;
}

void CsvTable::Arrange() {
    std::vector<std::string> names;
    std::map<std::string, std::size_t> index;
    for (const auto& kind : kindNames_)
        for (const std::string& n : kind)
            if (index.emplace(n, names.size()).second) names.push_back(n);
    std::vector<std::vector<std::size_t>> after(names.size());
    std::vector<int> before(names.size(), 0);
    for (const auto& kind : kindNames_) {
        for (std::size_t i = 1; i < kind.size(); ++i) {
            after[index[kind[i - 1]]].push_back(index[kind[i]]);
            ++before[index[kind[i]]];
        }
    }
    columns_.clear();
    std::vector<bool> placed(names.size(), false);
    while (columns_.size() < names.size()) {
        std::size_t pick = names.size();
        for (std::size_t i = 0; i < names.size() && pick == names.size(); ++i)
            if (!placed[i] && before[i] == 0) pick = i;
        if (pick == names.size()) throw std::logic_error("two kinds of record order their fields differently");
        placed[pick] = true;
        columns_.push_back(names[pick]);
        for (const std::size_t j : after[pick]) --before[j];
    }
    last_.assign(columns_.size(), LastNumber{});
}

void CsvTable::MapKinds() {
    std::map<std::string, std::uint32_t> column;
    for (std::size_t i = 0; i < columns_.size(); ++i) column[columns_[i]] = static_cast<std::uint32_t>(i);
    kindColumns_.clear();
    kindInOrder_.clear();
    for (const auto& kind : kindNames_) {
        std::vector<std::uint32_t>& c = kindColumns_.emplace_back();
        for (const std::string& n : kind) {
            const auto at = column.find(n);
            if (at == column.end()) throw std::logic_error("a kind of record names a field of no column");
            c.push_back(at->second);
        }
        bool inOrder = true;
        for (std::size_t i = 1; i < c.size(); ++i) inOrder = inOrder && c[i] > c[i - 1];
        std::vector<std::uint32_t> sorted = c;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            throw std::logic_error("a kind of record names a field twice");
        if (!inOrder && !fixedColumns_) throw std::logic_error("a kind of record out of the columns' order");
        kindInOrder_.push_back(inOrder);
    }
}

char* CsvTable::Grow(std::size_t used, std::size_t bytes) const {
    row_.resize(std::max(2 * row_.size(), used + bytes + 256));
    return row_.data() + used;
}

char* CsvTable::PutNumber(char* at, std::uint32_t column, double d) const {
    LastNumber& last = last_[column];
    // Compared as bits: -0.0 and 0.0 are written differently.
    if (last.Seen && std::memcmp(&last.Value, &d, sizeof(double)) == 0) {
        if (last.Size == 0) last.Size = static_cast<std::uint8_t>(ShortestText(d, last.Text) - last.Text);
        std::memcpy(at, last.Text, sizeof last.Text);  // a whole, fixed size: the room is there
        return at + last.Size;
    }
    last.Value = d;
    last.Seen = true;
    last.Size = 0;
    return ShortestText(d, at);
}

char* CsvTable::PutValue(char* at, std::uint32_t column, const FieldValue& v) const {
    switch (v.index()) {
        case 0: return at;  // null
        case 1: {
            const bool b = std::get<bool>(v);
            std::memcpy(at, b ? "true" : "false", b ? 4 : 5);
            return at + (b ? 4 : 5);
        }
        case 2: return std::to_chars(at, at + 24, std::get<std::int64_t>(v)).ptr;
        case 3: {
            const double d = std::get<double>(v);
            return std::isfinite(d) ? PutNumber(at, column, d) : at;
        }
        default: {
            const std::string& text = std::get<std::string>(v);
            // Room for every character doubled and the quotes.
            at = Room(at, 2 * text.size() + 2);
            if (!NeedsQuotes(text, style_.QuoteEdgeSpaces)) {
                std::memcpy(at, text.data(), text.size());
                return at + text.size();
            }
            *at++ = '"';
            for (const char c : text) {
                if (c == '"') *at++ = '"';
                *at++ = c;
            }
            *at++ = '"';
            return at;
        }
    }
}

// Room for any cell but a text, and its comma; a text makes its own.
char* CsvTable::PutCell(char* at, std::size_t& next, std::size_t column, const FieldValue& v) const {
    constexpr std::size_t CellRoom = CsvNumberRoom + 1;
    const std::size_t commas = CommasBefore(column, next);
    at = Room(at, commas + CellRoom);
    // Mostly one comma, or none: not worth a call to memset.
    if (commas == 1) {
        *at++ = ',';
    } else if (commas > 1) {
        std::memset(at, ',', commas);
        at += commas;
    }
    at = PutValue(at, static_cast<std::uint32_t>(column), v);
    next = column + 1;
    return at;
}

char* CsvTable::PutLineEnd(char* at, std::size_t next) const {
    const std::size_t trailing = next < columns_.size() ? CommasBefore(columns_.size(), next) - 1 : 0;
    const std::string_view end = LineEndText(style_.End);
    at = Room(at, trailing + end.size());
    std::memset(at, ',', trailing);
    at += trailing;
    std::memcpy(at, end.data(), end.size());
    return at + end.size();
}

void CsvTable::AppendHeader(std::string& out) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (i > 0) out += ',';
        AppendText(out, columns_[i], style_.QuoteEdgeSpaces);
    }
    out += LineEndText(style_.End);
}

void CsvTable::AppendRow(std::string& out, int kind, std::initializer_list<const FieldList*> lists) const {
    const std::vector<std::uint32_t>& columns = kindColumns_[static_cast<std::size_t>(kind)];
    std::size_t count = 0;
    for (const FieldList* list : lists) count += list->size();
    if (count != columns.size()) throw std::logic_error("a record of another kind's fields");
    char* at = row_.data();
    std::size_t next = 0, i = 0;
    if (kindInOrder_[static_cast<std::size_t>(kind)]) {
        for (const FieldList* list : lists)
            for (const Field& f : *list) at = PutCell(at, next, columns[i++], f.Value);
    } else {
        // Out of the columns' order: each value to its column first.
        cells_.assign(columns_.size(), nullptr);
        for (const FieldList* list : lists)
            for (const Field& f : *list) cells_[columns[i++]] = &f.Value;
        for (std::size_t c = 0; c < cells_.size(); ++c)
            if (cells_[c]) at = PutCell(at, next, c, *cells_[c]);
    }
    at = PutLineEnd(at, next);
    out.append(row_.data(), static_cast<std::size_t>(at - row_.data()));
}

}  // namespace orvel
