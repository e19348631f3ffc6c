#include "support/ScoreFile.h"

#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/ObjectFile.h"
#include "support/ScoreBuilder.h"
#include "support/Surface.h"

#include <vector>

bool WriteBuilderScore(const QString& path, int pages, int systemsPerPage, int measuresPerSystem,
                       const std::function<void(ScoreBuilder&)>& change) {
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* previous = manager->CurrentPoolOrNull();
    NewMemoryPool* pool = manager->NewPool(0);
    Surface surface(64, 64);
    WinPort port(nullptr, 1500, 1500, 72, 72);
    port._zoomRatio = 100;
    port.SetHDC(&surface.dc);
    {
        ScoreBuilder score;
        std::vector<int> layout(size_t(pages), systemsPerPage);
        score.Pages({}).AllPreferences(&port);
        for (int systems : layout)
            score.Pages({systems});
        score.Staves(&port).Measures(measuresPerSystem);
        if (change) change(score);
    }
    const QByteArray name = path.toLocal8Bit();
    ObjectFile file(name.constData(), File::kWrite);
    const bool saved = manager->Save(file) == SaveResult::Saved;
    manager->DeletePool(pool);
    if (previous) manager->SetCurrentPool(previous);
    return saved;
}
