// SPDX-License-Identifier: GPL-3.0-or-later
// The title of the one document the program prints: the status report's
// heading, and the name its print job carries in the print queue.
#pragma once

namespace tolvane {

inline constexpr const char* kReportTitle = "Acid-Base Status Report";

}  // namespace tolvane
