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
    std::vector<FieldList> Rows = {};
    std::vector<TextColumn> Columns = {};
    std::string_view Indent = {};  // before each line of the text table
    CsvStyle Csv = CommandLineCsv;
};

// The records in `format`: CSV's header and a row each (nothing at all for
// no records), a JSON object a line, or the text table's header and rows.
void WriteRecords(RecordFormat format, const RecordTable& table, std::string& out);

}  // namespace orvel
