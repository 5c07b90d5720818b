// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/status_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interpretation.h"
#include "engine/state.h"
#include "engine/testing/trial_status.h"
#include "platform/printer.h"

namespace tolvane {
namespace {

// Records the printed document as lines, splitting pieces at CR LF as a
// real printer would, and fails its job on request.
class LinePrinter final : public Printer {
public:
    void Print(const std::string& piece) override {
        ASSERT_EQ(endDocs, 0) << "printed after the end of the document";
        std::string::size_type start = 0;
        for (;;) {
            const auto crlf = piece.find("\r\n", start);
            if (crlf == std::string::npos) break;
            current += piece.substr(start, crlf - start);
            lines.push_back(current);
            current.clear();
            start = crlf + 2;
        }
        current += piece.substr(start);
    }
    void NewLine() override {
        ASSERT_EQ(endDocs, 0) << "printed after the end of the document";
        lines.push_back(current);
        current.clear();
    }
    void EndDoc() override {
        ++endDocs;
        if (fail) throw PrinterError("The printer is out of paper.");
    }
    void PrintPicture(const std::string&) override { ADD_FAILURE() << "a report is no picture"; }

    bool fail = false;
    std::vector<std::string> lines;  // ended lines
    std::string current;             // a line not ended yet
    int endDocs = 0;
};

BloodGasStatus StartUpStatus() { return BloodGasStatus{}; }

// Values as the Input window's scales leave them: pH from its scale
// position, [H+] derived, HCO3 in tenths.
BloodGasStatus EnteredCase(int pHPosition, float pCO2, int HCO3Position) {
    BloodGasStatus s;
    s.pH = static_cast<float>(pHPosition / 100.0);
    s.H = static_cast<float>(HFromPH(s.pH));
    s.pCO2 = pCO2;
    s.HCO3 = static_cast<float>(HCO3Position / 10.0);
    return s;
}

struct ReportRow {
    const char* name;
    BloodGasStatus status;
    std::vector<std::string> lines;  // the report, one entry per printed line
};

const ReportRow kReportRows[] = {
    {"start_up",
     StartUpStatus(),
     {"Acid-Base Status Report", "pH = 7.4", "[H+] = 40 nmol/L", "[HCO3] = 24. mmol/L",
      "pCO2 = 40. mmHg", "", "Analysis Report", "Normal acid base balance"}},
    {"respiratory_acidosis_mixed",
     testing::TrialStatus(60, 26),
     {"Acid-Base Status Report", "pH = 7.25", "[H+] = 56 nmol/L", "[HCO3] = 26. mmol/L",
      "pCO2 = 60. mmHg", "", "Analysis Report", "(I) Acute primary respiratory acidosis", "",
      "(II) Chronic primary respiratory acidosis", "Mixed with metabolic acidosis"}},
    {"entered_unknown",
     EnteredCase(740, 41, 248),
     {"Acid-Base Status Report", "pH = 7.4", "[H+] = 40 nmol/L", "[HCO3] = 24.8 mmol/L",
      "pCO2 = 41. mmHg", "", "Analysis Report", "Unknown acid-base status"}},
};

std::string Join(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) text += "\r\n";
        text += lines[i];
    }
    return text;
}

const std::string kCrlf = "\r\n";

// The diagnosis of the row's status under the default coefficients.
std::string Diagnosis(const ReportRow& row) {
    return InterpretStatus(row.status, CompensationFactors{}, kCrlf);
}

TEST(StatusReport, StatusLinesAreLinesTwoToFive) {
    for (const ReportRow& row : kReportRows) {
        SCOPED_TRACE(row.name);
        const auto lines = FormatStatusLines(row.status);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
                  std::vector<std::string>(row.lines.begin() + 1, row.lines.begin() + 5));
    }
}

TEST(StatusReport, CopiedReportIsTheLinesJoinedByCrLfWithNoBreakAtTheEnd) {
    for (const ReportRow& row : kReportRows) {
        SCOPED_TRACE(row.name);
        const std::string diagnosis = Diagnosis(row);
        EXPECT_EQ(diagnosis, Join(row.lines, 7, row.lines.size()));
        EXPECT_EQ(BuildStatusReport(row.status, diagnosis, kCrlf),
                  Join(row.lines, 0, row.lines.size()));
    }
}

TEST(StatusReport, StartUpReportByteForByte) {
    EXPECT_EQ(BuildStatusReport(StartUpStatus(), "Normal acid base balance", kCrlf),
              "Acid-Base Status Report\r\npH = 7.4\r\n[H+] = 40 nmol/L\r\n"
              "[HCO3] = 24. mmol/L\r\npCO2 = 40. mmHg\r\n\r\nAnalysis Report\r\n"
              "Normal acid base balance");
}

TEST(StatusReport, ReportUsesTheGivenLineBreak) {
    // The report takes the caller's break, not a literal.
    EXPECT_EQ(BuildStatusReport(StartUpStatus(), "A|B", "|"),
              "Acid-Base Status Report|pH = 7.4|[H+] = 40 nmol/L|[HCO3] = 24. mmol/L|"
              "pCO2 = 40. mmHg||Analysis Report|A|B");
}

TEST(StatusReport, PrintedReportEndsEveryLineThenEndsTheDocument) {
    for (const ReportRow& row : kReportRows) {
        SCOPED_TRACE(row.name);
        const std::string diagnosis = Diagnosis(row);
        LinePrinter printer;
        PrintStatusReport(row.status, diagnosis, printer);
        EXPECT_EQ(printer.lines, row.lines);
        EXPECT_EQ(printer.current, "") << "the last line must be ended too";
        EXPECT_EQ(printer.endDocs, 1);
    }
}

TEST(StatusReport, PrinterFailureReachesTheCaller) {
    LinePrinter printer;
    printer.fail = true;
    try {
        PrintStatusReport(StartUpStatus(), "Normal acid base balance", printer);
        FAIL() << "no PrinterError";
    } catch (const PrinterError& error) {
        EXPECT_STREQ(error.what(), "The printer is out of paper.");
    }
    EXPECT_EQ(printer.endDocs, 1);
    EXPECT_EQ(printer.lines.size(), 8u);
}

}  // namespace
}  // namespace tolvane
