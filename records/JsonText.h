// JSON as the program writes it: one object per record, each number with
// digits that read back as the same double, a figure that could not be
// computed (or is not finite) as null, and texts as nlohmann-json escapes
// them. The objects are written straight into the text, since building a
// json value of every record costs three times what writing it does.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "records/Record.h"

namespace orvel {

// The digits of a number. Both read back as the same double; they differ
// in the last digits of a few numbers in a thousand, and the outputs
// written by each keep theirs.
enum class JsonDigits {
    // nlohmann-json's own (Grisu2), as its dump writes them: "2.0" for a
    // whole number, an exponent from 1e15 and below 1e-4. orvel-cli's.
    Library,
    // The shortest that reads back (std::to_chars), with ".0" on a number
    // that has neither a point nor an exponent. The json report's.
    Shortest,
};

// One line: the object of `fields`, with the object of `labels` under
// "labels" when there are labels.
void AppendJsonLine(std::string& out, const FieldList& fields, const FieldList* labels = nullptr);

// One line: the object of `fields` with an array under `rowsKey` holding
// the object of each row.
void AppendJsonTable(std::string& out, const FieldList& fields, std::string_view rowsKey,
                     const std::vector<FieldList>& rows);

// The members of the lists, in their order, as one object, without a line end.
void AppendJsonObject(std::string& out, std::initializer_list<const FieldList*> lists, JsonDigits digits);

// A text as a JSON string, quotes and escapes included.
void AppendJsonString(std::string& out, std::string_view text);
// One value: a number with the digits given, a null, a text as a string.
void AppendJsonValue(std::string& out, const FieldValue& v, JsonDigits digits);

}  // namespace orvel
