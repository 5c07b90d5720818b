// SPDX-License-Identifier: GPL-3.0-or-later
// The Q & A command at its largest exam size (2000 cases) through the real
// main window, in the offscreen platform: Trial, file write, Interpret, file
// write per case, with the labels and the diagnosis label refreshed each
// time. Measured against the floor of the same bytes written by a loop that
// calls the engine directly; prints the ratio at the end.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "engine/state.h"
#include "mainwin/main_window.h"
#include "output/bench/exam_floor.h"
#include "platform/testing/desktop_fakes.h"

namespace tolvane {
namespace {

using bench::kCases;
using bench::Prepare;

BENCHMARK(bench::BM_DirectLoop)->Unit(benchmark::kMillisecond);

void BM_ExamCommand(benchmark::State& state) {
    Prepare();
    bench::TempFolder folder;
    testing::ScopedDesktopFakes fakes;
    Form1 form;
    form.show();
    for (auto _ : state) {
        fakes.fileDialog.answers = {folder.File("q.txt"), folder.File("a.txt")};
        form.Toolbar1_ButtonClick("QA100");
        if (!fakes.messages.log.empty()) state.SkipWithError("the exam run showed a message");
    }
    state.SetItemsProcessed(state.iterations() * kCases);
}
BENCHMARK(BM_ExamCommand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return tolvane::bench::RunAndPrintRatioToFloor(argc, argv, "BM_ExamCommand",
                                                   "Q & A command through Form1 / direct loop");
}
