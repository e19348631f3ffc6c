/*
 * Keeps a page's drawn objects filed by position in a grid of cells, so that hit tests and region
 * selection examine only the objects of the cells concerned. Insert measures an object and lists
 * it in the cells it reaches; Remove takes it out again, and both report each cell's change to the
 * recorder. The recorder keeps two command lists, accidentals apart, and Replay runs them around a
 * roll of the memory pool to undo, redo or roll back a step. MarkStepStart opens a step;
 * afterwards either the older records are set aside or the step's own are dropped. Voice 0 means
 * no voice throughout.
 */
#include "display/WindowSheet.h"

#include "display/Deletion.h"
#include "display/DrawPatchElement.h"
#include "display/DrawnSpannerSets.h"
#include "display/Insertion.h"
#include "display/SelectionIterator.h"
#include "display/SheetObjectKinds.h"
#include "display/handles/ControlPoint.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/DrawPatch.h"
#include "model/notes/GenericNote.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/Time.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SavedClip.h"
#include "port/GraphicPort.h"
#include "port/OpenClip.h"
#include "port/SavedDeviceOffset.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "port/WinPrinter.h"
#include "store/Globals.h"
#include "store/MemoryManager.h"
#include "store/TrackedAllocation.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>

namespace {

constexpr const char* kWindowSheetFile = "NewWindowSheet";

// The device context of a window port; other ports (off-screen copies in
// tests, recording ports) have no clip of their own to select.
gdi::DeviceContext* DeviceOf(GraphicPort* port) {
    // Only a WinPort yields a device context; callers take null to mean that there is no clip to
    // select and go on drawing.
    auto* winPort = dynamic_cast<WinPort*>(port);
    return winPort ? winPort->GetHDC() : nullptr;
}

// ---- voice rules ----

int16_t NumberOfInWindowSheet(VoiceSymbol* symbol) {
    // A missing symbol or a symbol without a voice gives 0, which the sheet treats as belonging to
    // no voice: drawn black and open to hits whatever the current voice is.
    Voice* voice = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
    return voice ? int16_t(voice->_number) : 0;
}

int16_t VoiceOfChord(Chords* chord) {
    return chord ? NumberOfInWindowSheet(AsVoiceSymbol(chord)) : 0;
}

int16_t VoiceOfNoteInWindowSheet(GenericNote* note) {
    return note ? VoiceOfChord(ChordNoteRel::GetChord(note)) : 0;
}

// A beam marker belongs to the voice of its beam symbol: a rest's own, or
// that of the chord of the stem's first note.
int16_t VoiceOfBeamMarker(BeamMarker* marker) {
    BeamSymbol* symbol = BeamSymbolAttributeRel::GetBeamSymbol(marker);
    if (auto* rest = dynamic_cast<Pause*>(symbol)) return NumberOfInWindowSheet(AsVoiceSymbol(rest));
    if (auto* stem = dynamic_cast<Stem*>(symbol)) {
        TypedCursor<RelationWalk<StemNoteRel>> notes(stem);
        return VoiceOfNoteInWindowSheet(notes.Next());
    }
    return 0;
}

} // namespace

// Stores the port without drawing on it or selecting a clip; the open clip reaches the device with
// the first Insert.
WindowSheet::WindowSheet(GraphicPort* port, int32_t width, int32_t height, int32_t columns, int32_t rows)
    : _gp(port), _clipRgn(kOpenClipRect) {
    LayCells(width, height, columns, rows);
}

// The lists hold raw pointers to records the sheet created, so they are freed here; the objects
// the records name are left alone.
WindowSheet::~WindowSheet() {
    ClearCommands();
}

// The records go first, since they describe filings in the grid about to be replaced. The page
// pointer is not touched: a caller changing page sets it separately.
void WindowSheet::Reset(int32_t width, int32_t height, int32_t columns, int32_t rows) {
    ClearCommands();
    LayCells(width, height, columns, rows);
    _clipRgn = gdi::Region(kOpenClipRect);
    ++_generation;
}

void WindowSheet::LayCells(int32_t width, int32_t height, int32_t columns, int32_t rows) {
    _columns = columns;
    _rows = rows;
    _cells.clear();
    // Negative counts are clamped to 0 and give an empty grid; the loops below then do not run, so
    // nothing is divided by zero.
    _cells.resize(std::max(0, columns) * std::max(0, rows));
    for (int32_t i = 1; i <= columns; ++i) {
        for (int32_t j = 1; j <= rows; ++j) {
            Rect& r = _cells[(i - 1) * rows + (j - 1)].rectangle;
            // Multiplying before dividing makes each cell end exactly where the next begins. A
            // width of 100 in 3 columns gives 0..33, 33..66 and 66..100: the remainder falls into
            // the cells instead of leaving a strip at the edge.
            r = Rect{width * (i - 1) / columns, height * (j - 1) / rows, width * i / columns,
                     height * j / rows};
        }
    }
}

// ---- filing and drawing ----

namespace {
// Device pixels by which an object's ink may pass the box it measures.
constexpr int32_t kInkReachPixels = 3;
} // namespace

// Insert calls this each time, so a clip given to SetClip lasts only until the next Insert. An
// erasing Remove that relies on that clip has to run before it.
void WindowSheet::OpenClipRegion() {
    _clipRgn = gdi::Region(kOpenClipRect);
    if (gdi::DeviceContext* dc = DeviceOf(_gp)) dc->SelectClipRegion(&_clipRgn);
}

// Grey needs two different voices that are both set. With current voice 2, an object of voice 1 is
// grey, while those of voice 2 and voice 0 are black; with current voice 0 everything is black.
const uint32_t* WindowSheet::PenFor(int16_t voice) const {
    bool other = voice != 0 && _currentVoice != 0 && voice != _currentVoice;
    return other ? &GreyColor : &BlackColor;
}

std::vector<size_t> WindowSheet::CellsReached(Page* page, DrawPatch* object) {
    SavedDeviceOffset savedOffset(*_gp);
    _gp->ClearDeviceOffset();
    RectList rects;
    object->AddBoundsToRegion(_gp, page, rects, this);
    // The ink of a glyph or a stroke may pass its measured box by a pixel or
    // two (the glyph's outline against its metrics, a pen's width at its end):
    // the object is filed in every cell its ink reaches, so that the repaint
    // of any of them draws it whole and its removal repaints all it covered.
    int32_t reach = kInkReachPixels;
    // The margin is a device distance while the bounds are compared with page cells, so it is
    // converted first; at a different zoom the same three pixels make a different page distance.
    _gp->ScaleFromDevice(reach);
    std::vector<size_t> reached;
    for (const Rect& bounds : rects) {
        // Tested before the margin is added: grown by it, an empty rectangle would gain an area
        // and file the object in cells where it draws nothing.
        if (bounds.EmptyRect()) continue;
        const Rect rect{bounds.left - reach, bounds.top - reach, bounds.right + reach, bounds.bottom + reach};
        for (size_t index = 0; index < _cells.size(); ++index)
            if (!rect.RectSect(_cells[index].rectangle).EmptyRect() &&
                std::find(reached.begin(), reached.end(), index) == reached.end())
                reached.push_back(index);
    }
    // The order follows the rectangles, not the grid: a first rectangle reaching cells 4 and 5 and
    // a second reaching 1 and 4 give 4, 5, 1. Callers that compare the result must sort it.
    return reached;
}

void WindowSheet::Insert(Page* page, DrawPatch* object, bool draw) {
    OpenClipRegion();
    int16_t voice = GetVoiceNumber(object);
    SavedDeviceOffset savedOffset(*_gp);

    // Only the drawing depends on the pass; an object that is not drawn here is still filed below,
    // so that it can be found and repainted.
    if (draw && ShouldDrawInPass(object)) {
        _gp->SetPenColor(PenFor(voice));
        object->Draw(_gp, page, false);
        _gp->SetPenColor(&BlackColor);
    }

    for (size_t index : CellsReached(page, object)) {
        SheetCell& cell = _cells[index];
        // A cell lists an object at most once, which Remove relies on when it stops at the first
        // match. A repeated Insert therefore adds only newly reached cells, and records and
        // dirties nothing for the others.
        if (cell.Lists(object)) continue;
        cell.entries.push_back(SheetEntry{object, voice});
        RecordInsertion(cell.entries.back());
        if (!draw) cell.dirty = 1;
    }
}

void WindowSheet::RefileTempoMarks() {
    if (!_page) return;
    std::vector<Time*> marks;
    for (System* system : Children<PageSystemRel>(_page))
        for (Measure* measure : Children<SystemMeasureRel>(system))
            for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
                if (auto* mark = dynamic_cast<Time*>(symbol); mark && Contains(mark)) marks.push_back(mark);
    for (Time* mark : marks) {
        std::vector<size_t> reached = CellsReached(_page, mark);
        std::vector<size_t> listed;
        for (size_t index = 0; index < _cells.size(); ++index)
            if (_cells[index].Lists(mark)) listed.push_back(index);
        // Put in ascending order to match the listed indices, which were gathered in grid order;
        // otherwise the same cells in another order would count as a move.
        std::sort(reached.begin(), reached.end());
        if (reached == listed) continue;
        // Going through Remove and Insert puts the move into the step's records when recording is
        // on, so that undo also takes the mark back to its old cells.
        Remove(mark, false, true);
        Insert(_page, mark, false);
    }
}

void WindowSheet::Remove(DrawPatch* object, bool erase, bool markDirty) {
    // A printed page is drawn once and never changes: erasing by drawing in
    // white would only put hidden copies of the object into the output.
    if (dynamic_cast<WinPrinter*>(_gp) || _erasingPaused > 0) erase = false;
    // Without erasing the device stays null, and no clip is selected below. When erasing, the
    // white drawing is confined to the clip last set, so that it does not touch neighbouring ink
    // outside it.
    gdi::DeviceContext* dc = erase ? DeviceOf(_gp) : nullptr;
    gdi::SavedClip savedClip(dc);
    if (erase) {
        if (dc) dc->SelectClipRegion(&_clipRgn);
        _gp->SetPenColor(&WhiteColor);
        // A handle draws itself black whatever the pen: it is filled white instead.
        if (auto* handle = dynamic_cast<ControlPoint*>(object))
            handle->Erase(_gp);
        else
            object->Draw(_gp, _page, false);
        // Insert, Remove and SetCurrentVoice each leave the pen black, so later drawing does not
        // inherit white or grey.
        _gp->SetPenColor(&BlackColor);
    }

    for (SheetCell& cell : _cells) {
        auto found = std::find_if(cell.entries.begin(), cell.entries.end(),
                                  [object](const SheetEntry& entry) { return entry.object == object; });
        // Cells that do not list the object are neither recorded nor dirtied; removing an unlisted
        // object leaves the grid unchanged.
        if (found == cell.entries.end()) continue;
        // Recorded before the erase, because the entry that found points to, with the voice it was
        // filed under, is gone afterwards.
        RecordDeletion(*found);
        cell.entries.erase(found);
        if (markDirty) cell.dirty = 1;
    }
}

bool WindowSheet::Contains(DrawPatch* object) const {
    return std::any_of(_cells.begin(), _cells.end(),
                       [object](const SheetCell& cell) { return cell.Lists(object); });
}

void WindowSheet::SetClip(const gdi::Region& region) {
    // The region is copied into the sheet's own, so the caller may change or destroy its region
    // afterwards.
    _clipRgn.CombineOf(region, nullptr, gdi::Region::Combine::Copy);
    Check(!_clipRgn.IsEmpty(), "CombineRgn(_clipRgn, newClipRgn, NULL, RGN_COPY)!=NULLREGION",
          kWindowSheetFile, 173);
}

// Redraws from the voice stored at filing. Going from voice 1 to 2 draws voice 1 grey and voice 2
// black and leaves voice 0 as it is. Going from 2 to 0 draws voices 1 and 3 black and skips voice
// 2, which was black already. An object listed in several cells is drawn once for each.
void WindowSheet::SetCurrentVoice(int16_t voice) {
    for (SheetCell& cell : _cells) {
        for (const SheetEntry& entry : cell.entries) {
            int16_t e = entry.voice;
            if (e != voice && e != 0 && voice != 0) {
                _gp->SetPenColor(&GreyColor);
                entry.object->Draw(_gp, _page, false);
            }
            if ((e == voice && e != 0) || (voice == 0 && e != 0 && e != _currentVoice)) {
                _gp->SetPenColor(&BlackColor);
                entry.object->Draw(_gp, _page, false);
            }
        }
    }
    _gp->SetPenColor(&BlackColor);
    // Set last, because the loop compares each entry with the voice being left.
    _currentVoice = voice;
}

// Tries the kinds in turn and follows each one's relations to a voice symbol: a chord symbol takes
// the voice of its first chord, an attribute that of its note or symbol. What matches none of them
// is left to JoinedVoice, and failing that gets 0.
int16_t WindowSheet::GetVoiceNumber(DrawPatch* object) {
    if (!object) AssertFailed("0", kWindowSheetFile, 195);
    if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(object)) {
        TypedCursor<RelationWalk<ChordSymbolChordRel>> chords(chordSymbol);
        return VoiceOfChord(chords.Next());
    }
    if (auto* rest = dynamic_cast<Pause*>(object)) return NumberOfInWindowSheet(AsVoiceSymbol(rest));
    if (auto* marker = dynamic_cast<BeamMarker*>(object)) return VoiceOfBeamMarker(marker);
    if (auto* attribute = dynamic_cast<NoteAttribute*>(object))
        return VoiceOfNoteInWindowSheet(GenericNoteAttributeRel::GetGenericNote(attribute));
    if (auto* attribute = dynamic_cast<VoiceSymbolAttribute*>(object))
        return NumberOfInWindowSheet(VoiceSymbolAttributeRel::GetVoiceSymbol(attribute));
    int16_t voice = 0;
    if (SheetObjectKinds::JoinedVoice(object, voice)) return voice;
    return 0;
}

// ---- pointing ----

DrawPatch* WindowSheet::HitTest(int32_t h, int32_t v, DrawPatch* exclude) {
    return FirstHit(h, v, [exclude](DrawPatch* object) { return object != exclude; });
}

DrawPatch* WindowSheet::HitTestHandle(int32_t h, int32_t v) {
    // Where the margins round neighbouring handles overlap (at a small
    // zoom), the handle whose drawn square holds the point goes first.
    auto onSquare = [this, h, v](DrawPatch* object) {
        auto* handle = dynamic_cast<ControlPoint*>(object);
        return handle && SheetObjectKinds::IsHandle(object) &&
               handle->HitTestPoint(_gp, Point{h - handle->OriginX(), v - handle->OriginY()}) != nullptr;
    };
    // The second search accepts a handle by its own wider hit test, so a press just outside the
    // square still takes it.
    if (DrawPatch* hit = FirstHit(h, v, onSquare)) return hit;
    return FirstHit(h, v, &SheetObjectKinds::IsHandle);
}

// Within a cell the entry filed earliest wins, even when a later one is drawn over it. The voice
// is worked out afresh here instead of read from the entry, and the wanted test runs before the
// object's own hit test.
DrawPatch* WindowSheet::FirstHit(int32_t h, int32_t v, const std::function<bool(DrawPatch*)>& wanted) {
    for (SheetCell& cell : _cells) {
        if (!cell.Owns(h, v)) continue;
        for (const SheetEntry& entry : cell.entries) {
            int16_t voice = GetVoiceNumber(entry.object);
            if (voice != 0 && _currentVoice != 0 && voice != _currentVoice) continue;
            if (wanted(entry.object) && entry.object->HitTest(_gp, _page, h, v)) return entry.object;
        }
    }
    return nullptr;
}

namespace {
bool HoldsInWindowSheet(Selection& selection, DrawPatch* object) {
    for (ListElem* element : SelectionIterator(selection))
        if (element->GetObject() == object) return true;
    return false;
}
} // namespace

Selection WindowSheet::SelectInRegion(WRegion* region) {
    Selection selection;
    if (!region) return selection;

    const std::unique_ptr<WRegion> cellRegion(_gp->NewRegion());
    // A copy is shifted by the device offset, so the caller's region stays as it was given. Both
    // the cells and the objects are tested against this shifted copy.
    const std::unique_ptr<WRegion> probe(_gp->CopyRegion(region));
    Point offset = _gp->GetDeviceOffset();
    _gp->OffsetRegion(probe.get(), offset.h, offset.v);

    if (!_gp->EmptyRegion(probe.get())) {
        for (SheetCell& cell : _cells) {
            Point topLeft{cell.rectangle.left, cell.rectangle.top};
            Point bottomRight{cell.rectangle.right, cell.rectangle.bottom};
            _gp->RectRegion(cellRegion.get(), &topLeft, &bottomRight);
            const std::unique_ptr<WRegion> overlap(_gp->SectRegions(cellRegion.get(), probe.get()));
            if (!_gp->EmptyRegion(overlap.get())) {
                for (const SheetEntry& entry : cell.entries) {
                    // An object filed in several cells meets the region once in each; the look
                    // through the selection keeps it from being added again.
                    if (entry.object->IntersectsRegion(_gp, _page, probe.get()) &&
                        !HoldsInWindowSheet(selection, entry.object))
                        selection.Add(
                            TrackedCreate<DrawPatchElement>(kWindowSheetFile, __LINE__, entry.object));
                }
            }
        }
    }
    return selection;
}

// ---- window commands ----

std::vector<WindowCommand*>* WindowSheet::CommandListOf(DrawPatch* object) {
    // Handles get no list, so their coming and going leaves no record and undo does not file them
    // again.
    if (SheetObjectKinds::IsAccidental(object)) return &_accidentCommands;
    if (SheetObjectKinds::IsHandle(object)) return nullptr;
    return &_commands;
}

void WindowSheet::RecordInsertion(const SheetEntry& entry) {
    // A replay calls Remove and Insert itself. Recording those calls would change the very lists
    // being walked, and would spoil the records that a following redo needs.
    if (!_recording || _replaying) return;
    if (std::vector<WindowCommand*>* list = CommandListOf(entry.object))
        list->push_back(TrackedCreate<Insertion>(kWindowSheetFile, __LINE__, entry));
}

void WindowSheet::RecordDeletion(const SheetEntry& entry) {
    if (!_recording || _replaying) return;
    std::vector<WindowCommand*>* list = CommandListOf(entry.object);
    if (!list) return;
    // An object that entered during this step and leaves again needs nothing
    // from undo. The records before the mark are the previous step's.
    const std::size_t mark = std::min(list == &_commands ? _stepMark : _accidentStepMark, list->size());
    // Each cell left cancels one insertion. An object moved from cells 4 and 5 to 5 and 6 has two
    // deletions and two insertions; taken out again in the same step, it loses both insertions and
    // keeps the two deletions, which undo needs to bring it back.
    auto inserted =
        std::find_if(list->begin() + std::ptrdiff_t(mark), list->end(), [&entry](WindowCommand* command) {
            return command->Object() == entry.object && dynamic_cast<Insertion*>(command);
        });
    if (inserted != list->end()) {
        TrackedDelete(*inserted);
        list->erase(inserted);
        return;
    }
    list->push_back(TrackedCreate<Deletion>(kWindowSheetFile, __LINE__, entry));
}

namespace {
void DeleteCommandsInWindowSheet(std::vector<WindowCommand*>& list) {
    for (WindowCommand* command : list)
        TrackedDelete(command);
    list.clear();
}
} // namespace

void WindowSheet::ClearCommands() {
    for (auto* list : {&_commands, &_accidentCommands, &_commandsSetAside, &_accidentCommandsSetAside})
        DeleteCommandsInWindowSheet(*list);
    _stepMark = _accidentStepMark = 0;
    _giveBackAfterReplay = false;
}

void WindowSheet::MarkStepStart() {
    _stepMark = _commands.size();
    _accidentStepMark = _accidentCommands.size();
}

// With five records and a mark of 3, the first three move to the set-aside list and the last two
// stay as the step's own, starting at 0. Ownership moves with the pointers, so none is deleted
// except those set aside earlier.
void WindowSheet::SetAsideCommandsBeforeMark() {
    for (auto [list, mark, aside] :
         {std::tuple{&_commands, &_stepMark, &_commandsSetAside},
          std::tuple{&_accidentCommands, &_accidentStepMark, &_accidentCommandsSetAside}}) {
        DeleteCommandsInWindowSheet(*aside);
        const auto end = list->begin() + std::ptrdiff_t(std::min(*mark, list->size()));
        aside->assign(list->begin(), end);
        list->erase(list->begin(), end);
        *mark = 0;
    }
}

void WindowSheet::DropCommandsAfterMark() {
    for (auto [list, mark] :
         {std::pair{&_commands, &_stepMark}, std::pair{&_accidentCommands, &_accidentStepMark}}) {
        // The mark is held within the list's size, so that a list shorter than its mark gives an
        // empty range instead of an iterator past the end.
        const auto begin = list->begin() + std::ptrdiff_t(std::min(*mark, list->size()));
        for (auto at = begin; at != list->end(); ++at)
            TrackedDelete(*at);
        list->erase(begin, list->end());
    }
}

void WindowSheet::GiveBackCommandsSetAside() {
    // Replay is still walking the lists, so swapping them now would delete records in use; the
    // request is kept until it has finished.
    if (_replaying) {
        _giveBackAfterReplay = true;
        return;
    }
    GiveBackCommandsSetAsideNow();
}

void WindowSheet::GiveBackCommandsSetAsideNow() {
    _giveBackAfterReplay = false;
    for (auto [list, aside] : {std::pair{&_commands, &_commandsSetAside},
                               std::pair{&_accidentCommands, &_accidentCommandsSetAside}}) {
        DeleteCommandsInWindowSheet(*list);
        // The list was just emptied, so the swap also leaves the set-aside list empty: a second
        // call would find nothing to give back and would clear the restored records.
        list->swap(*aside);
    }
    _stepMark = _accidentStepMark = 0;
}

void WindowSheet::Undo(bool fullRedraw) {
    Replay(PoolRoll::kUndo, fullRedraw);
}

void WindowSheet::Redo(bool fullRedraw) {
    Replay(PoolRoll::kRedo, fullRedraw);
}

void WindowSheet::RollBack(bool fullRedraw) {
    Replay(PoolRoll::kRollBack, fullRedraw);
}

// An object filed in three cells has three records, but one is enough: the first Remove empties
// all its cells and the first Insert fills all it reaches, and the rest find nothing to do. For an
// object moved from cells 4 and 5 to 5 and 6, undo removes it through its insertions, rolls the
// pool, then files it through its deletions where it now measures, in 4 and 5.
void WindowSheet::Replay(PoolRoll roll, bool fullRedraw) {
    // Undo takes out what the step inserted and files again what it deleted; redo the reverse.
    const bool undo = roll != PoolRoll::kRedo;
    auto leaving = [undo](WindowCommand* c) {
        return undo ? bool(dynamic_cast<Insertion*>(c)) : bool(dynamic_cast<Deletion*>(c));
    };
    // Stays set through both walks and the roll, so that sheet changes made meanwhile are not
    // recorded and a give-back is postponed.
    _replaying = 1;
    // Objects leave the sheet while they still exist in the pool, and come back once they exist again.
    if (!fullRedraw) {
        for (auto* list : {&_commands, &_accidentCommands})
            for (WindowCommand* command : *list)
                if (leaving(command)) Remove(command->Object(), false, true);
    }
    // The document is read from the page before the pool is rolled: the page
    // may be one that the rolled step made, which is gone afterwards.
    Document* document = _page ? DocumentPageRel::GetDocument(_page) : nullptr;
    switch (roll) {
    case PoolRoll::kUndo:
        MemoryManager::Instance()->Undo();
        break;
    case PoolRoll::kRedo:
        MemoryManager::Instance()->Redo();
        break;
    case PoolRoll::kRollBack:
        MemoryManager::Instance()->RollBackEdit();
        break;
    }
    // Applied before objects are filed again, so that they are measured under the preferences of
    // the state just restored.
    if (document) ApplyAllPreferences(document);
    if (!fullRedraw) {
        for (auto* list : {&_commands, &_accidentCommands})
            for (WindowCommand* command : *list)
                if (!leaving(command)) Insert(_page, command->Object(), false);
    }
    _replaying = 0;
    // Done after the flag is cleared and both walks are over, when no loop holds the records any
    // more.
    if (_giveBackAfterReplay) GiveBackCommandsSetAsideNow();
}
