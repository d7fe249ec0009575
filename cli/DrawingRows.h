// The rows of a drawing as reduce reads them, a spot per row: the
// observation's date and time, the group's number, the spot's x, y and
// squares, and on any one row of a group its counted spots, its NOAA
// number, its Zurich and McIntosh classes and, for a group with no spot on
// the disk, its hemisphere. A card counted but not measured is one row of
// its counts (gN, fN, gS, fS) and a spotless day one row marked spotless,
// each with no group and no spot.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/CsvInput.h"
#include "cli/ObservationRecords.h"
#include "cli/RowsOutcome.h"
#include "log/Observation.h"

namespace orvelcli {

struct DrawingRow {
    std::int64_t Line = 0;
    orvel::UTInstant Instant;
    int Group = 0;
    // A row of a whole card, without a group: its counts, or none at all.
    std::optional<orvel::CountedCard> Counts;
    bool Spotless = false;
    // Empty when x, y and squares are all empty: a group counted but not measured.
    std::optional<orvel::SpotMeasure> Spot;
    std::optional<int> Spots;
    std::optional<orvel::Hemisphere> Hemisphere;
    std::optional<int> Noaa;
    std::optional<char> Zurich;
    std::optional<std::string> McIntosh;
};

// The columns, in the order of their numbers below; the first six are required.
enum DrawingColumn : std::size_t { DateColumn, TimeColumn, GroupColumn, XColumn, YColumn, SquaresColumn,
                                   SpotsColumn, HemisphereColumn, NoaaColumn, ZurichColumn, McIntoshColumn,
                                   NorthGroupsColumn, NorthSpotsColumn, SouthGroupsColumn, SouthSpotsColumn,
                                   SpotlessColumn };
inline constexpr std::size_t DrawingColumns = SpotlessColumn + 1;

class DrawingReader {
public:
    explicit DrawingReader(orvel::CsvReader& in);
    enum class Result { Row, End, Bad, ReadFailed };
    // The header first, then a row at a time; Bad sets `error`.
    Result Next(DrawingRow& row, InputError& error);
    const std::string& ColumnName(std::size_t column) const { return header_.Name(column); }

private:
    Result Bad(InputError& error, std::size_t column, std::string message) const;
    orvel::CsvReader& in_;
    InputHeader header_;
    bool started_ = false;
    int field_[DrawingColumns] = {};
};

// The rows gathered into observations (the rows of one date and time, which
// follow one another) and their groups (the rows of one number, in any
// order), each checked as the log checks a record once its rows end.
class DrawingObservations {
public:
    // Takes a complete observation and the input line of each spot; false
    // stops the reading (the output failed).
    using Complete = std::function<bool(const orvel::Observation&, const SpotLines&)>;

    // `blank` gives every observation its site, card, observer and seeing.
    explicit DrawingObservations(const orvel::Observation& blank) : observation_(blank) {}

    // Reads every row of `in`, handing each observation over as its rows end.
    RowsOutcome ReadAll(orvel::CsvReader& in, const Complete& complete);

private:
    std::optional<InputError> Add(const DrawingRow& row, const Complete& complete, bool& stopped);
    std::optional<InputError> Finish(const Complete& complete, bool& stopped);
    void Start(const DrawingRow& row, std::uint64_t key);
    std::size_t GroupOf(int number);

    // Where the rows of a group were, for the messages.
    struct GroupLines {
        std::int64_t SpotsLine = 0;       // the line that gave the counted spots
        std::int64_t HemisphereLine = 0;  // and the hemisphere
        std::int64_t NoaaLine = 0, ZurichLine = 0, McIntoshLine = 0;
    };
    std::int64_t wholeCardLine_ = 0;  // the line of the counts or of the spotless mark

    orvel::Observation observation_;
    bool open_ = false;
    std::uint64_t key_ = 0;
    std::int64_t firstLine_ = 0;
    std::size_t measuredSpots_ = 0;  // of the observation, so far
    SpotLines spotLines_;
    std::vector<GroupLines> lines_;
    std::unordered_map<int, std::size_t> groupIndex_;
    std::vector<orvel::Group> spare_;
    // The observations already handed over, to refuse one whose rows come
    // back: 8 bytes each while they come in order of time, as they mostly do.
    std::vector<std::uint64_t> ordered_;
    std::unordered_set<std::uint64_t> others_;
};

}  // namespace orvelcli
