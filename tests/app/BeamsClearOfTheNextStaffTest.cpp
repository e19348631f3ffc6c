// The beams of a piano's left hand whose notes a key change moved high over
// its staff, through the started program: an imported performance moved up
// by "Armure" (the key dialog's transposition of the notes, accepted as it
// opens), then beamed again with "Grouper sur le temps". The key change
// refitted each beam to its moved stems, which kept their direction and
// length, so the left hand's beams went up with the notes into the right
// hand's staff and lay on its lines; the beams now take their side and line
// anew by the one rule of a beam's place, as a transposition and the beaming
// commands lay them.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DAlterazioniChiave.h"
#include "midi/ImportTranscription.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "resources/CommandIds.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The top line's step of a five-line staff.
constexpr int16_t kTopLineStep = 9;

struct Door {
    const char* name;
    bool beamedAgain; // "Grouper sur le temps" over the page after "Armure"
};

const Door kDoors[] = {{"Armure", false}, {"Armure, then Grouper sur le temps", true}};

class BeamsClearOfTheNextStaffTest : public ShellFixture, public ::testing::WithParamInterface<Door> {
protected:
    // Calls `visit` for every note of the left hand's staff (the second).
    template <class Visit> static void ForEveryLowerNote(Document* document, Visit visit) {
        auto staves = Children<DocumentDocStaffRel>(document);
        staves.Next();
        DocStaff* lower = staves.Next();
        for (Measure* measure : DocumentMeasures(document))
            if (MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, lower))
                for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        if (auto* chord = dynamic_cast<Chords*>(symbol))
                            for (GenericNote* note : Children<ChordNoteRel>(chord))
                                visit(measure, static_cast<Note*>(note));
    }
    // The notes of the left hand's staff standing over its top line.
    static int NotesOverTheLowerStaff(Document* document) {
        int count = 0;
        ForEveryLowerNote(document, [&](Measure*, Note* note) { count += note->GetStep() > kTopLineStep; });
        return count;
    }
    // The measures where a beamed stem of the left hand ends within half a
    // line space of the right hand's staff, or in it: its beam lies there.
    static std::set<int> BeamsInTheUpperStaff(Document* document) {
        std::set<int> measures;
        ForEveryLowerNote(document, [&](Measure* measure, Note* note) {
            Stem* stem = StemNoteRel::GetStem(note);
            Staff* staff = note->FindStaff();
            if (!stem || !staff || !stem->HasBeamMarker() || !staff->GetSystem()) return;
            for (Staff* upper : SystemStaffIterator(staff->GetSystem()))
                if (upper->GetNumber() == staff->GetNumber() - 1 &&
                    staff->GetTop() + stem->GetEndY(staff) < upper->GetBottom() + upper->GetLineSpace() / 2)
                    measures.insert(measure->GetNumber());
        });
        return measures;
    }
};

} // namespace

TEST_P(BeamsClearOfTheNextStaffTest, TheLeftHandsBeamsStayOffTheRightHandsStaff) {
    const Door door = GetParam();
    ASSERT_TRUE(TaskImport::ImportPath(QStringLiteral(ZUNA_TEST_DATA "/midi/performed/piano-human.mid"),
                                       ImportSettings{}));
    auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(view, nullptr);
    Document* document = view->WindowZuna::GetDocument();
    const int overBefore = NotesOverTheLowerStaff(document);
    bool done = false;
    ASSERT_TRUE(DriveModalDialog<DAlterazioniChiave>([&] { done = RunCommand(kCmdKeySignature); },
                                                     [](DAlterazioniChiave& dialog) { dialog.OnOK(); }));
    ASSERT_TRUE(done);
    ASSERT_GT(NotesOverTheLowerStaff(document), overBefore) << "the left hand's notes went up over its staff";
    if (door.beamedAgain) {
        MarkWholePage(*view);
        ASSERT_TRUE(RunCommand(kCmdBeamOnBeat));
    }
    view->UpdateNow();
    EXPECT_EQ(BeamsOnStaffLines(document), std::vector<std::string>{}) << door.name;
    EXPECT_EQ(BeamsInTheUpperStaff(document), std::set<int>{}) << door.name;
}

INSTANTIATE_TEST_SUITE_P(Doors, BeamsClearOfTheNextStaffTest, ::testing::ValuesIn(kDoors),
                         [](const ::testing::TestParamInfo<Door>& info) {
                             return info.param.beamedAgain ? "KeyThenGroupOnBeat" : "Key";
                         });
