// SPDX-License-Identifier: GPL-3.0-or-later
// The memory an exam export takes against its number of cases: each format
// written at 1,000 and at 50,000 cases, each run in a child process of its
// own, whose peak resident size the system reports, from the trial's draw
// and from the case bank. The export draws and
// writes a case at a time, so the peak should stay within 1.5 times that of
// the small set; the figures and that ratio are printed.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "output/bench/exam_floor.h"
#include "output/exam_export.h"
#include "output/exam_set.h"
#include "platform/text_files.h"

namespace tolvane {
namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = kMaxExamCases;
constexpr double kMostGrowth = 1.5;

// The peak resident size in KiB of a child that exports `cases` cases, or
// -1 when the child failed.
long PeakKibOfExport(ExamFormat format, CaseOrigin origin, int cases, const std::string& file) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            StdioTextFiles files;
            ExamSetRequest request;
            request.cases = cases;
            request.seed = 2026;
            request.parts.baseExcess = true;
            request.source.origin = origin;
            ExportExamSet(files, file, format, request, "Bench");
            std::_Exit(0);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "export failed: %s\n", failure.what());
            std::_Exit(1);
        }
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

}  // namespace
}  // namespace tolvane

int main() {
    using namespace tolvane;
    bench::TempFolder folder;
    int over = 0;
    std::printf("Peak resident memory of an export, KiB (%d and %d cases):\n", kSmall, kLarge);
    for (const CaseOrigin origin : {CaseOrigin::Options, CaseOrigin::Bank}) {
        for (const ExamFormat format : {ExamFormat::MoodleXml, ExamFormat::Gift, ExamFormat::Qti}) {
            const std::string name = ExamFormatName(format) + ", " + CaseOriginName(origin);
            const std::string file = folder.File(ExamFormatName(format).c_str());
            const long small = PeakKibOfExport(format, origin, kSmall, file);
            const long large = PeakKibOfExport(format, origin, kLarge, file);
            if (small <= 0 || large <= 0) {
                std::printf("%-15s the export failed\n", name.c_str());
                return 1;
            }
            const double ratio = static_cast<double>(large) / static_cast<double>(small);
            const bool within = ratio <= kMostGrowth;
            over += within ? 0 : 1;
            std::printf("%-15s %8ld %8ld  ratio %.3f (at most %.1f: %s)\n", name.c_str(), small,
                        large, ratio, kMostGrowth, within ? "within" : "beyond");
        }
    }
    return 0;
}
