// The control-point code installs at start-up the removers that ties,
// tuplets and slurs call when they are destroyed: the current window's
// handles bound to the symbol go first, so that no handle is left on freed
// memory.
#include "display/WindowZuna.h"
#include "model/marks/ShownHandles.h"

namespace {
const bool gRemoversInstalled =
    (ShownHandles::Install(ShownHandles::Removers{
         [](TieValue* tie) { WindowZuna::RemoveCurrentControlPointsBoundTo(tie); },
         [](Irregular* tuplet) { WindowZuna::RemoveCurrentControlPointsBoundTo(tuplet); },
         [](Slur* slur) { WindowZuna::RemoveCurrentControlPointsBoundTo(slur); }}),
     true);
} // namespace
