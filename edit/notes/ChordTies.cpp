/*
 * Finds the ties that run from the notes of one stem to the notes of another and sets the sign of
 * their curvature, so that they part into an upper and a lower group. One walk over the first
 * stem's notes serves both the count and the arranging, so the two agree on which ties belong.
 */
#include "edit/notes/ChordTies.h"

#include "display/PageDrawContext.h"
#include "display/WindowSheet.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/GenericNote.h"
#include "model/notes/Stem.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"

#include <vector>

namespace {

// The tie of the mark when its other end lies on a note of the stem, else null.
TieValue* TieTo(NoteAttribute* attribute, Stem* stem) {
    auto* mark = dynamic_cast<MarkValue*>(attribute);
    TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
    if (!tie) return nullptr;
    MarkValue* other = tie->FirstMark() == mark ? tie->LastMark() : tie->FirstMark();
    // A tie that lacks its other mark, or whose two marks are the same one, has no far note to
    // compare with the stem.
    if (!other || other == mark) return nullptr;
    GenericNote* note = GenericNoteAttributeRel::GetGenericNote(other);
    return note && StemNoteRel::GetStem(note) == stem ? tie : nullptr;
}

struct TiedEnd {
    MarkValue* mark;
    TieValue* tie;
    int tiedNote; // the number of the tied note of the first stem, from the top
};

std::vector<TiedEnd> TiedEnds(Stem* first, Stem* second) {
    std::vector<TiedEnd> ends;
    int tiedNote = 0;
    for (GenericNote* note : Children<StemNoteRel>(first)) {
        bool tied = false;
        for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
            if (TieValue* tie = TieTo(attribute, second)) {
                // The number rises once per tied note, however many ties it has to the second
                // stem; notes without such a tie take no number.
                if (!tied) ++tiedNote;
                tied = true;
                ends.push_back({static_cast<MarkValue*>(attribute), tie, tiedNote});
            }
    }
    return ends;
}

} // namespace

int16_t CountChordTieValues(Stem* first, Stem* second) {
    return static_cast<int16_t>(TiedEnds(first, second).size());
}

void ArrangeChordTies(WindowSheet* sheet, Stem* first, Stem* second) {
    const std::vector<TiedEnd> ends = TiedEnds(first, second);
    const int n = static_cast<int>(ends.size());
    if (n <= 1) return;
    for (const TiedEnd& end : ends) {
        if (sheet) sheet->Remove(end.mark, false, true);
        const Point offset = end.tie->GetOffset();
        int32_t curvature = offset.v;
        // n counts tie ends, not notes. With three ends on three notes n / 2 is 1, so note 1 gets
        // a negative curvature and notes 2 and 3 a positive one.
        if (n / 2 < end.tiedNote) {
            if (curvature <= 0) curvature = -curvature;
        } else if (curvature >= 0) {
            curvature = -curvature;
        }
        end.tie->SetOffset(offset.h, curvature);
        if (sheet) sheet->Insert(PageDrawContext::Current().page, end.mark, false);
    }
}
