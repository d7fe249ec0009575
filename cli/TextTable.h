// orvel-cli's tables for people are the records' (records/TextTable.h).
#pragma once

#include "records/TextTable.h"

namespace orvelcli {

using orvel::DisplayWidth;
using orvel::TextTable;

}  // namespace orvelcli
