// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_size_limit.h"

#include <csignal>

namespace tolvane {

void TreatFileSizeLimitAsWriteFailure() {
#if defined(SIGXFSZ)
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace tolvane
