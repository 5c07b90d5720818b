// SPDX-License-Identifier: GPL-3.0-or-later
// A file that reaches the process's file-size limit (ulimit -f) is a failed
// write, not the end of the program.
#pragma once

namespace tolvane {

// From now on a write beyond the limit fails with EFBIG, so that the
// writer's own failure handling runs and what was written so far is kept;
// by default SIGXFSZ would end the program without a word. Nothing to do
// where the signal does not exist.
void TreatFileSizeLimitAsWriteFailure();

}  // namespace tolvane
