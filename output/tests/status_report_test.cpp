// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/status_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interpretation.h"
#include "engine/state.h"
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

    bool fail = false;
    std::vector<std::string> lines;  // ended lines
    std::string current;             // a line not ended yet
    int endDocs = 0;
};

BloodGasStatus StartUpStatus() { return BloodGasStatus{}; }

// A trial case: whole-number pCO2 and HCO3, the other two derived.
BloodGasStatus TrialCase(float pCO2, float HCO3) {
    BloodGasStatus s;
    s.pCO2 = pCO2;
    s.HCO3 = HCO3;
    s.H = static_cast<float>(ExpectedH(s.pCO2, s.HCO3));
    s.pH = static_cast<float>(PHFromH(s.H));
    return s;
}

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
     TrialCase(60, 26),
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

class StatusReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = AppState;
        SetDefaultFactors();
        SetDefaultOptionsAndStatus();
    }
    void TearDown() override { AppState = saved_; }

private:
    SharedState saved_;
};

TEST_F(StatusReportTest, StatusLinesAreLinesTwoToFive) {
    for (const ReportRow& row : kReportRows) {
        SCOPED_TRACE(row.name);
        const auto lines = FormatStatusLines(row.status);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
                  std::vector<std::string>(row.lines.begin() + 1, row.lines.begin() + 5));
    }
}

TEST_F(StatusReportTest, CopiedReportIsTheLinesJoinedByCrLfWithNoBreakAtTheEnd) {
    for (const ReportRow& row : kReportRows) {
        SCOPED_TRACE(row.name);
        const std::string diagnosis = InterpretStatus(row.status, AppState.Factors, AppState.CRLF);
        EXPECT_EQ(diagnosis, Join(row.lines, 7, row.lines.size()));
        EXPECT_EQ(BuildStatusReport(row.status, diagnosis), Join(row.lines, 0, row.lines.size()));
    }
}

TEST_F(StatusReportTest, StartUpReportByteForByte) {
    EXPECT_EQ(BuildStatusReport(StartUpStatus(), "Normal acid base balance"),
              "Acid-Base Status Report\r\npH = 7.4\r\n[H+] = 40 nmol/L\r\n"
              "[HCO3] = 24. mmol/L\r\npCO2 = 40. mmHg\r\n\r\nAnalysis Report\r\n"
              "Normal acid base balance");
}

TEST_F(StatusReportTest, ReportUsesTheProgramsLineBreak) {
    // The report takes its break from the shared state, not a literal.
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 at -O3 reports an overlap of many exabytes inside std::string's
// inlined copy of a short literal: a false -Wrestrict (GCC bug 105329).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    AppState.CRLF = "|";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_EQ(BuildStatusReport(StartUpStatus(), "A|B"),
              "Acid-Base Status Report|pH = 7.4|[H+] = 40 nmol/L|[HCO3] = 24. mmol/L|"
              "pCO2 = 40. mmHg||Analysis Report|A|B");
}

TEST_F(StatusReportTest, PrintedReportEndsEveryLineThenEndsTheDocument) {
    for (const ReportRow& row : kReportRows) {
        SCOPED_TRACE(row.name);
        const std::string diagnosis = InterpretStatus(row.status, AppState.Factors, AppState.CRLF);
        LinePrinter printer;
        PrintStatusReport(row.status, diagnosis, printer);
        EXPECT_EQ(printer.lines, row.lines);
        EXPECT_EQ(printer.current, "") << "the last line must be ended too";
        EXPECT_EQ(printer.endDocs, 1);
    }
}

TEST_F(StatusReportTest, PrinterFailureReachesTheCaller) {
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
