#include "records/WriteRecords.h"

#include "foundation/FixedText.h"

namespace orvel {

std::string FieldText(const FieldValue& v, int decimals) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return FixedDecimals(*d, decimals);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "yes" : "no";
    return "";
}

void WriteRecords(RecordFormat format, const RecordTable& table, std::string& out) {
    switch (format) {
        case RecordFormat::Csv: {
            if (table.Rows.empty()) return;
            CsvTable csv(table.Csv);
            const int kind = csv.AddKind(table.Rows.front());
            csv.AppendHeader(out);
            for (const FieldList& row : table.Rows) csv.AppendRow(out, kind, row);
            return;
        }
        case RecordFormat::Json:
            for (const FieldList& row : table.Rows) AppendJsonLine(out, row);
            return;
        case RecordFormat::Text: {
            std::vector<TextTable::Column> columns;
            for (const TextColumn& c : table.Columns) columns.push_back({c.Header, c.Side});
            TextTable text(std::move(columns));
            for (const FieldList& row : table.Rows) {
                std::vector<std::string> cells;
                for (const TextColumn& c : table.Columns)
                    cells.push_back(c.Cell ? c.Cell(row) : FieldText(FieldNamed(row, c.Field)));
                text.Add(std::move(cells));
            }
            text.AppendTo(out, table.Indent);
            return;
        }
    }
}

const FieldValue& FieldNamed(const FieldList& fields, std::string_view name) {
    static const FieldValue none;
    for (const Field& f : fields)
        if (f.Name == name) return f.Value;
    return none;
}

}  // namespace orvel
