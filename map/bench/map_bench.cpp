// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of drawing the acid-base map in either view, [HCO3] or base
// excess, as the window repaints it on a screen at twice the normal pixel
// density, with a status and its label.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "engine/testing/trial_status.h"
#include "map/acid_base_map_painter.h"
#include "map/sbe_map_painter.h"

namespace tolvane {
namespace {

template <typename Painter, typename Scene>
void DrawMap(benchmark::State& state, qreal scale) {
    const QSizeF size(600, 560);  // the view's size in the window at first opening
    Scene scene;
    scene.status = testing::TrialStatus(60, 26);
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    for (auto _ : state) {
        QPainter painter(&image);
        Painter::Paint(painter, size, scene);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel("600 x 560 at " + std::to_string(static_cast<int>(scale)) + "x");
}

void BM_DrawMap2x(benchmark::State& state) { DrawMap<AcidBaseMapPainter, MapScene>(state, 2.0); }
BENCHMARK(BM_DrawMap2x)->Unit(benchmark::kMillisecond);

void BM_DrawMap1x(benchmark::State& state) { DrawMap<AcidBaseMapPainter, MapScene>(state, 1.0); }
BENCHMARK(BM_DrawMap1x)->Unit(benchmark::kMillisecond);

void BM_DrawSbeMap2x(benchmark::State& state) { DrawMap<SbeMapPainter, SbeScene>(state, 2.0); }
BENCHMARK(BM_DrawSbeMap2x)->Unit(benchmark::kMillisecond);

void BM_DrawSbeMap1x(benchmark::State& state) { DrawMap<SbeMapPainter, SbeScene>(state, 1.0); }
BENCHMARK(BM_DrawSbeMap1x)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolvane

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
