// SPDX-License-Identifier: GPL-3.0-or-later
// What the program does first, before its QApplication exists.
#pragma once

#include <optional>

namespace tolvane {

// Makes a file-size limit a write failure. Returns the exit status to end
// with at once, after saying why on standard error, or nothing to go on.
std::optional<int> PrepareProgramStart();

}  // namespace tolvane
