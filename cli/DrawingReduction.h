// orvel-cli reduce: the rows of one drawing or many gathered into
// observations (the rows of one date and time) and groups, each observation
// reduced as the log reduces it (log/ObservationFigures.h) once its rows
// end, and written as a record per spot, per group and for the whole.
#pragma once

#include "cli/Commands.h"
#include "cli/DataFileWarnings.h"
#include "cli/OrderedWork.h"
#include "cli/Output.h"
#include "cli/RowsOutcome.h"
#include "log/Observation.h"

namespace orvelcli {

// The observer and the card hold for every observation. Stops at the first
// problem of the input; what was written to `out` by then is for the
// caller to drop. The observations are reduced and written on `threads`
// threads (cli/OrderedWork.h), each with year tables like `years`, and come
// out in their order, the same text whatever the threads.
RowsOutcome WriteReducedDrawing(orvel::CsvReader& in, const orvel::ObserverSite& site, const orvel::CardSetup& card,
                                Format format, TextSink& out, orvel::YearTables& years, DataFileWarnings* warnings,
                                std::size_t threads = StreamingThreads());

}  // namespace orvelcli
