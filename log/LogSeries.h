// The statements of the long series: a period's observations summed by
// month or year with the day's observation chosen in the query, and its
// groups' places streamed in order. Standard SQL over the read indexes of
// log/LogSchema.h, every value bound. The caller holds the transaction.
#pragma once

#include "log/LogFile.h"
#include "log/LogStore.h"

namespace orvel::logseries {

LogResult<std::vector<ObservingDaySums>> SumObservingDays(store::Connection& db, const LogDate& first,
                                                          const LogDate& last, SumsBy by);

LogResult<LogDone> ForEachGroupPlace(store::Connection& db, const LogDate& first, const LogDate& last,
                                     const std::function<void(const GroupPlace&)>& take);

LogResult<std::int64_t> CountGroupPlaces(store::Connection& db, const LogDate& first, const LogDate& last);

LogResult<LogExtent> Extent(store::Connection& db, const LogDate& first, const LogDate& last);

LogResult<std::vector<ObserverCount>> Counts(store::Connection& db, const LogDate& first, const LogDate& last);

}  // namespace orvel::logseries
