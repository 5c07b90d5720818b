// SPDX-License-Identifier: GPL-3.0-or-later
// One print job on the default printer as every window runs it: the job,
// then what the user should know about it, in a "Print" box.
#pragma once

#include <functional>

namespace tolvane {

class Printer;

inline constexpr const char* kPrintTitle = "Print";

// Runs `job` on the desktop's printer. A printer's failure drops the job and
// is told, so that the user can print again; an accepted job that still
// waits (a paused printer) is told too. The boxes go to the dialog owner.
void RunPrintJob(const std::function<void(Printer&)>& job);

}  // namespace tolvane
