#pragma once

// What the shell's note tests share to choose notes as the user does: a
// click with the arrow on a note's head, with or without Shift.
#include "ShellClicks.h"
#include "ShellPress.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/Staff.h"
#include "port/Point.h"

#include <QMouseEvent>

// The page point in the middle of the note's head: across, the middle of its
// stem's drawing; down, the note's step on its staff.
inline Point NoteHeadPoint(CZunaWinView* view, Note* note) {
    Stem* stem = StemNoteRel::GetStem(note);
    Measure* measure = stem ? stem->GetMeasure() : nullptr;
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Staff* staff = note->FindStaff();
    if (!system || !staff) return Point{0, 0};
    Page* page = view->GetPage();
    BorrowedDeviceContext borrowed(*view);
    const Rect bounds = stem->GetBounds(
        view->GetPort(), StemCrd(view->WindowZuna::GetDocument(), page, system, measure, nullptr, nullptr));
    return Point{page->GetLeftMargin() + (bounds.left + bounds.right) / 2,
                 system->GetTop() + staff->GetBottom() - (note->GetStep() - 1) * staff->GetLineSpace() / 2};
}

// A click on the note's head, with Shift held when told, as the user makes it.
inline void ClickNoteHead(CZunaWinView* view, Note* note, bool shift = false) {
    const Point at = NoteHeadPoint(view, note);
    const QPointF device(PageToDevice(view, at.h, at.v));
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    SendPress(view->viewport(), device, modifiers);
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, device, Qt::NoButton, modifiers);
}
