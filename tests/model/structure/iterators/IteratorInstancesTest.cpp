// The score's iterator instances walked over a real score (ScoreWorld.h): the
// simple iterators yield the children of their relation and clear the child
// level on Start; the named composites keep every level of one coordinate in
// step, forwards and backwards, passing over empty middle elements and, when
// converting, over middle elements of other kinds; the plain relation cursors
// walk their own relation.
#include "model/structure/document/ScoreWorld.h"
#include "model/structure/iterators/DescendantIterators.h"
#include "model/structure/iterators/MeasureChordIterator.h"
#include "model/structure/iterators/MeasureStemIterator.h"
#include "model/structure/iterators/RelationCursors.h"

namespace {

using PathInIteratorInstancesTest = std::vector<std::string>;

// Fixture that walks iterators over one named score and turns each walk into text, so that a whole
// walk is compared in one expectation. Small helpers look up score objects by name and build
// coordinates with only the upper levels filled. Template helpers then construct an iterator, bind
// it to a coordinate with Start or StartAt, and play a string of steps, n for Next and p for
// Previous. Simple iterators are judged by the children they yield, composites by the coordinate
// they rewrite at each step. Binding must come before stepping, and the coordinate must outlive
// the walk.
class IteratorInstancesTest : public ScoreWorld {
protected:
    // The type argument of Obj decides the pointer type, which has to fit the coordinate
    // constructors. Objects used through a base type have no shorthand: the rest r1 and the coda
    // x1 are fetched directly as Obj<VoiceSymbol> and Obj<MeasureSymbol>.
    Page* P(const char* name) const { return Obj<Page>(name); }
    System* S(const char* name) const { return Obj<System>(name); }
    Measure* M(const char* name) const { return Obj<Measure>(name); }
    MeasureStaff* MS(const char* name) const { return Obj<MeasureStaff>(name); }
    DocStaff* D(const char* name) const { return Obj<DocStaff>(name); }
    Voice* V(const char* name) const { return Obj<Voice>(name); }
    // Not to be mixed up with K below: c1 is a symbol of the measure m1 that holds the stems t1
    // and t2 and the chords k1 and k3, while k1 is itself a symbol in the voice v1.
    ChordSymbol* C(const char* name) const { return Obj<ChordSymbol>(name); }
    Chords* K(const char* name) const { return Obj<Chords>(name); }
    Stem* T(const char* name) const { return Obj<Stem>(name); }
    GenericNote* N(const char* name) const { return Obj<GenericNote>(name); }

    // The coordinates the walks start from, by their upper levels.
    MeasureStaffCrd MeasureStaffOf(Measure* measure, DocStaff* docStaff) const {
        // The document staff comes second here, ahead of page and system, unlike in VoiceCrd
        // below, where it follows the measure. Page and system stay null, so Levels prints just
        // "m1 d1" for m1 and d1.
        return MeasureStaffCrd(doc, docStaff, nullptr, nullptr, measure, nullptr, nullptr);
    }
    // Measure and voice are left null. A walk from a system fills in the measure itself, as in "p1
    // s1 m1 ms1 v1", whereas a walk from a document staff leaves page, system and measure out, as
    // in "d1 ms1 v1".
    VoiceCrd VoiceOf(Page* page, System* system, DocStaff* docStaff, MeasureStaff* measureStaff) const {
        return VoiceCrd(doc, page, system, nullptr, docStaff, nullptr, measureStaff, nullptr);
    }
    // Takes the same upper levels as VoiceOf plus the voice. The voice symbol, last in the
    // constructor, stays null, so a walk placed on a voice symbol has to build its coordinate by
    // hand.
    VoiceSymbolCrd VoiceSymbolOf(Page* page, System* system, DocStaff* docStaff, MeasureStaff* measureStaff,
                                 Voice* voice) const {
        return VoiceSymbolCrd(doc, page, system, nullptr, docStaff, nullptr, measureStaff, voice, nullptr);
    }
    // The parameters do not follow the constructor's order: there the chord precedes the measure
    // staff and the voice. Measure and chord symbol stay null, and walks that start at a system
    // fill them in. A note is passed only to place a walk on it or to show that Start clears it.
    GenericNoteCrd NoteOf(Page* page, System* system, MeasureStaff* measureStaff, Voice* voice, Chords* chord,
                          Stem* stem, GenericNote* note = nullptr) const {
        return GenericNoteCrd(doc, page, system, nullptr, nullptr, nullptr, nullptr, chord, measureStaff,
                              voice, stem, note);
    }
    // The note is the parent of the attribute, which is the last argument and stays null. With
    // page, system and note all null the coordinate fits a walk over the whole document; with only
    // n4 given it fits a walk over that note's attributes.
    NoteAttributeCrd NoteAttributeOf(Page* page, System* system, GenericNote* note) const {
        return NoteAttributeCrd(doc, page, system, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr, note, nullptr);
    }
    StaffMeasureSymbolCrd StaffSymbolOf(Page* page, System* system, MeasureStaff* measureStaff) const {
        // Filled through setters from an empty coordinate; the levels not set here, such as the
        // measure and the symbol itself, are left for the walk to write.
        StaffMeasureSymbolCrd crd;
        crd.SetDocument(doc);
        crd.SetPage(page);
        crd.SetSystem(system);
        crd.SetMeasureStaff(measureStaff);
        return crd;
    }

    // A simple walk: what the steps yield after Start, and the levels Start left in the coordinate.
    template <class It, class Crd> std::string Started(Crd crd, const std::string& steps) {
        // The coordinate is a by-value parameter, so Start changes a copy and the caller can use
        // the same coordinate for several rows. The copy lives until the function returns, longer
        // than the walk bound to it needs.
        It iterator;
        iterator.Start(crd);
        // Levels leaves out null levels and does not print the document. For DocumentPageIterator
        // the leftover p2 is cleared and nothing stands before the bar: " | p1 p2 - p2 p1". A "-"
        // is a step that found no child.
        return Levels(crd) + " | " + Yield(iterator, steps);
    }
    // StartAt takes the child in the coordinate as the current one, so the first step yields its
    // neighbour and not the child itself: from r1 in k1 r1 k2, "n" gives k2. The levels are not
    // reported here.
    template <class It, class Crd> std::string StartedAt(Crd crd, const std::string& steps) {
        It iterator;
        iterator.StartAt(crd);
        return Yield(iterator, steps);
    }
    // A composite walk: the levels of the coordinate after each step.
    template <class It, class Crd> PathInIteratorInstancesTest Walked(Crd crd, const std::string& steps) {
        It iterator;
        iterator.Start(crd);
        // Walk reads the same local coordinate that Start was given. Passing it another copy would
        // show levels the iterator does not update.
        return Walk(iterator, crd, steps);
    }
    // Unlike Walked, the coordinate has to name a leaf, which the result does not repeat: placed
    // on m2, a single "n" gives "p2 s3 m3", having passed the empty s2 and changed the page.
    template <class It, class Crd> PathInIteratorInstancesTest WalkedFrom(Crd crd, const std::string& steps) {
        It iterator;
        iterator.StartAt(crd);
        return Walk(iterator, crd, steps);
    }
};

// Several rows put a child of another parent into the coordinate, such as s3 under p1, m3 under
// s1, or k2 and t3 under c1. Start has to drop it, so the levels before the bar end at the parent.
// Stepping on after a "-" enters the children again from the end the step comes from: "pppn" over
// m1 m2 gives m2 m1 - m1.
TEST_F(IteratorInstancesTest, SimpleIteratorsYieldTheChildrenOfTheirRelation) {
    // Holds both parents of n1, the chord k1 and the stem t1, for two rows below. Each row works
    // on its own copy. The chord yields n1 n2 and the stem n2 n1, which shows that each iterator
    // follows its own relation's order.
    GenericNoteCrd note = NoteOf(P("p1"), S("s1"), MS("ms1"), V("v1"), K("k1"), T("t1"), N("n1"));
    // The walks run while the table is being initialized, so each one is finished before the first
    // comparison. A walk that crashes therefore ends the test before any row name is printed.
    const struct {
        const char* name;
        std::string walk, expected;
    } cases[] = {
        {"DocumentPageIterator", Started<DocumentPageIterator>(PageCrd(doc, P("p2")), "nnnpp"),
         " | p1 p2 - p2 p1"},
        {"PageSystemIterator", Started<PageSystemIterator>(SystemCrd(doc, P("p1"), S("s3")), "nnn"),
         "p1 | s1 s2 -"},
        {"SystemMeasureIterator",
         Started<SystemMeasureIterator>(MeasureCrd(doc, P("p1"), S("s1"), M("m3")), "pppn"),
         "p1 s1 | m2 m1 - m1"},
        {"SystemMeasureIterator, empty",
         Started<SystemMeasureIterator>(MeasureCrd(doc, P("p1"), S("s2"), nullptr), "np"), "p1 s2 | - -"},
        // one measure-staff coordinate, two parents: its measure and its document staff
        {"MeasureMeasureStaffIterator",
         Started<MeasureMeasureStaffIterator>(MeasureStaffOf(M("m1"), D("d1")), "nnn"), "m1 d1 | ms1 ms2 -"},
        {"DocStaffMeasureStaffIterator",
         Started<DocStaffMeasureStaffIterator>(MeasureStaffOf(M("m1"), D("d1")), "nnnn"),
         "m1 d1 | ms1 ms3 ms4 -"},
        {"MeasureStaffvoiceIterator",
         Started<MeasureStaffvoiceIterator>(VoiceOf(nullptr, nullptr, nullptr, MS("ms1")), "nnn"),
         "ms1 | v1 v2 -"},
        {"VoiceSymbolIterator",
         Started<VoiceSymbolIterator>(VoiceSymbolOf(nullptr, nullptr, nullptr, MS("ms1"), V("v1")), "nnnn"),
         "ms1 v1 | k1 r1 k2 -"},
        {"VoiceSymAttributeIterator",
         Started<VoiceSymAttributeIterator>(VoiceSymbolAttributeCrd(doc, nullptr, nullptr, nullptr, nullptr,
                                                                    nullptr, MS("ms1"), V("v1"),
                                                                    Obj<VoiceSymbol>("r1"), nullptr),
                                            "nn"),
         "ms1 v1 r1 | q2 -"},
        {"MeasureSymbolIterator",
         Started<MeasureSymbolIterator>(
             MeasureSymbolCrd(doc, nullptr, nullptr, M("m1"), Obj<MeasureSymbol>("c2")), "nnnn"),
         "m1 | c1 x1 c2 -"},
        {"MeasureStaffMeasStaffSymIterator",
         Started<MeasureStaffMeasStaffSymIterator>(StaffSymbolOf(nullptr, nullptr, MS("ms1")), "nnn"),
         "ms1 | y1 y2 -"},
        {"ChordSymbolChordIterator",
         Started<ChordSymbolChordIterator>(
             ChordCrd(doc, nullptr, nullptr, M("m1"), C("c1"), nullptr, nullptr, nullptr, nullptr, K("k2")),
             "nnn"),
         "m1 c1 c1 | k1 k3 -"},
        {"ChordSymbolStemIterator",
         Started<ChordSymbolStemIterator>(StemCrd(doc, nullptr, nullptr, M("m1"), C("c1"), T("t3")), "nnn"),
         "m1 c1 c1 | t1 t2 -"},
        // one note coordinate, two parents: the chord and the stem of the same note
        {"ChordNoteIterator", Started<ChordNoteIterator>(note, "nnn"), "p1 s1 t1 ms1 v1 k1 k1 | n1 n2 -"},
        {"StemNoteIterator", Started<StemNoteIterator>(note, "nnn"), "p1 s1 t1 ms1 v1 k1 k1 | n2 n1 -"},
        {"GenericNoteAttributeIterator",
         Started<GenericNoteAttributeIterator>(NoteAttributeOf(nullptr, nullptr, N("n4")), "nnn"),
         "n4 | a2 a3 -"},
        // placed on a child: with the child alone, and with the parent read from a copy of the coordinate
        {"VoiceSymbolIterator at r1",
         StartedAt<VoiceSymbolIterator>(VoiceSymbolCrd(doc, nullptr, nullptr, M("m1"), nullptr, nullptr,
                                                       MS("ms1"), V("v1"), Obj<VoiceSymbol>("r1")),
                                        "n"),
         "k2"},
        {"MeasureSymbolIterator at x1",
         StartedAt<MeasureSymbolIterator>(
             MeasureSymbolCrd(doc, nullptr, nullptr, M("m1"), Obj<MeasureSymbol>("x1")), "p"),
         "c1"},
        {"StemNoteIterator at n2",
         StartedAt<StemNoteIterator>(NoteOf(nullptr, nullptr, nullptr, nullptr, nullptr, T("t1"), N("n2")),
                                     "n"),
         "n1"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every row that differs,
    // by its name.
    for (const auto& test : cases)
        EXPECT_EQ(test.walk, test.expected) << test.name;
}

// When a walk runs out, the levels it owns are cleared and the parent levels given at the start
// stay: a document walk ends at "", a walk over d1 at "d1", a walk over s1 at "p1 s1". A step back
// from there lands on the last leaf, so "nnnnp" over the systems ends with "p2 s3".
TEST_F(IteratorInstancesTest, CompositeIteratorsKeepEveryLevelOfTheCoordinateInStep) {
    // One expected string belongs to each step. For "nnnn" over the note attributes of the
    // document, n1 gives a1, n4 gives a2 and a3, and the fourth step gives "". Notes without
    // attributes add no entry, because the walk only stops on leaves.
    const struct {
        const char* name;
        PathInIteratorInstancesTest walk, expected;
    } cases[] = {
        // s2 has no measures, m2 no measure symbols, ms3 and ms5 no voices, v2 only a rest
        {"DocumentSystemIterator",
         Walked<DocumentSystemIterator>(SystemCrd(doc, nullptr, nullptr), "nnnnp"),
         {"p1 s1", "p1 s2", "p2 s3", "", "p2 s3"}},
        {"DocumentMeasureIterator",
         Walked<DocumentMeasureIterator>(MeasureCrd(doc, nullptr, nullptr, nullptr), "nnnn"),
         {"p1 s1 m1", "p1 s1 m2", "p2 s3 m3", ""}},
        {"DocumentMeasureIterator, backwards",
         Walked<DocumentMeasureIterator>(MeasureCrd(doc, nullptr, nullptr, nullptr), "pppp"),
         {"p2 s3 m3", "p1 s1 m2", "p1 s1 m1", ""}},
        {"DocumentMeasSymbolIterator",
         Walked<DocumentMeasSymbolIterator>(MeasureSymbolCrd(doc, nullptr, nullptr, nullptr, nullptr),
                                            "nnnnn"),
         {"p1 s1 m1 c1", "p1 s1 m1 x1", "p1 s1 m1 c2", "p2 s3 m3 c3", ""}},
        {"DocNoteAttributeIterator",
         Walked<DocNoteAttributeIterator>(NoteAttributeOf(nullptr, nullptr, nullptr), "nnnn"),
         {"p1 s1 m1 c1 c1 t1 n1 a1", "p1 s1 m1 c2 c2 t3 n4 a2", "p1 s1 m1 c2 c2 t3 n4 a3", ""}},
        {"DocNoteAttributeIterator, backwards",
         Walked<DocNoteAttributeIterator>(NoteAttributeOf(nullptr, nullptr, nullptr), "pppp"),
         {"p1 s1 m1 c2 c2 t3 n4 a3", "p1 s1 m1 c2 c2 t3 n4 a2", "p1 s1 m1 c1 c1 t1 n1 a1", ""}},
        {"VoiceIterator",
         Walked<VoiceIterator>(VoiceOf(nullptr, nullptr, D("d1"), nullptr), "nnnnp"),
         {"d1 ms1 v1", "d1 ms1 v2", "d1 ms4 v4", "d1", "d1 ms4 v4"}},
        {"DocStaffVoiceSymbolIterator",
         Walked<DocStaffVoiceSymbolIterator>(VoiceSymbolOf(nullptr, nullptr, D("d1"), nullptr, nullptr),
                                             "nnnnnn"),
         {"d1 ms1 v1 k1", "d1 ms1 v1 r1", "d1 ms1 v1 k2", "d1 ms1 v2 r2", "d1 ms4 v4 k4", "d1"}},
        {"DocStaffVoiceSymbolIterator, backwards",
         Walked<DocStaffVoiceSymbolIterator>(VoiceSymbolOf(nullptr, nullptr, D("d1"), nullptr, nullptr),
                                             "pp"),
         {"d1 ms4 v4 k4", "d1 ms1 v2 r2"}},
        {"SystemMeasureStaffIterator",
         Walked<SystemMeasureStaffIterator>(
             MeasureStaffCrd(doc, nullptr, P("p1"), S("s1"), nullptr, nullptr, nullptr), "nnnn"),
         {"p1 s1 m1 ms1", "p1 s1 m1 ms2", "p1 s1 m2 ms3", "p1 s1"}},
        {"SystemMeasureStaffSymIterator",
         Walked<SystemMeasureStaffSymIterator>(StaffSymbolOf(P("p2"), S("s3"), nullptr), "nn"),
         {"p2 s3 m3 ms4 y3", "p2 s3"}},
        {"SystemMeasureStaffSymIterator, backwards",
         Walked<SystemMeasureStaffSymIterator>(StaffSymbolOf(P("p1"), S("s1"), nullptr), "ppp"),
         {"p1 s1 m1 ms1 y2", "p1 s1 m1 ms1 y1", "p1 s1"}},
        {"SystemVoiceIterator",
         Walked<SystemVoiceIterator>(VoiceOf(P("p1"), S("s1"), nullptr, nullptr), "nnnn"),
         {"p1 s1 m1 ms1 v1", "p1 s1 m1 ms1 v2", "p1 s1 m1 ms2 v3", "p1 s1"}},
        {"SystemVoiceSymbolIterator",
         Walked<SystemVoiceSymbolIterator>(VoiceSymbolOf(P("p1"), S("s1"), nullptr, nullptr, nullptr),
                                           "nnnnnn"),
         {"p1 s1 m1 ms1 v1 k1", "p1 s1 m1 ms1 v1 r1", "p1 s1 m1 ms1 v1 k2", "p1 s1 m1 ms1 v2 r2",
          "p1 s1 m1 ms2 v3 k3", "p1 s1"}},
        {"SystemVoiceSymAttIterator",
         Walked<SystemVoiceSymAttIterator>(VoiceSymbolAttributeCrd(doc, P("p1"), S("s1"), nullptr, nullptr,
                                                                   nullptr, nullptr, nullptr, nullptr,
                                                                   nullptr),
                                           "nnn"),
         {"p1 s1 m1 ms1 v1 k1 q1", "p1 s1 m1 ms1 v1 r1 q2", "p1 s1"}},
        // converting: rests are passed over; the chord is written as the voice symbol too
        {"VoiceNoteIterator",
         Walked<VoiceNoteIterator>(NoteOf(nullptr, nullptr, MS("ms1"), V("v1"), nullptr, nullptr), "nnnn"),
         {"ms1 v1 k1 k1 n1", "ms1 v1 k1 k1 n2", "ms1 v1 k2 k2 n4", "ms1 v1"}},
        {"VoiceNoteIterator, backwards",
         Walked<VoiceNoteIterator>(NoteOf(nullptr, nullptr, MS("ms1"), V("v1"), nullptr, nullptr), "ppp"),
         {"ms1 v1 k2 k2 n4", "ms1 v1 k1 k1 n2", "ms1 v1 k1 k1 n1"}},
        {"VoiceNoteIterator, rests only",
         Walked<VoiceNoteIterator>(NoteOf(nullptr, nullptr, MS("ms1"), V("v2"), nullptr, nullptr), "np"),
         {"ms1 v2", "ms1 v2"}},
        {"MeasureStaffNoteIterator",
         Walked<MeasureStaffNoteIterator>(NoteOf(nullptr, nullptr, MS("ms1"), nullptr, nullptr, nullptr),
                                          "nnnn"),
         {"ms1 v1 k1 k1 n1", "ms1 v1 k1 k1 n2", "ms1 v1 k2 k2 n4", "ms1"}},
        // converting: the coda x1 is passed over; the chord symbol is written as the measure symbol too
        {"MeasureStemIterator",
         Walked<MeasureStemIterator>(StemCrd(doc, P("p1"), S("s1"), M("m1"), nullptr, nullptr), "nnnnp"),
         {"p1 s1 m1 c1 c1 t1", "p1 s1 m1 c1 c1 t2", "p1 s1 m1 c2 c2 t3", "p1 s1 m1", "p1 s1 m1 c2 c2 t3"}},
        {"SystemStemIterator",
         Walked<SystemStemIterator>(StemCrd(doc, P("p1"), S("s1"), nullptr, nullptr, nullptr), "nnnn"),
         {"p1 s1 m1 c1 c1 t1", "p1 s1 m1 c1 c1 t2", "p1 s1 m1 c2 c2 t3", "p1 s1"}},
        // through the stems, in each stem's order; n6 hangs on no stem
        {"SystemGenericNoteIterator",
         Walked<SystemGenericNoteIterator>(NoteOf(P("p1"), S("s1"), nullptr, nullptr, nullptr, nullptr),
                                           "nnnnn"),
         {"p1 s1 m1 c1 c1 t1 n2", "p1 s1 m1 c1 c1 t1 n1", "p1 s1 m1 c1 c1 t2 n3", "p1 s1 m1 c2 c2 t3 n4",
          "p1 s1"}},
        {"SystemGenericNoteIterator, s3",
         Walked<SystemGenericNoteIterator>(NoteOf(P("p2"), S("s3"), nullptr, nullptr, nullptr, nullptr),
                                           "nn"),
         {"p2 s3 m3 c3 c3 t4 n5", "p2 s3"}},
        {"SystemNoteAttributeIterator",
         Walked<SystemNoteAttributeIterator>(NoteAttributeOf(P("p1"), S("s1"), nullptr), "nnnn"),
         {"p1 s1 m1 c1 c1 t1 n1 a1", "p1 s1 m1 c2 c2 t3 n4 a2", "p1 s1 m1 c2 c2 t3 n4 a3", "p1 s1"}},
        // placed on a leaf: the walk goes on in the following middle elements
        {"SystemGenericNoteIterator at n1",
         WalkedFrom<SystemGenericNoteIterator>(GenericNoteCrd(doc, P("p1"), S("s1"), M("m1"), C("c1"),
                                                              nullptr, nullptr, nullptr, nullptr, nullptr,
                                                              T("t1"), N("n1")),
                                               "nn"),
         {"p1 s1 m1 c1 c1 t2 n3", "p1 s1 m1 c2 c2 t3 n4"}},
        {"DocumentMeasureIterator at m2",
         WalkedFrom<DocumentMeasureIterator>(MeasureCrd(doc, P("p1"), S("s1"), M("m2")), "n"),
         {"p2 s3 m3"}},
    };
    // Whole paths are compared, so a right leaf under a stale upper level fails as well.
    for (const auto& test : cases)
        EXPECT_EQ(test.walk, test.expected) << test.name;
}

// The chord symbol of a chord is found by walking the chords of its measure.
TEST_F(IteratorInstancesTest, MeasureChordIteratorWalksTheChordsOfTheMeasureThroughItsChordSymbols) {
    // k2 is left in the coordinate on purpose and belongs to c2, the second chord symbol of m1.
    // Were it taken as the current chord, the walk would not begin with k1 of c1.
    ChordCrd crd(doc, P("p1"), S("s1"), M("m1"), nullptr, nullptr, nullptr, nullptr, nullptr, K("k2"));
    MeasureChordIterator chords;
    chords.Start(crd);
    // c1 gives k1 and k3, the coda x1 between the chord symbols is passed over, and c2 gives k2.
    // The fourth step clears chord symbol and chord but keeps p1 s1 m1. Each chord appears twice
    // because it is written as the voice symbol too.
    EXPECT_EQ(Walk(chords, crd, "nnnn"),
              (PathInIteratorInstancesTest{"p1 s1 m1 c1 c1 k1 k1", "p1 s1 m1 c1 c1 k3 k3",
                                           "p1 s1 m1 c2 c2 k2 k2", "p1 s1 m1"}));
}

// The constructor taking a coordinate does the work of Start, so the first Next is allowed right
// away. It works on the caller's coordinate and not on a copy, since the levels Walk reads from
// crd change with each step.
TEST_F(IteratorInstancesTest, MeasureStemIteratorFromAStemCoordinateStepsAtOnce) {
    StemCrd crd(doc, P("p1"), S("s1"), M("m1"), nullptr, nullptr);
    // Chord symbol and stem must be null in crd at this point; the constructor ends the program
    // otherwise, as the next test shows.
    MeasureStemIterator stems(crd);
    EXPECT_EQ(Walk(stems, crd, "nnnn"), (PathInIteratorInstancesTest{"p1 s1 m1 c1 c1 t1", "p1 s1 m1 c1 c1 t2",
                                                                     "p1 s1 m1 c2 c2 t3", "p1 s1 m1"}));
}

// EXPECT_DEATH runs its statement in a child process, so both checks can be tried in one test. The
// expected texts contain the condition as written, the source name and a number, and must be kept
// in step with MeasureStemIterator when its checks change.
TEST_F(IteratorInstancesTest, MeasureStemIteratorFromACoordinateWithAChordSymbolOrAStemFails) {
    StemCrd withChordSymbol(doc, P("p1"), S("s1"), M("m1"), C("c1"), nullptr);
    // The braces matter: with parentheses the statement would be read as the declaration of a new
    // variable named withChordSymbol, and the constructor that checks the coordinate would not
    // run.
    EXPECT_DEATH(MeasureStemIterator{withChordSymbol},
                 AssertionText("!(ChordSymbol*)ChordSymbolPar(*_sc)", "MeasureStemIterator", 19));
    // The chord symbol stays null so that the first check passes and the second one, on the stem,
    // is the one that ends the program.
    StemCrd withStem(doc, P("p1"), S("s1"), M("m1"), nullptr, nullptr);
    withStem.SetStem(T("t1"));
    EXPECT_DEATH(MeasureStemIterator{withStem}, AssertionText("!(Stem*)(*_sc)", "MeasureStemIterator", 20));
}

} // namespace
