// The rows an observation is kept in: one in `observation` with its inputs
// and figures, one per group in `sunspot_group`, one per spot in `spot`.
// Written from an observation and its figures, read back into both to the
// bit. The caller holds the transaction.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "log/LogRecords.h"
#include "log/LogError.h"
#include "log/LogStore.h"
#include "log/LogTables.h"

namespace orvel::logrows {

// The observations a load takes.
struct Selection {
    enum class By { Id, Instant, Month } Kind = By::Id;
    std::int64_t Id = 0;
    UTInstant Instant;  // Month: its year and month
};

// What the log's tables hold of the later steps', read when it is opened.
Result<LogTables, LogError> ReadLogTables(store::Connection& db);

// In the order of their instants, each with its groups and spots in their
// order. The readouts texts are made again from the figures.
Result<std::vector<LoggedObservation>, LogError> LoadObservations(store::Connection& db, const LogTables& tables,
                                                           const Selection& which);

// The observation at the instant that a record of `observer` there is:
// the observer's own (a log keeps one per observer and instant), or else
// the only one at the instant when it or `observer` has no code, since an
// observer's own log is one observer's whether the code is given or not.
// None where the instant holds only other observers' (a section's log).
Result<std::optional<std::int64_t>, LogError> ObservationIdAt(store::Connection& db, const std::string& observer,
                                                       const UTInstant& t);

// The observation that holds the group or the spot.
Result<std::optional<std::int64_t>, LogError> ObservationOfGroup(store::Connection& db, std::int64_t groupId);
Result<std::optional<std::int64_t>, LogError> ObservationOfSpot(store::Connection& db, std::int64_t spotId);

// Writes the observation in place of observation `id`, or as a new one when
// `id` is 0. The ids its groups and spots carry are kept where they were
// this observation's; the others get new ones. Gives the observation as
// stored, with its ids.
Result<LoggedObservation, LogError> WriteObservation(store::Connection& db, const LogTables& tables, std::int64_t id,
                                              const Observation& o, const ObservationFigures& figures);

// What adding one spot to a stored card reads and writes, so that it costs
// what the spot costs, not what the card holds.
//
// The observation's own row, without its groups; NotFound when there is none.
Result<LoggedObservation, LogError> LoadObservationRow(store::Connection& db, const LogTables& tables, std::int64_t id);

// A group of a stored observation, with its spots and their figures.
struct StoredGroup {
    Group Record;
    GroupFigures Figures;
    std::vector<SpotFigures> Spots;
    int NextSpotSeq = 0;  // the place a spot added to it takes
};
// The group numbered `number` of the observation (whose card gives the
// spots' texts), or nothing when it has none.
Result<std::optional<StoredGroup>, LogError> LoadGroup(store::Connection& db, std::int64_t observationId, int number,
                                                const CardSetup& card);

// What the observation's numbers are summed from: each group's counted
// spots and hemisphere.
struct GroupTally {
    std::int64_t Id = 0;
    int Seq = 0;
    GroupFigures Figures;  // its Spots and Hemisphere only
};
Result<std::vector<GroupTally>, LogError> GroupTallies(store::Connection& db, std::int64_t observationId);

// A new group row; gives its id.
Result<std::int64_t, LogError> InsertGroup(store::Connection& db, std::int64_t observationId, int seq, const Group& g,
                                    const GroupFigures& f);
// A group's figures replaced.
Result<Done, LogError> UpdateGroupFigures(store::Connection& db, std::int64_t groupId, const GroupFigures& f);
// A new spot row; gives its id.
Result<std::int64_t, LogError> InsertSpot(store::Connection& db, std::int64_t groupId, int seq, const SpotMeasure& spot,
                                   const SpotFigures& f);
// An observation's sunspot numbers replaced.
Result<Done, LogError> UpdateNumbers(store::Connection& db, std::int64_t observationId, const SunspotNumbers& n);

// False when there was no such observation, or (on a section's server)
// when it is another observer's. Its groups and spots go with it.
Result<bool, LogError> DeleteObservation(store::Connection& db, std::int64_t id);
Result<bool, LogError> HasObservation(store::Connection& db, std::int64_t id);

// Observations stored by another log, written as they are under new ids,
// many rows a statement. Each observer's instant must be new to the log.
Result<std::size_t, LogError> InsertStoredObservations(store::Connection& db, const LogTables& tables,
                                                 const std::vector<LoggedObservation>& records);

// The observer's observations of the days, with their groups and spots;
// gives how many.
Result<std::size_t, LogError> DeleteObserversDays(store::Connection& db, const std::string& observer, const CalendarDate& first,
                                           const CalendarDate& last);

// Newest first.
Result<std::vector<ObservationSummary>, LogError> ListObservations(store::Connection& db, const LogTables& tables,
                                                            const CalendarDate& first, const CalendarDate& last);

}  // namespace orvel::logrows
