// `orvel-cli instant -`: many instants, one per CSV row (date and time, and
// lat and long when the header names them), each reduced as instant reduces
// one, with the card options applying to every row; one CSV row or one
// JSON line per instant, with instant's fields.
#pragma once

#include "cli/Commands.h"
#include "cli/DataFileWarnings.h"
#include "cli/OrderedWork.h"
#include "cli/Output.h"
#include "cli/RowsOutcome.h"
#include "reduction/CardReduction.h"

namespace orvelcli {

// `defaults` holds the card, the spot and the observer of a row that gives
// none; `format` is Csv or Json. The readouts' texts (instant --json's
// labels, AreaColor) come only `withTexts`: they cost more than the figures.
// Stops at the first bad row; what was written to `out` by then is for the
// caller to drop. The rows are reduced and written on `threads` threads
// (cli/OrderedWork.h), each with year tables like `years`, and come out in
// their order, the same text whatever the threads.
RowsOutcome WriteInstantRows(orvel::CsvReader& in, const orvel::CardInputs& defaults, Format format, bool withTexts,
                             TextSink& out, orvel::YearTables& years, DataFileWarnings* warnings,
                             std::size_t threads = StreamingThreads());

}  // namespace orvelcli
