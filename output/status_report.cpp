// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/status_report.h"

#include "engine/formats.h"
#include "platform/printer.h"
#include "platform/report_title.h"

namespace tolvane {
namespace {

constexpr const char* kAnalysisHeading = "Analysis Report";

}  // namespace

std::array<std::string, 4> FormatStatusLines(const BloodGasStatus& status) {
    // The report's order is pH, [H+], [HCO3], pCO2, unlike the main display.
    return {
        "pH = " + FormatPattern(status.pH, "##.##"),
        "[H+] = " + FormatPattern(status.H, "###") + " nmol/L",
        "[HCO3] = " + FormatPattern(status.HCO3, "###.#") + " mmol/L",
        "pCO2 = " + FormatPattern(status.pCO2, "###.#") + " mmHg",
    };
}

std::string BuildStatusReport(const BloodGasStatus& status, const std::string& diagnosis,
                              const std::string& crlf) {
    std::string report = kReportTitle + crlf;
    for (const std::string& line : FormatStatusLines(status)) report += line + crlf;
    report += crlf;
    report += kAnalysisHeading + crlf;
    report += diagnosis;  // no line break after the last line
    return report;
}

void PrintStatusReport(const BloodGasStatus& status, const std::string& diagnosis,
                       Printer& printer) {
    printer.Print(kReportTitle);
    printer.NewLine();
    for (const std::string& line : FormatStatusLines(status)) {
        printer.Print(line);
        printer.NewLine();
    }
    printer.NewLine();
    printer.Print(kAnalysisHeading);
    printer.NewLine();
    // The printer starts a new line at every CR LF inside the diagnosis.
    printer.Print(diagnosis);
    printer.NewLine();
    printer.EndDoc();
}

}  // namespace tolvane
