#include "cli/DrawingReduction.h"

#include "cli/DrawingRows.h"
#include "cli/ObservationRecords.h"
#include "cli/OrderedWork.h"
#include "log/ObservationFigures.h"

namespace orvelcli {

namespace {

// Observations reduced and written a batch at a time, of about this many
// spots; an observation is never split.
constexpr std::size_t BatchSpots = 128;

struct DrawingBatch {
    std::vector<orvel::Observation> Cards;
    std::vector<SpotLines> Lines;
    std::size_t Spots = 0;
    // What the loads of the years found, where they found a problem.
    std::vector<std::pair<int, orvel::YearLoadReport>> Loads;
};

// A thread's reduction and writing: year tables and records of its own.
struct DrawingWriter {
    orvel::YearTables Years;
    ObservationRecords Records;

    void Do(DrawingBatch& batch, std::string& text) {
        for (std::size_t i = 0; i < batch.Cards.size(); ++i) {
            const orvel::ObservationFigures f = orvel::ReduceObservation(batch.Cards[i], Years);
            Records.Append(text, batch.Cards[i], f, &batch.Lines[i]);
        }
        batch.Loads.clear();
        Years.ForEachHeld([&batch](const orvel::LoadedYear& y) {
            if (y.Report().Problem != orvel::DataFileProblem::None) batch.Loads.emplace_back(y.Table().TableYear, y.Report());
        });
    }
};

}  // namespace

RowsOutcome WriteReducedDrawing(orvel::CsvReader& in, const orvel::ObserverSite& site, const orvel::CardSetup& card,
                                Format format, TextSink& out, orvel::YearTables& years, DataFileWarnings* warnings,
                                std::size_t threads) {
    {
        // The CSV header, once.
        std::string header;
        const ObservationRecords records(format, ObservationRecords::Origin::Input, header);
        if (!header.empty() && !out.Take(header)) return {RowsOutcome::Kind::WriteFailed, {}};
    }
    const orvel::PreciseRowSource& precise = years.PreciseRows();
    OrderedWork<DrawingBatch, DrawingWriter> work(threads, [&] {
        std::string header;  // each thread's records name the same columns; the header is written above
        return DrawingWriter{orvel::YearTables(precise),
                             ObservationRecords(format, ObservationRecords::Origin::Input, header)};
    });
    const auto take = [&](DrawingBatch& batch, std::string& written) {
        if (warnings)
            for (const auto& [year, report] : batch.Loads) warnings->Note(year, report);
        return out.Take(written);
    };

    orvel::Observation blank;
    blank.Site = site;
    blank.Card = card;
    DrawingObservations observations(blank);
    DrawingBatch batch;
    const RowsOutcome r = observations.ReadAll(in, [&](const orvel::Observation& o, const SpotLines& lines) {
        batch.Cards.push_back(o);
        batch.Lines.push_back(lines);
        for (const orvel::Group& g : o.Groups) batch.Spots += g.Spots.size() + 1;
        if (batch.Spots < BatchSpots) return true;
        const bool given = work.Give(std::move(batch), take);
        batch = DrawingBatch();
        return given;
    });
    if (r.What != RowsOutcome::Kind::Done) return r;
    if (!batch.Cards.empty() && !work.Give(std::move(batch), take)) return {RowsOutcome::Kind::WriteFailed, {}};
    if (!work.Finish(take)) return {RowsOutcome::Kind::WriteFailed, {}};
    return {};
}

}  // namespace orvelcli
