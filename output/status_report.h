// SPDX-License-Identifier: GPL-3.0-or-later
// The status report: a heading, the four status lines and the diagnosis.
#pragma once

#include <array>
#include <string>

#include "engine/state.h"

namespace tolvane {

class Printer;

// pH, [H+], [HCO3] and pCO2 with their units, each without a line break.
std::array<std::string, 4> FormatStatusLines(const BloodGasStatus& status);

// Eight lines joined by crlf, with no line break at the end.
std::string BuildStatusReport(const BloodGasStatus& status, const std::string& diagnosis,
                              const std::string& crlf);

// Prints the eight lines, each ended, then ends the document. Throws
// PrinterError when the printer fails.
void PrintStatusReport(const BloodGasStatus& status, const std::string& diagnosis,
                       Printer& printer);

}  // namespace tolvane
