/*
 * Turns vertical drag steps into new stem lengths. The constructor registers each handle and its
 * stem's chord before the sheet's drag begins, MoveElement changes stem and handle together or
 * leaves both alone, and FinishElement ends the drag before it redraws the chord.
 */
#include "tools/drag/handles/StemCPDrag.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/handles/StemCP.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"

StemCPDrag::StemCPDrag(int32_t x, int32_t y, WindowZuna* window, StemCP* pressed,
                       const std::vector<StemCP*>& selected, bool clickDeselects)
    : HandleDrag(x, y, window, pressed, clickDeselects) {
    for (StemCP* handle : selected) {
        AddDragged(handle);
        if (Stem* stem = handle->GetStemCrd()->GetStem())
            AddDragged(ChordSymbolStemRel::GetChordSymbol(stem));
    }
    BeginSheetDrag();
}

void StemCPDrag::MoveElement(GraphicPort* port, void* element, int32_t, int32_t dy, bool) {
    auto* handle = static_cast<StemCP*>(element);
    Stem* stem = handle->GetStemCrd()->GetStem();
    Staff* endStaff = stem ? stem->GetEndStaff() : nullptr;
    if (!endStaff) return;
    const Rect r = stem->GetBounds(port, *handle->GetStemCrd());
    const bool up = stem->IsUp();
    // A stem without length may only grow.
    if (!(r.top < r.bottom || (up && dy < 0) || (!up && dy > 0))) return;
    // Heights grow downward, so an up stem's free end is its top. With top 100 and bottom 130, a
    // dy of 29 gives 129 and passes, while 30 would meet the bottom and is refused.
    const bool accepted = up ? r.top + dy < r.bottom : r.bottom + dy > r.top;
    if (!accepted) return;
    const Point end = stem->ComputeOrigin(port);
    // The end staff's top is added to the origin's height, and dy counts from the stem's present
    // end, not from the handle.
    stem->SetLengthToY(port, end.h, end.v + endStaff->GetTop() + dy);
    handle->SetOffset(handle->GetX(), handle->GetY() + dy);
    GetSheet()->DragUpdate();
}

void StemCPDrag::FinishElement(GraphicPort*, void* element) {
    auto* handle = static_cast<StemCP*>(element);
    Stem* stem = handle->GetStemCrd()->GetStem();
    ChordSymbol* chordSymbol = stem ? ChordSymbolStemRel::GetChordSymbol(stem) : nullptr;
    // The drag is ended ahead of the null test, so it also ends for a handle whose stem or chord
    // is missing.
    EndSheetDrag();
    WindowZuna* window = GetWindow();
    if (!chordSymbol || !window) return;
    // The tuplet bracket over the chord follows its stem.
    SetDrawContext(window->GetPort(), window->GetDocument(), window->GetPage(), GetSheet());
    // A beamed stem's beam is drawn again from the new length.
    RedrawChangedChord(GetSheet(), chordSymbol);
    window->Update();
}
