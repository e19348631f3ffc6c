// The parent accessors on the small real score of ScoreWorld: the converting
// ones hand out a part of the coordinate itself; the filling ones complete a
// coordinate from its lower levels up to its document and keep what they
// found; the writing forms only convert.
#include "model/structure/relations/ParentAccessors.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/ScoreWorld.h"
#include "model/structure/staves/SimpleStaff.h"

#include <functional>

namespace {

// Builds coordinates with most levels left null, so that a level appearing later can only come
// from an accessor. Tests read the state through Name, which names one object, and Levels, which
// lists the levels that are set.
class ParentAccessorsTest : public ScoreWorld {
protected:
    // Sets the document and the note and leaves every level between them null, the least from
    // which the filling accessors are tested here.
    GenericNoteCrd NoteOnly(const char* note) {
        return GenericNoteCrd(doc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, Obj<Note>(note));
    }
    // The measure and the chord are taken as given and need not belong together; one test pairs m3
    // with k1 to make a search fail.
    ChordCrd ChordIn(const char* measure, const char* chord) {
        return ChordCrd(doc, nullptr, nullptr, Obj<Measure>(measure), nullptr, nullptr, nullptr, nullptr,
                        nullptr, Obj<Chords>(chord));
    }
};

TEST_F(ParentAccessorsTest, ANoteCoordinateIsFilledUpToItsDocument) {
    // All steps share this one coordinate, so every expected list also contains what earlier steps
    // filled in. Reordering the steps changes the expected lists.
    GenericNoteCrd crd = NoteOnly("n5");
    struct Step {
        const char* accessor;
        // The calls are wrapped so that they run one at a time in the loop. Called while the table
        // is built, they would all have filled the coordinate before the first check.
        std::function<void*()> read;
        const char* result;
        // The chord k4 is listed twice because it is set both as voice symbol and as chord.
        // PagePar adds two levels at once, the page p2 and the system s3, so the later SystemPar
        // finds its answer already there.
        const char* levels;
    } steps[] = {
        {"ChordPar", [&] { return (Chords*)ChordPar(crd); }, "k4", "k4 k4 n5"},
        {"MeasureStaffPar", [&] { return (MeasureStaff*)MeasureStaffPar(crd); }, "ms4", "ms4 v4 k4 k4 n5"},
        {"MeasurePar", [&] { return (Measure*)MeasurePar(crd); }, "m3", "m3 ms4 v4 k4 k4 n5"},
        {"DocStaffPar", [&] { return (DocStaff*)DocStaffPar(crd); }, "d1", "m3 d1 ms4 v4 k4 k4 n5"},
        {"PagePar", [&] { return (Page*)PagePar(MeasurePar(crd)); }, "p2", "p2 s3 m3 d1 ms4 v4 k4 k4 n5"},
        {"ChordSymbolPar", [&] { return (ChordSymbol*)ChordSymbolPar(ChordPar(crd)); }, "c3",
         "p2 s3 m3 c3 c3 d1 ms4 v4 k4 k4 n5"},
        {"VoicePar", [&] { return (Voice*)VoicePar(ChordPar(crd)); }, "v4",
         "p2 s3 m3 c3 c3 d1 ms4 v4 k4 k4 n5"},
        {"SystemPar", [&] { return (System*)SystemPar(crd); }, "s3", "p2 s3 m3 c3 c3 d1 ms4 v4 k4 k4 n5"},
        {"DocumentPar", [&] { return (Document*)DocumentPar(crd); }, "doc",
         "p2 s3 m3 c3 c3 d1 ms4 v4 k4 k4 n5"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Name(step.read()), step.result) << step.accessor;
        EXPECT_EQ(Levels(crd), step.levels) << step.accessor;
    }
}

// Addresses are compared, not contents: a returned copy would hold the same pointers but lose what
// is written through it. The static casts give the address of the base part inside the same
// coordinate. The pointer forms turn null into null.
TEST_F(ParentAccessorsTest, ConvertingAccessorsHandOutPartsOfTheCoordinateItself) {
    GenericNoteCrd note = NoteOnly("n1");
    VoiceCrd voice(doc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    PauseCrd rest(doc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Obj<Pause>("r1"));
    MarkValueCrd tie(doc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* accessor;
        const void* part;
        const void* expected;
    } cases[] = {
        {"DocumentPar", &DocumentPar(note), static_cast<DocCrd*>(&note)},
        {"SystemPar", &SystemPar(voice), static_cast<SystemCrd*>(&voice)},
        {"StaffPar", &StaffPar(voice), static_cast<StaffCrd*>(&voice)},
        {"MeasureStaffPar", &MeasureStaffPar(voice), static_cast<MeasureStaffCrd*>(&voice)},
        {"VoiceSymbolPar", &VoiceSymbolPar(rest), static_cast<VoiceSymbolCrd*>(&rest)},
        {"VoicePar", &VoicePar(static_cast<VoiceSymbolCrd&>(rest)), static_cast<VoiceCrd*>(&rest)},
        {"StemPar", &StemPar(note), static_cast<StemCrd*>(&note)},
        {"ChordSymbolPar", &ChordSymbolPar(note), static_cast<ChordSymbolCrd*>(&note)},
        {"PagePar", &PagePar(note), static_cast<PageCrd*>(&note)},
        {"GenericNotePar", &GenericNotePar(tie), static_cast<GenericNoteCrd*>(&tie)},
        {"NoteAttributePar", &NoteAttributePar(tie), static_cast<NoteAttributeCrd*>(&tie)},
        {"TieValuePar", &TieValuePar(tie), static_cast<TieValueCrd*>(&tie)},
        {"pointer form", MeasurePar(&note), static_cast<MeasureCrd*>(&note)},
        {"null pointer form", MeasurePar(static_cast<GenericNoteCrd*>(nullptr)), nullptr},
        {"null tie", TieValuePar(static_cast<MarkValueCrd*>(nullptr)), nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.part, c.expected) << c.accessor;
    Staff* staff = New<SimpleStaff>();
    // Writes through the converted reference and reads the original object, which shows that both
    // are the same coordinate.
    StaffPar(voice).SetStaff(staff);
    EXPECT_EQ(voice.staff, staff);
    // After all the conversions the note coordinate still holds nothing but its note, so none of
    // them searched or filled a level.
    EXPECT_EQ(Levels(note), "n1");
}

TEST_F(ParentAccessorsTest, FilledLevelsStayAndLevelsAlreadySetAreKept) {
    // A stale measure is replaced by the one that holds the measure staff.
    GenericNoteCrd note = NoteOnly("n1");
    // ms3 lies in m2, so the measure m1 set next contradicts it. MeasurePar trusts the measure
    // staff and overwrites m1 with m2.
    note.SetMeasureStaff(Obj<MeasureStaff>("ms3"));
    note.SetMeasure(Obj<Measure>("m1"));
    EXPECT_EQ(Name((Measure*)MeasurePar(note)), "m2");
    // A chord already set is not looked up.
    note.SetChords(Obj<Chords>("k2"));
    EXPECT_EQ(Name((Chords*)ChordPar(note)), "k2");
    // A page already set is not looked up again.
    MeasureCrd measure(doc, nullptr, nullptr, Obj<Measure>("m2"));
    EXPECT_EQ(Name((Page*)PagePar(measure)), "p1");
    EXPECT_EQ(Levels(measure), "p1 s1 m2");
    // With the page still set, PagePar returns at once and does not fill the system again. The
    // result is "p1 m2", where the first call on the bare measure gave "p1 s1 m2".
    measure.SetSystem(nullptr);
    PagePar(measure);
    EXPECT_EQ(Levels(measure), "p1 m2");
    // A voice already set is taken without a measure.
    ChordCrd chord = ChordIn("m1", "k1");
    // Without a measure VoicePar has nothing to search in, and it would stop if the voice were not
    // set already.
    chord.SetMeasure(nullptr);
    chord.SetVoice(Obj<Voice>("v3"));
    EXPECT_EQ(Name((Voice*)VoicePar(chord)), "v3");
}

TEST_F(ParentAccessorsTest, SearchesThatFindNothingLeaveTheLevelsEmpty) {
    // This measure was never linked into a system, so the way up ends at once. The page and the
    // system stay null and the program goes on.
    MeasureCrd lost(doc, nullptr, nullptr, New<Measure>());
    EXPECT_EQ(PagePar(lost).page, nullptr);
    EXPECT_EQ(Levels(lost), "");

    // The chord symbol is searched in the measure given by the coordinate. No chord symbol of m3
    // holds k1, so the level stays empty and the measure is not corrected.
    ChordCrd chord = ChordIn("m3", "k1");
    EXPECT_EQ(ChordSymbolPar(chord).chordSymbol, nullptr);
    EXPECT_EQ(Levels(chord), "m3 k1 k1");
}

// The page limits the search. For k4 on p2 the system, measure, measure staff and voice are all
// filled; r1 is not found on p2, so just the page and the symbol remain; without a page no level
// is filled.
TEST_F(ParentAccessorsTest, AVoiceSymbolIsSearchedOnItsPage) {
    struct Case {
        const char* page;
        const char* symbol;
        const char* levels;
    } cases[] = {
        {"p1", "r2", "p1 s1 m1 ms1 v2 r2"},
        {"p1", "k3", "p1 s1 m1 ms2 v3 k3"},
        {"p2", "k4", "p2 s3 m3 ms4 v4 k4"},
        {"p2", "r1", "p2 r1"},
        {nullptr, "r1", "r1"},
    };
    for (const Case& c : cases) {
        VoiceSymbolCrd crd(doc, c.page ? Obj<Page>(c.page) : nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, Obj<VoiceSymbol>(c.symbol));
        MeasurePar(crd);
        EXPECT_EQ(Levels(crd), c.levels) << c.symbol;
    }
}

TEST_F(ParentAccessorsTest, WritingFormsOnlyConvert) {
    GenericNoteCrd note = NoteOnly("n1");
    note.SetMeasureStaff(Obj<MeasureStaff>("ms3"));
    // The filling MeasurePar would replace m3 by m2, the measure that holds ms3. The writing form
    // leaves the contradiction standing, and the two calls after it add neither a document staff
    // nor a chord.
    ForSetting::MeasurePar(note).SetMeasure(Obj<Measure>("m3"));
    ForSetting::DocStaffPar(note);
    ForSetting::ChordPar(note);
    EXPECT_EQ(Levels(note), "m3 ms3 n1");
    EXPECT_EQ(ForSetting::MeasurePar(&note), static_cast<MeasureCrd*>(&note));
    EXPECT_EQ(ForSetting::StaffPar(&note), static_cast<StaffCrd*>(&note));

    ChordCrd chord = ChordIn("m1", "k1");
    // With no measure and no voice the filling forms would stop. The writing forms pass, because
    // they look nothing up.
    chord.SetMeasure(nullptr);
    ForSetting::VoicePar(chord).SetVoice(Obj<Voice>("v1"));
    ForSetting::ChordSymbolPar(chord);
    EXPECT_EQ(Levels(chord), "v1 k1 k1");
    EXPECT_EQ(&ForSetting::PagePar(static_cast<MeasureCrd&>(chord)), static_cast<PageCrd*>(&chord));
}

TEST_F(ParentAccessorsTest, FillingWithoutAMeasureStops) {
    ChordCrd chord = ChordIn("m1", "k1");
    // Neither a voice nor a measure is left, so there is nowhere to search. This is a precondition
    // that ends the program, unlike a search that finds nothing and yields null.
    chord.SetMeasure(nullptr);
    EXPECT_DEATH(VoicePar(chord), AssertionText("(Measure*)MeasurePar(nc)", "ParentAccessors", 73));
    EXPECT_DEATH(ChordSymbolPar(chord), AssertionText("nc.measure", "ParentAccessors", 89));
    // A pause reaches the voice through its own overload, which has its own check and therefore
    // another expression and line.
    PauseCrd rest(doc, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Obj<Pause>("r1"));
    EXPECT_DEATH(VoicePar(rest), AssertionText("(Measure*)MeasurePar(pa)", "ParentAccessors", 81));
}

} // namespace
