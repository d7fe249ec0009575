// orvel-cli's CSV is the records' (records/CsvTable.h), in the command line's style.
#pragma once

#include "records/CsvTable.h"

namespace orvelcli {

using orvel::CsvTable;

}  // namespace orvelcli
