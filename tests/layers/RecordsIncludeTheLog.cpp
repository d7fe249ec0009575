// Must not compile: the records are written for every layer, the log among
// them, and see none of them.
#include "log/LogFile.h"
