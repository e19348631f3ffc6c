// The ordered insertions of the relations that keep their children sorted:
// one table of keys run through every key-ordered insert (empty parent,
// before the first, between, after the last, equal keys), the note orders of
// chords and stems, the clef and signature factories, the chord symbol of a
// stem, the consistency failures, and undo. The keys come from small test
// tables installed in place of the symbol classes' own operations.
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/MeasureSymbol.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/coordinates/VoiceCrd.h"
#include "model/structure/document/CurrentWindowPort.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/SymbolKeys.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "support/RecordingPort.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

// The test's stand-ins for the symbol classes' key operations: every key is
// looked up by object in these tables; a clef or signature answers its stored x.
std::map<const void*, int32_t> gKey;
// The maps are keyed by plain addresses, so an entry has to be stored under the same pointer that
// the key operation receives later.
std::map<const void*, Staff*> gStaff;
std::map<const void*, int16_t> gStep;
// An output: the note operation writes here, and a test reads it to see what a stem did to its
// note.
std::map<const void*, uint8_t> gStemUp;
// An input: the direction code a test gives a stem before linking notes to it.
std::map<const void*, uint8_t> gDirection;
// The port the current test has installed, null between tests. The adapters pass it on, and the
// key lookup compares against it.
RecordingPort* gPort = nullptr;
Measure* gCoordinateMeasure = nullptr; // the measure the last key was asked with

// Checks that the relation handed on the installed port. `at` throws for an object without an
// entry, so a key the test never set cannot pass as 0.
int32_t KeyWithPort(const void* object, GraphicPort* port) {
    EXPECT_EQ(port, gPort);
    return gKey.at(object);
}

// Fills the table through which the relations ask for positions and note properties. The lambdas
// capture nothing and reach the test's data through the globals above, so those have to be filled
// before an insert runs.
SymbolKeys TestKeys() {
    SymbolKeys keys;
    keys.voiceSymbolX = [](VoiceSymbol* s, GraphicPort* p, const VoiceCrd& c) {
        // Remembered so that an adapter can check which measure the relation put into the
        // coordinates.
        gCoordinateMeasure = c.GetMeasure();
        return KeyWithPort(s, p);
    };
    keys.measureSymbolX = [](MeasureSymbol* s, GraphicPort* p, const MeasureCrd& c) {
        gCoordinateMeasure = c.GetMeasure();
        return KeyWithPort(s, p);
    };
    // Clefs, key signatures and time signatures answer from their own x, so the factories can be
    // tested without table entries. Only offset[0] is written, because just the x takes part in
    // the order.
    keys.staffSymbolOffset = [](StaffMeasureSymbol* s, int32_t offset[2]) {
        if (auto* clef = dynamic_cast<Claf*>(s))
            offset[0] = clef->_x;
        else if (auto* key = dynamic_cast<ClafSignature*>(s))
            offset[0] = key->_x;
        else if (auto* meter = dynamic_cast<TimeSignature*>(s))
            offset[0] = meter->_x;
        else if (gKey.count(s))
            offset[0] = gKey.at(s); // kinds without an offset write nothing
    };
    keys.beamX = [](BeamSymbol* s, GraphicPort* p) { return KeyWithPort(s, p); };
    // A stem can be asked for its place in three ways: as a beam symbol with the port, by
    // position, and by origin with the port. Each adapter fills just the entry its own insert
    // uses.
    keys.stemPosition = [](Stem* s) { return gKey.at(s); };
    keys.stemOriginX = [](Stem* s, GraphicPort* p) { return KeyWithPort(s, p); };
    keys.stemDirection = [](Stem* s) { return gDirection.at(s); };
    keys.restX = [](Pause* r) { return gKey.at(r); };
    keys.noteStaff = [](GenericNote* n) { return gStaff.at(n); };
    keys.noteStep = [](GenericNote* n) { return gStep.at(n); };
    // Goes to the table and not to the note, so a test can see the call and its value.
    keys.setNoteStemUp = [](GenericNote* n, uint8_t up) { gStemUp[n] = up; };
    return keys;
}

class OrderedInsertionWorld : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        gPort = &port;
        // Installed after the store is up and taken away in TearDown, so no test relies on
        // operations left by another.
        SymbolKeys::Install(TestKeys());
        CurrentWindowPort::Install([]() -> GraphicPort* { return gPort; });
    }
    void TearDown() override {
        SymbolKeys::Install({});
        CurrentWindowPort::Install(nullptr);
        // Cleared because a later test's objects may get the same addresses and would otherwise
        // find old keys.
        gKey.clear();
        gStaff.clear();
        gStep.clear();
        gStemUp.clear();
        gDirection.clear();
        gPort = nullptr;
        StoreFixture::TearDown();
    }
    RecordingPort port;
};

// A measure of a system of a page of a document, with a measure staff and a voice.
struct Structure {
    // The member initialisers below run before this body, so the objects exist when they are
    // linked. They are made in the store, which has to be up before a Structure is constructed.
    Structure() {
        DocumentPageRel::Link(document, page);
        PageSystemRel::Link(page, system);
        SystemMeasureRel::Link(system, measure);
        MeasureMeasureStaffRel::Link(measure, measureStaff);
        MeasureStaffVoiceRel::Link(measureStaff, voice);
    }
    Document* document = New<Document>();
    Page* page = New<Page>();
    System* system = New<System>();
    Measure* measure = New<Measure>();
    MeasureStaff* measureStaff = New<MeasureStaff>();
    Voice* voice = New<Voice>();
    // Linked to nothing; it is there to be passed where a relation asks for a staff.
    Staff* staff = New<Staff>();
};

// One adapter per key-ordered insert: a parent, a child with a given key, the
// insert, and the walk of the children. Children alternate between the kinds
// that carry their key in different ways.
struct BeamByX {
    using Rel = BeamBeamMarkerRel;
    Beam* parent = New<Beam>();
    BeamMarker* Child(int32_t key) {
        auto* marker = New<BeamMarker>();
        auto* stem = New<Stem>();
        BeamSymbolAttributeRel::Link(stem, marker);
        // Stored under the BeamSymbol address because beamX looks it up by that pointer, which may
        // differ from the Stem's own address if the class has several bases.
        gKey[static_cast<BeamSymbol*>(stem)] = key;
        return marker;
    }
    void Insert(BeamMarker* child) { Rel::InsertByBeamX(parent, child); }
};

struct BeamByPosition {
    using Rel = BeamBeamMarkerRel;
    Beam* parent = New<Beam>();
    // Flipped at the start of each Child call, so the first child hangs on a rest, the second on a
    // stem, and so on. Neighbours in the list thus get their keys by different ways.
    bool rest = false;
    BeamMarker* Child(int32_t key) {
        auto* marker = New<BeamMarker>();
        rest = !rest;
        if (rest) {
            auto* pause = New<Pause>();
            BeamSymbolAttributeRel::Link(pause, marker);
            // Found through restX by the Pause pointer, while the stem below is found through
            // stemPosition by the Stem pointer.
            gKey[pause] = key;
        } else {
            auto* stem = New<Stem>();
            BeamSymbolAttributeRel::Link(stem, marker);
            gKey[stem] = key;
        }
        return marker;
    }
    void Insert(BeamMarker* child) { Rel::InsertByPosition(parent, child); }
};

struct TupletMarks {
    using Rel = MarkIrregIrregRel;
    Irregular* parent = New<Irregular>();
    bool rest = false;
    MarkIrreg* Child(int32_t key) {
        auto* mark = New<MarkIrreg>();
        rest = !rest;
        if (rest) {
            auto* pause = New<Pause>();
            VoiceSymbolAttributeRel::Link(pause, mark);
            gKey[pause] = key;
        } else {
            // A chord: the stem of its first note gives the x.
            auto* chord = New<Chords>();
            auto* note = New<Note>();
            auto* stem = New<Stem>();
            // Append is used in place of Link because this note has no staff or step in the
            // tables, which an ordered insert would ask for.
            ChordNoteRel::Append(chord, note);
            StemNoteRel::Append(stem, note);
            VoiceSymbolAttributeRel::Link(chord, mark);
            gKey[stem] = key;
        }
        return mark;
    }
    // The insert reports success, and it has to do so into an empty parent as well.
    void Insert(MarkIrreg* child) { EXPECT_TRUE(Rel::InsertOrdered(parent, child)); }
};

struct MeasureSymbolsInOrderedInsertionTest {
    using Rel = MeasureMeasureSymbolRel;
    Measure* parent = New<Measure>();
    MeasureSymbol* Child(int32_t key) {
        auto* symbol = New<MeasureSymbol>();
        gKey[symbol] = key;
        return symbol;
    }
    void Insert(MeasureSymbol* child) {
        // Only the measure is given; the other parts of the coordinates are null, so the key may
        // depend on nothing but the measure.
        Rel::Insert(gPort, MeasureCrd(nullptr, nullptr, nullptr, parent), child);
        // Holds after the very first insert too, so the new symbol's own key is asked for even
        // when there is nothing to compare it with.
        EXPECT_EQ(gCoordinateMeasure, parent);
    }
};

// The same through the insertion that starts after the symbol inserted last,
// which it takes only when that symbol's x is not greater than the new one's.
struct MeasureSymbolsFromTheLastInOrderedInsertionTest {
    using Rel = MeasureMeasureSymbolRel;
    Measure* parent = New<Measure>();
    // Null before the first insert, when there is no symbol to start from.
    MeasureSymbol* last = nullptr;
    MeasureSymbol* Child(int32_t key) {
        auto* symbol = New<MeasureSymbol>();
        gKey[symbol] = key;
        return symbol;
    }
    void Insert(MeasureSymbol* child) {
        // With 10, 20, 20 present, the last symbol has 20. A new 5 or 15 cannot start behind it
        // and has to be searched from the front, while a new 20 or 25 can.
        Rel::InsertFrom(gPort, MeasureCrd(nullptr, nullptr, nullptr, parent), child, last);
        last = child;
    }
};

struct StaffSymbols {
    using Rel = MeasureStaffMeasStaffSymRel;
    MeasureStaff* parent = New<MeasureStaff>();
    StaffMeasureSymbol* Child(int32_t key) {
        // A plain staff symbol is neither clef nor signature, so its key comes from the table in
        // the last branch of staffSymbolOffset.
        auto* symbol = New<StaffMeasureSymbol>();
        gKey[symbol] = key;
        return symbol;
    }
    void Insert(StaffMeasureSymbol* child) { Rel::InsertOrdered(parent, child); }
};

struct VoiceSymbolsInOrderedInsertionTest {
    using Rel = VoiceVoiceSymbolRel;
    // Has to stay declared before `parent`, which is initialised from it.
    Structure score;
    Voice* parent = score.voice;
    VoiceSymbol* Child(int32_t key) {
        auto* symbol = New<Pause>();
        // Stored under the VoiceSymbol address, the pointer type with which voiceSymbolX looks it
        // up.
        gKey[static_cast<VoiceSymbol*>(symbol)] = key;
        return symbol;
    }
    // Callers append the symbol and then move it to its place.
    void Insert(VoiceSymbol* child) {
        Rel::Link(parent, child);
        Rel::Reorder(gPort, score.staff, parent, child, score.measure, score.document);
        // Here the measure is handed to Reorder on its own, and the relation has to put it into
        // the coordinates itself.
        EXPECT_EQ(gCoordinateMeasure, score.measure);
    }
};

// Runs one table of cases for each adapter. An adapter has to offer `Rel`, `parent`, `Child(key)`,
// which makes a child without linking it to the parent, and `Insert(child)`.
template <class Adapter> class KeyOrderTest : public OrderedInsertionWorld {};
using Adapters = ::testing::Types<BeamByX, BeamByPosition, TupletMarks, MeasureSymbolsInOrderedInsertionTest,
                                  MeasureSymbolsFromTheLastInOrderedInsertionTest, StaffSymbols,
                                  VoiceSymbolsInOrderedInsertionTest>;
TYPED_TEST_SUITE(KeyOrderTest, Adapters);

// `existing` is listed in ascending order, so the expected list can be built by appending, and
// only the last child needs an index.
struct KeyCase {
    std::vector<int32_t> existing;
    int32_t key;
    size_t index; // where the new child ends up
};

TYPED_TEST(KeyOrderTest, ANewChildGoesBeforeTheFirstGreaterKeyAndAfterEqualOnes) {
    const KeyCase cases[] = {
        {{}, 7, 0},             // into an empty parent
        {{10, 20, 20}, 5, 0},   // before the first
        {{10, 20, 20}, 15, 1},  // between
        {{10, 20, 20}, 20, 3},  // after every equal key
        {{10, 20, 20}, 25, 3},  // after the last
        {{10, 10, 30}, 10, 2},  // equal to the first keys
        {{-5, 0, 1000}, -6, 0}, // negative keys
    };
    for (const KeyCase& c : cases) {
        // A fresh adapter for each case, so the parent holds that case's children alone.
        TypeParam adapter;
        // The call inside decltype is not evaluated; it only names the adapter's child type.
        std::vector<decltype(adapter.Child(0))> expected;
        for (int32_t key : c.existing) {
            expected.push_back(adapter.Child(key));
            // The existing children go through the insert under test as well, so the second 20 of
            // a case already has to land behind the first.
            adapter.Insert(expected.back());
        }
        auto* child = adapter.Child(c.key);
        adapter.Insert(child);
        // For 10, 20, 20 and a new 20 the index is 3, behind both equal keys. For a new 15 it is
        // 1, between 10 and the first 20.
        expected.insert(expected.begin() + c.index, child);
        EXPECT_EQ(ChildrenOf<typename TypeParam::Rel>(adapter.parent), expected) << "key " << c.key;
    }
}

using VoiceReorderTest = OrderedInsertionWorld;

TEST_F(VoiceReorderTest, ReorderNeverMovesASymbolTowardsTheEndAndLeavesAPlacedOneWhereItIs) {
    VoiceSymbolsInOrderedInsertionTest voice;
    VoiceSymbol* a = voice.Child(10);
    VoiceSymbol* s = voice.Child(25);
    VoiceSymbol* b = voice.Child(20);
    // Linked directly and not through the adapter's Insert, which would sort them. The list starts
    // as 10, 25, 20.
    for (VoiceSymbol* symbol : {a, s, b})
        VoiceVoiceSymbolRel::Link(voice.parent, symbol);
    // Nothing right of it is greater: it stays, out of order.
    VoiceVoiceSymbolRel::Reorder(gPort, voice.score.staff, voice.parent, s, voice.score.measure,
                                 voice.score.document);
    EXPECT_EQ(ChildrenOf<VoiceVoiceSymbolRel>(voice.parent), (std::vector<VoiceSymbol*>{a, s, b}));
    // A symbol already in its place, not the last one, stays in its place.
    gKey[s] = 15;
    VoiceVoiceSymbolRel::Reorder(gPort, voice.score.staff, voice.parent, s, voice.score.measure,
                                 voice.score.document);
    EXPECT_EQ(ChildrenOf<VoiceVoiceSymbolRel>(voice.parent), (std::vector<VoiceSymbol*>{a, s, b}));
    // Behind a greater one it moves to the front of it.
    gKey[b] = 5;
    // The keys now read 10, 15, 5 in list order. The first key greater than 5, seen from the
    // front, is a's 10, so b goes to the head and not just ahead of s.
    VoiceVoiceSymbolRel::Reorder(gPort, voice.score.staff, voice.parent, b, voice.score.measure,
                                 voice.score.document);
    EXPECT_EQ(ChildrenOf<VoiceVoiceSymbolRel>(voice.parent), (std::vector<VoiceSymbol*>{b, a, s}));
}

// Notes of chords and stems: a staff at each top, notes with their staff and step.
class NoteOrderTest : public OrderedInsertionWorld {
protected:
    // Enters the note's staff and step into the tables, since the ordering asks for both through
    // the key operations.
    GenericNote* NewNote(Staff* staff, int16_t step) {
        auto* note = New<Note>();
        gStaff[note] = staff;
        gStep[note] = step;
        return note;
    }
    // The staves here are linked to nothing, so the top is the one value that tells the upper from
    // the lower.
    Staff* NewStaff(int32_t top) {
        auto* staff = New<Staff>();
        staff->SetTop(top);
        return staff;
    }
    void SetUp() override {
        OrderedInsertionWorld::SetUp();
        // Built here and not with the fixture object, whose members are constructed before SetUp
        // has run.
        structure.emplace();
        upper = NewStaff(0);
        lower = NewStaff(1000);
    }
    std::optional<Structure> structure; // made once the store is up
    Staff* upper = nullptr;
    Staff* lower = nullptr;
};

struct NoteCase {
    std::vector<std::pair<bool, int16_t>> notes; // (on the lower staff, step), linked in this order
    // Reads as "which linked note stands here": {1, 2, 0} means that the note linked second comes
    // first.
    std::vector<int> expected;                   // indexes into notes, in the parent's order
};

TEST_F(NoteOrderTest, AChordRunsFromTheUpperStaffDownAndFromTheHighestStepDownNewNotesAfterEqualOnes) {
    // Steps 2, 6, 4 on one staff end up as 6, 4, 2, so the indexes are 1, 2, 0. For 4, 4, 9 the 9
    // goes first and the two equal notes keep their linking order, giving 2, 0, 1.
    const NoteCase cases[] = {
        {{{false, 2}, {false, 6}, {false, 4}}, {1, 2, 0}},
        {{{false, 4}, {false, 4}, {false, 9}}, {2, 0, 1}},
        {{{false, 3}, {true, 1}}, {0, 1}},                // the note of a staff further down goes after
        {{{true, 9}, {false, 1}}, {1, 0}},                // the upper staff first, whatever the steps
        {{{false, 1}, {true, 9}, {false, 5}}, {2, 0, 1}}, // as the stem has them
    };
    for (const NoteCase& c : cases) {
        auto* chord = New<Chords>();
        std::vector<GenericNote*> notes;
        for (auto [onLower, step] : c.notes) {
            Staff* staff = onLower ? lower : upper;
            notes.push_back(NewNote(staff, step));
            // Linked one at a time, so each note has to find its place among those before it.
            ChordNoteRel::Link(structure->document, structure->measure, staff, chord, notes.back());
        }
        std::vector<GenericNote*> expected;
        for (int i : c.expected)
            expected.push_back(notes[i]);
        EXPECT_EQ(ChildrenOf<ChordNoteRel>(chord), expected);
    }
}

TEST_F(NoteOrderTest, AStemRunsFromTheUpperStaffDownAndFromTheHighestStepDown) {
    // In the first case steps 2, 6, 4, 4 become 6, 4, 4, 2. The equal notes stay in linking order,
    // so index 2 comes before 3.
    const NoteCase cases[] = {
        {{{false, 2}, {false, 6}, {false, 4}, {false, 4}}, {1, 2, 3, 0}},
        {{{true, 9}, {false, 1}}, {1, 0}},                // the upper staff first, whatever the steps
        {{{false, 1}, {true, 9}, {false, 5}}, {2, 0, 1}}, // a lower staff's note never passes an upper one
    };
    for (const NoteCase& c : cases) {
        auto* stem = New<Stem>();
        // Needed before linking, because the stem's direction is asked for and a stem without an
        // entry would throw.
        gDirection[stem] = 0;
        std::vector<GenericNote*> notes;
        for (auto [onLower, step] : c.notes) {
            Staff* staff = onLower ? lower : upper;
            notes.push_back(NewNote(staff, step));
            EXPECT_TRUE(
                StemNoteRel::Link(structure->document, structure->measure, staff, stem, notes.back()));
        }
        std::vector<GenericNote*> expected;
        for (int i : c.expected)
            expected.push_back(notes[i]);
        EXPECT_EQ(ChildrenOf<StemNoteRel>(stem), expected);
    }
}

TEST_F(NoteOrderTest, TheStemSetsTheNoteUpOnlyForUpCodes) {
    // Pairs of direction code and expected flag: 1 and 3 count as up, 0 and 2 do not.
    const std::pair<uint8_t, uint8_t> cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    for (auto [code, up] : cases) {
        auto* stem = New<Stem>();
        gDirection[stem] = code;
        GenericNote* note = NewNote(upper, 3);
        // Preset to up so that codes 0 and 2 have to write a 0; a link that left the note alone
        // would fail there.
        gStemUp[note] = 1; // up before
        StemNoteRel::Link(structure->document, structure->measure, upper, stem, note);
        EXPECT_EQ(gStemUp.at(note), up) << "code " << int(code);
    }
}

using FactoryTest = OrderedInsertionWorld;

TEST_F(FactoryTest, ClefsAndSignaturesAreMadeWithTheirValuesAndInsertedByX) {
    for (const char* name : {"StaticClaf", "MovingClaf", "ClafSignature", "TimeSignature"})
        RegisterSized(name, 40);
    auto* cell = New<MeasureStaff>();
    auto* glyph = New<FontSymbol>();
    // Made out of order: x is 300, then 0, 100 and 300. Sorted, this gives clef, key, meter,
    // change. The second 300 goes behind the first, as equal keys do.
    TimeSignature* meter = MeasureStaffMeasStaffSymRel::NewTimeSignature(cell, glyph, 300, 200, 1, 2, 3);
    StaticClaf* clef = MeasureStaffMeasStaffSymRel::NewStaticClaf(cell, glyph, 1, 9, 0, -100);
    ClafSignature* key = MeasureStaffMeasStaffSymRel::NewClafSignature(cell, glyph, 100, 0, -3, 1);
    MovingClaf* change = MeasureStaffMeasStaffSymRel::NewMovingClaf(cell, glyph, 2, 8, 80, 300, -300);

    EXPECT_EQ(ChildrenOf<MeasureStaffMeasStaffSymRel>(cell),
              (std::vector<StaffMeasureSymbol*>{clef, key, meter, change}));
    EXPECT_EQ(clef->_glyph, glyph);
    // The x is read back during the insert, so a factory has to store it before it puts the symbol
    // in its place.
    EXPECT_EQ((std::vector<int>{clef->_kind, clef->_secondByte, clef->_x, clef->_y}),
              (std::vector<int>{1, 9, 0, -100}));
    EXPECT_EQ((std::vector<int>{change->_kind, change->_secondByte, change->_size, change->_x, change->_y}),
              (std::vector<int>{2, 8, 80, 300, -300}));
    EXPECT_EQ((std::vector<int>{key->_x, key->_y, key->_key, key->_mode}), (std::vector<int>{100, 0, -3, 1}));
    EXPECT_EQ((std::vector<int>{meter->_x, meter->_y, meter->_hidden, meter->_placement, meter->_style}),
              (std::vector<int>{300, 200, 1, 2, 3}));
    // Goes through the base pointer, so the check depends on the class the object really has at
    // run time.
    EXPECT_NE(dynamic_cast<StaticClaf*>(static_cast<StaffMeasureSymbol*>(clef)), nullptr);
}

TEST_F(FactoryTest, AStemFindsItsChordSymbolAmongTheMeasureSymbols) {
    auto* measure = New<Measure>();
    // Stands first in the list and is no chord symbol, so the search has to step over it.
    auto* plain = New<MeasureSymbol>();
    auto* first = New<ChordSymbol>();
    auto* second = New<ChordSymbol>();
    Stem* stems[] = {New<Stem>(), New<Stem>(), New<Stem>()};
    for (MeasureSymbol* symbol :
         {plain, static_cast<MeasureSymbol*>(first), static_cast<MeasureSymbol*>(second)})
        MeasureMeasureSymbolRel::Link(measure, symbol);
    ChordSymbolStemRel::Append(first, stems[0]);
    ChordSymbolStemRel::Append(second, stems[1]);
    // The second stem of the second chord symbol: the search has to look past the first chord
    // symbol and past a first stem.
    ChordSymbolStemRel::Append(second, stems[2]);
    EXPECT_EQ(ChordSymbolStemRel::FindChordSymbol(measure, stems[0]), first);
    EXPECT_EQ(ChordSymbolStemRel::FindChordSymbol(measure, stems[2]), second);
    // A stem that belongs to no chord symbol is a consistency failure, not a null answer.
    EXPECT_DEATH(ChordSymbolStemRel::FindChordSymbol(measure, New<Stem>()),
                 AssertionText("0", "ChordSymbolStemRel", 25));
}

using OrderedInsertionDeathTest = OrderedInsertionWorld;

TEST_F(OrderedInsertionDeathTest, MissingArgumentsAndCarriersAreConsistencyFailures) {
    // Complete and linked, so each call below can fail only for the one argument or link it lacks.
    Structure score;
    auto* chord = New<Chords>();
    auto* stem = New<Stem>();
    auto* note = New<Note>();
    // The measure is the missing argument here; in the next call it is the note.
    EXPECT_DEATH(ChordNoteRel::Link(score.document, nullptr, score.staff, chord, note),
                 "d && m && st && c && n, file ChordNoteRel");
    EXPECT_DEATH(StemNoteRel::Link(score.document, score.measure, score.staff, stem, nullptr),
                 "d && m && st && s && n, file StemNoteRel");
    // Never linked to a voice, so Reorder finds no parent for it. The parentheses in the message
    // are escaped because the text is matched as a regular expression.
    auto* loose = New<Pause>();
    EXPECT_DEATH(
        VoiceVoiceSymbolRel::Reorder(gPort, score.staff, score.voice, loose, score.measure, score.document),
        "par\\(vs\\) && v, file VoiceVoiceSymbolRel");
    // The marker hangs on no beam symbol, so there is nothing to take a key from. The insert stops
    // even though the beam is empty and no comparison would be needed.
    EXPECT_DEATH(BeamBeamMarkerRel::InsertByPosition(New<Beam>(), New<BeamMarker>()),
                 "bs, file BeamBeamMarkerRel");
    EXPECT_DEATH(BeamBeamMarkerRel::InsertByBeamX(New<Beam>(), New<BeamMarker>()),
                 "bs, file BeamBeamMarkerRel");
    // The same for a tuplet mark without a voice symbol.
    EXPECT_DEATH(MarkIrregIrregRel::InsertOrdered(New<Irregular>(), New<MarkIrreg>()),
                 "vs, file MarkIrregIrregRel");
}

TEST_F(OrderedInsertionDeathTest, KeysAndThePortMustBeInstalledFirst) {
    // An empty table replaces the one from SetUp. Even an insert into an empty measure staff then
    // fails, so the key is asked for regardless of existing children.
    SymbolKeys::Install({});
    auto* cell = New<MeasureStaff>();
    EXPECT_DEATH(MeasureStaffMeasStaffSymRel::InsertOrdered(cell, New<StaffMeasureSymbol>()),
                 "StaffMeasureSymbol::GetOffset, file SymbolKeys");
    CurrentWindowPort::Install(nullptr);
    // This marker has no beam symbol either, yet the failure names the port: the port is fetched
    // before the marker's symbol is looked at.
    EXPECT_DEATH(BeamBeamMarkerRel::InsertByBeamX(New<Beam>(), New<BeamMarker>()),
                 "WindowZuna::instance, file CurrentWindowPort");
}

TEST_F(OrderedInsertionWorld, UndoTakesBackAnOrderedInsertAndAReorder) {
    VoiceSymbolsInOrderedInsertionTest voice;
    VoiceSymbol* a = voice.Child(10);
    VoiceSymbol* b = voice.Child(20);
    // These two and the staff symbols below are inserted before recording starts, so they form the
    // state that Undo has to return to.
    voice.Insert(a);
    voice.Insert(b);
    StaffSymbols staff;
    StaffMeasureSymbol* first = staff.Child(10);
    StaffMeasureSymbol* last = staff.Child(30);
    staff.Insert(first);
    staff.Insert(last);

    // This fixture does not turn recording on in SetUp, so the test does it just before the edit.
    MemoryManager::ResumeRecording();
    MemoryManager::Instance()->BeginEdit();
    // Made inside the edit, so both its creation and its links belong to the step.
    VoiceSymbol* front = voice.Child(5);
    // Appends and then reorders, two changes of the same list: the new symbol first stands behind
    // b and then moves ahead of a. Undo has to take both back in reverse order.
    voice.Insert(front);
    StaffMeasureSymbol* middle = staff.Child(20);
    staff.Insert(middle);
    MemoryManager::Instance()->EndEdit();
    ASSERT_EQ(ChildrenOf<VoiceVoiceSymbolRel>(voice.parent), (std::vector<VoiceSymbol*>{front, a, b}));
    ASSERT_EQ(ChildrenOf<MeasureStaffMeasStaffSymRel>(staff.parent),
              (std::vector<StaffMeasureSymbol*>{first, middle, last}));

    // One Undo covers the whole edit, so both lists lose their new child together.
    MemoryManager::Instance()->Undo();
    EXPECT_EQ(ChildrenOf<VoiceVoiceSymbolRel>(voice.parent), (std::vector<VoiceSymbol*>{a, b}));
    EXPECT_EQ(ChildrenOf<MeasureStaffMeasStaffSymRel>(staff.parent),
              (std::vector<StaffMeasureSymbol*>{first, last}));
    MemoryManager::Instance()->Redo();
    EXPECT_EQ(ChildrenOf<VoiceVoiceSymbolRel>(voice.parent), (std::vector<VoiceSymbol*>{front, a, b}));
}

} // namespace
