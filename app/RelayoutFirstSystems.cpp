#include "app/RelayoutFirstSystems.h"

#include "edit/structure/FirstSystemIndents.h"
#include "platform/AssertFailed.h"

namespace {
// Where the check of a missing document reports itself.
constexpr const char* kRelayoutFirstSystemsModule = "TaskPages";
constexpr int kRelayoutFirstSystemsDocLine = 330;
} // namespace

void RelayoutFirstSystems(GraphicPort* port, Document* document) {
    Check(document != nullptr, "doc", kRelayoutFirstSystemsModule, kRelayoutFirstSystemsDocLine);
    PlaceFirstSystems(port, document);
}
