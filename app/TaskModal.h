#pragma once

// What the Task classes share to run a command's dialog: its facade run
// modally for the score window the task publishes.
#include "app/CZunaWinView.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "platform/ui/Dialog.h"

#include <cstdint>
#include <string>

// Runs a facade modally for the task's window with the command's facade
// pointer set; the apply routine runs after OK while the facade still exists.
template <typename Task, typename Facade> void RunTaskModal(Facade*& running, void (*apply)()) {
    auto* view = dynamic_cast<CZunaWinView*>(Task::GetWindow());
    if (!view) return;
    Facade facade(Task::GetDocument(), view);
    running = &facade;
    if (facade.DoModal() == ui::kIdOk) apply();
    running = nullptr;
}

// The font an option dialog chose, with one reference more for the record
// that will hold it; null when the choice is the font the record holds, so
// that an unchanged choice takes no reference and changes nothing.
inline bool IsHeldFont(const ZunaFont* held, const std::string& face, int32_t size, int8_t style) {
    return held && held->GetFace() == face && held->GetSize() == size && held->GetStyle() == style;
}
inline ZunaFont* AcquireChangedFont(GraphicPort* port, Document* document, const ZunaFont* held,
                                    const std::string& face, int32_t size, int8_t style) {
    if (face.empty() || IsHeldFont(held, face, size, style)) return nullptr;
    return DocumentFontRel::AcquireFont(port, document, face.c_str(), size, style);
}
