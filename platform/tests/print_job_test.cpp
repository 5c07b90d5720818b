// SPDX-License-Identifier: GPL-3.0-or-later
// A print job as every window runs it: a printer's failure and a job that
// still waits are each told once, in a "Print" box; a job that simply went
// out is not.
#include "platform/qt/print_job.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/printer.h"
#include "platform/qt/desktop_services.h"
#include "platform/testing/desktop_fakes.h"

namespace tolvane {
namespace {

using testing::MessageRecord;

// A printer that ends its jobs as told.
class ScriptedPrinter final : public Printer {
public:
    void Print(const std::string& piece) override { text += piece; }
    void NewLine() override { text += "\n"; }
    void EndDoc() override {
        if (!failure.empty()) throw PrinterError(failure);
        ++jobs;
        pending = notice;
    }
    void PrintPicture(const std::string&) override { EndDoc(); }
    std::string TakeJobNotice() override { return std::exchange(pending, std::string()); }

    std::string failure;  // the next job fails with this, when set
    std::string notice;   // what an accepted job leaves to tell
    std::string text;
    std::string pending;
    int jobs = 0;
};

struct JobRow {
    const char* name;
    std::string failure;
    std::string notice;
    std::vector<MessageRecord> told;
};

TEST(PrintJobTest, TellsAFailureOrAWaitingJobOnce) {
    const JobRow rows[] = {
        {"went out", "", "", {}},
        {"waits",
         "",
         "The printer is paused; the job waits.",
         {{MessageRecord::Information, "The printer is paused; the job waits.", "Print"}}},
        {"failed",
         "No printer is installed.",
         "never told",
         {{MessageRecord::Information, "No printer is installed.", "Print"}}},
    };
    for (const JobRow& row : rows) {
        SCOPED_TRACE(row.name);
        testing::ScopedDesktopFakes fakes;
        ScriptedPrinter printer;
        printer.failure = row.failure;
        printer.notice = row.notice;
        Desktop().printer = &printer;
        RunPrintJob([](Printer& job) {
            job.Print("pH 7.40");
            job.NewLine();
            job.EndDoc();
        });
        EXPECT_EQ(printer.text, "pH 7.40\n");
        EXPECT_EQ(fakes.messages.log, row.told);
        EXPECT_EQ(printer.jobs, row.failure.empty() ? 1 : 0);
        EXPECT_TRUE(printer.pending.empty());  // taken, so a later job does not tell it again
    }
}

}  // namespace
}  // namespace tolvane
