// SPDX-License-Identifier: GPL-3.0-or-later
// --export moodle|gift|qti: an exam set for a learning platform written as
// one file without a window: --cases N random trial cases within the trial
// options' defaults, from --seed S (a random seed, printed, when none is
// given), asking the --parts chosen. The file appears whole or not at all.
#pragma once

#include "cli/command_line_mode.h"

namespace tolvane {

// The file could not be written: a message on the standard error.
inline constexpr int kExitExportFailed = 1;

CommandLineMode ExportMode();

}  // namespace tolvane
