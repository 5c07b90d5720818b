// SPDX-License-Identifier: GPL-3.0-or-later
// --interpret: one case read by the program's rules and by the Copenhagen
// rules, printed without a window. An inconsistent case (a --ph that does
// not fit pCO2 and [HCO3]) gets the program's inconsistency message on the
// standard error and exit status 2.
#pragma once

#include "cli/command_line_mode.h"

namespace tolvane {

CommandLineMode InterpretMode();

}  // namespace tolvane
