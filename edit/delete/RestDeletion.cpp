/*
 * Deletes a rest by one shared path with two entrances. DeleteVoiceSymbol filters by voice number
 * and takes the rest's time out of the timeline; DeleteRestWithoutTime does neither. Both then
 * erase the rest, dissolve its beam while it still stands in its voice, and let DeletePause remove
 * the attributes, the glyph, an emptied voice and the rest itself.
 */
#include "edit/delete/RestDeletion.h"

#include "display/WindowSheet.h"
#include "edit/delete/BeamDissolution.h"
#include "edit/delete/MarkDeletion.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/Pause.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/AssertFailed.h"

#include <vector>

namespace {

constexpr const char* kRestDeletionFile = "DeletePause";

// The rest's beam goes first, while the rest is whole and still stands in its
// voice, so that the beam can be erased at its place.
void DissolveBeamsOfRest(GraphicPort* port, WindowSheet* sheet, Document* document, Pause* rest) {
    // The markers are copied out first, because dissolving a beam changes the relation that the
    // walk follows.
    std::vector<BeamSymbolAttribute*> beamAttributes;
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(static_cast<BeamSymbol*>(rest)))
        beamAttributes.push_back(attribute);
    for (BeamSymbolAttribute* attribute : beamAttributes) {
        auto* marker = dynamic_cast<BeamMarker*>(attribute);
        // Unlike a stem, which may also carry a flag, a rest may have beam markers only.
        if (!marker) AssertFailed("0", kRestDeletionFile, __LINE__);
        DissolveRestBeam(port, sheet, document, marker);
    }
}

void DeletePause(GraphicPort* port, WindowSheet* sheet, Document* document, Pause* rest) {
    VoiceSymbol* symbol = AsVoiceSymbol(rest);
    std::vector<VoiceSymbolAttribute*> attributes;
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        attributes.push_back(attribute);
    for (VoiceSymbolAttribute* attribute : attributes) {
        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
            RemoveTupletMark(sheet, mark);
        else
            DeleteVoiceSymbolAttribute(sheet, document, attribute);
    }
    // The glyph goes once nothing that is erased reads it any more.
    if (FontSymbol* glyph = rest->GetGlyph()) ReleaseFontSymbol(document, glyph);
    // A rest that was cut out of its voice has none, and skips this block. Otherwise the voice is
    // fetched before the unlinking, and goes too if this was its last symbol and it hangs in a
    // measure staff.
    if (Voice* voice = VoiceVoiceSymbolRel::par(symbol)) {
        VoiceVoiceSymbolRel::Unlink(symbol);
        MeasureStaff* measureStaff = MeasureStaffVoiceRel::GetMeasureStaff(voice);
        if (voice->IsEmpty() && measureStaff) {
            MeasureStaffVoiceRel::Unlink(measureStaff, voice);
            delete voice;
        }
    }
    delete rest;
}

} // namespace

void DeleteRestWithoutTime(GraphicPort* port, WindowSheet* sheet, Document* document, Pause* rest) {
    Check(document != nullptr, "DocumentPar(pauseCrd)", kRestDeletionFile, __LINE__);
    // A rest without time may not be on the sheet at all, so the sheet is asked first;
    // DeleteVoiceSymbol erases without asking.
    if (sheet && sheet->Contains(rest)) sheet->Remove(rest, true, true);
    DissolveBeamsOfRest(port, sheet, document, rest);
    DeletePause(port, sheet, document, rest);
}

void DeleteVoiceSymbol(GraphicPort* port, WindowSheet* sheet, Document* document, Pause* rest,
                       int16_t voiceNumber, bool force) {
    Voice* voice = VoiceVoiceSymbolRel::par(AsVoiceSymbol(rest));
    // With force set, neither a missing voice nor another number stops the deletion. The test
    // stands before the first change, so a refused rest keeps its time and drawing.
    if (!force && (!voice || voice->GetNumber() != static_cast<uint16_t>(voiceNumber))) return;
    Check(document != nullptr, "d", kRestDeletionFile, __LINE__);
    // The time goes first, while the rest still has its voice and its tuplet mark.
    PlaybackUpkeep::RemoveRestTime(rest);
    if (sheet) sheet->Remove(rest, true, true);
    DissolveBeamsOfRest(port, sheet, document, rest);
    DeletePause(port, sheet, document, rest);
}
