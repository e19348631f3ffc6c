#include "edit/ZunaClick.h"

#include "model/structure/PageSystemRel.h"
#include "model/structure/RelationRoles.h"
#include "model/structure/System.h"
#include "model/structure/SystemCrd.h"
#include "model/structure/TypedCursor.h"
#include "store/AssertFailed.h"

namespace {
constexpr const char* kFile = "ZunaClick";

// The boundary between a band of height hc ending at `bottom` and the next
// band of height hn starting `gap` below it. Two bands without height share
// the gap halfway instead of dividing by zero.
int32_t Boundary(int32_t bottom, int32_t gap, int32_t hc, int32_t hn) {
    int64_t heights = int64_t(hc) + hn;
    if (heights == 0) return bottom + gap / 2;
    return bottom + int32_t(int64_t(gap) * hc / heights);
}
} // namespace

System* FindSystemAtY(SystemCrd& syscoord, int32_t, int32_t y) {
    Page* page = syscoord.GetPage();
    Check(page != nullptr, "(Page*)PagePar(syscoord)", kFile, __LINE__);
    Check(syscoord.GetSystem() == nullptr, "!(System*)syscoord", kFile, __LINE__);

    TypedCursor<RelationWalk<PageSystemRel>> systems(page);
    System* current = systems.Next();
    while (current) {
        System* next = systems.Next();
        if (!next) break;
        int32_t boundary = Boundary(current->GetBottom(), next->GetTop() - current->GetBottom(),
                                    current->GetHeight(), next->GetHeight());
        if (y < boundary) break;
        current = next;
    }
    return syscoord.SetSystem(current);
}
