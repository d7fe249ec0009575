// Which of the later steps' tables and columns a log has. A log opened with
// only the older steps (as the tests open one) lacks them, and is read and
// written without them. They are read once, when the log is opened: an
// open log is at the version its steps lead to, and no later step takes a
// table or a column away.
#pragma once

namespace orvel::logrows {

struct LogTables {
    bool CountedColumns = false;  // a card counted but not measured (ObservationColumns' last four)
    bool ImageTable = false;      // the image an observation was measured from (ImageColumns)
};

}  // namespace orvel::logrows
