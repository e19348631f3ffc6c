/*
 * Builds a table of structural damages, pairing a label and the fault expected from the structural
 * check with a function that spoils a built score in place. Some entries overwrite a single link
 * through Poke, so that one side of a relation disagrees with the other; others unlink, move or
 * relink objects through the model's own operations. Nothing is undone afterwards, so each entry
 * needs a freshly built score. The entries reach for a second page, a second system and a second
 * measure, which must therefore exist.
 */
#include "support/ScoreDamages.h"

#include "model/marks/CompositeSymbol.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/CompositeSymbolFontSymbolRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/Staff.h"
#include "support/ScoreBuilder.h"

#include <cstring>
#include <vector>

namespace {

// Writes a raw 32-bit word into an object, as a damaged file would hold it.
void Poke(void* object, int offset, const void* value) {
    // Copies the pointer itself, not the object it points to. The copy goes byte by byte because
    // an offset such as 34 is not a multiple of four, where a store through a cast pointer could
    // be misaligned.
    std::memcpy(static_cast<char*>(object) + offset, &value, sizeof value);
}
// Ring and back links hold the address of a link field inside an object rather than the object's
// start. A forged link is therefore built from the object plus that field's offset, so that
// following it still lands on a link.
const void* PartInScoreDamages(const void* object, int offset) {
    return static_cast<const char*>(object) + offset;
}

// Places of the links that the damage rewrites.
constexpr int kMeasureStavesLast = 16; // Measure: the last measure staff
// Offsets count bytes from the start of the object and Poke checks none of them, so they must
// change together with the field layout of these classes.
constexpr int kCellNext = 12;          // MeasureStaff: next in its measure's ring
constexpr int kCellSource = 16;        // MeasureStaff: the measure's part
constexpr int kCellStaff = 34;         // MeasureStaff: the staff that draws it
constexpr int kConnectionEndsLast = 4; // Connection: the last end
constexpr int kEndPart = 12;           // ConnStaff: its link in the connection's ring

Measure* FirstMeasure(ScoreBuilder& score) {
    // Needs a score whose measures are already built; the checked access throws when the first
    // system has none.
    return score.MeasuresOf(0).at(0);
}
MeasureStaff* CellInScoreDamages(ScoreBuilder& score, int docStaff) {
    return score.MeasureStaffAt(FirstMeasure(score), docStaff);
}

} // namespace

std::vector<ScoreDamage> ScoreDamages::All() {
    const char* const wrongClass = "a pointer to an object of a class its field may not hold";
    return {
        {"a measure staff's staff field names a page", wrongClass,
         [](ScoreBuilder& s) { Poke(CellInScoreDamages(s, 0), kCellStaff, s.PageAt(0)); }},
        {"a measure's last measure staff is a system", wrongClass,
         [](ScoreBuilder& s) { Poke(FirstMeasure(s), kMeasureStavesLast, s.SystemAt(0, 0)); }},
        {"a ring of measure staves that turns back before its owner's last",
         "a ring that does not close on its owner",
         [](ScoreBuilder& s) {
             // With cells 0, 1 and 2 in the ring, cell 1 now leads back to cell 0. A walk goes 0,
             // 1, 0, 1 and never meets cell 2, which the measure still names as its last.
             Poke(CellInScoreDamages(s, 1), kCellNext,
                  PartInScoreDamages(CellInScoreDamages(s, 0), kCellNext));
         }},
        {"a measure staff whose back link names another measure",
         "a member whose back link does not name its owner",
         [](ScoreBuilder& s) {
             // Only the back link changes: the cell stays in the first measure's ring while naming
             // the second measure as its owner.
             Poke(CellInScoreDamages(s, 0), kCellSource,
                  PartInScoreDamages(s.MeasuresOf(0).at(1), kMeasureStavesLast));
         }},
        {"a measure staff linked but left out of its measure's ring",
         "a linked member outside its owner's ring",
         [](ScoreBuilder& s) {
             // The same turn back as in the shortened ring above, but here the owner's last link
             // is moved as well, so the ring closes properly.
             Poke(CellInScoreDamages(s, 1), kCellNext,
                  PartInScoreDamages(CellInScoreDamages(s, 0), kCellNext));
             // Naming cell 1 as the last makes 0, 1, 0 a complete ring. Cell 2 still links to the
             // measure, yet no walk from the measure reaches it.
             Poke(FirstMeasure(s), kMeasureStavesLast,
                  PartInScoreDamages(CellInScoreDamages(s, 1), kCellNext));
         }},
        {"two connections sharing one ring of ends", "a ring that does not close on its owner",
         [](ScoreBuilder& s) {
             Connection* brace = s.ConnectionAt(0, 1);
             // The bracket now enters the brace's ring of ends, while those ends still name the
             // brace as their owner.
             Poke(s.ConnectionAt(0, 0), kConnectionEndsLast,
                  PartInScoreDamages(brace->GetLastConnStaff(), kEndPart));
         }},
        {"a measure outside any system", "a member without its owner",
         [](ScoreBuilder& s) { SystemMeasureRel::Unlink(FirstMeasure(s)); }},
        {"a system outside any page", "a member without its owner",
         [](ScoreBuilder& s) { PageSystemRel::Unlink(s.PageAt(0), s.SystemAt(0, 1)); }},
        {"staves out of top-to-bottom order", "staves not ordered top to bottom",
         [](ScoreBuilder& s) { s.StaffAt(0, 1)->SetTop(-2000); }},
        {"a connection without ends", "a connection without both ends",
         [](ScoreBuilder& s) { ConnSystemRel::Link(s.SystemAt(0, 0), new Connection(0, -1, nullptr)); }},
        {"a brace whose first end lies below its last", "a connection whose first staff lies below its last",
         [](ScoreBuilder& s) {
             Connection* brace = s.ConnectionAt(0, 1);
             // The last link is what enters the ring, and the end after the last counts as the
             // first. Moving it one place in a ring of two swaps the roles: the bass end becomes
             // the first and the treble end the last.
             Poke(brace, kConnectionEndsLast, PartInScoreDamages(brace->GetFirstConnStaff(), kEndPart));
         }},
        {"a measure staff drawn by a staff of another system",
         "a measure staff drawn by a staff of another system",
         [](ScoreBuilder& s) { CellInScoreDamages(s, 0)->SetStaff(s.StaffAt(1, 0)); }},
        {"a brace's symbol among its own members", "an owner nested in itself",
         [](ScoreBuilder& s) {
             auto* brace = static_cast<CompositeSymbol*>(s.ConnectionAt(0, 1)->GetSymbol());
             // The symbol becomes both owner and member of the same relation, so a descent through
             // the members without a guard would not end.
             CompositeSymbolFontSymbolRel::Link(brace, brace);
         }},
        {"a measure without the measure staff of one of its staves",
         "a measure without a measure staff of one of its staves",
         [](ScoreBuilder& s) {
             // The bass staff's measure staff moved to the treble's document staff.
             MeasureStaff* cell = CellInScoreDamages(s, 2);
             // The cell must leave its old lists before it is linked again. Afterwards the measure
             // still has three cells, but two belong to the treble and none to the bass.
             DocMeasureStaffRel::Unlink(cell);
             DocMeasureStaffRel::Link(s.DocStaffAt(1), FirstMeasure(s), cell);
         }},
        {"a document staff's measure staves out of score order",
         "a document staff's measure staves out of score order",
         [](ScoreBuilder& s) {
             // The violin's measure staff of the second measure put before that of
             // the first in its document staff's list; each measure keeps its own.
             Measure* second = s.MeasuresOf(0).at(1);
             // The cells are gathered before any unlinking, since the loop walks the very ring
             // that the next steps take apart.
             std::vector<MeasureStaff*> cells;
             for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(second))
                 cells.push_back(cell);
             DocMeasureStaffRel::Unlink(cells.front());
             // The remaining cells leave the measure only and keep their places in their document
             // staves' lists; the loop starts at 1 because the violin's cell is already out.
             for (std::size_t i = 1; i < cells.size(); ++i)
                 DocMeasureStaffRel::UnlinkFromMeasure(cells[i]);
             // Inserting after null puts the cell at the head of the violin's list, ahead of the
             // first measure's cell.
             DocMeasureStaffRel::InsertAfter(s.DocStaffAt(0), cells.front(), nullptr);
             // Relinking in the gathered order restores the measure's ring with the violin's cell
             // first, leaving the document staff's list as the only thing out of order.
             for (MeasureStaff* cell : cells)
                 DocMeasureStaffRel::LinkToMeasure(second, cell);
         }},
        {"a system with measures but no staves", "a system without staves",
         [](ScoreBuilder& s) {
             // A new system goes on the second page with one measure and no staves, so the systems
             // made by the builder stay intact.
             auto* system = new System(0, 0, 100, 100);
             PageSystemRel::Link(s.PageAt(1), system);
             SystemMeasureRel::Link(system, new Measure(0));
         }},
    };
}
