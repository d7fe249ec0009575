// An observation and its figures as orvel-cli writes them, for reduce and
// for what the log holds (log show): a record per spot, per group and for
// the whole, in CSV (one header, a kind column) or JSON lines (a kind key),
// or a table for people.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/CsvText.h"
#include "log/ObservationFigures.h"
#include "log/RecordFields.h"

namespace orvelcli {

// The input line of each spot, group by group, as in Observation::Groups.
using SpotLines = std::vector<std::vector<std::int64_t>>;
// Each spot's place in the image it was measured from, pixels (x, y).
using SpotPixels = std::vector<std::vector<std::array<double, 2>>>;

class ObservationRecords {
public:
    // Where the records come from: the input lines of reduce, the log,
    // whose records carry their ids instead, or an image, whose spots carry
    // their pixels.
    enum class Origin { Input, Log, Image };

    // Appends the CSV header to `out` when the format is CSV. A `leading`
    // record (the image's fit, of kind `leadingKind`) comes first, as its
    // own kind of record in CSV and JSON; the text is the caller's.
    ObservationRecords(Format format, Origin origin, std::string& out, const orvel::FieldList* leading = nullptr);

    // `lines` for Origin::Input.
    void Append(std::string& out, const orvel::Observation& o, const orvel::ObservationFigures& f,
                const SpotLines* lines = nullptr);
    // For Origin::Image.
    void Append(std::string& out, const orvel::Observation& o, const orvel::ObservationFigures& f,
                const SpotPixels& pixels);

private:
    void SpotRecord(const orvel::Observation& o, const orvel::Group& g, const orvel::LoggedSpot& s,
                    const orvel::SpotFigures& f, std::int64_t line, const std::array<double, 2>* pixel = nullptr);
    void AppendRecords(std::string& out, const orvel::Observation& o, const orvel::ObservationFigures& f,
                       const SpotLines* lines, const SpotPixels* pixels);
    void GroupRecord(const orvel::Observation& o, const orvel::Group& g, const orvel::GroupFigures& f);
    void ObservationRecord(const orvel::Observation& o, const orvel::ObservationFigures& f);
    void Write(std::string& out, int kind);
    void AppendText(std::string& out, const orvel::Observation& o, const orvel::ObservationFigures& f,
                    const SpotLines* lines, const SpotPixels* pixels) const;

    Format format_;
    Origin origin_;
    CsvTable table_;
    int spotKind_ = 0, groupKind_ = 0, observationKind_ = 0, leadingKind_ = 0;
    orvel::FieldList fields_;
    char date_[10] = {}, time_[8] = {};
};

}  // namespace orvelcli
