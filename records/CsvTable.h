// CSV (RFC 4180): a header naming the columns, then one row per record.
// Records of several kinds share one header, the union of their fields,
// and a row leaves the columns of the other kinds empty. A field is quoted
// when it holds a comma, a quote or a line break (and, in the command
// line's style, when it starts or ends with a space); a null is an empty
// field; a number has the digits that read back as the same double.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "records/Record.h"

namespace orvel {

// Room for a double's shortest text (std::to_chars writes at most 24 bytes),
// kept whole so that a cached text can be copied at a fixed size.
inline constexpr int CsvNumberRoom = 32;

class CsvTable {
public:
    // Columns in the order that keeps every kind's fields in its own order
    // (the names in the order first met, each put off until the names that
    // come before it in some kind are placed).
    explicit CsvTable(CsvStyle style = CommandLineCsv) : style_(style) {}
    // The columns given, in their order; every kind's fields are among them.
    CsvTable(CsvStyle style, std::vector<std::string> columns);

    // Adds a kind of record, named by the fields of one of its records (the
    // lists in their order); every record of a kind has the same fields in
    // the same order. Returns the kind's number for AppendRow.
    int AddKind(std::initializer_list<const FieldList*> lists);
    int AddKind(const FieldList& fields, const FieldList* more = nullptr) {
        return more ? AddKind({&fields, more}) : AddKind({&fields});
    }

    void AppendHeader(std::string& out) const;
    void AppendRow(std::string& out, int kind, std::initializer_list<const FieldList*> lists) const;
    void AppendRow(std::string& out, int kind, const FieldList& fields, const FieldList* more = nullptr) const {
        if (more) AppendRow(out, kind, {&fields, more});
        else AppendRow(out, kind, {&fields});
    }

private:
    void Arrange();
    void MapKinds();
    // Each cell goes straight into row_, which is appended to the output
    // whole: no string grows field by field.
    char* Room(char* at, std::size_t bytes) const {
        const auto used = static_cast<std::size_t>(at - row_.data());
        return row_.size() - used >= bytes ? at : Grow(used, bytes);
    }
    char* Grow(std::size_t used, std::size_t bytes) const;
    char* PutValue(char* at, std::uint32_t column, const FieldValue& v) const;
    char* PutNumber(char* at, std::uint32_t column, double d) const;
    char* PutCell(char* at, std::size_t& next, std::size_t column, const FieldValue& v) const;
    char* PutLineEnd(char* at, std::size_t next) const;
    // The last number written in each column and, once it came again, its
    // text: the inputs that every row repeats (the observer, the card) are
    // formatted once, and the figures that change in every row are not
    // copied twice.
    struct LastNumber {
        double Value = 0.0;
        bool Seen = false;
        std::uint8_t Size = 0;  // 0: no text kept yet
        char Text[CsvNumberRoom];
    };
    CsvStyle style_;
    bool fixedColumns_ = false;
    mutable std::vector<LastNumber> last_;
    mutable std::string row_;
    mutable std::vector<const FieldValue*> cells_;  // a row of a kind whose fields are out of the columns' order
    std::vector<std::vector<std::string>> kindNames_;
    std::vector<std::string> columns_;
    std::vector<std::vector<std::uint32_t>> kindColumns_;  // the column of each field of a kind
    std::vector<bool> kindInOrder_;                        // its fields in the columns' order
};

// One field as it goes between commas, in the command line's style or another.
void AppendCsvField(std::string& out, const FieldValue& v, CsvStyle style = CommandLineCsv);
// A text as one field, quoted where the style wants it.
void AppendCsvText(std::string& out, std::string_view text, CsvStyle style);
// "\n" or "\r\n".
std::string_view LineEndText(LineEnd end);

}  // namespace orvel
