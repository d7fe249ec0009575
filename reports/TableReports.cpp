// Everything in the period as a table: one row per group and one per spot,
// each with its observation's fields first, by the names of
// log/RecordFields.h, after a `kind` of "group" or "spot". A group's rows
// come in the order of the log: its group row, then its spots' rows. A card
// of no groups (a spotless day, or one counted but not measured) is one row
// of kind "observation", its own fields alone; its Card field says which.
//
// CSV: a header row of every name (a group's and a spot's fields share
// `group` and `CMD`: the group's mean CMD on a group row, the spot's own on
// a spot row), a field of the other kind empty; RFC 4180 quoting and CRLF
// line ends; numbers in the shortest text that reads back as the same
// double; a null (a figure that could not be computed) empty.
//
// JSON: one array, one object per line with only its own kind's keys; a
// double always with a point or an exponent, so that it reads back as a
// double, bit for bit; null for null.
//
// Neither has room for notes: the rowSource field of each row says which
// figures came from the formulas.
#include <algorithm>
#include <string>

#include "log/RecordFields.h"
#include "records/CsvTable.h"
#include "records/JsonText.h"
#include "reports/ReportWriters.h"

namespace orvel {

namespace {

const std::string_view CsvLineEnd = LineEndText(ReportCsv.End);

// The names of the fields as RecordFields writes them, from a blank record.
struct FieldNames {
    std::vector<std::string_view> observation, group, spot;
};

const FieldNames& Names() {
    static const FieldNames names = [] {
        FieldNames n;
        const Observation o;
        const Group g;
        FieldList list;
        AppendObservationFields(o, ObservationFigures{}, list);
        for (const Field& f : list) n.observation.push_back(f.Name);
        list.clear();
        AppendGroupFields(g, GroupFigures{}, list);
        for (const Field& f : list) n.group.push_back(f.Name);
        list.clear();
        AppendSpotFields(g, LoggedSpot{}, SpotFigures{}, list);
        for (const Field& f : list) n.spot.push_back(f.Name);
        return n;
    }();
    return names;
}

enum class RowKind { Group, Spot, Observation };

const char* KindName(RowKind k) {
    switch (k) {
        case RowKind::Group: return "group";
        case RowKind::Spot: return "spot";
        case RowKind::Observation: return "observation";
    }
    return "group";
}

// The rows of the period, handed to `row` one at a time: each observation's
// own fields once (`observationStarts` is told when they change), then each
// group's or spot's fields after them.
template <typename ObservationFn, typename RowFn>
void ForEachRow(const ObservationList& inPeriod, ObservationFn&& observationStarts, RowFn&& row) {
    FieldList observation, own;
    for (const LoggedObservation* lo : inPeriod) {
        const Observation& o = lo->Record;
        observation.clear();
        AppendObservationFields(o, lo->Figures, observation);
        observationStarts(observation);
        own.clear();
        if (o.Groups.empty()) row(RowKind::Observation, own);
        for (std::size_t i = 0; i < o.Groups.size(); ++i) {
            const Group& g = o.Groups[i];
            own.clear();
            AppendGroupFields(g, lo->Figures.Groups[i], own);
            row(RowKind::Group, own);
            for (std::size_t k = 0; k < g.Spots.size(); ++k) {
                own.clear();
                AppendSpotFields(g, g.Spots[k], lo->Figures.Spots[i][k], own);
                row(RowKind::Spot, own);
            }
        }
    }
}

std::size_t RowCount(const ObservationList& inPeriod) {
    std::size_t rows = 0;
    for (const LoggedObservation* lo : inPeriod) {
        if (lo->Record.Groups.empty()) ++rows;
        for (const Group& g : lo->Record.Groups) rows += 1 + g.Spots.size();
    }
    return rows;
}

// Room for the whole text once its first row is written, so that it is not
// copied as it grows: the first row's length for every row, and a quarter
// more for the longer texts of later rows.
void ReserveLike(std::string& out, std::size_t firstRowLength, std::size_t rows) {
    out.reserve(out.size() + firstRowLength * rows / 4 * 5);
}

void AppendCsvValue(std::string& out, const FieldValue& v) { AppendCsvField(out, v, ReportCsv); }

void AppendJsonValue(std::string& out, const FieldValue& v) { orvel::AppendJsonValue(out, v, JsonDigits::Shortest); }

// The text ,"name": of each name of a list, written once.
std::vector<std::string> JsonKeys(const std::vector<std::string_view>& names) {
    std::vector<std::string> keys;
    for (std::string_view n : names) {
        std::string& k = keys.emplace_back(",");
        AppendJsonString(k, n);
        k += ':';
    }
    return keys;
}

// Each field as ,"name":value; `keys` as JsonKeys gives them for the names
// the list is expected to hold, in their order.
void AppendJsonFields(std::string& out, const FieldList& fields, const std::vector<std::string_view>& names,
                      const std::vector<std::string>& keys) {
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Field& f = fields[k];
        if (k < names.size() && names[k] == f.Name) {
            out += keys[k];
        } else {
            out += ',';
            AppendJsonString(out, f.Name);
            out += ':';
        }
        AppendJsonValue(out, f.Value);
    }
}

}  // namespace

std::string CsvReport(const ObservationList& inPeriod) {
    const FieldNames& names = Names();
    // The columns: the observation's, the group's, then the spot's not already
    // there. A group's or spot's field goes to the column of its name, past
    // the observation's.
    std::vector<std::string_view> own = names.group;
    std::vector<std::size_t> spotColumn;
    for (std::string_view n : names.spot) {
        const auto at = std::find(own.begin(), own.end(), n);
        spotColumn.push_back(at - own.begin());
        if (at == own.end()) own.push_back(n);
    }
    const auto columnOf = [&](RowKind kind, const FieldList& fields, std::size_t k) {
        // By the blank record's order where it holds, else by name.
        const std::vector<std::string_view>& expected = kind == RowKind::Group ? names.group : names.spot;
        if (k < expected.size() && expected[k] == fields[k].Name) return kind == RowKind::Group ? k : spotColumn[k];
        return static_cast<std::size_t>(std::find(own.begin(), own.end(), fields[k].Name) - own.begin());
    };

    std::string out = "kind";
    const std::vector<std::string_view>* headers[] = {&names.observation, &own};
    for (const std::vector<std::string_view>* list : headers)
        for (std::string_view c : *list) {
            out += ',';
            AppendCsvText(out, c, ReportCsv);
        }
    out += CsvLineEnd;

    // The observation's fields are always the same list (AppendObservationFields),
    // in the header's order.
    std::string observationCells;
    std::vector<const FieldValue*> cells(own.size());
    const std::size_t rows = RowCount(inPeriod), headerLength = out.size();
    std::size_t rowsWritten = 0;
    ForEachRow(
        inPeriod,
        [&](const FieldList& observation) {
            observationCells.clear();
            for (const Field& f : observation) {
                observationCells += ',';
                AppendCsvValue(observationCells, f.Value);
            }
        },
        [&](RowKind kind, const FieldList& fields) {
            std::fill(cells.begin(), cells.end(), nullptr);
            for (std::size_t k = 0; k < fields.size(); ++k) {
                const std::size_t c = columnOf(kind, fields, k);
                if (c < cells.size()) cells[c] = &fields[k].Value;
            }
            out += KindName(kind);
            out += observationCells;
            for (const FieldValue* v : cells) {
                out += ',';
                if (v) AppendCsvValue(out, *v);
            }
            out += CsvLineEnd;
            if (++rowsWritten == 1) ReserveLike(out, out.size() - headerLength, rows);
        });
    return out;
}

std::string JsonReport(const ObservationList& inPeriod) {
    const FieldNames& names = Names();
    static const std::vector<std::string> observationKeys = JsonKeys(names.observation),
                                          groupKeys = JsonKeys(names.group), spotKeys = JsonKeys(names.spot);
    std::string out = "[";
    std::string observationPart;
    constexpr std::size_t openingLength = 1;
    bool first = true;
    const std::size_t rows = RowCount(inPeriod);
    ForEachRow(
        inPeriod,
        [&](const FieldList& observation) {
            observationPart.clear();
            AppendJsonFields(observationPart, observation, names.observation, observationKeys);
        },
        [&](RowKind kind, const FieldList& fields) {
            out += first ? "\n{\"kind\":\"" : ",\n{\"kind\":\"";
            out += KindName(kind);
            out += '"';
            out += observationPart;
            if (kind == RowKind::Group) AppendJsonFields(out, fields, names.group, groupKeys);
            else if (kind == RowKind::Spot) AppendJsonFields(out, fields, names.spot, spotKeys);
            out += '}';
            if (first) ReserveLike(out, out.size() - openingLength, rows);
            first = false;
        });
    out += "\n]\n";
    return out;
}

}  // namespace orvel
