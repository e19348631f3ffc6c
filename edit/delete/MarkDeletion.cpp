/*
 * Deletes single marks of the score. The functions share one sequence, leaving out what a kind
 * does not have: paint the mark out if there is a sheet, give back its glyph or font reference,
 * unlink it from its owner, destroy it. The reference has to be given back before the end because
 * it is reached through the mark itself. A dynamic mark adds a step on either side, so that the
 * velocities it governed can follow.
 */
#include "edit/delete/MarkDeletion.h"

#include "display/WindowSheet.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/GenericText.h"
#include "model/marks/Liriche.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/SimboliVari.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/Coda.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/NoteAttribute.h"
#include "model/notes/VoiceSymbolAttribute.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"

namespace {

void EraseInMarkDeletion(WindowSheet* sheet, DrawPatch* drawn) {
    if (sheet) sheet->Remove(drawn, true, true);
}

void ReleaseGlyphInMarkDeletion(Document* document, FontSymbol* glyph) {
    if (glyph) ReleaseFontSymbol(document, glyph);
}

// A symbol that is already out of its measure staff is accepted; Unlink is reached only for a
// linked one.
void UnlinkFromMeasureStaffInMarkDeletion(StaffMeasureSymbol* symbol) {
    if (MeasureStaffMeasStaffSymRel::GetMeasureStaff(symbol)) MeasureStaffMeasStaffSymRel::Unlink(symbol);
}

// The steps shared by the glyph symbols of a measure staff.
void DeleteGlyphStaffSymbol(WindowSheet* sheet, Document* document, StaffMeasureSymbol* symbol) {
    EraseInMarkDeletion(sheet, symbol);
    ReleaseGlyphInMarkDeletion(document, symbol->GetGlyph());
    UnlinkFromMeasureStaffInMarkDeletion(symbol);
    delete symbol;
}

} // namespace

// The chords the mark governed sound as the page now shows them: at the
// velocity now in force there. Whether it sets one is read while it still
// holds its glyph.
void DeleteDinamiche(WindowSheet* sheet, Document* document, Dinamiche* dynamics) {
    // Read first, because the shared steps below unlink and destroy the mark.
    MeasureStaff* home = MeasureStaffMeasStaffSymRel::GetMeasureStaff(dynamics);
    const bool governs = home && DynamicMarkVelocities::SetsVelocity(document, dynamics);
    DynamicMarkVelocities::Governors before;
    // The governors have to be remembered while the mark still stands; Follow then compares
    // against this state once it is gone. For a mark that sets no velocity both calls are skipped.
    if (governs) before = DynamicMarkVelocities::Remember(document, DocMeasureStaffRel::GetDocStaff(home));
    DeleteGlyphStaffSymbol(sheet, document, dynamics);
    if (governs) DynamicMarkVelocities::Follow(document, before);
}

void DeleteArpeggio(WindowSheet* sheet, Document* document, Arpeggio* arpeggio) {
    DeleteGlyphStaffSymbol(sheet, document, arpeggio);
}

void DeleteSimboliVari(WindowSheet* sheet, Document* document, SimboliVari* symbol) {
    EraseInMarkDeletion(sheet, symbol);
    // This kind gives its glyph back through its own method, so it does not use the shared glyph
    // steps.
    symbol->ReleaseGlyph(document);
    UnlinkFromMeasureStaffInMarkDeletion(symbol);
    delete symbol;
}

void DeleteMeasureStaffText(WindowSheet* sheet, MeasureStaffText* text) {
    EraseInMarkDeletion(sheet, text);
    if (GenericText* words = text->GetGenericText()) words->ReleaseFont();
    // The anchors are reached through the text, so they go while it still exists.
    text->DeleteAnchors();
    UnlinkFromMeasureStaffInMarkDeletion(text);
    delete text;
}

void DeleteCoda(WindowSheet* sheet, Coda* coda) {
    EraseInMarkDeletion(sheet, coda);
    // A coda hangs in the measure itself, not in a measure staff, hence the different relation.
    if (MeasureMeasureSymbolRel::GetMeasure(coda)) MeasureMeasureSymbolRel::Unlink(coda);
    delete coda;
}

void DeleteNoteAttribute(WindowSheet* sheet, Document* document, NoteAttribute* attribute) {
    EraseInMarkDeletion(sheet, attribute);
    ReleaseGlyphInMarkDeletion(document, attribute->GetGlyph());
    if (GenericNoteAttributeRel::GetGenericNote(attribute)) GenericNoteAttributeRel::Unlink(attribute);
    delete attribute;
}

void DeleteVoiceSymbolAttribute(WindowSheet* sheet, Document* document, VoiceSymbolAttribute* attribute) {
    EraseInMarkDeletion(sheet, attribute);
    // A lyric holds a text font and the other attributes a glyph, so the kind decides which
    // reference is given back.
    if (auto* lyric = dynamic_cast<Liriche*>(attribute)) {
        if (GenericText* words = lyric->GetGenericText()) words->ReleaseFont();
    } else {
        ReleaseGlyphInMarkDeletion(document, attribute->GetGlyph());
    }
    if (VoiceSymbolAttributeRel::GetVoiceSymbol(attribute)) VoiceSymbolAttributeRel::Unlink(attribute);
    delete attribute;
}

void DeletePageText(WindowSheet* sheet, Document*, PageText* text) {
    EraseInMarkDeletion(sheet, text);
    // A text font belongs to the document that holds it and leaves it with
    // its last reference, so the release needs no page to find the document.
    if (GenericText* words = text->GetGenericText()) words->ReleaseFont();
    // A text that no page holds skips the unlinking and is still destroyed.
    if (PagePageTextRel::GetPage(text)) PagePageTextRel::Unlink(text);
    delete text;
}
