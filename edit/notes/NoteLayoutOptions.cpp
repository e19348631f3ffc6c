/*
 * Applies the document's note settings to the notes and stems selected in the edit range. The
 * entry point goes staff by staff: it gathers the selected stems and notes of one voice, runs four
 * passes over them (head glyph, stem length, head size, accidental columns), then refits the beams
 * and files the chords again on the sheet. Two name builders feed the head pass, and an empty name
 * from either means that the note keeps the head it has. The beam step comes after the passes
 * because it works from the stem lengths they set.
 */
#include "edit/notes/NoteLayoutOptions.h"

#include "display/CrdElement.h"
#include "display/ListElem.h"
#include "display/PageRefiling.h"
#include "display/Selection.h"
#include "display/SelectionIterator.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/RegionSelections.h"
#include "edit/VoiceSymbolSelections.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/NoteSymbolQueries.h"
#include "edit/notes/StemDirection.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Accident.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/DocStaffCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>

namespace {

constexpr const char* kNoteLayoutOptionsFile = "ZunaNote";
constexpr const char* kNoteLayoutOptionsGracePrefix = "Grace";

} // namespace

// The value counts for kByValue alone; the other shapes have one glyph name for every duration. A
// grace note of value 2 by value gives "GraceMeta", a grace cross "GraceCroce".
std::string HeadShapeGlyphName(int16_t shape, uint8_t value, bool grace) {
    std::string name;
    switch (shape) {
    case HeadShape::kByValue:
        // Values shorter than a half share the filled head, so 8 or 16 gives "Quarto" just as 4
        // does.
        name = value == NoteValue::kWhole         ? "Intero"
               : value == 2                       ? "Meta"
               : value == NoteValue::kDoubleWhole ? "DoppioIntero"
                                                  : "Quarto";
        break;
    case HeadShape::kCross:
        name = "Croce";
        break;
    case HeadShape::kOpenDiamond:
        name = "LosangaVuota";
        break;
    case HeadShape::kFilledDiamond:
        name = "LosangaPiena";
        break;
    case HeadShape::kLine:
        name = "Linea";
        break;
    default:
        // Leaves before the prefix is added: a bare "Grace" would pass the caller's test for an
        // empty name.
        return {};
    }
    return grace ? kNoteLayoutOptionsGracePrefix + name : name;
}

size_t UnderscoreSpaces(std::string& text) {
    std::replace(text.begin(), text.end(), ' ', '_');
    return text.size();
}

// The fields are told apart by their line, so none is left out. Character 'A' in a face "My Face"
// of size 24 and style 0 gives the lines "CustomA", "My_Face", "24", "0", "0", "0". Without a font
// the face line is blank and size and style are 0.
std::string CustomHeadDescription(const ZunaFont* font, uint8_t character, bool grace) {
    // Character 0 would end the name right after "Custom": a glyph of no
    // character and no size, which draws nothing.
    if (character == 0) return {};
    std::string name = grace ? kNoteLayoutOptionsGracePrefix : "";
    name += "Custom";
    name += static_cast<char>(character);
    std::string face(font ? font->GetFace() : std::string_view());
    UnderscoreSpaces(face);
    const int32_t size = font ? font->GetSize() : 0;
    const int32_t style = font ? font->GetStyle() : 0;
    return name + "\n" + face + "\n" + std::to_string(size) + "\n" + std::to_string(style) + "\n0\n0\n";
}

// The document is reached through the note's stem, so a note without one is passed over. A note
// without a chord symbol counts as a quarter. Null settings give character 0, and so no custom
// head.
void SetNoteHeadShapes(GraphicPort* port, const std::vector<Note*>& notes, int16_t shape,
                       NotePref* settings) {
    for (Note* note : notes) {
        Stem* stem = StemNoteRel::GetStem(note);
        Document* document = stem ? stem->FindDocument() : nullptr;
        ChordSymbol* chordSymbol = ChordSymbolOf(note);
        const uint8_t value = chordSymbol ? chordSymbol->GetValue() : NoteValue::kQuarter;
        const std::string name =
            shape == HeadShape::kCustom
                ? CustomHeadDescription(settings ? settings->GetHeadFont() : nullptr,
                                        settings ? settings->GetHeadCharacter() : 0, note->IsGrace())
                : HeadShapeGlyphName(shape, value, note->IsGrace());
        // Tested before the old head is released, so a skipped note never loses its glyph.
        if (name.empty() || !document) continue;
        if (FontSymbol* old = note->GetHead()) ReleaseFontSymbol(document, old);
        note->SetHead(AcquireFontSymbol(port, document, name.c_str()));
    }
}

void SetStemsLength(const std::vector<Stem*>& stems, int32_t length) {
    for (Stem* stem : stems)
        stem->SetLength(length);
}

void SetNoteHeadSize(const std::vector<Note*>& notes, int32_t size) {
    for (Note* note : notes)
        note->SetSize(size);
}

void ReplaceNoteAccidentals(GraphicPort* port, const std::vector<Stem*>& stems, int32_t gap) {
    for (Stem* stem : stems)
        SetChordAccidentalColumns(port, stem, nullptr, gap);
}

void ApplyNoteOptions(GraphicPort* port, WindowSheet* sheet, int16_t shape, uint16_t voice) {
    Document* document = EditRange::From().document;
    auto* settings = document ? DocumentPreferencesRel::Get<NotePref>(document) : nullptr;
    // Without a document or its note settings nothing is changed, and the region cache stays as it
    // was.
    if (!settings) return;
    Selection staves = SelectAllDocStaves();
    for (ListElem* staffElement : SelectionIterator(staves)) {
        const DocStaffCrd& staff = *static_cast<DocStaffElement*>(staffElement)->GetCrd();
        Selection stemSelection = SelectStems(port, staff, static_cast<int16_t>(voice));
        Selection noteSelection = SelectNotes(port, staff, static_cast<int16_t>(voice));
        std::vector<Stem*> stems;
        for (ListElem* element : SelectionIterator(stemSelection))
            stems.push_back(static_cast<StemElement*>(element)->GetCrd()->GetStem());
        std::vector<Note*> notes;
        // The selection holds generic notes; those that are not a Note have no head to set and
        // drop out here.
        for (ListElem* element : SelectionIterator(noteSelection))
            if (auto* note = dynamic_cast<Note*>(static_cast<GenericNoteElement*>(element)->GetCrd()->note))
                notes.push_back(note);
        SetNoteHeadShapes(port, notes, shape, settings);
        SetStemsLength(stems, settings->GetStemHeight());
        SetNoteHeadSize(notes, settings->GetHeadSize());
        ReplaceNoteAccidentals(port, stems, settings->GetAccidentalGap());
        // Starts once every selected stem of the staff has its new length, since one beam may
        // carry several of them.
        for (Stem* stem : stems) {
            ChordSymbol* chordSymbol = ChordSymbolStemRel::GetChordSymbol(stem);
            Check(chordSymbol != nullptr, "chordSymbol", kNoteLayoutOptionsFile, __LINE__);
            Note* first = stem->FirstNote();
            Check(first != nullptr, "n", kNoteLayoutOptionsFile, __LINE__);
            RefitStemBeams(port, stem);
            // Without a sheet the beams are still refitted; only the filing is left out.
            if (!sheet) continue;
            sheet->Remove(chordSymbol, true, true);
            // The refitted beam moved with the stem ends: every marker of it
            // is filed again, those of unmarked stems it carries included.
            RedrawChangedChord(sheet, chordSymbol);
        }
    }
    ClearRegionObjectCache();
}
