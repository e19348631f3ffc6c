/*
 * Drags a note along one axis: sideways with its whole chord, or up and down as a ghost of its
 * head. CanMove locks the axis, and MoveElement passes the pointer's steps to MoveSideways, which
 * writes the stem's placement at once, or to MoveGhost, which leaves the note untouched. On
 * release FinishElement hands a changed step to CommitStep, which rewrites the note and what
 * depends on its step. The attributes of the chord's notes are off the sheet meanwhile;
 * RefileAndRedraw or Abandon files them again once the sheet's drag has ended.
 */
#include "tools/drag/NoteDrag.h"
#include "tools/drag/VoiceNeighbours.h"

#include "display/PageDrawContext.h"
#include "display/PageRefiling.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/notes/AccidentalUpkeep.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/StemDirection.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "tools/drag/NoteGhost.h"
#include "tools/drag/TupletHandleRebuild.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

// Position 5 is the middle line of a five-line staff: the stem's turning point.
constexpr int32_t kNoteDragMiddleStep = 5;
// The stored x of a chord runs over the usable width, in thousandths.
constexpr int32_t kNoteDragWidthThousandths = 1000;
// The smallest line space whose half still measures a staff step.
constexpr int32_t kNoteDragSmallestLineSpace = 2;

// A null chord gives an empty list, so callers loop without a check of their own; children of the
// chord that are not a Note are left out.
std::vector<Note*> NotesOfChord(Chords* chord) {
    std::vector<Note*> notes;
    if (!chord) return notes;
    for (GenericNote* generic : Children<ChordNoteRel>(chord))
        if (auto* note = dynamic_cast<Note*>(generic)) notes.push_back(note);
    return notes;
}

// The stored x of a voice symbol: a chord's first stem, a rest's offset.
bool StoredXOf(VoiceSymbol* symbol, int32_t& x) {
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        ChordSymbol* chordSymbol = ChordSymbolChordRel::GetChordSymbol(chord);
        if (!chordSymbol) return false;
        x = chordSymbol->GetX();
        return true;
    }
    if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        x = rest->GetBeamX(nullptr);
        return true;
    }
    // A symbol that is neither chord nor rest, like a chord without a chord symbol, returns false
    // and leaves x unwritten.
    return false;
}

// The hidden codes carry a direction as well, so a stem that is not drawn still counts as up or
// down.
uint8_t StemCodeFor(bool up, bool hidden) {
    if (hidden) return up ? Stem::kUpHidden : Stem::kDownHidden;
    return up ? Stem::kUp : Stem::kDown;
}

} // namespace

NoteDrag::NoteDrag(GraphicPort* port, int32_t x, int32_t y, Note* note, WindowZuna* window)
    : Dragger(x, y, window ? window->GetSheet() : nullptr), _window(window), _note(note),
      _stem(StemNoteRel::GetStem(note)), _chordSymbol(nullptr), _staff(note->FindStaff()), _measure(nullptr),
      _document(nullptr) {
    _chordSymbol = _stem ? ChordSymbolStemRel::GetChordSymbol(_stem) : nullptr;
    _measure = _stem ? _stem->GetMeasure() : nullptr;
    _document = _stem ? _stem->FindDocument() : nullptr;
    _startStep = note->GetStep();
    // The tracked height starts at the y computed from the step, not at the pointer, so it does
    // not matter where on the head the drag began.
    _startY = _currentY = _staff ? HeadYOfStep(_staff, _startStep) : 0;
    _startStemX = _stem ? _stem->GetPlacement().x : 0;
    (void)port;
    // The attributes of the chord's notes leave the sheet while the chord moves.
    WindowSheet* sheet = GetSheet();
    for (Note* each : NotesOfChord(ChordNoteRel::GetChord(note)))
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(each))
            if (sheet->Contains(attribute)) sheet->Remove(attribute, true, true);
    // Without a stem there is no chord symbol: the list stays empty, no sheet drag begins, and
    // MoveElement ignores every step.
    if (_chordSymbol) _dragged.Add(_chordSymbol);
    if (!_dragged.IsEmpty()) sheet->BeginDrag(&_dragged, true);
}

NoteDrag::~NoteDrag() {
    // The sheet must not keep the list or the ghost after the drag.
    EndSheetDrag();
    _ghost.reset();
}

// Step 1 lies at the staff's bottom and each step up takes off half a line space: with the bottom
// at 40 and a line space of 10, step 5 gives 40 - 4 * 5 = 20.
int32_t NoteDrag::HeadYOfStep(const Staff* staff, int16_t step) {
    const int32_t half = staff->GetLineSpace() / 2;
    return staff->GetBottom() - (step - 1) * half;
}

// Undoes HeadYOfStep for a y that lies exactly on a step. Between steps the division truncates
// toward zero: with the bottom at 40 and a half space of 5, y 22 gives 18 / 5 + 1 = 4. Step 1
// therefore covers both sides of the bottom, from y 36 to y 44.
int16_t NoteDrag::StepOfHeadY(const Staff* staff, int32_t y) {
    const int32_t half = staff->GetLineSpace() / 2;
    // A line space below 2 halves to 0, which must not reach the division.
    if (half <= 0) return 1;
    const int64_t step = int64_t(staff->GetBottom() - y) / half + 1;
    // The clamp keeps a far pointer from wrapping round when the step is narrowed to 16 bits.
    return int16_t(
        std::clamp<int64_t>(step, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int16_t NoteDrag::GhostStep() const {
    return _ghost ? _ghost->GetStep() : _note->GetStep();
}

bool NoteDrag::CanMove(int32_t dx, int32_t dy) {
    if (_horizontal) return dx != 0;
    if (_vertical) return dy != 0;
    // The assignment sets the lock and returns true in one go. Sideways is tested first, so a step
    // long enough on both axes locks sideways; a dx of 10 does not lock yet, 11 does.
    if (std::abs(dx) > kLockDistance) return _horizontal = true;
    if (std::abs(dy) > kLockDistance) return _vertical = true;
    return false;
}

void NoteDrag::MoveElement(GraphicPort* port, void*, int32_t dx, int32_t dy, bool keyboard) {
    if (keyboard || !_stem || !_staff || !_measure) return;
    if (_horizontal)
        MoveSideways(port, dx);
    else if (_vertical)
        MoveGhost(port, dy);
    if (GetSheet()->DraggedObjects()) GetSheet()->DragUpdate();
}

// The header is measured at the line space of the stem's first note, which need not be the dragged
// one; _staff serves only when the stem has no first note.
int32_t NoteDrag::UsableWidth(GraphicPort* port) const {
    Note* first = _stem->FirstNote();
    Staff* staff = first ? first->FindStaff() : _staff;
    return _measure->GetWidth() - MeasureHeaderWidth(port, _measure, staff->GetLineSpace());
}

void NoteDrag::SidewaysLimits(int32_t& low, int32_t& high) const {
    low = 0;
    high = kNoteDragWidthThousandths;
    Chords* chord = ChordNoteRel::GetChord(_note);
    BoundByVoiceNeighbours(AsVoiceSymbol(chord), &StoredXOf, low, high);
    // Nor past a clef change of its measure staff, which would give its notes
    // another pitch than they sound.
    if (MeasureStaff* cell = MeasureStaffOfNote(_note))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* clef = dynamic_cast<MovingClaf*>(symbol)) {
                Point at{0, 0};
                clef->GetOffset(at);
                // One thousandth is kept free on either side: from a start at 400, clefs at 300
                // and 600 leave 301 to 599. A clef exactly at the start x bounds neither side.
                if (at.h < _startStemX) low = std::max(low, at.h + 1);
                if (at.h > _startStemX) high = std::min(high, at.h - 1);
            }
    // A chord that already stands outside its neighbours is not pulled back.
    low = std::min(low, _startStemX);
    high = std::max(high, _startStemX);
}

// The target is worked out from the start x and the whole travel so far, not from the last x, so
// rounding losses do not add up. With a usable width of 300, ten steps of 1 give 1000 / 300 * 10 =
// 33, where converting each step alone would give 10 * 3 = 30. A pointer that went past a limit
// must also come back to it before the chord moves again.
void NoteDrag::MoveSideways(GraphicPort* port, int32_t dx) {
    const int32_t usable = UsableWidth(port);
    if (usable <= 0) return;
    _totalDx += dx;
    int32_t low = 0, high = 0;
    SidewaysLimits(low, high);
    const double delta = std::trunc(double(kNoteDragWidthThousandths) / usable * _totalDx);
    // SidewaysLimits always includes _startStemX in its range, so low cannot exceed high, which
    // std::clamp requires.
    const double target = std::clamp(double(_startStemX) + delta, double(low), double(high));
    const int32_t x = int32_t(target);
    if (x != _stem->GetPlacement().x) _stem->SetPlacement(x, _stem->GetLength());
}

void NoteDrag::MoveGhost(GraphicPort*, int32_t dy) {
    if (_staff->GetLineSpace() < kNoteDragSmallestLineSpace || !_chordSymbol) return;
    // The ghost is made at the first vertical move and joins the list already given to the sheet's
    // drag.
    if (!_ghost) {
        _ghost = std::make_unique<NoteGhost>(_note, _stem, _chordSymbol);
        _dragged.Add(_ghost.get());
    }
    // The track keeps the full travel while the ghost jumps from step to step, so small moves add
    // up: with the bottom at 40 and a half space of 5, two moves of -3 from step 1 reach y 34,
    // which is step 2.
    _currentY += dy;
    const int16_t step = StepOfHeadY(_staff, _currentY);
    if (step != _ghost->GetStep()) _ghost->SetStep(step);
}

void NoteDrag::DropGhost() {
    if (!_ghost) return;
    // The list holds a bare pointer to the ghost, so the entry must go before the ghost is
    // destroyed.
    _dragged.Remove(_ghost.get());
    _ghost.reset();
}

// Attributes already on the sheet are skipped, so a repeated call files none of them twice.
void NoteDrag::PutAttributesBack() {
    WindowSheet* sheet = GetSheet();
    for (Note* each : NotesOfChord(ChordNoteRel::GetChord(_note)))
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(each))
            if (!sheet->Contains(attribute)) sheet->Insert(sheet->GetPage(), attribute, false);
}

// The note is still on its old step here, since only CommitStep writes a new one; dropping the
// ghost is enough to give up a vertical move.
void NoteDrag::Abandon(GraphicPort*) {
    DropGhost();
    EndSheetDrag();
    PutAttributesBack();
    if (_window) _window->Update();
}

void NoteDrag::FinishElement(GraphicPort* port, void*) {
    if (!_stem || !_staff) {
        Abandon(port);
        return;
    }
    // Read before the ghost is dropped: afterwards GhostStep falls back to the note's own step and
    // the move would be lost.
    const int16_t target = GhostStep();
    DropGhost();
    if (target != _startStep) CommitStep(port, target);
    // A beamed chord moved sideways changes the beam's line: every stem under
    // the beam is fitted to it again.
    if (_horizontal && _stem->GetPlacement().x != _startStemX && _stem->HasBeamMarker())
        RefitStemBeams(port, _stem);
    EndSheetDrag();
    RefileAndRedraw(port);
}

void NoteDrag::CommitStep(GraphicPort* port, int16_t newStep) {
    WindowSheet* sheet = GetSheet();
    // A beamed stem keeps its free end where the beam holds it.
    const bool beamed = _stem->HasBeamMarker();
    // The free end is measured before the step changes, because SetLengthToY below has to bring
    // the stem back to this height from its new origin.
    const Point origin = _stem->ComputeOrigin(port);
    Staff* endStaff = _stem->GetEndStaff();
    const int32_t endY = origin.v + (endStaff ? endStaff->GetTop() : 0);

    // Ties of the note no longer join two notes of one pitch.
    RemoveNoteTies(_window, port, _note);

    MeasureStaff* measureStaff = MeasureStaffOfNote(_note);
    // The signs go while the note is still on its old step; the implied accidental is asked for
    // only after SetStep, so that it is that of the new step.
    RemoveNoteAccidentals(sheet, _document, _note);
    _note->SetStep(newStep);
    _note->SetAccidentalCode(ImpliedAccidental(port, _note));

    // The ordered lists of the stem and the chord follow the step.
    RelinkNoteAtItsStep(_document, _measure, _staff, _stem, ChordNoteRel::GetChord(_note), _note);

    // This needs the lists relinked above, as it reads the stem's first and last note. The heads
    // are arranged after it, once the direction is settled.
    ChooseStemDirection(port);
    ArrangeChordNoteHeads(_stem);
    if (beamed) {
        _stem->SetLengthToY(port, origin.h, endY);
        RefitStemBeams(port, _stem);
    }

    // The signs of both steps in the measure are decided afresh.
    if (measureStaff) {
        // _startStep still names the step the note has left, where other notes may have relied on
        // the sign just removed.
        PropagateAccidental(port, sheet, _document, measureStaff, _startStep);
        PropagateAccidental(port, sheet, _document, measureStaff, newStep);
    }
    PlaybackUpkeep::UpdateNotePitch(port, _note);
    // A grace note that comes onto or leaves the pitch of a tie across it
    // parts or joins that tie's sounds: its voice is timed again.
    if (_note->IsGrace())
        PlaybackUpkeep::UpdateVoiceGraceTiming(
            VoiceVoiceSymbolRel::par(AsVoiceSymbol(ChordNoteRel::GetChord(_note))));
}

void NoteDrag::ChooseStemDirection(GraphicPort* port) {
    auto* settings = _document ? static_cast<VoicePref*>(DocumentPreferencesRel::FindPreferences(
                                     _document, VoicePref::Record.Name()))
                               : nullptr;
    Chords* chord = ChordNoteRel::GetChord(_note);
    VoiceSymbol* symbol = AsVoiceSymbol(chord);
    Voice* voice = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
    // The direction is chosen only when this preference is set and no other voice of the measure
    // staff is in use; otherwise the stem keeps the one it has.
    if (!settings || !voice || !settings->GetSingleVoiceOff()) return;
    if (OtherVoiceInUse(MeasureStaffVoiceRel::GetMeasureStaff(voice), voice->GetNumber())) return;
    Note* first = _stem->FirstNote();
    Note* last = _stem->LastNote();
    if (!first || !last) return;
    // The sign of v tells on which side of the middle line the outer notes lie on balance: steps 3
    // and 9 give 12 - 10 = 2, stem down; steps 2 and 7 give 9 - 10 = -1, stem up. A balance of 0
    // counts as up.
    const int32_t v = first == last ? first->GetStep() - kNoteDragMiddleStep
                                    : first->GetStep() + last->GetStep() - 2 * kNoteDragMiddleStep;
    const uint8_t value = _chordSymbol ? _chordSymbol->GetValue() : 0;
    // Starting from the present direction lets a beamed stem pass both branches below unchanged.
    uint8_t code = _stem->GetDirection();
    // A value without a stem still gets a direction, in its hidden form.
    if (!NoteValue::HasStem(value))
        code = StemCodeFor(v <= 0, true);
    else if (!_stem->HasBeamMarker())
        code = StemCodeFor(v <= 0, !_stem->IsVisible());
    if (code != _stem->GetDirection()) _stem->SetDirection(code, port);
}

void NoteDrag::RefileAndRedraw(GraphicPort*) {
    if (!_window || !_chordSymbol) return;
    SetDrawContext(_window->GetPort(), _window->GetDocument(), _window->GetPage(), GetSheet());
    // The attributes are filed before the redraw, so that they are on the sheet again when the
    // chord is drawn at its new place.
    PutAttributesBack();
    RedrawChangedChord(GetSheet(), _chordSymbol);
    // The handles of the chord's tuplets are built again at the new place.
    if (VoiceSymbol* symbol = AsVoiceSymbol(ChordNoteRel::GetChord(_note)))
        RebuildTupletHandlesOf(_window, symbol);
    _window->Update();
}
