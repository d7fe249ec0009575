// One writer of records for every command and report: a command describes
// its records' fields (and, for people, the columns they are shown in), and
// the records come out as CSV, as JSON lines or as a text table, the same
// way everywhere.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/CsvTable.h"
#include "records/JsonText.h"
#include "records/Record.h"
#include "records/TextTable.h"

namespace orvel {

// Records written as they come, a kind at a time: CSV rows under one
// header of all the kinds' fields, or JSON lines. A record may carry a
// second list, the readouts' texts: in CSV its fields follow the record's,
// in JSON they are an object under "labels".
class RecordWriter {
public:
    explicit RecordWriter(RecordFormat format, CsvStyle csv = CommandLineCsv) : format_(format), table_(csv) {}

    RecordFormat Format() const { return format_; }
    // A kind of record, by the fields of one of its records; its number
    // for Append.
    int AddKind(const FieldList& fields, const FieldList* labels = nullptr) {
        return format_ == RecordFormat::Csv ? table_.AddKind(fields, labels) : 0;
    }
    // CSV's header, once the kinds are known; nothing for JSON.
    void AppendHeader(std::string& out) const {
        if (format_ == RecordFormat::Csv) table_.AppendHeader(out);
    }
    void Append(std::string& out, int kind, const FieldList& fields, const FieldList* labels = nullptr) const {
        if (format_ == RecordFormat::Csv) table_.AppendRow(out, kind, fields, labels);
        else AppendJsonLine(out, fields, labels);
    }

private:
    RecordFormat format_;
    CsvTable table_;
};

// A field as a cell for people: a text as it is, a whole number in
// digits, a number with `decimals` decimals, a truth as "yes" or "no", a
// null as nothing.
std::string FieldText(const FieldValue& v, int decimals = 1);

// A column of the text table: its header, its side, and its cell of a
// record: the field named `Field` as FieldText writes it, or what `Cell`
// makes of the record.
struct TextColumn {
    std::string Header;
    TextTable::Align Side = TextTable::Align::Right;
    std::string_view Field;
    std::function<std::string(const FieldList&)> Cell = {};
};

// Records of one kind (the same fields in the same order), with the
// columns they are shown in for people.
struct RecordTable {
    std::vector<FieldList> Rows;
    std::vector<TextColumn> Columns;
    std::string_view Indent = {};  // before each line of the text table
    CsvStyle Csv = CommandLineCsv;
};

// The records in `format`: CSV's header and a row each (nothing at all for
// no records), a JSON object a line, or the text table's header and rows.
void WriteRecords(RecordFormat format, const RecordTable& table, std::string& out);

}  // namespace orvel
