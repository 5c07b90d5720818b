// SPDX-License-Identifier: GPL-3.0-or-later
// --draw N --seed S [--kinds LIST] [--cases-from bank|options] --json: the
// cases of a seed, one JSON object a line, for checks and scripts.
#pragma once

#include "cli/command_line_mode.h"

namespace tolvane {

// No case could be drawn: a message on the standard error.
inline constexpr int kExitNoCase = 1;

CommandLineMode DrawMode();

}  // namespace tolvane
