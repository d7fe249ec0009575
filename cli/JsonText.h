// JSON as orvel-cli writes it: one object per record, each number with the
// digits that read back as the same double, and a figure that could not be
// computed (or is not finite) as null. The text is nlohmann-json's compact
// dump of the record, byte for byte: its own number formatting and, for a
// text of anything but plain printable ASCII, its own escaping; the
// objects themselves are written straight into the line, since building a
// json value of every record costs three times what writing it does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "log/RecordFields.h"

namespace orvelcli {

// One line: the object of `fields`, with the object of `labels` under
// "labels" when there are labels.
void AppendJsonLine(std::string& out, const orvel::FieldList& fields, const orvel::FieldList* labels = nullptr);

// One line: the object of `fields` with an array under `rowsKey` holding
// the object of each row.
void AppendJsonTable(std::string& out, const orvel::FieldList& fields, std::string_view rowsKey,
                     const std::vector<orvel::FieldList>& rows);

}  // namespace orvelcli
