// Staff groups removed from a score with music, and a whole score destroyed:
// every system stays consistent and the glyph references come back.
#include "edit/structure/StructureDestruction.h"
#include "edit/structure/StaffAddition.h"
#include "edit/structure/StaffRemoval.h"
#include "model/marks/Endings.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/MarkEndings.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/MinuetScore.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace {

// The dynamics kind "f".
constexpr int kForte = 7;
// The F clef on the fourth line.
constexpr uint8_t kStructureDestructionTestBassClef = 2;

template <class Rel, class Owner> int CountOf(Owner* owner) {
    int n = 0;
    for (auto* child : Children<Rel>(owner)) {
        (void)child;
        ++n;
    }
    return n;
}

class StructureDestructionTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 100;
        port.SetHDC(&surface.dc);
    }
    // Violin and piano in three systems, each measure with music on every
    // staff: a violin chord, a violin rest, a treble chord whose stem also
    // holds a note on the violin staff, a bass chord, clefs, a dynamic and a
    // slur on the violin.
    void BuildDuo() {
        score.emplace().Pages({2, 1}).Preferences(&port).Staves(&port).Measures(2);
        document = score->GetDocument();
        for (size_t s = 0; s < score->Systems().size(); ++s)
            for (Measure* measure : score->MeasuresOf(static_cast<int>(s))) {
                for (int staff = 0; staff < 3; ++staff)
                    score->Clef(&port, measure, staff,
                                staff == 2 ? kStructureDestructionTestBassClef : ClafKinds::kTreble);
                ChordSpec violin;
                violin.x = 100, violin.steps = {5, 7};
                score->Chord(&port, measure, violin);
                RestSpec rest;
                rest.x = 700;
                score->Rest(&port, measure, rest);
                ChordSpec shared;
                shared.docStaff = 1, shared.x = 400, shared.steps = {3}, shared.crossStaff = 0,
                shared.crossSteps = {1};
                sharedChords.push_back(score->Chord(&port, measure, shared));
                ChordSpec bass;
                bass.docStaff = 2, bass.x = 400;
                score->Chord(&port, measure, bass);
                score->Dynamics(&port, measure, 0, kForte, 300, 5000);
                score->SlurIn(measure, 0, {{100, -500}, {200, -800}, {500, -800}, {600, -500}}, 50);
            }
    }
    std::map<std::string, int> References() {
        std::map<std::string, int> counts;
        for (FontSymbol* glyph : Children<DocumentFontSymbolRel>(document))
            counts[std::string(glyph->GetName())] = glyph->GetRefCount();
        return counts;
    }

    Surface surface{64, 64};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    Document* document = nullptr;
    std::vector<ChordSymbol*> sharedChords;
};

TEST_F(StructureDestructionTest, RemovingAStaffGroupLeavesEverySystemConsistent) {
    BuildDuo();
    ASSERT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
    const int32_t trebleTop = score->StaffAt(0, 1)->GetTop();
    const int32_t violinTop = score->StaffAt(0, 0)->GetTop();
    Manager().BeginEdit();
    RemoveStaves(&port, nullptr, document, {score->ViolinGroup()});
    Manager().EndEdit();
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);

    EXPECT_EQ(CountOf<DocumentDocStaffRel>(document), 2);
    for (System* system : score->Systems()) {
        EXPECT_EQ(CountOf<SystemStaffRel>(system), 1);
        int16_t number = 0;
        for (Staff* staff : SystemStaffIterator(system))
            EXPECT_EQ(staff->GetNumber(), ++number);
        EXPECT_EQ(number, 2);
        // The piano moved up into the violin's room; the bracket over the violin went, the brace stays.
        EXPECT_EQ(SystemStaffIterator(system).Next()->GetTop(), trebleTop - (trebleTop - violinTop));
        EXPECT_EQ(CountOf<ConnSystemRel>(system), 1);
    }
    // The shared stems keep their treble notes.
    for (ChordSymbol* chordSymbol : sharedChords) {
        Stem* stem = Children<ChordSymbolStemRel>(chordSymbol).Next();
        ASSERT_NE(stem, nullptr);
        EXPECT_EQ(CountOf<StemNoteRel>(stem), 1);
    }
    // The violin's glyphs were given back: the document no longer keeps the
    // dynamics glyph, which only the violin held.
    const std::map<std::string, int> counts = References();
    EXPECT_EQ(counts.count(DynamicsKinds::GlyphName(kForte)), 0u);
}

TEST_F(StructureDestructionTest, UndoOfAStaffRemovalIsByteForByte) {
    BuildDuo();
    const std::vector<uint8_t> before = SaveBytes();
    Manager().BeginEdit();
    RemoveStaves(&port, nullptr, document, {score->PianoGroup()});
    Manager().EndEdit();
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
    Manager().Undo();
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(StructureDestructionTest, DestroyingAWholeScoreGivesBackEveryGlyphReference) {
    score.emplace();
    MinuetScore().Build(*score, &port);
    document = score->GetDocument();
    ASSERT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
    ASSERT_EQ(References().count("Brace"), 1u);
    Manager().BeginEdit();
    std::vector<Page*> pages;
    for (Page* page : Children<DocumentPageRel>(document))
        pages.push_back(page);
    for (Page* page : pages) {
        DocumentPageRel::Unlink(document, page);
        DestroyPage(&port, nullptr, document, page);
    }
    std::vector<DocStaff*> docStaves;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(document))
        docStaves.push_back(docStaff);
    for (DocStaff* docStaff : docStaves)
        DestroyDocStaff(document, docStaff);
    Manager().EndEdit();
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
    // A glyph no one holds leaves the document: the last connection drawing
    // a sign gave the connections' one reference back, once.
    EXPECT_EQ(References(), (std::map<std::string, int>{}));
}

TEST_F(StructureDestructionTest, ConnectionsShareOneReferenceWhereverTheyAreMadeOrDestroyed) {
    BuildDuo();
    EXPECT_EQ(References().at("Brace"), 1);
    EXPECT_EQ(References().at("Bracket"), 1);
    Manager().BeginEdit();
    // Staves added with a brace and a bracket take no second reference.
    AddStaves(&port, document, {StaffRequest{StaffRequest::kVoice, 5, 3}});
    EXPECT_EQ(References().at("Brace"), 1);
    EXPECT_EQ(References().at("Bracket"), 1);
    // The violin's bracket goes with the violin; the new staves still draw one.
    RemoveStaves(&port, nullptr, document, {score->ViolinGroup()});
    EXPECT_EQ(References().at("Bracket"), 1);
    // The first page goes with both of its systems; the second page keeps the signs.
    Page* first = Children<DocumentPageRel>(document).Next();
    DocumentPageRel::Unlink(document, first);
    DestroyPage(&port, nullptr, document, first);
    EXPECT_EQ(References().at("Brace"), 1);
    EXPECT_EQ(References().at("Bracket"), 1);
    Manager().EndEdit();
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
}

TEST_F(StructureDestructionTest, AQuietDeletionOfAnotherVoicesNoteChangesNothing) {
    BuildDuo();
    Stem* stem = Children<ChordSymbolStemRel>(sharedChords.front()).Next();
    Note* note = stem->FirstNote();
    const std::vector<uint8_t> before = SaveBytes();
    DeleteNoteQuietly(&port, nullptr, document, note, 2);
    EXPECT_EQ(SaveBytes(), before);
    DeleteNoteQuietly(&port, nullptr, document, note, 1);
    EXPECT_EQ(CountOf<StemNoteRel>(stem), 1);
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
}

TEST_F(StructureDestructionTest, AMeasureGoesWithItsEndingsItsTimeAndAChordSymbolWithoutNotes) {
    BuildDuo();
    const std::vector<Measure*> measures = score->MeasuresOf(0);
    Measure* measure = measures.at(0);
    // An ending over both measures of the system, a tempo element, and a
    // chord symbol whose stem has lost its note (as a paste can leave it).
    ASSERT_EQ(Endings::ApplyText(&port, measures.at(0), measures.at(1), "1."), Endings::Applied::Made);
    MeasureTimeElementRel::AcquireTempo(measure, 1, 0);
    ChordSpec lone;
    lone.x = 900;
    ChordSymbol* empty = score->Chord(&port, measure, lone);
    Note* note = Children<ChordSymbolStemRel>(empty).Next()->FirstNote();
    ChordNoteRel::Unlink(note);
    StemNoteRel::Unlink(note);
    ReleaseFontSymbol(document, note->GetHead());
    delete note;
    System* system = score->SystemAt(0, 0);

    Manager().BeginEdit();
    DestroyMeasure(&port, nullptr, document, measure);
    Manager().EndEdit();
    EXPECT_EQ(CountOf<SystemMeasureRel>(system), 1);
    // The ending's other end went with it.
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measures.at(1)))
        EXPECT_EQ(dynamic_cast<MarkEndings*>(symbol), nullptr);
    EXPECT_EQ(DocumentCheck::FirstFault(Pool()), nullptr);
}

} // namespace
