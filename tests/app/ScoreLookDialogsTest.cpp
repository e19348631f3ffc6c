// The option dialogs of the "Partition" menu that set how the whole score
// looks, run as the menu runs them: each dialog is driven through its
// controls while it runs modally, the stored record and the drawn page are
// read afterwards, Cancel leaves the document byte for byte as it was, one
// Undo takes the whole change back, and a value outside a field's bounds is
// refused with a message and never stored.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/options/NumeriBattuta.h"
#include "dialogs/options/OpzioniNomiStrumenti.h"
#include "dialogs/options/OpzioniSimboliRipetizione.h"
#include "dialogs/options/OpzioniSpaziatura.h"
#include "dialogs/options/OpzioniTempoBattuta.h"
#include "dialogs/options/OpzioniTempoMetronomo.h"
#include "edit/structure/MeasureNumbering.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kScoreLookDialogsTestBassClef = 2;

// A started shell with a score of one page, two systems of three measures
// (numbered 1 to 6) on the violin and piano staves, with clefs and a 3/4
// time signature, open and drawn in a score window.
class ScoreLookDialogsTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("six.zun"), 1, 2, 3, [](ScoreBuilder& built, GraphicPort* port) {
                for (int system : {0, 1})
                    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                        built.Clef(port, built.MeasuresOf(system).front(), staff,
                                   staff == 2 ? kScoreLookDialogsTestBassClef : ClafKinds::kTreble);
                for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                    built.Time(port, built.MeasuresOf(0).front(), staff, 3, 4);
            }));
        view = OpenShownScore(folder.filePath("six.zun"));
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
    }

    // The page as the window shows it after a full drawing.
    QImage Page() {
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        return view->GetSurface().Image().copy();
    }

    // Runs a command whose dialog of class DInScoreLookDialogsTest the action drives while it runs.
    template <typename DInScoreLookDialogsTest>
    void RunWithDialog(int command, const std::function<void(DInScoreLookDialogsTest&)>& action) {
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<DInScoreLookDialogsTest>([&] { done = RunCommand(command); }, action));
        ASSERT_TRUE(done);
    }

    // Chooses the row of a list as the user does.
    static void ChooseRow(ui::Dialog& page, int list, int row) {
        auto* combo = static_cast<QComboBox*>(page.Item(list).Widget());
        combo->setCurrentIndex(row);
        emit combo->activated(row);
    }
    static int RowOf(ui::Dialog& page, int list, const char* text) {
        ui::DialogControl control = page.Item(list);
        for (int row = 0; row < control.Count(); ++row)
            if (control.ItemText(row) == QString::fromUtf8(text)) return row;
        return -1;
    }

    template <typename R> R* Record() { return DocumentPreferencesRel::Get<R>(score); }

    // The drawn bounds of the object on the shown page.
    RectList DrawnBounds(DrawPatch* object) {
        BorrowedDeviceContext bracket(*view);
        RectList rects;
        object->AddBoundsToRegion(view->GetPort(), view->GetPage(), rects, view->GetSheet());
        return rects;
    }
    // The page drawn afresh, no chord of the first measure meets a time
    // signature drawn at the measure's start.
    void ExpectChordsClearOfTimeSignatures() {
        Page();
        Measure* first = FindMeasureByNumber(score, 1);
        ASSERT_NE(first, nullptr);
        RectList signatures;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(first))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                if (auto* signature = dynamic_cast<TimeSignature*>(symbol))
                    for (const Rect& drawn : DrawnBounds(signature))
                        signatures.push_back(drawn);
        ASSERT_FALSE(signatures.empty());
        int chords = 0;
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(first)) {
            auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
            if (!chordSymbol) continue;
            ++chords;
            for (const Rect& chord : DrawnBounds(chordSymbol))
                for (const Rect& signature : signatures)
                    EXPECT_FALSE(chord.left < signature.right && signature.left < chord.right &&
                                 chord.top < signature.bottom && signature.top < chord.bottom)
                        << "chord " << chord.left << ".." << chord.right << ", time signature "
                        << signature.left << ".." << signature.right;
        }
        EXPECT_GT(chords, 0);
    }

    // The document unchanged by a dialog that the action leaves with Cancel.
    template <typename DInScoreLookDialogsTest>
    void ExpectCancelChangesNothing(int command,
                                    const std::function<void(DInScoreLookDialogsTest&)>& action) {
        const std::vector<uint8_t> before = SavedBytes();
        RunWithDialog<DInScoreLookDialogsTest>(command, [&](DInScoreLookDialogsTest& dialog) {
            action(dialog);
            ClickItem(dialog, ui::kIdCancel);
        });
        EXPECT_EQ(SavedBytes(), before);
        EXPECT_FALSE(MemoryManager::Instance()->CurrentPoolOrNull()->InStep());
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

using DInScoreLookDialogsTest = DNumeriBattuta;

TEST_F(ScoreLookDialogsTest, BarNumbersAreStoredRenumberedDrawnAndUndoneInOneStep) {
    const std::vector<uint8_t> before = SavedBytes();
    const QImage pageBefore = Page();
    RunWithDialog<DNumeriBattuta>(kCmdMeasureNumbers, [](DNumeriBattuta& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Numéros de mesure");
        ui::Dialog& b = *dialog.Page(DInScoreLookDialogsTest::kPageB);
        EXPECT_EQ(b.Item(DInScoreLookDialogsTest::kSizeList)
                      .ItemText(b.Item(DInScoreLookDialogsTest::kSizeList).CurSel()),
                  "9");
        EXPECT_EQ(b.Item(DInScoreLookDialogsTest::kFontList)
                      .ItemText(b.Item(DInScoreLookDialogsTest::kFontList).CurSel())
                      .left(11),
                  "Courier New");
        ClickItem(*dialog.Page(DInScoreLookDialogsTest::kPageA), DInScoreLookDialogsTest::kEveryN);
        dialog.Page(DInScoreLookDialogsTest::kPageA)
            ->SetItemText(DInScoreLookDialogsTest::kFrequencyField, "2");
        ClickItem(b, DInScoreLookDialogsTest::kBoxed);
        ChooseRow(b, DInScoreLookDialogsTest::kSizeList, 3);  // 12 points
        ChooseRow(b, DInScoreLookDialogsTest::kStyleList, 2); // "Gras"
        ClickItem(*dialog.Page(DInScoreLookDialogsTest::kPageC), DInScoreLookDialogsTest::kFromFirst);
        dialog.Page(DInScoreLookDialogsTest::kPageC)
            ->SetItemText(DInScoreLookDialogsTest::kFirstNumberField, "0");
        dialog.Page(DInScoreLookDialogsTest::kPageD)
            ->SetItemText(DInScoreLookDialogsTest::kDistanceField, "450");
        ClickItem(dialog, ui::kIdOk);
    });
    auto* record = Record<MeasurePreferences>();
    EXPECT_EQ(record->GetNumberingMode(), MeasurePreferences::kNumberEveryN);
    EXPECT_EQ(record->GetNumberingStep(), 2);
    EXPECT_EQ(record->GetFrame(), DInScoreLookDialogsTest::kFrameBox);
    EXPECT_EQ(record->GetFirstMeasureNumber(), 0);
    EXPECT_EQ(record->GetFirstNumbered(), 0);
    EXPECT_EQ(record->GetNumberDistance(), 450);
    EXPECT_EQ(record->GetFont()->GetSize(), 252);
    EXPECT_EQ(record->GetFont()->GetStyle(), 1);
    EXPECT_EQ(DocumentMeasures(score).front()->GetNumber(), 0);
    EXPECT_EQ(LastMeasureNumber(score), 5);
    EXPECT_FALSE(MemoryManager::Instance()->CurrentPoolOrNull()->InStep());
    const QImage pageAfter = Page();
    EXPECT_NE(pageAfter, pageBefore);
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(pageAfter.save(QString(ZUNA_TEST_ARTIFACTS) + "/bar-numbers-after.png"));

    ExpectCancelChangesNothing<DNumeriBattuta>(kCmdMeasureNumbers, [](DNumeriBattuta& dialog) {
        dialog.Page(DInScoreLookDialogsTest::kPageA)
            ->SetItemText(DInScoreLookDialogsTest::kFrequencyField, "7");
        ClickItem(*dialog.Page(DInScoreLookDialogsTest::kPageD), DInScoreLookDialogsTest::kDistanceReset);
        ClickItem(*dialog.Page(DInScoreLookDialogsTest::kPageD), DInScoreLookDialogsTest::kDistanceSave);
    });

    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// "à partir de la première mesure" is kept with the numbering: the dialog
// opens with it chosen again, and a new first number then numbers from the
// first measure without asking for a start measure.
TEST_F(ScoreLookDialogsTest, NumberingFromTheFirstMeasureStaysChosen) {
    using D = DInScoreLookDialogsTest;
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<DNumeriBattuta>(kCmdMeasureNumbers, [](DNumeriBattuta& dialog) {
        ui::Dialog& c = *dialog.Page(D::kPageC);
        EXPECT_TRUE(c.IsItemChecked(D::kFromMeasure));
        ClickItem(c, D::kFromFirst);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(Record<MeasurePreferences>()->GetStartChoice(), D::kStartFromFirst);
    const std::vector<uint8_t> chosen = SavedBytes();
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
    ASSERT_TRUE(RunCommand(kCmdEditRedo));
    EXPECT_EQ(SavedBytes(), chosen);

    messages.clear();
    RunWithDialog<DNumeriBattuta>(kCmdMeasureNumbers, [](DNumeriBattuta& dialog) {
        ui::Dialog& c = *dialog.Page(D::kPageC);
        EXPECT_TRUE(c.IsItemChecked(D::kFromFirst));
        EXPECT_FALSE(c.IsItemChecked(D::kFromMeasure));
        c.SetItemText(D::kFirstNumberField, "5");
        ClickItem(dialog, ui::kIdOk);
        if (dialog.isVisible()) ClickItem(dialog, ui::kIdCancel);
    });
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(DocumentMeasures(score).front()->GetNumber(), 5);
    EXPECT_EQ(Record<MeasurePreferences>()->GetFirstNumbered(), 5);
    EXPECT_EQ(Record<MeasurePreferences>()->GetStartChoice(), D::kStartFromFirst);
}

TEST_F(ScoreLookDialogsTest, TheBarNumberFontChosenAgainKeepsItsReferences) {
    ZunaFont* font = Record<MeasurePreferences>()->GetFont();
    const int32_t references = font->GetRefCount();
    for (int run = 0; run < 3; ++run)
        RunWithDialog<DNumeriBattuta>(kCmdMeasureNumbers,
                                      [](DNumeriBattuta& dialog) { ClickItem(dialog, ui::kIdOk); });
    EXPECT_EQ(Record<MeasurePreferences>()->GetFont(), font);
    EXPECT_EQ(font->GetRefCount(), references);
}

// One out-of-bounds value per dialog and field: OK shows the message that
// names the bounds, the dialog stays open, and nothing is stored.
TEST_F(ScoreLookDialogsTest, ValuesOutsideTheirBoundsAreRefusedAndNeverStored) {
    struct Case {
        int command;
        int page;
        int field;
        const char* text;
        const char* bounds;
        // The words that name the field in the refusal, where two fields share a box.
        const char* name = nullptr;
    };
    const Case cases[] = {
        {kCmdMeasureNumbers, DInScoreLookDialogsTest::kPageA, DInScoreLookDialogsTest::kFrequencyField, "0",
         "entre 1 et 999"},
        {kCmdMeasureNumbers, DInScoreLookDialogsTest::kPageA, DInScoreLookDialogsTest::kFrequencyField,
         "65536", "entre 1 et 999"},
        {kCmdMeasureNumbers, DInScoreLookDialogsTest::kPageA, DInScoreLookDialogsTest::kFrequencyField,
         "99999999999999999999", "entre 1 et 999"},
        {kCmdMeasureNumbers, DInScoreLookDialogsTest::kPageC, DInScoreLookDialogsTest::kFirstNumberField,
         "40000", "entre 0 et 9999"},
        {kCmdMeasureNumbers, DInScoreLookDialogsTest::kPageC, DInScoreLookDialogsTest::kStartField, "7",
         "entre 1 et 6"},
        {kCmdMeasureNumbers, DInScoreLookDialogsTest::kPageD, DInScoreLookDialogsTest::kOffsetField, "5001",
         "entre 0 et 5000"},
        {kCmdTimeSignatureOptions, DOpzioniTempoBattuta::kPageB, DOpzioniTempoBattuta::kNumeratorField,
         "9000", "entre 0 et 5000"},
        {kCmdTempoMarkOptions, DOpzioniTempoMetronomo::kPageD, DOpzioniTempoMetronomo::kNumeratorField, "0",
         "entre 1 et 99", "Tuplet, premier nombre"},
        {kCmdTempoMarkOptions, DOpzioniTempoMetronomo::kPageD, DOpzioniTempoMetronomo::kDenominatorField,
         "100", "entre 1 et 99", "Tuplet, second nombre"},
        {kCmdTempoMarkOptions, DOpzioniTempoMetronomo::kPageB, DOpzioniTempoMetronomo::kDistanceField, "-5",
         "entre 0 et 5000"},
        {kCmdSpacingOptions, DOpzioniSpaziatura::kPageNotes, DOpzioniSpaziatura::kSecondField, "1000",
         "entre 0 et 500"},
        {kCmdSpacingOptions, DOpzioniSpaziatura::kPageHeader, DOpzioniSpaziatura::kThirdField, "2001",
         "entre 0 et 2000"},
        // The gap to the first note is the header's last gap, in page units.
        {kCmdSpacingOptions, DOpzioniSpaziatura::kPageNotes, DOpzioniSpaziatura::kFirstField, "2001",
         "entre 0 et 2000"},
    };
    const std::vector<uint8_t> before = SavedBytes();
    for (const Case& c : cases) {
        messages.clear();
        RunWithDialog<OptionDialog>(c.command, [&c](OptionDialog& dialog) {
            dialog.Page(c.page)->SetItemText(c.field, QString::fromUtf8(c.text));
            ClickItem(dialog, ui::kIdOk);
            EXPECT_TRUE(dialog.isVisible()) << c.text;
            EXPECT_EQ(dialog.CurrentPage(), c.page) << c.text;
            ClickItem(dialog, ui::kIdCancel);
        });
        ASSERT_EQ(messages.size(), 1u) << c.text;
        EXPECT_NE(messages[0].find(c.bounds), std::string::npos) << messages[0];
        if (c.name) {
            EXPECT_NE(messages[0].find(c.name), std::string::npos) << messages[0];
        }
        EXPECT_EQ(SavedBytes(), before) << c.text;
    }
}

TEST_F(ScoreLookDialogsTest, TimeSignatureOptionsAreOneUndoableStep) {
    using T = DOpzioniTempoBattuta;
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<T>(kCmdTimeSignatureOptions, [](T& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration des indications de mesure");
        // The music font is listed and kept.
        ui::Dialog& b = *dialog.Page(T::kPageB);
        EXPECT_EQ(b.Item(T::kFontList).ItemText(b.Item(T::kFontList).CurSel()), "Brunatelo");
        EXPECT_TRUE(dialog.Page(T::kPageA)->Item(T::kChoiceButtons[0]).GetState());
        EXPECT_TRUE(dialog.Page(T::kPageC)->Item(T::kChoiceButtons[0]).GetState());
        ClickItem(*dialog.Page(T::kPageA), T::kChoiceButtons[1]);
        EXPECT_FALSE(dialog.Page(T::kPageA)->Item(T::kChoiceButtons[0]).GetState());
        EXPECT_TRUE(dialog.Page(T::kPageA)->Item(T::kChoiceButtons[1]).GetState());
        ClickItem(*dialog.Page(T::kPageD), T::kChoiceButtons[1]);
        EXPECT_FALSE(dialog.Page(T::kPageC)->Item(T::kChoiceButtons[0]).GetState());
        ClickItem(b, T::kHide);
        b.SetItemText(T::kNumeratorField, "25");
        b.SetItemText(T::kDenominatorField, "40");
        ClickItem(b, T::kDenominatorReset);
        EXPECT_EQ(b.ItemText(T::kDenominatorField), "0");
        ClickItem(dialog, ui::kIdOk);
    });
    auto* record = Record<TimeMeasurePref>();
    EXPECT_EQ(record->GetPlacement(), 2);
    EXPECT_EQ(record->GetStyle(), 9);
    EXPECT_EQ(record->GetHide(), 1);
    EXPECT_EQ(record->GetNumeratorOffset(), 25);
    EXPECT_EQ(record->GetDenominatorOffset(), 0);
    EXPECT_EQ(record->GetFont()->GetFace(), "Brunatelo");
    ExpectCancelChangesNothing<T>(kCmdTimeSignatureOptions, [](T& dialog) {
        ClickItem(*dialog.Page(T::kPageA), T::kChoiceButtons[2]);
    });
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// Offsets stored outside what the fields take (a negative one, one past 5000)
// and the placement that has no button are shown as they are and kept by an
// OK that changes something else; an edited field is checked and stored.
TEST_F(ScoreLookDialogsTest, TimeSignatureOptionsKeepStoredValuesTheFieldsDoNotTake) {
    using T = DOpzioniTempoBattuta;
    constexpr int kPlacementWithoutButton = 3;
    auto* record = Record<TimeMeasurePref>();
    MemoryManager::Instance()->BeginEdit();
    record->SetNumeratorOffset(-30);
    record->SetDenominatorOffset(6000);
    record->SetPlacement(kPlacementWithoutButton);
    MemoryManager::Instance()->EndEdit();
    RunWithDialog<T>(kCmdTimeSignatureOptions, [](T& dialog) {
        ui::Dialog& b = *dialog.Page(T::kPageB);
        EXPECT_EQ(b.ItemText(T::kNumeratorField), "-30");
        EXPECT_EQ(b.ItemText(T::kDenominatorField), "6000");
        for (int button : T::kChoiceButtons)
            EXPECT_FALSE(dialog.Page(T::kPageA)->Item(button).GetState()) << button;
        ClickItem(b, T::kHide);
        ClickItem(dialog, ui::kIdOk);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(record->GetHide(), 1);
    EXPECT_EQ(record->GetNumeratorOffset(), -30);
    EXPECT_EQ(record->GetDenominatorOffset(), 6000);
    EXPECT_EQ(record->GetPlacement(), kPlacementWithoutButton);
    RunWithDialog<T>(kCmdTimeSignatureOptions, [](T& dialog) {
        dialog.Page(T::kPageB)->SetItemText(T::kDenominatorField, "4000");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(record->GetNumeratorOffset(), -30);
    EXPECT_EQ(record->GetDenominatorOffset(), 4000);
}

// Where each time signature is drawn, its own kind, decides the room it
// takes: the placement chosen in the options is what new signatures get. The
// minuet's signatures stay on the staves whatever placement is chosen, and
// the first measure's header keeps room for them: the chords stand clear of
// the signatures as the page draws both, also once saved and opened again.
TEST_F(ScoreLookDialogsTest, AnotherTimeSignaturePlacementKeepsTheChordsClearOfTheSignatures) {
    using T = DOpzioniTempoBattuta;
    view = OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun"));
    ASSERT_NE(view, nullptr);
    score = view->WindowZuna::GetDocument();
    // Looked at as the page's measure layout looks at it: at line space 100.
    constexpr int32_t kLineSpace = 100;
    const int32_t header =
        MeasureHeaderWidths::Header(view->GetPort(), FindMeasureByNumber(score, 1), kLineSpace);
    ExpectChordsClearOfTimeSignatures();
    for (size_t i = 1; i < T::kChoiceButtons.size(); ++i) {
        RunWithDialog<T>(kCmdTimeSignatureOptions, [i](T& dialog) {
            ClickItem(*dialog.Page(T::kPageA), T::kChoiceButtons[i]);
            ClickItem(dialog, ui::kIdOk);
        });
        ASSERT_EQ(Record<TimeMeasurePref>()->GetPlacement(), T::kPlacements[i]);
        EXPECT_EQ(MeasureHeaderWidths::Header(view->GetPort(), FindMeasureByNumber(score, 1), kLineSpace),
                  header)
            << "placement " << int(T::kPlacements[i]);
        ExpectChordsClearOfTimeSignatures();
    }
    const QString copy = folder.filePath("minuet.zun");
    // Saved as a copy, so that opening it reads the file into a window of its own.
    ASSERT_TRUE(view->ui::ScrollView::GetDocument()->DoSave(copy, false));
    view = OpenShownScore(copy);
    ASSERT_NE(view, nullptr);
    score = view->WindowZuna::GetDocument();
    ExpectChordsClearOfTimeSignatures();
}

TEST_F(ScoreLookDialogsTest, MetronomeOptionsAreStoredAndUndoneInOneStep) {
    using T = DOpzioniTempoMetronomo;
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<T>(kCmdTempoMarkOptions, [](T& dialog) {
        ui::Dialog& d = *dialog.Page(T::kPageD);
        // The reference follows the time signature: the buttons wait, disabled.
        EXPECT_TRUE(d.IsItemChecked(T::kFromMeter));
        EXPECT_FALSE(d.Item(T::kNoteButtons[0]).IsEnabled());
        EXPECT_TRUE(d.Item(T::kDotButtons[0]).GetState()); // a new document's one dot
        ClickItem(*dialog.Page(T::kPageA), T::kAboveEach);
        dialog.Page(T::kPageB)->SetItemText(T::kDistanceField, "500");
        ClickItem(d, T::kCustom);
        EXPECT_TRUE(d.Item(T::kNoteButtons[0]).IsEnabled());
        ClickItem(d, T::kNoteButtons[4]); // the eighth
        ClickItem(d, T::kDotButtons[1]);  // two dots
        EXPECT_FALSE(d.Item(T::kDotButtons[0]).GetState());
        d.SetItemText(T::kNumeratorField, "3");
        d.SetItemText(T::kDenominatorField, "2");
        ClickItem(dialog, ui::kIdOk);
    });
    auto* record = Record<TimeMeasurePref>();
    EXPECT_EQ(record->GetMetronomePlacement(), 36);
    EXPECT_EQ(record->GetMetronomePosition().distance, 500);
    EXPECT_EQ(record->GetMetronomePosition().horizontal, 300);
    EXPECT_EQ(record->GetReference(), 39);
    EXPECT_EQ(record->GetReferenceNote(), 5);
    EXPECT_EQ(record->GetReferenceDots(), 2); // stored as a count
    EXPECT_EQ(record->GetTupletNumerator(), 3);
    EXPECT_EQ(record->GetTupletDenominator(), 2);
    EXPECT_TRUE(record->IsValid());
    ExpectCancelChangesNothing<T>(kCmdTempoMarkOptions, [](T& dialog) {
        ClickItem(*dialog.Page(T::kPageD), T::kNoteButtons[4]); // released: none
        ClickItem(*dialog.Page(T::kPageA), T::kHidden);
    });
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// A document whose metronome settings are what the options store: placement
// 35 (no button of the dialog chooses it) and two dots as a count. It opens
// and is drawn; the dialog shows two dots and no placement; an OK that changes
// the distance keeps both as they were, and choosing one dot stores 1.
TEST_F(ScoreLookDialogsTest, MetronomeSettingsStoredAsTheOptionsStoreThemOpenAndAreKept) {
    using T = DOpzioniTempoMetronomo;
    constexpr int kUnnamedPlacement = 35;
    constexpr int kTwoDots = 2;
    const QString path = folder.filePath("metronome.zun");
    ASSERT_TRUE(WriteBuilderScore(path, 1, 1, 2, [](ScoreBuilder& built) {
        auto* record = DocumentPreferencesRel::Get<TimeMeasurePref>(built.GetDocument());
        MemoryManager::Instance()->BeginEdit();
        record->SetMetronomePlacement(kUnnamedPlacement);
        record->SetReference(T::kReferenceCustom);
        record->SetReferenceDots(kTwoDots);
        MemoryManager::Instance()->EndEdit();
    }));
    messages.clear();
    view = OpenShownScore(path);
    ASSERT_NE(view, nullptr) << (messages.empty() ? "" : messages.front());
    score = view->WindowZuna::GetDocument();
    RunWithDialog<T>(kCmdTempoMarkOptions, [](T& dialog) {
        for (int button : {T::kAboveFirst, T::kAboveEach, T::kHidden})
            EXPECT_FALSE(dialog.Page(T::kPageA)->IsItemChecked(button)) << button;
        for (size_t i = 0; i < T::kDotButtons.size(); ++i)
            EXPECT_EQ(dialog.Page(T::kPageD)->Item(T::kDotButtons[i]).GetState(), i == 1) << i;
        dialog.Page(T::kPageB)->SetItemText(T::kDistanceField, "450");
        ClickItem(dialog, ui::kIdOk);
    });
    auto* record = Record<TimeMeasurePref>();
    EXPECT_EQ(record->GetMetronomePosition().distance, 450);
    EXPECT_EQ(record->GetMetronomePlacement(), kUnnamedPlacement);
    EXPECT_EQ(record->GetReferenceDots(), kTwoDots);
    RunWithDialog<T>(kCmdTempoMarkOptions, [](T& dialog) {
        ClickItem(*dialog.Page(T::kPageD), T::kDotButtons[0]);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(record->GetReferenceDots(), 1);
    EXPECT_EQ(record->GetMetronomePlacement(), kUnnamedPlacement);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScoreLookDialogsTest, SpacingOptionsAreStoredDrawnAndUndoneInOneStep) {
    using T = DOpzioniSpaziatura;
    const std::vector<uint8_t> before = SavedBytes();
    const QImage pageBefore = Page();
    RunWithDialog<T>(kCmdSpacingOptions, [](T& dialog) {
        EXPECT_EQ(dialog.Item(T::kTabs).Count(), 3);
        ui::Dialog& header = *dialog.Page(T::kPageHeader);
        EXPECT_EQ(header.ItemText(T::kFirstField), "100");
        header.SetItemText(T::kFirstField, "600");
        dialog.Page(T::kPageNotes)->SetItemText(T::kFirstField, "300");
        dialog.Page(T::kPageNames)->SetItemText(T::kFirstField, "80");
        ClickItem(dialog, ui::kIdOk);
    });
    // Asked whether to space the score again; the answer OK is not "Oui".
    ASSERT_EQ(messages.size(), 1u);
    auto* record = Record<PagePref>();
    EXPECT_EQ(record->GetBarlineClefGap(), 600);
    EXPECT_EQ(record->GetMeterNoteGap(), 300);
    EXPECT_EQ(record->GetInstrumentNameGap(), 80);
    EXPECT_EQ(record->GetNoteBarlineGap(), 0);
    EXPECT_NE(Page(), pageBefore);
    ExpectCancelChangesNothing<T>(kCmdSpacingOptions, [](T& dialog) {
        dialog.Page(T::kPageNotes)->SetItemText(T::kSecondField, "100");
    });
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// Values stored outside the dialog's bounds (by hand, or by another version)
// are shown as they are: OK with nothing touched stores nothing and asks
// nothing, and an edited field stores that field alone.
TEST_F(ScoreLookDialogsTest, SpacingOptionsLeaveUntouchedValuesAsStored) {
    using T = DOpzioniSpaziatura;
    auto* record = Record<PagePref>();
    MemoryManager::Instance()->BeginEdit();
    record->SetInstrumentNameGap(3000);
    record->SetMeterNoteGap(700);
    record->SetNoteBarlineGap(600);
    record->SetKeyMeterGap(2500);
    MemoryManager::Instance()->EndEdit();
    const std::vector<uint8_t> before = SavedBytes();
    messages.clear();
    RunWithDialog<T>(kCmdSpacingOptions, [](T& dialog) {
        EXPECT_EQ(dialog.Page(T::kPageNames)->ItemText(T::kFirstField), "3000");
        EXPECT_EQ(dialog.Page(T::kPageNotes)->ItemText(T::kFirstField), "700");
        EXPECT_EQ(dialog.Page(T::kPageNotes)->ItemText(T::kSecondField), "600");
        ClickItem(dialog, ui::kIdOk);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(SavedBytes(), before);

    RunWithDialog<T>(kCmdSpacingOptions, [](T& dialog) {
        dialog.Page(T::kPageHeader)->SetItemText(T::kFirstField, "150");
        ClickItem(dialog, ui::kIdOk);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(record->GetBarlineClefGap(), 150);
    EXPECT_EQ(record->GetInstrumentNameGap(), 3000);
    EXPECT_EQ(record->GetMeterNoteGap(), 700);
    EXPECT_EQ(record->GetNoteBarlineGap(), 600);
    EXPECT_EQ(record->GetKeyMeterGap(), 2500);
}

TEST_F(ScoreLookDialogsTest, RepeatFontsAreSharedAndAnUnchangedOkChangesNothing) {
    using T = DOpzioniSimboliRipet;
    auto* record = Record<RipetitionPref>();
    ZunaFont* ending = record->GetEndingFont();
    const int32_t references = ending->GetRefCount();
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<T>(kCmdRepeatOptions, [](T& dialog) { ClickItem(dialog, ui::kIdOk); });
    EXPECT_EQ(SavedBytes(), before);
    EXPECT_EQ(record->GetEndingFont(), ending);
    EXPECT_EQ(ending->GetRefCount(), references);

    RunWithDialog<T>(kCmdRepeatOptions, [](T& dialog) {
        ChooseRow(dialog, T::kEndingSizeList, 4); // 14 points
        ChooseRow(dialog, T::kCodaSizeList, 4);
        ChooseRow(dialog, T::kCodaStyleList, 0);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(record->GetEndingFont()->GetSize(), 294);
    EXPECT_EQ(record->GetEndingFont(), record->GetCodaFont());
    EXPECT_EQ(record->GetEndingFont()->GetRefCount(), 2);
    ExpectCancelChangesNothing<T>(kCmdRepeatOptions,
                                  [](T& dialog) { ChooseRow(dialog, T::kEndingSizeList, 0); });
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

// A face the system lacks and a size off the list are shown as they are and
// kept when the user chooses nothing else.
TEST_F(ScoreLookDialogsTest, AFontTheListsCannotOfferIsKeptOnOk) {
    using T = DOpzioniSimboliRipet;
    auto* record = Record<RipetitionPref>();
    MemoryManager::Instance()->BeginEdit();
    {
        BorrowedDeviceContext bracket(*view);
        record->SetCodaFont(DocumentFontRel::AcquireFont(view->GetPort(), score, "Nowhere Sans", 231, 2));
    }
    MemoryManager::Instance()->EndEdit();
    ZunaFont* odd = record->GetCodaFont();
    RunWithDialog<T>(kCmdRepeatOptions, [](T& dialog) {
        ui::DialogControl fonts = dialog.Item(T::kCodaFontList);
        EXPECT_EQ(fonts.ItemText(fonts.CurSel()), "Nowhere Sans (non installée)");
        EXPECT_EQ(dialog.Item(T::kCodaSizeList).ItemText(dialog.Item(T::kCodaSizeList).CurSel()), "11");
        EXPECT_EQ(dialog.Item(T::kCodaStyleList).CurSel(), 1);
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(record->GetCodaFont(), odd);
    EXPECT_EQ(odd->GetFace(), "Nowhere Sans");
    EXPECT_EQ(odd->GetSize(), 231);
}

// A face the document spells otherwise than the list (the same family) is
// shown under the list's entry and left as the document spells it: an OK
// that chooses nothing changes nothing.
TEST_F(ScoreLookDialogsTest, AFaceSpelledInAnotherCaseIsKeptOnOk) {
    using T = DOpzioniSimboliRipet;
    auto* record = Record<RipetitionPref>();
    MemoryManager::Instance()->BeginEdit();
    {
        BorrowedDeviceContext bracket(*view);
        record->SetCodaFont(DocumentFontRel::AcquireFont(view->GetPort(), score, "courier new", 189, 0));
    }
    MemoryManager::Instance()->EndEdit();
    ZunaFont* coda = record->GetCodaFont();
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<T>(kCmdRepeatOptions, [](T& dialog) {
        ui::DialogControl fonts = dialog.Item(T::kCodaFontList);
        EXPECT_EQ(fonts.ItemText(fonts.CurSel()), "Courier New");
        ClickItem(dialog, ui::kIdOk);
    });
    EXPECT_EQ(record->GetCodaFont(), coda);
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(ScoreLookDialogsTest, InstrumentNameOptionsAreOneUndoableStep) {
    using T = DOpzNomiStrumenti;
    const std::vector<uint8_t> before = SavedBytes();
    RunWithDialog<T>(kCmdInstrumentNameOptions, [](T& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Configuration des noms d'instrument");
        EXPECT_EQ(dialog.Item(T::kPageList).Count(), 4);
        ChooseRow(dialog, T::kSystemList, RowOf(dialog, T::kSystemList, "1er système seulement"));
        ChooseRow(dialog, T::kPageList, RowOf(dialog, T::kPageList, "1ère page seulement"));
        ClickItem(dialog, T::kShift);
        ClickItem(dialog, ui::kIdOk);
    });
    auto* record = Record<PagePref>();
    EXPECT_EQ(record->GetNamePlacement(), 2);
    EXPECT_EQ(record->GetNamePages(), 4);
    EXPECT_EQ(record->GetShiftFirstSystem(), 1);
    ExpectCancelChangesNothing<T>(kCmdInstrumentNameOptions,
                                  [](T& dialog) { ChooseRow(dialog, T::kPageList, 2); });
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    EXPECT_EQ(SavedBytes(), before);
}

TEST_F(ScoreLookDialogsTest, TheLookDialogsOfTheScoreMenuAreLive) {
    for (int command : {kCmdMeasureNumbers, kCmdTimeSignatureOptions, kCmdTempoMarkOptions, kCmdRepeatOptions,
                        kCmdSpacingOptions, kCmdInstrumentNameOptions}) {
        EXPECT_TRUE(app->EvaluateCommand(command).handled) << command;
        EXPECT_TRUE(app->EvaluateCommand(command).enabled) << command;
    }
}

TEST_F(ScoreLookDialogsTest, TheDialogsAreKeptAsPictures) {
    const struct {
        int command;
        const char* name;
    } dialogs[] = {{kCmdMeasureNumbers, "dialog-bar-numbers"},
                   {kCmdTimeSignatureOptions, "dialog-time-signature-options"},
                   {kCmdTempoMarkOptions, "dialog-metronome-options"},
                   {kCmdSpacingOptions, "dialog-spacing-options"},
                   {kCmdRepeatOptions, "dialog-repeat-options"},
                   {kCmdInstrumentNameOptions, "dialog-instrument-name-options"}};
    for (const auto& shown : dialogs)
        RunWithDialog<OptionDialog>(shown.command, [&shown](OptionDialog& dialog) {
            for (int page = 0; page < std::max(dialog.PageCount(), 1); ++page) {
                dialog.ShowPage(page);
                KeepDialogPicture(dialog, (std::string(shown.name) + "-" + std::to_string(page)).c_str());
            }
            ClickItem(dialog, ui::kIdCancel);
        });
}

} // namespace
