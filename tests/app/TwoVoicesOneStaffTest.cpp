// Two voices entered on one staff through the note palette, as a user enters
// them: where a staff holds two voices in a measure, the upper voice's stems
// point up and the lower voice's down, whichever voice came first, and the
// heads of one moment stand in one column (side by side only at a second),
// no stem drawn on another voice's stem line; directions the user gave the
// voices in "Configuration des voix" are kept. The measures are kept as
// build/artifacts/two-voices-*.png for a musician to look at.
#include "EngravedMeasure.h"
#include "KeptMeasure.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "VoiceStemDirections.h"
#include "VoiceStemsDialog.h"
#include "app/CZunaWinView.h"
#include "app/DefaultToolbar.h"
#include "app/SymbolPalette.h"
#include "dialogs/options/DOpzioniVoci.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "support/ScoreFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The steps the voices are entered on: the upper voice above the middle line
// (alone, its stems would point down), the lower one below it (alone, up).
constexpr int16_t kTwoVoicesUpperStep = 8;
constexpr int16_t kTwoVoicesLowerStep = 3;
constexpr int kTwoVoicesQuarters = 4;
constexpr int kTwoVoicesEighths = 8;

class TwoVoicesOneStaffTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        AnswerNoToKeepingChanges();
        ResetPaletteToolState();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("two-voices.zun");
        ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, nullptr));
    }
    void TearDown() override {
        ResetPaletteToolState();
        ShellFixture::TearDown();
    }

    void Open() {
        view = OpenShownScore(path, QSize(900, 700));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(RunCommand(kCmdPaletteNotes));
        ASSERT_TRUE(RunCommand(kCmdZoom200));
        view->UpdateNow();
        page = view->GetPage();
        system = Children<PageSystemRel>(page).Next();
        for (Staff* each : SystemStaffIterator(system)) {
            staff = each; // the violin's, the system's first
            break;
        }
        ASSERT_NE(staff, nullptr);
        measure = Children<SystemMeasureRel>(system).Next();
    }

    // `count` notes of the tool's value in the voice, on the step, each
    // clicked in the middle of its share of the measure's room for notes.
    void Enter(int voice, CommandId tool, int count, int16_t step) {
        frame->Toolbar()->VoiceCombo()->activated(voice);
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kNotes));
        ASSERT_TRUE(PressPaletteButton(palette, tool));
        for (int i = 0; i < count; ++i) {
            const int32_t header = MeasureHeaderWidth(view->GetPort(), measure, staff->GetLineSpace());
            const int32_t room = measure->GetWidth() - header;
            const int32_t h = page->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                              room * (2 * i + 1) / (2 * count);
            const int32_t v = system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2;
            const std::vector<uint8_t> before = SavedBytes();
            PressAndRelease(view->viewport(), QPointF(PageToDevice(view, h, v)));
            view->UpdateNow();
            EXPECT_EQ(DocumentCheck::FirstFault(*view->GetPool()), nullptr);
            if (i > 0) continue;
            // The click that brings the voice in, and turns the other's stems, is one step.
            const std::vector<uint8_t> after = SavedBytes();
            ASSERT_TRUE(RunCommand(kCmdEditUndo));
            EXPECT_TRUE(SavedBytes() == before);
            ASSERT_TRUE(RunCommand(kCmdEditRedo));
            EXPECT_TRUE(SavedBytes() == after);
            ASSERT_TRUE(PressPaletteButton(palette, tool)); // Undo put the arrow back
        }
    }

    // The directions of the voice's drawn stems in the first measure, "u"
    // or "d" a chord.
    std::string Stems(int voice) {
        return VoiceStemDirections(Children<MeasureMeasureStaffRel>(measure).Next(), uint16_t(voice));
    }

    void Keep(const char* name) { KeepMeasurePicture(view, measure, name); }

    QTemporaryDir folder;
    QString path;
    CZunaWinView* view = nullptr;
    Page* page = nullptr;
    System* system = nullptr;
    Staff* staff = nullptr;
    Measure* measure = nullptr;
};

} // namespace

TEST_F(TwoVoicesOneStaffTest, TheUpperVoicePointsUpAndTheLowerDownWhicheverCameFirst) {
    // The voices' stems as "Configuration des voix" leaves them (a new
    // document's: every voice "haut"), the voice entered first, and the
    // stems then drawn, a letter a chord.
    struct Case {
        const char* name;
        int voice1Stems, voice2Stems; // DOpzioniVoci::kUp or kDown
        bool upperFirst;
        const char *voice1, *voice2;
    };
    const std::string up4(kTwoVoicesQuarters, 'u'), down4(kTwoVoicesQuarters, 'd');
    const std::string up8(kTwoVoicesEighths, 'u'), down8(kTwoVoicesEighths, 'd');
    const Case cases[] = {
        {"a new document's settings, voice 1 first", DOpzioniVoci::kUp, DOpzioniVoci::kUp, true, up4.c_str(),
         down8.c_str()},
        {"a new document's settings, voice 2 first", DOpzioniVoci::kUp, DOpzioniVoci::kUp, false, up4.c_str(),
         down8.c_str()},
        {"voice 2 set down, voice 1 first", DOpzioniVoci::kUp, DOpzioniVoci::kDown, true, up4.c_str(),
         down8.c_str()},
        // The user's own choice is kept, however the voices then cross.
        {"voice 1 set down and voice 2 up", DOpzioniVoci::kDown, DOpzioniVoci::kUp, true, down4.c_str(),
         up8.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        ASSERT_TRUE(DriveModalDialog<DOpzioniVoci>(
            [&] { ASSERT_TRUE(RunCommand(kCmdVoiceOptions)); },
            [&](DOpzioniVoci& dialog) { ChooseVoiceStems(dialog, c.voice1Stems, c.voice2Stems); }));
        if (c.upperFirst) {
            Enter(1, kCmdToolQuarterNote, kTwoVoicesQuarters, kTwoVoicesUpperStep);
            Enter(2, kCmdToolEighthNote, kTwoVoicesEighths, kTwoVoicesLowerStep);
        } else {
            Enter(2, kCmdToolEighthNote, kTwoVoicesEighths, kTwoVoicesLowerStep);
            Enter(1, kCmdToolQuarterNote, kTwoVoicesQuarters, kTwoVoicesUpperStep);
        }
        Keep((std::string("two-voices-") + (c.upperFirst ? "1" : "2") + "-first-" +
              (c.voice1Stems == DOpzioniVoci::kUp ? "u" : "d") +
              (c.voice2Stems == DOpzioniVoci::kUp ? "u" : "d") + ".png")
                 .c_str());
        EXPECT_EQ(Stems(1), c.voice1);
        EXPECT_EQ(Stems(2), c.voice2);
        // Stems apart, one moment's heads stand in one column.
        if (Stems(1) == up4) EXPECT_EQ(engraved::Faults(view->GetPort(), page, measure), "");
        view->ScrollView::GetDocument()->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TwoVoicesOneStaffTest, OneMomentsHeadsStandInOneColumnAndSideBySideOnlyAtASecond) {
    // The steps of the upper and lower voice: apart, their heads of one
    // moment stand in one column; a second apart, side by side. Either way a
    // quarter never draws its stem over an eighth's.
    struct Case {
        const char* name;
        int16_t upper, lower;
        bool column;
    };
    const Case cases[] = {
        {"a sixth apart", kTwoVoicesUpperStep, kTwoVoicesLowerStep, true},
        {"a second apart", kTwoVoicesLowerStep + 1, kTwoVoicesLowerStep, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Enter(1, kCmdToolQuarterNote, kTwoVoicesQuarters, c.upper);
        Enter(2, kCmdToolEighthNote, kTwoVoicesEighths, c.lower);
        Keep((std::string("two-voices-") + (c.column ? "column" : "second") + ".png").c_str());
        MeasureStaff* cell = Children<MeasureMeasureStaffRel>(measure).Next();
        std::vector<Chords*> voices[2];
        for (Voice* each : Children<MeasureStaffVoiceRel>(cell))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(each))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    voices[each->GetNumber() == 1 ? 0 : 1].push_back(chord);
        ASSERT_EQ(voices[0].size(), size_t(kTwoVoicesQuarters));
        ASSERT_EQ(voices[1].size(), size_t(kTwoVoicesEighths));
        GraphicPort* port = view->GetPort();
        for (int i = 0; i < kTwoVoicesQuarters; ++i) {
            SCOPED_TRACE("beat " + std::to_string(i + 1));
            Chords* quarter = voices[0][i];
            Chords* eighth = voices[1][2 * i]; // the eighth of the same moment
            Note* head = static_cast<Note*>(Children<ChordNoteRel>(quarter).Next());
            const int32_t width = head->GetDrawnHeadWidth(port, staff->GetLineSpace());
            Stem* quarterStem = StemNoteRel::GetStem(head);
            Stem* eighthStem = StemNoteRel::GetStem(Children<ChordNoteRel>(eighth).Next());
            // Two stems on one line point apart, as the stems of a chord
            // with a second do; in one column they stand a head apart.
            EXPECT_TRUE(quarterStem->IsUp() && !eighthStem->IsUp());
            if (c.column) EXPECT_NE(quarterStem->GetLineX(port), eighthStem->GetLineX(port));
            // A head's left: a chord's ink starts there, whichever way its stem points.
            const int32_t apart =
                std::abs(quarter->GetInkBounds(port).left - eighth->GetInkBounds(port).left);
            if (c.column)
                EXPECT_LE(apart, width / 4);
            else
                EXPECT_GE(apart, width * 3 / 4);
        }
        view->ScrollView::GetDocument()->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TwoVoicesOneStaffTest, AVoiceLowWhereItStandsAlonePointsUpOverALowerVoice) {
    // Voice 1 alone in the first measure, low on the staff, so that over
    // the whole staff its notes lie on average below voice 2's; in the
    // second measure it lies over voice 2. Where it stands alone says
    // nothing of where it stands against voice 2: there it points up and
    // voice 2 down, and alone it keeps the stems its notes' place gives.
    constexpr int16_t kLoneLowStep = 1;
    constexpr int16_t kLowerVoiceStep = 5;
    const std::string up4(kTwoVoicesQuarters, 'u'), down8(kTwoVoicesEighths, 'd');
    Open();
    Enter(1, kCmdToolQuarterNote, kTwoVoicesQuarters, kLoneLowStep);
    Measure* first = measure;
    auto measures = Children<SystemMeasureRel>(system);
    measures.Next();
    measure = measures.Next();
    ASSERT_NE(measure, nullptr);
    Enter(1, kCmdToolQuarterNote, kTwoVoicesQuarters, kTwoVoicesUpperStep);
    Enter(2, kCmdToolEighthNote, kTwoVoicesEighths, kLowerVoiceStep);
    Keep("two-voices-over-a-lower-voice.png");
    EXPECT_EQ(Stems(1), up4);
    EXPECT_EQ(Stems(2), down8);
    EXPECT_EQ(engraved::Faults(view->GetPort(), page, measure), "");
    measure = first;
    EXPECT_EQ(Stems(1), up4);
    view->ScrollView::GetDocument()->CloseDocument();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
