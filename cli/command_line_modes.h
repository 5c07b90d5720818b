// SPDX-License-Identifier: GPL-3.0-or-later
// Every mode of the command line, in the order --help lists them.
#pragma once

#include <vector>

#include "cli/command_line_mode.h"

namespace tolvane {

std::vector<CommandLineMode> CommandLineModes();

}  // namespace tolvane
