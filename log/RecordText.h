// What an observer types for a group's NOAA number, classes and counted
// spots, and for an observation's seeing, read the one way for the log
// window's cells, orvel-cli's options and the columns of a drawing's CSV.
// Empty text is "none". A text of the right form can still make a record
// the log refuses (a letter that is no class): the record rules
// (ObservationProblem) judge the whole record after.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvel {

template <typename T>
struct TypedField {
    std::optional<T> Value;  // empty for empty text
    std::string Problem;     // why the text is not of the field's form; empty when it is
    bool Read() const { return Problem.empty(); }
};

// A whole number from 1 to 99999, NOAA's full number: 13615.
TypedField<int> NoaaRegionFromText(std::string_view text);
// One letter, in either case, given as a capital.
TypedField<char> ZurichFromText(std::string_view text);
// As written: a capital and two small letters.
TypedField<std::string> McIntoshFromText(std::string_view text);
// A whole number of 0 or more; how many a group may hold is the record
// rules' (MaxSpotsPerGroup).
TypedField<int> CountedSpotsFromText(std::string_view text);
// One of E, G, F, P (in either case) or 1 to 5.
TypedField<char> SeeingFromText(std::string_view text);

}  // namespace orvel
