// The derived values' check of the command sweep and the random session
// (support/DerivedState) finds what it is there to find, on the score of
// every attached symbol opened in the started program: a chord left at the
// velocity of its mark's old value when the dynamics values change behind the
// program's back, but not a chord whose velocity the user set, nor the chords
// "Configuration des dynamiques" brings in step; and a measure whose played
// length its consumers (the recorder, the transport bar, the velocity ramp,
// the play cursor) take otherwise than its music gives.
#include "EngravedScore.h"
#include "ModalDialog.h"
#include "ShellFixture.h"

#include "dialogs/options/DValoriDinamiche.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/MarkUp.h"
#include "model/notes/NoteOn.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "store/CurrentPoolScope.h"
#include "store/MemoryManager.h"
#include "support/AttachedSymbolsScore.h"
#include "support/DerivedState.h"

#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// How far a changed dynamics value lies from the old one.
constexpr int kValueShift = 7;

class DerivedStateChecksTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath("attached.zun");
        ASSERT_TRUE(WriteAttachedSymbolsScore(path));
        view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
        SpaceEveryMeasure(*app, *view);
    }

    Document* TheDocument() const { return view->WindowZuna::GetDocument(); }

    DerivedState Read(bool alone) {
        CurrentPoolScope scope(view->GetPool());
        return DerivedState::Read(TheDocument(), alone, view);
    }

    // The velocity entry of a mark in force over a chord that sounds at its
    // value; 0 when no chord does.
    int FollowedEntry() {
        CurrentPoolScope scope(view->GetPool());
        for (const auto& [chord, inForce] : DerivedState::MarksInForce(TheDocument())) {
            GenericNote* note = Children<ChordNoteRel>(const_cast<Chords*>(chord)).Next();
            NoteOn* on = note ? NoteOnOf(note) : nullptr;
            if (!inForce.mark || !on || on->GetVelocity() != inForce.velocity) continue;
            FontSymbol* glyph = static_cast<Dinamiche*>(const_cast<void*>(inForce.mark))->GetGlyph();
            return DynamicsKinds::VelocityEntry(DynamicsKinds::KindOfGlyph(glyph->GetName()));
        }
        return 0;
    }

    // Stores the dynamics values in an edit step of their own, as no command does.
    void StoreValues(const std::array<int16_t, DValoriDinamiche::kMarks>& values) {
        CurrentPoolScope scope(view->GetPool());
        MemoryManager::Instance()->BeginEdit();
        DocumentPreferencesRel::Get<AuxNotePref>(TheDocument())->SetVelocities(values);
        MemoryManager::Instance()->EndEdit();
    }

    std::array<int16_t, DValoriDinamiche::kMarks> Values() {
        CurrentPoolScope scope(view->GetPool());
        std::array<int16_t, DValoriDinamiche::kMarks> values{};
        const auto* record = DocumentPreferencesRel::Get<AuxNotePref>(TheDocument());
        for (int entry = 1; entry <= DValoriDinamiche::kMarks; ++entry)
            values[size_t(entry - 1)] = record->GetVelocityEntry(entry);
        return values;
    }

    static bool Names(const std::vector<std::string>& faults, const std::string& part) {
        return std::any_of(faults.begin(), faults.end(),
                           [&](const std::string& fault) { return fault.find(part) != std::string::npos; });
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

TEST_F(DerivedStateChecksTest, AChordLeftAtItsMarksOldValueIsAFault) {
    const int entry = FollowedEntry();
    ASSERT_GT(entry, 0) << "no chord sounds at its dynamics mark's value";
    const std::array<int16_t, DValoriDinamiche::kMarks> old = Values();
    std::array<int16_t, DValoriDinamiche::kMarks> values = old;
    values[size_t(entry - 1)] =
        int16_t(old[size_t(entry - 1)] % (DValoriDinamiche::kHighestVelocity - kValueShift) + kValueShift);
    // The value changes behind the program's back: the chords under the mark keep the old one.
    const DerivedState before = Read(false);
    StoreValues(values);
    const DerivedState after = Read(true);
    const std::vector<std::string> faults = before.FaultsAfter(after, {});
    EXPECT_TRUE(Names(faults, "though it followed its mark before")) << ::testing::PrintToString(faults);
    EXPECT_EQ(before.FaultsAfter(after, {false, true}), std::vector<std::string>{})
        << "an edit that sets velocities is exempt";
    // A velocity the user set is the user's: from the state after, where the
    // chords under the mark no longer sound at its value, giving the old
    // value back brings none of them to it.
    std::vector<std::string> none;
    StoreValues(old);
    EXPECT_EQ(after.FaultsAfter(Read(true), {}), none) << "the chords off their mark are the user's";

    // "Configuration des dynamiques" brings the chords in step with the value it sets.
    const DerivedState opened = Read(false);
    ASSERT_TRUE(DriveModalDialog<DValoriDinamiche>([&] { RunCommand(kCmdDynamicsOptions); },
                                                   [&](DValoriDinamiche& dialog) {
                                                       dialog.SetItemText(
                                                           DValoriDinamiche::kFields[size_t(entry - 1)],
                                                           QString::number(values[size_t(entry - 1)]));
                                                       ClickItem(dialog, ui::kIdOk);
                                                   }));
    EXPECT_EQ(Values(), values) << "the dialog stored the value";
    EXPECT_EQ(opened.FaultsAfter(Read(true), {}), none);
}

TEST_F(DerivedStateChecksTest, AMeasureItsConsumersLayOutOtherwiseThanItsMusicIsAFault) {
    EXPECT_EQ(Read(true).Faults(), std::vector<std::string>{}) << "as opened";
    {
        // The first measure's last note-on moved a beat past its meter: the
        // player's count lengthens the measure, its music does not.
        CurrentPoolScope scope(view->GetPool());
        Measure* first = Children<SystemMeasureRel>(Children<PageSystemRel>(view->GetPage()).Next()).Next();
        ASSERT_NE(first, nullptr);
        MarkUp* last = nullptr;
        for (TimeElement* element : Children<MeasureTimeElementRel>(first))
            if (auto* mark = dynamic_cast<MarkUp*>(element)) last = mark;
        ASSERT_NE(last, nullptr);
        MemoryManager::Instance()->BeginEdit();
        last->SetBeat(int16_t(first->GetBeats() + 2));
        MemoryManager::Instance()->EndEdit();
    }
    const std::vector<std::string> faults = Read(true).Faults();
    for (const char* consumer : {"the recorder", "the transport bar", "the velocity ramp", "the play cursor"})
        EXPECT_TRUE(Names(faults, std::string("measure 1: ") + consumer)) << consumer << "\n"
                                                                          << ::testing::PrintToString(faults);
}

} // namespace
