// Cost of the structural check that the open command runs on every document
// before drawing it: a score of 100 pages of three systems, each system with
// the builder's three staves and four measures.
#include "model/structure/document/DocumentCheck.h"
#include "platform/gdi/DeviceContext.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/PersistentClasses.h"
#include "store/PointerHooks.h"
#include "support/ScoreBuilder.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// With the two constants below this gives 100 * 3 * 4 = 1200 measures. The benchmark's label
// repeats the page count as text, so change both together.
constexpr int kPages = 100;
constexpr int kSystemsPerPage = 3;
constexpr int kMeasuresPerSystem = 4;

// QGuiApplication keeps references to argc and argv, so they are static and live as long as it
// does. The platform must be set before it is constructed.
QGuiApplication& Application() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(argc, argv);
    return application;
}

NewMemoryPool& HundredPageScore() {
    Application();
    // The benchmark library may call the benchmark function several times while it settles the
    // iteration count, so each build starts from a store shut down first.
    MemoryManager::Shutdown();
    RegisterPersistentClasses();
    PointerHooks::Install();
    NewMemoryPool& pool = *MemoryManager::Instance()->NewPool(0);
    QImage image(64, 64, QImage::Format_RGB32);
    gdi::DeviceContext dc(&image);
    WinPort port(nullptr, 1500, 1500, 72, 72);
    port._zoomRatio = 100;
    port.SetHDC(&dc);
    ScoreBuilder score;
    score.Pages({}).AllPreferences(&port);
    for (int page = 0; page < kPages; ++page)
        score.Pages({kSystemsPerPage});
    score.Staves(&port).Measures(kMeasuresPerSystem);
    return pool;
}

void CheckHundredPages(benchmark::State& state) {
    NewMemoryPool& pool = HundredPageScore();
    // Checked once, outside the timing: a fault could end the search early and make the figure too
    // low.
    if (!DocumentCheck::IsSound(pool)) std::abort();
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentCheck::FirstFault(pool));
    state.SetLabel("100 pages");
    // Comes after the loop, since pool refers into the store.
    MemoryManager::Shutdown();
}
BENCHMARK(CheckHundredPages)->Unit(benchmark::kMillisecond);

} // namespace
