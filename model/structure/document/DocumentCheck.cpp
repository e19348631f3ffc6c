#include "model/structure/document/DocumentCheck.h"

#include "model/marks/Irregular.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Grace.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/PointerFieldRules.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "store/ClassRegistration.h"
#include "store/NewMemoryPool.h"
#include "store/PoolLayout.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Rules = PointerFieldRules;

uint32_t WordAtInDocumentCheck(uintptr_t address) {
    uint32_t value;
    std::memcpy(&value, reinterpret_cast<const void*>(address), sizeof value);
    return value;
}

// The three passes over a pool: the fields, the rings, then the shape of the
// score that the drawing relies on. Each pass may rely on what the passes
// before it found, so each reads only what is known to be safe to read.
class Checker {
public:
    explicit Checker(NewMemoryPool& pool) : _pool(pool), _rules(Rules::Instance()) {}

    const char* Run() {
        if (const char* fault = IndexObjects()) return fault;
        for (const auto& [address, record] : _inOrder)
            if (record)
                if (const char* fault = CheckFields(address, record, *_rules.RulesOf(record))) return fault;
        for (const auto& [address, record] : _inOrder)
            if (record)
                for (const Rules::Role& role : _rules.RulesOf(record)->owns)
                    if (const char* fault =
                            WalkRing(address, address + role.offset, _rules.Rings()[role.ring]))
                        return fault;
        for (const auto& [address, record] : _inOrder)
            if (record)
                for (const Rules::Role& role : _rules.RulesOf(record)->belongs)
                    if (const char* fault = CheckMembership(address + role.offset, _rules.Rings()[role.ring]))
                        return fault;
        if (const char* fault = CheckNesting()) return fault;
        if (const char* fault = CheckRatios()) return fault;
        if (const char* fault = CheckNoteStaves()) return fault;
        return CheckScore(static_cast<Document*>(_pool.RootDocument()));
    }

private:
    // Every object of the pool by its address, and in the pool's order (so that
    // the fault found first does not depend on where the pool's blocks lie):
    // its class record, null for a raw block.
    const char* IndexObjects() {
        void* savedCursor = _pool.Cursor();
        _pool.SetIterationEnd();
        const char* fault = nullptr;
        for (void* chunk = _pool.FirstChunk(); chunk && !fault; chunk = _pool.NextChunk(chunk)) {
            const int16_t header = NewMemoryPool::HeaderOf(chunk);
            if (header == kHoleHeader || header == kEndOfBlockMarker || header == 0) continue;
            const uintptr_t address = reinterpret_cast<uintptr_t>(chunk);
            const ClassRegistration* record = header < 0 ? nullptr : _pool.ClassRecordOf(chunk);
            if (header > 0 && (!record || !_rules.RulesOf(record)))
                fault = "an object of a class that no document holds";
            _objects.emplace(address, record);
            _inOrder.emplace_back(address, record);
        }
        _pool.SetCursor(savedCursor);
        if (fault) return fault;
        if (!_pool.RootDocument() || _pool.ClassRecordOf(_pool.RootDocument()) != &Document::Record)
            return "no document at the root";
        return nullptr;
    }

    bool Holds(uintptr_t address, const ClassRegistration* record) const {
        auto found = _objects.find(address);
        return found != _objects.end() && found->second == record;
    }

    bool Allowed(uint32_t value, const Rules::Field& field) const {
        if (field.raw) return Holds(value, nullptr);
        for (const Rules::Place& place : field.targets)
            if (Holds(value - place.offset, place.record)) return true;
        return false;
    }

    const char* CheckFields(uintptr_t address, const ClassRegistration* record,
                            const Rules::ClassRules& rules) const {
        const PointerFieldList* list = record->PointerFields();
        const int count = list ? list->Size() : 0;
        if (static_cast<std::size_t>(count) != rules.fields.size()) return "a pointer field without a rule";
        for (const Rules::Field& field : rules.fields) {
            const uint32_t value = WordAtInDocumentCheck(address + field.offset);
            if (value != 0 && !Allowed(value, field))
                return "a pointer to an object of a class its field may not hold";
        }
        return nullptr;
    }

    // The members' links: next at 0; prev at 4 and source at 8 (double); source at 4 (single).
    static uint32_t SourceOf(uintptr_t member, Rules::Shape shape) {
        if (shape == Rules::Shape::kCollection) return 0;
        return WordAtInDocumentCheck(member + (shape == Rules::Shape::kDouble ? 8 : 4));
    }
    static bool IsLinked(uintptr_t member, Rules::Shape shape) {
        if (WordAtInDocumentCheck(member) != 0 || SourceOf(member, shape) != 0) return true;
        return shape == Rules::Shape::kDouble && WordAtInDocumentCheck(member + 4) != 0;
    }

    // From the owner's last member along the next links back to it. Every
    // member is entered once only, so the walk ends within the member count.
    const char* WalkRing(uintptr_t ownerObject, uintptr_t owner, const Rules::Ring& ring) {
        const uintptr_t last = WordAtInDocumentCheck(owner);
        if (last == 0) return nullptr;
        uintptr_t member = last;
        do {
            if (!_inRing.insert(member).second) return "a ring that does not close on its owner";
            if (ring.nests) _ownerOf.emplace(member, ownerObject);
            if (ring.shape != Rules::Shape::kCollection && SourceOf(member, ring.shape) != owner)
                return "a member whose back link does not name its owner";
            const uintptr_t next = WordAtInDocumentCheck(member);
            if (next == 0) return "a ring broken by a null link";
            if (ring.shape == Rules::Shape::kDouble && WordAtInDocumentCheck(next + 4) != member)
                return "a ring whose back links do not match its next links";
            member = next;
        } while (member != last);
        return nullptr;
    }

    const char* CheckMembership(uintptr_t member, const Rules::Ring& ring) const {
        if (_inRing.count(member)) return nullptr;
        if (IsLinked(member, ring.shape)) return "a linked member outside its owner's ring";
        if (ring.memberRequired) return "a member without its owner";
        return nullptr;
    }

    // The place of an object's member part in a ring, -1 when it has none.
    int32_t MemberOffset(uintptr_t object, int ring) const {
        for (const Rules::Role& role : _rules.RulesOf(_objects.at(object))->belongs)
            if (role.ring == ring) return role.offset;
        return -1;
    }

    // Where an owner can be a member of its own relation, the chain of owners
    // above each object ends: drawing and font collection descend through it.
    const char* CheckNesting() const {
        for (int ring = 0; ring < static_cast<int>(_rules.Rings().size()); ++ring) {
            if (!_rules.Rings()[ring].nests) continue;
            std::unordered_set<uintptr_t> ending;
            std::unordered_set<uintptr_t> chain;
            for (const auto& [address, record] : _inOrder) {
                // An object that is no member of the ring ends its own chain at once.
                if (!record || MemberOffset(address, ring) < 0) continue;
                chain.clear();
                for (uintptr_t object = address; !ending.count(object);) {
                    if (!chain.insert(object).second) return "an owner nested in itself";
                    const int32_t offset = MemberOffset(object, ring);
                    auto owner = offset < 0 ? _ownerOf.end() : _ownerOf.find(object + offset);
                    if (owner == _ownerOf.end()) break;
                    object = owner->second;
                }
                ending.insert(chain.begin(), chain.end());
            }
        }
        return nullptr;
    }

    // What the drawing asserts of the score, walked from the root.
    // Every tuplet scales durations by m / n: both must be at least 1.
    const char* CheckRatios() const {
        for (const auto& [address, record] : _inOrder)
            if (record == &Irregular::Record && !reinterpret_cast<Irregular*>(address)->HasValidRatio())
                return "a tuplet whose ratio has a number below 1";
        return nullptr;
    }

    // A note linked into a stem is ordered among the stem's other notes by
    // their staves: every note on a stem of the score (its chord symbol in a
    // measure) reaches a staff through its chord, voice and measure staff.
    // Notes held aside, as a pending cut holds them, are not drawn or linked.
    const char* CheckNoteStaves() const {
        for (const auto& [address, record] : _inOrder) {
            if (record != &Note::Record && record != &Grace::Record) continue;
            auto* note = reinterpret_cast<Note*>(address);
            Stem* stem = StemNoteRel::GetStem(note);
            ChordSymbol* chordSymbol = stem ? ChordSymbolStemRel::GetChordSymbol(stem) : nullptr;
            if (chordSymbol && MeasureMeasureSymbolRel::GetMeasure(chordSymbol) && !note->FindStaff())
                return "a note without a staff";
        }
        return nullptr;
    }

    const char* CheckScore(Document* document) {
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                if (const char* fault = CheckSystem(system)) return fault;
        return nullptr;
    }

    const char* CheckSystem(System* system) {
        _staffIndex.clear();
        bool hasBottom = false;
        int32_t bottom = 0;
        for (Staff* staff : SystemStaffIterator(system)) {
            const int32_t staffBottom = staff->GetBottom();
            if (hasBottom && staffBottom < bottom) return "staves not ordered top to bottom";
            hasBottom = true;
            bottom = staffBottom;
            _staffIndex.emplace(staff, static_cast<int>(_staffIndex.size()));
        }
        for (MultiStaff* entry : Children<SystemStaffRel>(system))
            if (!entry->FirstStaff()) return "a staff entry without staves";
        bool hasMeasure = false;
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            hasMeasure = true;
            std::unordered_set<DocStaff*> held;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure)) {
                if (cell->GetStaff() && !_staffIndex.count(cell->GetStaff()))
                    return "a measure staff drawn by a staff of another system";
                held.insert(DocMeasureStaffRel::GetDocStaff(cell));
            }
            // Every command reaches a staff's music in a measure through its
            // measure staff there, which must exist.
            for (const auto& [staff, index] : _staffIndex)
                if (DocStaff* docStaff = DocStaffStaffRel::GetDocStaff(staff);
                    docStaff && !held.count(docStaff))
                    return "a measure without a measure staff of one of its staves";
        }
        bool hasConnection = false;
        for (Connection* connection : Children<ConnSystemRel>(system)) {
            hasConnection = true;
            if (const char* fault = CheckConnection(connection)) return fault;
        }
        // An empty system (as a new page makes it) draws nothing; a system with
        // anything in it is drawn from its first staff and its first measure.
        if (_staffIndex.empty() && !hasMeasure && !hasConnection) return nullptr;
        if (_staffIndex.empty()) return "a system without staves";
        if (!hasMeasure) return "a system without measures";
        return nullptr;
    }

    const char* CheckConnection(Connection* connection) const {
        ConnStaff* firstEnd = connection->GetFirstConnStaff();
        ConnStaff* lastEnd = connection->GetLastConnStaff();
        if (!firstEnd || !lastEnd) return "a connection without both ends";
        auto first = _staffIndex.find(StaffConnStaffRel::GetStaff(firstEnd));
        auto last = _staffIndex.find(StaffConnStaffRel::GetStaff(lastEnd));
        if (first == _staffIndex.end() || last == _staffIndex.end())
            return "a connection to a staff of another system";
        if (first->second > last->second) return "a connection whose first staff lies below its last";
        return nullptr;
    }

    NewMemoryPool& _pool;
    const Rules& _rules;
    std::unordered_map<uintptr_t, const ClassRegistration*> _objects;
    std::vector<std::pair<uintptr_t, const ClassRegistration*>> _inOrder;
    std::unordered_set<uintptr_t> _inRing;
    std::unordered_map<uintptr_t, uintptr_t> _ownerOf; // member part -> owner object, in nesting rings
    std::unordered_map<Staff*, int> _staffIndex;
};

} // namespace

const char* DocumentCheck::FirstFault(NewMemoryPool& pool) {
    return Checker(pool).Run();
}

void DocumentCheck::Assert(NewMemoryPool& pool) {
    if (!pool.RootDocument()) return;
    const char* fault = FirstFault(pool);
    Check(fault == nullptr, fault, "DocumentCheck", __LINE__);
}
