// SPDX-License-Identifier: GPL-3.0-or-later
// Sends drawn lines to the default printer as one job. One implementation
// per platform: through CUPS where it is the print system, so that the
// scheduler's answer is known, and through Qt's printer elsewhere.
#pragma once

#include <QStringList>

#include <string>

namespace tolvane {

inline constexpr const char* kNoPrinterText =
    "No printer is installed. Add a printer in your system settings, then print again.";

// Prints the lines as one job on the default printer and releases it.
// Returns what the user should know about an accepted job that will not
// print yet, empty when it simply went out. Throws PrinterError, with a
// text for the user, when there is no printer or the job is not accepted.
std::string SubmitToDefaultPrinter(const QStringList& lines);

}  // namespace tolvane
