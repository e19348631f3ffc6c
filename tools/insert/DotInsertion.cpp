/*
 * Toggles augmentation dots on the note or rest under a click. The click's point is turned back
 * into page coordinates, and the symbol found there goes to ToggleDots, for a note once per chord
 * on its stem. ToggleDots either removes the dot present or adds a new one, after testing that the
 * measure can hold the longer duration. Each symbol that changed has its measure staff redrawn.
 */
#include "tools/insert/DotInsertion.h"

#include "display/PageRefiling.h"
#include "display/WindowSheet.h"
#include "edit/SymbolAtPoint.h"
#include "edit/delete/MarkDeletion.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/Grace.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/PauseCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "tools/insert/InsertionRefusal.h"
#include "tools/insert/NoteInsertion.h"

namespace {

constexpr const char* kDotInsertionDotGlyph = "Punto";

// Climbs from voice to measure staff to document staff to document; a missing link anywhere gives
// null, which makes ToggleDots refuse before it changes anything.
Document* DocumentOfInDotInsertion(Voice* voice) {
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    DocStaff* docStaff = measureStaff ? DocMeasureStaffRel::GetDocStaff(measureStaff) : nullptr;
    return docStaff ? DocumentDocStaffRel::GetDocument(docStaff) : nullptr;
}

void RedrawSymbolMeasureStaff(VoiceSymbol* symbol) {
    Voice* voice = VoiceVoiceSymbolRel::par(symbol);
    if (MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr)
        RedrawMeasureStaff(measureStaff);
}

} // namespace

// False means that nothing was changed: the symbol has no document, or the dot would overfill the
// measure. When a dot is already there the count is ignored, so a two-dot click on a dotted symbol
// removes its dot.
bool DotInsertion::ToggleDots(GraphicPort* port, WindowSheet* sheet, VoiceSymbol* symbol, int16_t count) {
    Voice* voice = VoiceVoiceSymbolRel::par(symbol);
    Document* document = DocumentOfInDotInsertion(voice);
    if (!document) return false;
    Dot* dot = nullptr;
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        if (auto* each = dynamic_cast<Dot*>(attribute)) dot = each; // the last one counts
    // Governs both the fullness test and the respacing below; without automatic spacing a dot is
    // added however full the measure is.
    const bool spacing = SpacesAutomatically(document);
    if (!dot) {
        // The dotted duration is tested before anything is touched, the
        // symbol's sound events included: a refused dot leaves the document
        // exactly as it was, and the step before it can still be undone.
        const double plain = SymbolDuration(symbol);
        // Each dot adds half of what the one before added: a plain duration of 1.0 becomes 1.5
        // with one dot, 1.75 with two and 1.875 with three. Only the difference, here 0.5, 0.75 or
        // 0.875, is tested against the measure.
        const double dotted = plain * (2.0 - IntPower(0.5, count));
        if (spacing && NoteInsertion::WouldOverfill(voice, MeasureOfVoice(voice), dotted - plain)) {
            InsertionRefusal::Set(InsertionRefusal::MeasureFull);
            return false;
        }
    }
    // The sound events come out before the dot changes and go back in after it, so both branches
    // must reach the insertion at the end.
    PlaybackUpkeep::RemoveSymbolEvents(symbol);
    if (dot) {
        DeleteVoiceSymbolAttribute(sheet, document, dot);
    } else {
        // One Dot object carries the whole count, so removing it later takes off all the dots
        // together.
        dot = new Dot(kDotSpacing, count, 0, 0, AcquireFontSymbol(port, document, kDotInsertionDotGlyph));
        VoiceSymbolAttributeRel::Link(symbol, dot);
        Measure* measure = MeasureOfVoice(voice);
        System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
        if (sheet) sheet->Insert(system ? PageSystemRel::GetPage(system) : nullptr, dot, false);
        if (spacing) RespaceVoice(port, voice);
    }
    PlaybackUpkeep::InsertSymbolEvents(symbol);
    return true;
}

// True means that the click hit a note or rest, even if ToggleDots then refused the dot; false
// means that there was nothing to dot or an argument was null.
bool DotInsertion::InsertDotsAtPoint(WindowSheet* sheet, GraphicPort* port, Page* page, System* system,
                                     int32_t x, int32_t y, int16_t count) {
    if (!sheet || !page || !system) return false;
    // The searches want page coordinates, while the point arrives relative to the system: with a
    // system top of 2000, a y of 500 becomes 2500.
    const int32_t pageX = x + DrawContextGeometry::PageLeftMargin(page);
    const int32_t pageY = y + system->GetTop();
    GenericNoteCrd noteCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
    FindNoteAt(sheet, pageX, pageY, noteCrd);
    PauseCrd restCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    FindRestAt(sheet, pageX, pageY, restCrd);
    auto* note = dynamic_cast<Note*>(noteCrd.GetGenericNote());
    // A note wins over a rest found at the same point. A grace note takes no dots and falls
    // through to the rest test.
    if (note && !dynamic_cast<Grace*>(note)) {
        Stem* stem = StemNoteRel::GetStem(note);
        // Several notes of one chord hang on the stem, and a second toggle would undo the first.
        // Only the chord just handled is remembered, so this relies on a chord's notes being
        // neighbours in the stem's list.
        Chords* previous = nullptr;
        for (GenericNote* each : Children<StemNoteRel>(stem)) {
            Chords* chord = ChordNoteRel::GetChord(each);
            if (!chord || chord == previous) continue;
            previous = chord;
            if (ToggleDots(port, sheet, AsVoiceSymbol(chord), count))
                RedrawSymbolMeasureStaff(AsVoiceSymbol(chord));
        }
        return true;
    }
    if (Pause* rest = restCrd.GetPause()) {
        if (ToggleDots(port, sheet, AsVoiceSymbol(rest), count))
            RedrawSymbolMeasureStaff(AsVoiceSymbol(rest));
        return true;
    }
    return false;
}
