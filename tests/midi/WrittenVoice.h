#pragma once

// A voice of a score read as a musician reads it, for comparing two scores
// that should hold the same music: per symbol the sounding keys (from the
// note-on of the tie's first note, so key signatures and accidentals count),
// the value, dots, tuplet number and a tie to the next symbol.
#include "edit/structure/MeasureNumbering.h"
#include "midi/MIDIUtility.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

#include <set>
#include <string>

// The key a note sounds: its own note-on's, or that of the note it is tied from.
inline int SoundingKey(GenericNote* note) {
    for (GenericNote* n = note; n; n = TiedPreviousNote(n))
        if (NoteOn* on = FindNoteOn(n)) return on->GetPitch();
    return -1;
}

// "keys/value[.][tN][~]" per chord (keys joined by '+'), "r" + value per
// rest, measures separated by " |"; measures after the voice's last symbol
// are left out.
inline std::string WrittenVoice(Document* document, DocStaff* docStaff, uint16_t voiceNumber = 1) {
    std::string text;
    std::string pending; // bar lines not yet followed by a symbol
    bool first = true;
    for (Measure* measure : DocumentMeasures(document)) {
        if (!first) pending += " |";
        first = false;
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
        if (!cell) continue;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
            if (voice->GetNumber() != voiceNumber) continue;
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
                std::string word;
                bool tie = false;
                if (auto* rest = dynamic_cast<Pause*>(symbol)) {
                    word = "r" + std::to_string(rest->GetValueCode());
                } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
                    std::multiset<int> keys;
                    for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                        keys.insert(SoundingKey(note));
                        tie |= IsTiedToNext(note);
                    }
                    for (int key : keys)
                        word += (word.empty() ? "" : "+") + std::to_string(key);
                    word += "/" + std::to_string(ChordSymbolChordRel::GetChordSymbol(chord)->GetValue());
                } else {
                    continue;
                }
                for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol)) {
                    if (auto* dot = dynamic_cast<Dot*>(attribute))
                        word += std::string(std::size_t(dot->GetCount()), '.');
                    if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                        word += "t" + std::to_string(MarkIrregIrregRel::GetIrregular(mark)->GetNumerator());
                }
                text += pending + " " + word + (tie ? "~" : "");
                pending.clear();
            }
        }
    }
    return text;
}
