// SPDX-License-Identifier: GPL-3.0-or-later
// What a help page costs the windows while it is open: the largest pages the
// viewer's limits let through (paragraphs, table cells), shown in the real
// viewer beside the real main window in the offscreen platform, and the time
// from a Trial click until the main window has shown the case and every
// window has done its work, the page's layout included.
//
//   help_page_bench [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "help/help_browser.h"
#include "help/help_page_text.h"
#include "help/help_viewer_window.h"
#include "mainwin/main_window.h"
#include "platform/core_services.h"
#include "platform/testing/desktop_fakes.h"
#include "platform/widgets/accessibility.h"

namespace tolvane {
namespace {

// The blocks of every page: html, head, title and body.
constexpr int kPageBlocks = 4;

QByteArray Page(const QByteArray& body) {
    return "<html><head><title>Large</title></head><body>" + body + "</body></html>";
}

enum class Kind { Paragraphs, LineBreaks, TableCells, Both };

// A table of `cells` cells in rows of four.
QByteArray Table(int cells) {
    return "<table>" +
           QByteArray("<tr><td>x</td><td>y</td><td>z</td><td>w</td></tr>").repeated(cells / 4) +
           "</table>";
}

// A page of `count` paragraphs, one paragraph of `count` lines, a flat table of `count` cells, or a
// page at both bounds: as many paragraphs beside the table as the blocks have left.
QByteArray LargePage(Kind kind, int count) {
    switch (kind) {
        case Kind::Paragraphs:
            return Page(QByteArray("<p>x</p>").repeated(count));
        case Kind::LineBreaks:
            return Page("<p>" + QByteArray("x<br>").repeated(count - 1) + "</p>");
        case Kind::TableCells:
            return Page(Table(count));
        case Kind::Both:
            break;
    }
    const int tableBlocks = 1 + kHelpPageCellLimit / 4 + kHelpPageCellLimit;
    return Page(Table(kHelpPageCellLimit) +
                QByteArray("<p>x</p>").repeated(kHelpPageBlockLimit - tableBlocks - kPageBlocks));
}

void ShowPageThenTrial(benchmark::State& state, Kind kind) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir root;
    const auto write = [&](const char* name, const QByteArray& data) {
        QFile file(QDir(root.path()).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly)) file.write(data);
    };
    write("manifest.json",
          R"({"contents": "index.html", "pages": [{"title": "Start", "target": "index.html"}]})");
    write("index.html", Page("<p>start</p>"));
    write("large.html", LargePage(kind, count));

    testing::ScopedDesktopFakes fakes;
    Form1 form;
    form.Load();
    form.show();
    HelpViewerWindow viewer(nullptr);
    viewer.setAttribute(Qt::WA_DeleteOnClose, false);
    viewer.Open(root.path(), {});
    viewer.show();
    QApplication::processEvents();
    double worst = 0;
    for (auto _ : state) {
        viewer.FollowLink(QUrl(QStringLiteral("index.html")));
        QApplication::processEvents();
        // The Trial click comes as the page opens, and waits for its work.
        QElapsedTimer clock;
        clock.start();
        viewer.FollowLink(QUrl(QStringLiteral("large.html")));
        form.TrialCommand();
        QApplication::processEvents();
        (void)viewer.Browser()->document()->size();  // every block laid out
        QApplication::processEvents();
        const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["worst_s"] = worst;
    state.SetLabel(viewer.StatusText().isEmpty() ? "shown" : viewer.StatusText().toStdString());
}

void BM_ParagraphsThenTrial(benchmark::State& state) { ShowPageThenTrial(state, Kind::Paragraphs); }
void BM_LineBreaksThenTrial(benchmark::State& state) { ShowPageThenTrial(state, Kind::LineBreaks); }
void BM_TableCellsThenTrial(benchmark::State& state) { ShowPageThenTrial(state, Kind::TableCells); }
void BM_BothBoundsThenTrial(benchmark::State& state) { ShowPageThenTrial(state, Kind::Both); }

BENCHMARK(BM_ParagraphsThenTrial)
    ->Arg(1000)
    ->Arg(kHelpPageBlockLimit - kPageBlocks)
    ->Arg(kHelpPageBlockLimit - kPageBlocks + 1)
    ->Arg(520000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_LineBreaksThenTrial)
    ->Arg(kHelpPageBlockLimit - kPageBlocks)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_TableCellsThenTrial)
    ->Arg(1000)
    ->Arg(kHelpPageCellLimit)
    ->Arg(kHelpPageCellLimit + 4)
    ->Arg(220000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_BothBoundsThenTrial)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tolvane::InstallAccessibleInterfaces();
    tolvane::Core() = tolvane::SystemCoreServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
