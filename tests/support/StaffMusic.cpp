/*
 * Writes the music of chosen staves as strings that tests can compare, walking from measure to
 * staff cell to voice to symbol. MusicOf builds one string per measure and takes the text of each
 * symbol from SymbolText.
 */
#include "support/StaffMusic.h"

#include "edit/structure/MeasureNumbering.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

std::string SymbolText(VoiceSymbol* symbol) {
    std::string text;
    if (auto* chord = dynamic_cast<Chords*>(symbol)) {
        text += dynamic_cast<GraceChord*>(chord) ? "g" : "";
        // The comma after each step keeps neighbouring numbers apart: value code 4 with steps 30
        // and 32 and one dot reads "4(30,32,).".
        text += std::to_string(chord->GetValueCode()) + "(";
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            text += std::to_string(static_cast<Note*>(note)->GetStep()) + ",";
        text += ")";
    } else if (auto* rest = dynamic_cast<Pause*>(symbol)) {
        text += "r" + std::to_string(rest->GetValueCode());
    }
    // Dots are read for chords and rests alike; other attributes leave no trace in the text.
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        if (auto* dot = dynamic_cast<Dot*>(attribute)) text += std::string(size_t(dot->GetCount()), '.');
    return text;
}

std::vector<std::string> MusicOf(Document* document, const std::vector<DocStaff*>& staves) {
    std::vector<std::string> measures;
    for (Measure* measure : DocumentMeasures(document)) {
        std::string text;
        for (DocStaff* staff : staves) {
            // Written before the cell is looked up, so a staff without one still keeps its place:
            // a rest of code 4 on the second staff alone gives "|| v1: r4".
            text += "|";
            MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, staff);
            if (!cell) continue;
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
                text += " v" + std::to_string(voice->GetNumber()) + ":";
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    text += " " + SymbolText(symbol);
            }
        }
        measures.push_back(text);
    }
    return measures;
}
