#include "model/structure/document/DocumentCheck.h"

#include "model/marks/Endings.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/SpannerAnchorRule.h"
#include "model/marks/StaffSpannerMark.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Grace.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasurePlaces.h"
#include "model/structure/document/PointerFieldRules.h"
#include "model/structure/document/RestHoldsNoMusic.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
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

// A table from nonzero addresses to values, open addressing with linear
// probing: the check looks up every pointer field and every ring member of
// the pool, and a table of nodes would allocate one for each of them.
template <typename Value> class AddressTableInDocumentCheck {
public:
    AddressTableInDocumentCheck() { Resize(kInitialSlots); }

    // Adds the address with the value unless it is there; false when it was.
    bool Insert(uintptr_t key, Value value) {
        if ((_size + 1) * kLoadDivisor > _keys.size()) Resize(_keys.size() * 2);
        for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & _mask) {
            if (_keys[slot] == key) return false;
            if (_keys[slot] == 0) {
                _keys[slot] = key;
                _values[slot] = value;
                ++_size;
                return true;
            }
        }
    }

    // The value of the address, null when it has none.
    const Value* Find(uintptr_t key) const {
        if (key == 0) return nullptr;
        for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & _mask) {
            if (_keys[slot] == key) return &_values[slot];
            if (_keys[slot] == 0) return nullptr;
        }
    }

    bool Contains(uintptr_t key) const { return Find(key) != nullptr; }

    // The value of a nonzero address, added as Value{} when it is not there.
    Value& At(uintptr_t key) {
        Insert(key, Value{});
        for (std::size_t slot = SlotOf(key);; slot = (slot + 1) & _mask)
            if (_keys[slot] == key) return _values[slot];
    }

    // Room for `count` addresses without growing on the way.
    void Reserve(std::size_t count) {
        std::size_t wanted = _keys.size();
        while ((count + 1) * kLoadDivisor > wanted)
            wanted *= 2;
        if (wanted != _keys.size()) Resize(wanted);
    }

private:
    static constexpr std::size_t kInitialSlots = 1024;
    static constexpr std::size_t kLoadDivisor = 2; // at most half the slots taken
    static constexpr uint32_t kGoldenRatio = 0x9E3779B9u;

    // Multiplicative hashing: the top bits of the 32-bit product.
    std::size_t SlotOf(uintptr_t key) const { return std::size_t((uint32_t(key) * kGoldenRatio) >> _shift); }

    void Resize(std::size_t size) {
        std::vector<uintptr_t> keys(size, 0);
        std::vector<Value> values(size);
        keys.swap(_keys);
        values.swap(_values);
        _mask = size - 1;
        _shift = 32;
        for (std::size_t half = size; half > 1; half >>= 1)
            --_shift;
        _size = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != 0) Insert(keys[i], values[i]);
    }

    std::vector<uintptr_t> _keys;
    std::vector<Value> _values;
    std::size_t _mask = 0;
    int _shift = 32;
    std::size_t _size = 0;
};

// The three passes over a pool: the fields, the rings, then the shape of the
// score that the drawing relies on. Each pass may rely on what the passes
// before it found, so each reads only what is known to be safe to read.
class Checker {
public:
    Checker(NewMemoryPool& pool, bool music) : _pool(pool), _rules(Rules::Instance()), _music(music) {}

    const char* Run() {
        if (const char* fault = IndexObjects()) return fault;
        for (const Entry& entry : _inOrder)
            if (entry.record)
                if (const char* fault = CheckFields(entry.address, entry.record, *entry.rules)) return fault;
        for (const Entry& entry : _inOrder)
            if (entry.record)
                for (const Rules::Role& role : entry.rules->owns)
                    if (const char* fault =
                            WalkRing(entry.address, entry.address + role.offset, _rules.Rings()[role.ring]))
                        return fault;
        for (const Entry& entry : _inOrder)
            if (entry.record)
                for (const Rules::Role& role : entry.rules->belongs)
                    if (const char* fault =
                            CheckMembership(entry.address + role.offset, _rules.Rings()[role.ring]))
                        return fault;
        if (const char* fault = CheckNesting()) return fault;
        if (const char* fault = CheckRatios()) return fault;
        if (const char* fault = CheckNoteStaves()) return fault;
        auto* document = static_cast<Document*>(_pool.RootDocument());
        if (const char* fault = CheckScore(document)) return fault;
        return _music ? CheckSpannerAnchors(document) : nullptr;
    }

private:
    // An object of the pool: its address, its class record and the rules of
    // its class (both null for a raw block).
    struct Entry {
        uintptr_t address;
        const ClassRegistration* record;
        const Rules::ClassRules* rules;
    };

    // The rules of the class of a chunk header, looked up once per class.
    const Rules::ClassRules* RulesOfHeader(int16_t header, const ClassRegistration* record) {
        if (static_cast<std::size_t>(header) >= _rulesOfHeader.size()) {
            _rulesOfHeader.resize(static_cast<std::size_t>(header) + 1, nullptr);
            _rulesKnown.resize(static_cast<std::size_t>(header) + 1, false);
        }
        if (!_rulesKnown[header]) {
            _rulesOfHeader[header] = _rules.RulesOf(record);
            _rulesKnown[header] = true;
        }
        return _rulesOfHeader[header];
    }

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
            const Rules::ClassRules* rules = record ? RulesOfHeader(header, record) : nullptr;
            if (header > 0 && (!record || !rules)) fault = "an object of a class that no document holds";
            _inOrder.push_back(Entry{address, record, rules});
        }
        _pool.SetCursor(savedCursor);
        if (fault) return fault;
        // The tables are sized once for the pool's objects and their ring
        // members (most objects are members of a ring or two).
        _objects.Reserve(_inOrder.size());
        _inRing.Reserve(2 * _inOrder.size());
        for (std::size_t i = 0; i < _inOrder.size(); ++i)
            _objects.Insert(_inOrder[i].address, static_cast<uint32_t>(i));
        if (!_pool.RootDocument() || _pool.ClassRecordOf(_pool.RootDocument()) != &Document::Record)
            return "no document at the root";
        return nullptr;
    }

    bool Holds(uintptr_t address, const ClassRegistration* record) const {
        const uint32_t* found = _objects.Find(address);
        return found && _inOrder[*found].record == record;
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
            if (!_inRing.Insert(member, 1)) return "a ring that does not close on its owner";
            if (ring.nests) _ownerOf.Insert(member, ownerObject);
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
        if (_inRing.Contains(member)) return nullptr;
        if (IsLinked(member, ring.shape)) return "a linked member outside its owner's ring";
        if (ring.memberRequired) return "a member without its owner";
        return nullptr;
    }

    // The place of an object's member part in a ring, -1 when it has none.
    static int32_t MemberOffsetIn(const Rules::ClassRules* rules, int ring) {
        if (!rules) return -1;
        for (const Rules::Role& role : rules->belongs)
            if (role.ring == ring) return role.offset;
        return -1;
    }
    int32_t MemberOffset(uintptr_t object, int ring) const {
        const uint32_t* found = _objects.Find(object);
        return MemberOffsetIn(found ? _inOrder[*found].rules : nullptr, ring);
    }

    // Where an owner can be a member of its own relation, the chain of owners
    // above each object ends: drawing and font collection descend through it.
    // Each walk up a chain is numbered; meeting an object the same walk passed
    // is a loop. Objects an earlier walk passed end every later walk that meets them.
    const char* CheckNesting() const {
        for (int ring = 0; ring < static_cast<int>(_rules.Rings().size()); ++ring) {
            if (!_rules.Rings()[ring].nests) continue;
            std::size_t members = 0;
            for (const Entry& entry : _inOrder)
                members += entry.record && MemberOffsetIn(entry.rules, ring) >= 0;
            AddressTableInDocumentCheck<uint32_t> walkOf; // object -> the walk that passed it, 0: none yet
            walkOf.Reserve(members);
            uint32_t walk = 0;
            for (const Entry& entry : _inOrder) {
                // An object that is no member of the ring ends its own chain at once.
                if (!entry.record || MemberOffsetIn(entry.rules, ring) < 0) continue;
                ++walk;
                for (uintptr_t object = entry.address;;) {
                    uint32_t& passed = walkOf.At(object);
                    if (passed == walk) return "an owner nested in itself";
                    // An earlier walk passed it: the chain above it ends.
                    if (passed != 0) break;
                    passed = walk;
                    const int32_t offset = MemberOffset(object, ring);
                    const uintptr_t* owner = offset < 0 ? nullptr : _ownerOf.Find(object + offset);
                    if (!owner) break;
                    object = *owner;
                }
            }
        }
        return nullptr;
    }

    // What the drawing asserts of the score, walked from the root.
    // Every tuplet scales durations by m / n: both must be at least 1.
    const char* CheckRatios() const {
        for (const Entry& entry : _inOrder)
            if (entry.record == &Irregular::Record &&
                !reinterpret_cast<Irregular*>(entry.address)->HasValidRatio())
                return "a tuplet whose ratio has a number below 1";
        return nullptr;
    }

    // A note linked into a stem is ordered among the stem's other notes by
    // their staves: every note on a stem of the score (its chord symbol in a
    // measure) reaches a staff through its chord, voice and measure staff.
    // Notes held aside, as a pending cut holds them, are not drawn or linked.
    const char* CheckNoteStaves() const {
        for (const Entry& entry : _inOrder) {
            if (entry.record != &Note::Record && entry.record != &Grace::Record) continue;
            auto* note = reinterpret_cast<Note*>(entry.address);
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
        return CheckDocStaffOrder(document);
    }

    // A document staff lists its measure staves in score order, one for each
    // measure: the commands step from a staff's music in one measure to the
    // same staff in the next or the previous measure along this list (clef,
    // key and accidental upkeep, ties, dynamics, the pitches heard).
    static const char* CheckDocStaffOrder(Document* document) {
        std::unordered_map<Measure*, int> placeInScore;
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system))
                    placeInScore.emplace(measure, static_cast<int>(placeInScore.size()));
        for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document)) {
            int previous = -1;
            for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff)) {
                // The rings already hold every measure staff in a measure of the score.
                const auto place = placeInScore.find(MeasureMeasureStaffRel::GetMeasure(cell));
                const int at = place == placeInScore.end() ? -1 : place->second;
                if (at <= previous) return "a document staff's measure staves out of score order";
                previous = at;
            }
        }
        return nullptr;
    }

    // Every spanning symbol the score's measure staves anchor keeps the rule
    // of its anchors (SpannerAnchorRule), each looked at once. The walks of
    // the rule follow the document staves' measure staves, which the order
    // check before found in score order.
    static const char* CheckSpannerAnchors(Document* document) {
        const MeasurePlaces places = MeasurePlaces::Of(document);
        std::unordered_set<Spanner*> seen;
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system)) {
                    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
                        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                            auto* anchor = dynamic_cast<StaffSpannerMark*>(symbol);
                            Spanner* spanner = anchor ? anchor->GetSpanner() : nullptr;
                            if (!spanner || !seen.insert(spanner).second) continue;
                            if (const char* fault = SpannerAnchorRule::Fault(spanner, places)) return fault;
                        }
                    // A repeat ending's anchors stand in the measures themselves.
                    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
                        auto* anchor = dynamic_cast<MarkEndings*>(symbol);
                        Endings* endings = anchor ? EndingsMarkEndingsRel::GetEndings(anchor) : nullptr;
                        if (!endings || !seen.insert(endings).second) continue;
                        if (const char* fault = SpannerAnchorRule::Fault(endings, places)) return fault;
                    }
                }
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
        if (_music)
            for (Measure* measure : Children<SystemMeasureRel>(system))
                if (const char* fault = RestHoldsNoMusic::FaultIn(measure)) return fault;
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
    AddressTableInDocumentCheck<uint32_t> _objects; // address -> place in _inOrder
    std::vector<Entry> _inOrder;
    std::vector<const Rules::ClassRules*> _rulesOfHeader; // by class id
    std::vector<bool> _rulesKnown;
    AddressTableInDocumentCheck<uint8_t> _inRing;
    AddressTableInDocumentCheck<uintptr_t> _ownerOf; // member part -> owner object, in nesting rings
    std::unordered_map<Staff*, int> _staffIndex;
    // Whether the rules of the music are checked too.
    bool _music;
};

} // namespace

const char* DocumentCheck::FirstFault(NewMemoryPool& pool) {
    return Checker(pool, true).Run();
}

const char* DocumentCheck::FirstLoadFault(NewMemoryPool& pool) {
    return Checker(pool, false).Run();
}

void DocumentCheck::Assert(NewMemoryPool& pool) {
    if (!pool.RootDocument()) return;
    const char* fault = FirstLoadFault(pool);
    Check(fault == nullptr, fault, "DocumentCheck", __LINE__);
}
