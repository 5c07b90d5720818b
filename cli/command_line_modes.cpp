// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line_modes.h"

#include "cli/draw_mode.h"
#include "cli/export_mode.h"
#include "cli/interpret_mode.h"

namespace tolvane {

// A new mode is one more entry here.
std::vector<CommandLineMode> CommandLineModes() {
    return {InterpretMode(), ExportMode(), DrawMode()};
}

}  // namespace tolvane
