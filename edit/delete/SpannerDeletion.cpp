/*
 * Deletes symbols that span several places of the score. Hairpins, octave lines, pedal lines,
 * slurs and trill lines share DeleteAnchored, and differ only in their relation, in the order of
 * unlinking and in whether they hold glyphs to give back. Tuplets take a path of their own,
 * because their marks hang on chords and rests whose playback depends on them.
 */
#include "edit/delete/SpannerDeletion.h"

#include "display/WindowSheet.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/marks/Slur.h"
#include "model/marks/SpannerAnchors.h"
#include "model/marks/Trillo.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/TrilloMarkTrilloRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "platform/AssertFailed.h"

#include <vector>

namespace {

constexpr const char* kSpannerDeletionFile = "DeleteIrregular";

// An anchor may hang in no measure staff, so the link is tested before it is cut.
void UnlinkFromMeasureStaffInSpannerDeletion(StaffMeasureSymbol* anchor) {
    if (MeasureStaffMeasStaffSymRel::GetMeasureStaff(anchor)) MeasureStaffMeasStaffSymRel::Unlink(anchor);
}

// Erases every anchor, then takes each out of the symbol (symbolFirst: before
// its measure staff, else after it) and destroys it, then destroys the symbol.
template <class Rel, class Symbol, class Release>
void DeleteAnchored(WindowSheet* sheet, Symbol* symbol, bool symbolFirst, Release release) {
    // The list is taken before any unlinking, since each Unlink shrinks the set that it is read
    // from.
    const auto anchors = SpannerAnchors<Rel>::All(symbol);
    if (sheet)
        for (auto* anchor : anchors)
            sheet->Remove(anchor, true, true);
    // Stands after the erasing, which may still read the glyphs, and before the first anchor
    // leaves the symbol.
    release(symbol);
    for (auto* anchor : anchors) {
        if (symbolFirst) {
            Rel::Unlink(anchor);
            UnlinkFromMeasureStaffInSpannerDeletion(anchor);
        } else {
            UnlinkFromMeasureStaffInSpannerDeletion(anchor);
            Rel::Unlink(anchor);
        }
        delete anchor;
    }
    delete symbol;
}

// Takes a void pointer so that it fits the release step of any symbol without glyphs.
void NoGlyphs(void*) {}

} // namespace

void DeleteHairpin(WindowSheet* sheet, Hairpin* hairpin) {
    DeleteAnchored<HairpinMarkHairpinRel>(sheet, hairpin, true, NoGlyphs);
}

void DeleteOttava(WindowSheet* sheet, Document* document, Ottava* ottava) {
    DeleteAnchored<OttavaMarkOttavaRel>(sheet, ottava, true,
                                        [document](Ottava* o) { o->ReleaseGlyphs(document); });
}

void DeletePedale(WindowSheet* sheet, Pedale* pedale) {
    DeleteAnchored<PedaleMarkPedaleRel>(sheet, pedale, true, NoGlyphs);
}

// The one symbol here whose anchors leave their measure staff before they leave the symbol.
void DeleteSlur(WindowSheet* sheet, Slur* slur) {
    DeleteAnchored<SlurMarkSlurRel>(sheet, slur, false, NoGlyphs);
}

void DeleteTrillo(WindowSheet* sheet, Document* document, Trillo* trillo) {
    DeleteAnchored<TrilloMarkTrilloRel>(sheet, trillo, true,
                                        [document](Trillo* t) { t->ReleaseGlyphs(document); });
}

void DeleteIrregular(WindowSheet* sheet, Irregular* tuplet) {
    std::vector<MarkIrreg*> marks;
    for (MarkIrreg* mark : Children<MarkIrregIrregRel>(tuplet))
        marks.push_back(mark);
    if (sheet)
        for (MarkIrreg* mark : marks)
            sheet->Remove(mark, true, true);
    if (marks.empty()) AssertFailed("mrk", kSpannerDeletionFile, __LINE__);
    // The order inside the loop matters: the events go out while the mark still hangs on its
    // symbol, and come back only after it is destroyed, so that they are timed without it. In a
    // triplet with three marks, the first symbol is already retimed while the tuplet still holds
    // the other two.
    for (MarkIrreg* mark : marks) {
        VoiceSymbol* symbol = VoiceSymbolAttributeRel::GetVoiceSymbol(mark);
        PlaybackUpkeep::RemoveSymbolEvents(symbol);
        if (symbol) VoiceSymbolAttributeRel::Unlink(mark);
        MarkIrregIrregRel::Unlink(mark);
        delete mark;
        PlaybackUpkeep::InsertSymbolEvents(symbol);
    }
    delete tuplet;
}
