#include "edit/Eraser.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/SpannerHitTests.h"
#include "edit/SymbolAtPoint.h"
#include "edit/delete/ClefDeletion.h"
#include "edit/delete/MarkDeletion.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/RestDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/StemDirection.h"
#include "edit/notes/VoiceRespacing.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MarkValue.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/PageText.h"
#include "model/marks/Pedale.h"
#include "model/marks/SimboliVari.h"
#include "model/marks/Slur.h"
#include "model/marks/Trillo.h"
#include "model/notes/Accident.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/Pause.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

namespace {

GraphicObjectEraser gGraphicObjectEraser = nullptr;

// The chords and rests of the measure staff's voices.
size_t VoiceSymbolCount(MeasureStaff* measureStaff) {
    size_t count = 0;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        for ([[maybe_unused]] VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice))
            ++count;
    return count;
}

// Counts the chords and rests of a symbol's measure staff before an erasure
// and, when the erasure took one out, so that the later ones of its voice
// now sound earlier, lays the measure out by time again where the document
// spaces automatically, as "Effacer" does, filing again what moved (the page
// is drawn afresh only when the measure took room from its system).
class RetimedByErasure {
public:
    explicit RetimedByErasure(VoiceSymbol* symbol) {
        Voice* voice = VoiceVoiceSymbolRel::par(symbol);
        _measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
        _count = _measureStaff ? VoiceSymbolCount(_measureStaff) : 0;
    }
    void Respace(GraphicPort* port, Document* document) const {
        if (!_measureStaff || VoiceSymbolCount(_measureStaff) >= _count) return;
        RespaceErasedMeasure(document, port, MeasureMeasureStaffRel::GetMeasure(_measureStaff));
    }

private:
    MeasureStaff* _measureStaff = nullptr;
    size_t _count = 0;
};

MeasureStaffCrd MarkCoordinate(const SystemCrd& crd) {
    return MeasureStaffCrd(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
}

// A note attribute: accidentals stay, a tie mark takes its whole tie.
void EraseNoteAttribute(GraphicPort* port, WindowZuna* window, Document* document, NoteAttribute* attribute) {
    if (dynamic_cast<Accident*>(attribute)) return;
    if (auto* mark = dynamic_cast<MarkValue*>(attribute)) {
        RemoveTieOfMark(window, port, mark);
        return;
    }
    DeleteNoteAttribute(window->GetSheet(), document, attribute);
}

// An attribute of a chord or rest: a tuplet mark takes its whole tuplet.
void EraseVoiceSymbolAttribute(WindowSheet* sheet, Document* document, VoiceSymbolAttribute* attribute) {
    if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) {
        if (Irregular* tuplet = MarkIrregIrregRel::GetIrregular(mark))
            DeleteIrregular(sheet, tuplet);
        else
            RemoveTupletMark(sheet, mark);
        return;
    }
    DeleteVoiceSymbolAttribute(sheet, document, attribute);
}

// The measure staff the chord or rest stands in; null for none.
MeasureStaff* MeasureStaffOfErased(VoiceSymbol* symbol) {
    Voice* voice = symbol ? VoiceVoiceSymbolRel::par(symbol) : nullptr;
    return voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
}

// A voice the erasure emptied leaves the others of its measure staff alone
// or fewer: their stems point as the voices in use now ask, and the window
// is redrawn in full when one turned.
void StemsFollowErasure(GraphicPort* port, WindowZuna* window, MeasureStaff* measureStaff,
                        uint32_t voicesBefore) {
    if (StemsFollowVoicesInUse(port, measureStaff, voicesBefore)) window->SetNeedsFullRedraw(true);
}

// False when no head of the chord lies at the height.
bool EraseChordNote(GraphicPort* port, WindowZuna* window, Document* document, ChordSymbol* chordSymbol,
                    int32_t y, int16_t voice, bool allVoices) {
    GenericNoteCrd crd(document, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
    if (!FindChordNoteAt(chordSymbol, y, crd)) return false;
    if (auto* note = dynamic_cast<Note*>(crd.GetGenericNote())) {
        Chords* chord = ChordNoteRel::GetChord(note);
        const RetimedByErasure retimed(chord ? AsVoiceSymbol(chord) : nullptr);
        MeasureStaff* measureStaff = MeasureStaffOfErased(chord ? AsVoiceSymbol(chord) : nullptr);
        const uint32_t voicesBefore = VoicesInUseOf(measureStaff);
        DeleteNote(port, window->GetSheet(), document, note, voice, allVoices);
        StemsFollowErasure(port, window, measureStaff, voicesBefore);
        retimed.Respace(port, document);
    }
    return true;
}

// The spanning marks: the spanner goes only when one of its anchors' bands holds the point.
bool EraseSpannerMark(GraphicPort* port, WindowSheet* sheet, Document* document, const SystemCrd& crd,
                      DrawPatch* hit, int32_t x, int32_t y) {
    MeasureStaffCrd found = MarkCoordinate(crd);
    if (auto* mark = dynamic_cast<MarkSlur*>(hit)) {
        Slur* slur = SlurMarkSlurRel::GetSlur(mark);
        // On its start point, as the handles have it, or anywhere on its curve.
        if (slur && (HitSlurStart(port, crd, slur, x, y) || HitSlurCurve(port, crd, slur, x, y)))
            DeleteSlur(sheet, slur);
        return true;
    }
    if (auto* mark = dynamic_cast<MarkHairpin*>(hit)) {
        Hairpin* hairpin = HairpinMarkHairpinRel::GetHairpin(mark);
        if (hairpin && FindHairpinMarkAt(port, found, hairpin, x, y)) DeleteHairpin(sheet, hairpin);
        return true;
    }
    if (auto* mark = dynamic_cast<MarkOttava*>(hit)) {
        Ottava* ottava = OttavaMarkOttavaRel::GetOttava(mark);
        if (ottava && FindOttavaMarkAt(port, found, ottava, x, y)) DeleteOttava(sheet, document, ottava);
        return true;
    }
    if (auto* mark = dynamic_cast<MarkPedale*>(hit)) {
        Pedale* pedale = PedaleMarkPedaleRel::GetPedale(mark);
        if (pedale && FindPedaleMarkAt(port, found, pedale, x, y)) DeletePedale(sheet, pedale);
        return true;
    }
    if (auto* mark = dynamic_cast<MarkTrillo*>(hit)) {
        Trillo* trillo = TrilloMarkTrilloRel::GetTrillo(mark);
        if (trillo && FindTrilloMarkAt(port, found, trillo, x, y)) DeleteTrillo(sheet, document, trillo);
        return true;
    }
    return false;
}

} // namespace

void SetGraphicObjectEraser(GraphicObjectEraser eraser) {
    gGraphicObjectEraser = eraser;
}

void EraseAtPoint(GraphicPort* port, WindowZuna* window, const SystemCrd& crd, int32_t x, int32_t y,
                  int16_t voice, bool allVoices) {
    WindowSheet* sheet = window ? window->GetSheet() : nullptr;
    if (!sheet) return;
    DrawPatch* hit = sheet->HitTest(x, y, nullptr);
    if (!hit) return;
    Document* document = crd.document;

    if (gGraphicObjectEraser && gGraphicObjectEraser(port, sheet, hit, x, y)) return;
    if (auto* dynamics = dynamic_cast<Dinamiche*>(hit)) return DeleteDinamiche(sheet, document, dynamics);
    if (auto* attribute = dynamic_cast<NoteAttribute*>(hit))
        return EraseNoteAttribute(port, window, document, attribute);
    if (auto* attribute = dynamic_cast<VoiceSymbolAttribute*>(hit))
        return EraseVoiceSymbolAttribute(sheet, document, attribute);
    if (auto* symbol = dynamic_cast<SimboliVari*>(hit)) return DeleteSimboliVari(sheet, document, symbol);
    if (auto* arpeggio = dynamic_cast<Arpeggio*>(hit)) return DeleteArpeggio(sheet, document, arpeggio);
    if (auto* rest = dynamic_cast<Pause*>(hit)) {
        const RetimedByErasure retimed(AsVoiceSymbol(rest));
        MeasureStaff* measureStaff = MeasureStaffOfErased(AsVoiceSymbol(rest));
        const uint32_t voicesBefore = VoicesInUseOf(measureStaff);
        DeleteVoiceSymbol(port, sheet, document, rest, voice, allVoices);
        StemsFollowErasure(port, window, measureStaff, voicesBefore);
        return retimed.Respace(port, document);
    }
    if (auto* coda = dynamic_cast<Coda*>(hit)) return DeleteCoda(sheet, coda);
    if (EraseSpannerMark(port, sheet, document, crd, hit, x, y)) return;
    if (auto* text = dynamic_cast<MeasureStaffText*>(hit)) return DeleteMeasureStaffText(sheet, text);
    if (auto* text = dynamic_cast<PageText*>(hit)) return DeletePageText(sheet, document, text);
    if (auto* chordSymbol = dynamic_cast<ChordSymbol*>(hit)) {
        if (EraseChordNote(port, window, document, chordSymbol, y, voice, allVoices)) return;
        // Off the chord's heads: a slur that passes there (under the chord's
        // stem or beam) is taken.
        if (Slur* slur = FindSlurAt(port, sheet, crd, x, y)) DeleteSlur(sheet, slur);
        return;
    }
    // Only a clef change goes: a staff always keeps the clef at its start.
    if (auto* clef = dynamic_cast<MovingClaf*>(hit)) {
        DeleteClaf(port, sheet, document, clef);
        window->Redraw();
    }
}
