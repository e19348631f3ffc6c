/*
 * Writes built scores to document files. The public functions differ only in the build step they
 * hand to WriteBuilt, which makes a temporary pool and a port, runs the step, saves the pool,
 * deletes it and makes the earlier pool current again.
 */
#include "support/ScoreFile.h"

#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/MinuetScore.h"
#include "support/ScoreBuilder.h"
#include "support/Surface.h"

#include <vector>

namespace {
// Builds a score in a pool of its own on a window port and writes it.
bool WriteBuilt(const QString& path, const std::function<void(ScoreBuilder&, GraphicPort*)>& build) {
    MemoryManager* manager = MemoryManager::Instance();
    // Remembered before the new pool takes over as the current one; null when there was none, and
    // then nothing is restored.
    NewMemoryPool* previous = manager->CurrentPoolOrNull();
    NewMemoryPool* pool = manager->NewPool(0);
    Surface surface(64, 64);
    WinPort port(nullptr, 1500, 1500, 72, 72);
    port._zoomRatio = 100;
    port.SetHDC(&surface.dc);
    {
        // The builder works in the current pool, so it is made after the new pool and its scope
        // ends before that pool is deleted.
        ScoreBuilder score;
        build(score, &port);
    }
    // Keeps the converted path alive while the file uses its characters.
    const QByteArray name = path.toLocal8Bit();
    ObjectFile file(name.constData(), File::kWrite);
    const bool saved = manager->Save(file) == SaveResult::Saved;
    manager->DeletePool(pool);
    if (previous) manager->SetCurrentPool(previous);
    return saved;
}
} // namespace

bool WriteBuilderScore(const QString& path, int pages, int systemsPerPage, int measuresPerSystem,
                       const std::function<void(ScoreBuilder&)>& change) {
    return WriteBuilderScoreOnPort(path, pages, systemsPerPage, measuresPerSystem,
                                   [&](ScoreBuilder& score, GraphicPort*) {
                                       // Calling an empty function object would throw, and the
                                       // default argument is an empty one.
                                       if (change) change(score);
                                   });
}

bool WriteBuilderScoreOnPort(const QString& path, int pages, int systemsPerPage, int measuresPerSystem,
                             const std::function<void(ScoreBuilder&, GraphicPort*)>& change) {
    return WriteBuilt(path, [&](ScoreBuilder& score, GraphicPort* port) {
        std::vector<int> layout(size_t(pages), systemsPerPage);
        // The empty list adds no page.
        score.Pages({}).AllPreferences(port);
        // An initializer list cannot take its length at run time, so pages are added one call at a
        // time: three pages of two systems become three calls with a single 2.
        for (int systems : layout)
            score.Pages({systems});
        score.Staves(port).Measures(measuresPerSystem).IndentFirstSystems(port);
        if (change) change(score, port);
    });
}

bool WriteBuiltScore(const QString& path, const std::function<void(ScoreBuilder&, GraphicPort*)>& build) {
    return WriteBuilt(path, build);
}

bool WriteMinuetScore(const QString& path) {
    return WriteBuilt(path, [](ScoreBuilder& score, GraphicPort* port) { MinuetScore().Build(score, port); });
}
