// orvel-cli's JSON lines are the records' (records/JsonText.h).
#pragma once

#include "records/JsonText.h"

namespace orvelcli {

using orvel::AppendJsonLine;
using orvel::AppendJsonTable;

}  // namespace orvelcli
