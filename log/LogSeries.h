// The statements of the long series: a period's observations summed by
// month or year with the day's observation chosen in the query, and its
// groups' places streamed in order. Standard SQL over the read indexes of
// log/LogSchema.h, every value bound. The caller holds the transaction.
#pragma once

#include "log/LogRecords.h"
#include "log/LogError.h"
#include "log/LogStore.h"
#include "log/LogTables.h"

namespace orvel::logseries {

// Damage a statement meets is told as a whole load of the observations
// tells it, from the log's `tables`.
Result<std::vector<ObservingDaySums>, LogError> SumObservingDays(store::Connection& db, const logrows::LogTables& tables,
                                                          const CalendarDate& first, const CalendarDate& last, SumsBy by);

Result<Done, LogError> ForEachGroupPlace(store::Connection& db, const logrows::LogTables& tables, const CalendarDate& first,
                                     const CalendarDate& last, const std::function<void(const GroupPlace&)>& take);

Result<std::int64_t, LogError> CountGroupPlaces(store::Connection& db, const CalendarDate& first, const CalendarDate& last);

Result<LogExtent, LogError> Extent(store::Connection& db, const CalendarDate& first, const CalendarDate& last);

Result<std::vector<ObserverCount>, LogError> Counts(store::Connection& db, const logrows::LogTables& tables,
                                             const CalendarDate& first, const CalendarDate& last);

}  // namespace orvel::logseries
