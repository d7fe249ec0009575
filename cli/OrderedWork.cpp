#include "cli/OrderedWork.h"

#include <algorithm>

namespace orvelcli {

std::size_t StreamingThreads() {
    const std::size_t cores = std::thread::hardware_concurrency();
    return cores <= 1 ? 0 : std::min<std::size_t>(cores - 1, 4);
}

}  // namespace orvelcli
