// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_start.h"

#include "platform/file_size_limit.h"

namespace tolvane {

std::optional<int> PrepareProgramStart() {
    // Q & A under ulimit -f: the exam's own failure message, not a silent end.
    TreatFileSizeLimitAsWriteFailure();
    return std::nullopt;
}

}  // namespace tolvane
