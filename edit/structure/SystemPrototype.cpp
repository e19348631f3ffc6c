/*
 * Fills a system that already has its place in the document with staves, connections and, in the
 * fuller of its two entry points, measures, measure staves and start clefs, using another system
 * as the pattern. Staves come first and are paired with the document staves by position; the later
 * steps find their way from one system to the other through that pairing. New measure staves are
 * then threaded into the document staves' lists in score order, and the clefs are taken from a
 * neighbouring system, which need not be the prototype. The caller must have set the system's left
 * edge beforehand, as the sideways shift is worked out from it.
 */
#include "edit/structure/SystemPrototype.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/structure/PageList.h"
#include "edit/structure/StaffGroups.h"

#include "model/marks/FontSymbol.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/StaticClaf.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kSystemPrototypeModule = "Zuna-System";

std::vector<MeasureStaff*> MeasureStavesOfInSystemPrototype(Measure* measure) {
    return CollectChildren<MeasureMeasureStaffRel>(measure);
}

// The last start clef among the measure staff's symbols, null without one.
StaticClaf* LastStartClef(MeasureStaff* cell) {
    StaticClaf* last = nullptr;
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
        if (auto* clef = dynamic_cast<StaticClaf*>(symbol)) last = clef;
    return last;
}

// Gives the system a copy of each of the prototype's staff entries, moved sideways by dx. With the
// prototype's left edge at 1000 and the system's at 5000, dx is 4000 and an entry at 1000 is
// cloned at 5000. The system should have no staves yet, since the pairing that follows expects
// exactly one staff for each document staff.
void CopyStaffGroups(System* system, System* prototype, int32_t dx) {
    std::vector<MultiStaff*> entries;
    for (MultiStaff* entry : Children<SystemStaffRel>(prototype))
        entries.push_back(entry);
    for (MultiStaff* entry : entries) {
        AllStaff* group = entry->GetAllStaff();
        Check(group != nullptr, "asp", kSystemPrototypeModule, __LINE__);
        MultiStaff* copy = entry->CloneAt(entry->GetLeft() + dx);
        Check(copy != nullptr, "newmultistaff", kSystemPrototypeModule, __LINE__);
        SystemStaffRel::Link(system, copy);
        // The copy joins the same group object as the entry it was made from, so one group spans
        // the systems; the group itself is not cloned.
        AllMultiStaffRel::Link(group, copy);
    }
    // The copies are made without a place in their system: they take theirs
    // from the top, as the staves of every other system have.
    NumberStavesOfSystem(system);
}

// Pairs staves and document staves purely by position, so the system's staves must stand in the
// document's order. Both kinds of mismatch fail: with three document staves, two staves fail
// inside the loop at i = 2, and four staves fail after it because i ends at 3.
void PairWithDocumentStaves(Document* document, System* system) {
    std::vector<Staff*> staves = SystemStaves(system);
    size_t i = 0;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
        Check(i < staves.size(), "!doc_staff && !sp", kSystemPrototypeModule, __LINE__);
        DocStaffStaffRel::Link(docStaff, staves[i++]);
    }
    Check(i == staves.size(), "!doc_staff && !sp", kSystemPrototypeModule, __LINE__);
}

// The clef with a glyph the measure staff ends in (a start clef or a clef
// change), null without one.
Claf* LastClefInSystemPrototype(MeasureStaff* cell) {
    return ClefAtEndOf(cell, true);
}

// The clef in force at the end of the system on the document staff: its last
// clef change, or its start clef when it changes nowhere; null without either.
Claf* ClefInForceAtEnd(System* system, DocStaff* docStaff) {
    Claf* inForce = nullptr;
    // Later measures overwrite earlier ones, and a measure without a clef on this staff leaves the
    // last find standing: with a start clef in measure 1 and a change in measure 3 of 5, the
    // result is the change.
    for (Measure* measure : Children<SystemMeasureRel>(system))
        if (MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff))
            if (Claf* clef = LastClefInSystemPrototype(cell)) inForce = clef;
    return inForce;
}

// A system that follows its reference takes, on each staff, the clef in force
// at the end of the reference (a clef change there carries on); a first
// system takes the start clefs of the system after it.
void CopyStartClefs(System* system, System* reference, bool referenceBefore) {
    Measure* referenceFirst = Children<SystemMeasureRel>(reference).Next();
    Check(referenceFirst != nullptr, "mis", kSystemPrototypeModule, __LINE__);
    // Not checked here: the caller makes sure beforehand that the system has at least one measure.
    Measure* first = Children<SystemMeasureRel>(system).Next();
    std::vector<Staff*> from = SystemStaves(reference);
    std::vector<Staff*> to = SystemStaves(system);
    Check(from.size() == to.size(), "!sp && !spprec", kSystemPrototypeModule, __LINE__);
    for (size_t i = 0; i < from.size(); ++i) {
        DocStaff* referenceStaff = DocStaffStaffRel::GetDocStaff(from[i]);
        Check(referenceStaff != nullptr, "doc_staff", kSystemPrototypeModule, __LINE__);
        MeasureStaff* referenceCell = DocMeasureStaffRel::FindMeasureStaff(referenceFirst, referenceStaff);
        Check(referenceCell != nullptr, "mis_staff", kSystemPrototypeModule, __LINE__);
        // Each staff takes its own reference staff's clef, or none.
        Claf* clef = LastStartClef(referenceCell);
        // The start clef found above stays as the fallback when the reference has no clef in force
        // at its end. When the reference comes after the system, its later clef changes are of no
        // concern, so only its start clef counts.
        if (referenceBefore)
            if (Claf* inForce = ClefInForceAtEnd(reference, referenceStaff)) clef = inForce;
        if (!clef) continue;
        DocStaff* docStaff = DocStaffStaffRel::GetDocStaff(to[i]);
        Check(docStaff != nullptr, "doc_staff", kSystemPrototypeModule, __LINE__);
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(first, docStaff);
        Check(cell != nullptr, "mis_staff", kSystemPrototypeModule, __LINE__);
        Point offset;
        clef->GetOffset(offset);
        // A clef change stands at its place in its measure; a start clef
        // stands at the start of the system.
        const bool change = dynamic_cast<StaticClaf*>(clef) == nullptr;
        // Only the horizontal offset is dropped; the vertical one is kept. A change at h 340, v 12
        // becomes a start clef at h 0, v 12.
        if (change) offset.h = 0;
        StaticClaf* copy = MeasureStaffMeasStaffSymRel::NewStaticClaf(
            cell, clef->GetGlyph(), clef->GetKind(), change ? 0 : clef->GetClefByte2(), offset.h, offset.v);
        Check(copy != nullptr, "stcl1", kSystemPrototypeModule, __LINE__);
        // The copy uses the same glyph object as the original clef, so the glyph is given one more
        // reference for it.
        if (FontSymbol* glyph = clef->GetGlyph()) glyph->AddRef();
    }
}

// Rebuilds the prototype's connections on the system's own staves. Each end is translated by way
// of its document staff: from the prototype's staff to the document staff, then to the staff of
// this system paired with it. PairWithDocumentStaves must therefore have run before, or no target
// is found and the check fails.
void CopyConnections(System* system, System* prototype) {
    std::vector<Staff*> staves = SystemStaves(system);
    std::vector<Connection*> connections;
    for (Connection* connection : Children<ConnSystemRel>(prototype))
        connections.push_back(connection);
    for (Connection* connection : connections) {
        auto* copy = new Connection(connection->GetKind(), connection->GetXPos(), connection->GetSymbol());
        std::vector<ConnStaff*> ends;
        for (ConnStaff* end : Children<ConnConnStaffRel>(connection))
            ends.push_back(end);
        for (ConnStaff* end : ends) {
            auto* newEnd = new ConnStaff();
            ConnConnStaffRel::Link(copy, newEnd);
            DocStaff* docStaff = DocStaffStaffRel::GetDocStaff(StaffConnStaffRel::GetStaff(end));
            Staff* target = nullptr;
            for (Staff* staff : staves)
                if (DocStaffStaffRel::GetDocStaff(staff) == docStaff) {
                    target = staff;
                    break;
                }
            Check(target != nullptr, "spprec", kSystemPrototypeModule, __LINE__);
            StaffConnStaffRel::Link(target, newEnd);
        }
        ConnSystemRel::Link(system, copy);
    }
}

} // namespace

// Copies staves and connections only; the system gets no measures, measure staves or clefs here.
void BuildSystemFromPrototype(Document* document, System* system, System* prototype) {
    Check(system && prototype && document, "_sys && _prot && _doc", kSystemPrototypeModule, __LINE__);
    CopyStaffGroups(system, prototype, system->GetLeft() - prototype->GetLeft());
    PairWithDocumentStaves(document, system);
    const std::vector<System*> systems = DocumentSystems(document);
    // The system must already be among the document's systems, though its position there makes no
    // difference here.
    Check(std::find(systems.begin(), systems.end(), system) != systems.end(), "auxsys",
          kSystemPrototypeModule, __LINE__);
    CopyConnections(system, prototype);
}

// Besides staves and connections, this builds one measure for each of the prototype's. The
// prototype gives their edges and natural widths, while model gives beats, beat unit and bar
// connections, so it must not be null. The prototype needs at least one measure, and the document
// at least one other system to take clefs from.
void ModelSystemOnPrototype(Document* document, System* system, System* prototype, Measure* model) {
    Check(system && prototype && document, "_sys && _prot && _doc", kSystemPrototypeModule, __LINE__);
    const int32_t dx = system->GetLeft() - prototype->GetLeft();
    CopyStaffGroups(system, prototype, dx);
    PairWithDocumentStaves(document, system);

    const std::vector<System*> systems = DocumentSystems(document);
    System* before = nullptr;
    System* after = nullptr;
    bool found = false;
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i] == system) {
            found = true;
            // The neighbours are those in the document's order of systems: at index 2 of 4, before
            // is system 1 and after is system 3. The first system has no before, the last no
            // after.
            before = i > 0 ? systems[i - 1] : nullptr;
            after = i + 1 < systems.size() ? systems[i + 1] : nullptr;
            break;
        }
    Check(found, "auxsys", kSystemPrototypeModule, __LINE__);

    const std::vector<Staff*> staves = SystemStaves(system);
    std::vector<Measure*> prototypeMeasures;
    for (Measure* measure : Children<SystemMeasureRel>(prototype))
        prototypeMeasures.push_back(measure);
    for (Measure* shape : prototypeMeasures) {
        auto* measure = new Measure(0);
        measure->SetLeft(shape->GetLeft() + dx);
        measure->SetRight(shape->GetRight() + dx);
        measure->SetLeftBarline(0);
        measure->SetRightBarline(0);
        measure->SetLeftBarConnection(model->GetLeftBarConnection());
        measure->SetRightBarConnection(model->GetRightBarConnection());
        // The beats come from model for each new measure, even where the prototype changes its
        // time signature along the way.
        measure->SetBeats(model->GetBeats());
        measure->SetBeatUnit(model->GetBeatUnit());
        measure->SetNaturalWidth(shape->GetNaturalWidth());
        SystemMeasureRel::Link(system, measure);
        // One measure staff is made for each staff, in staff order. The insertion below matches
        // measure staves by index alone and so relies on this order.
        for (Staff* staff : staves)
            DocMeasureStaffRel::LinkToMeasure(measure, new MeasureStaff(staff));
    }
    system->SetMeasureCount(prototype->GetMeasureCount());

    // Each new measure staff goes into its document staff's list after the
    // same staff's measure staff of the measure before it in the score.
    Measure* previous = nullptr;
    // If the system before has no measures, previous stays null and the first new measure is
    // inserted as if nothing came before it.
    if (before) {
        std::vector<Measure*> earlier;
        for (Measure* measure : Children<SystemMeasureRel>(before))
            earlier.push_back(measure);
        if (!earlier.empty()) previous = earlier.back();
    }
    const std::vector<DocStaff*> docStaves = [&] {
        std::vector<DocStaff*> list;
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
            list.push_back(docStaff);
        return list;
    }();
    std::vector<Measure*> measures;
    for (Measure* measure : Children<SystemMeasureRel>(system))
        measures.push_back(measure);
    for (Measure* measure : measures) {
        const std::vector<MeasureStaff*> cells = MeasureStavesOfInSystemPrototype(measure);
        if (previous) {
            const std::vector<MeasureStaff*> earlierCells = MeasureStavesOfInSystemPrototype(previous);
            for (size_t i = 0; i < cells.size() && i < earlierCells.size(); ++i)
                DocMeasureStaffRel::InsertAfter(DocMeasureStaffRel::GetDocStaff(earlierCells[i]), cells[i],
                                                earlierCells[i]);
        } else {
            // Without an earlier measure there is no measure staff to ask for its document staff,
            // so the document's own list supplies it by index. This happens for the first new
            // measure at most, as previous is set from then on.
            for (size_t i = 0; i < cells.size() && i < docStaves.size(); ++i)
                DocMeasureStaffRel::InsertAfter(docStaves[i], cells[i], nullptr);
        }
        // Moving on keeps the lists in score order: after an earlier measure A, new measures B and
        // C end up as A, B, C. If previous stayed at A, C would be put between A and B.
        previous = measure;
    }
    // The start clefs go into the first measure, so there has to be one.
    Check(!measures.empty(), "newmis", kSystemPrototypeModule, __LINE__);

    // The system before is preferred because its clefs carry on into this one; the one after
    // serves only a first system. A document's sole system has neither and fails the check.
    System* reference = before ? before : after;
    Check(reference != nullptr, "nextsys", kSystemPrototypeModule, __LINE__);
    // Clefs are placed by looking up measure staves through their document staves, so this has to
    // follow the insertion above.
    CopyStartClefs(system, reference, before != nullptr);
    CopyConnections(system, prototype);
}
