// The rules every option dialog follows, over every dialog they concern, run
// as the menus run them in the started program:
// - "Enregistrer" checks its field and stores nothing: Cancel after it leaves
//   the document byte for byte as it was, and OK stores what the field shows;
// - a value stored outside a field's bounds, or a code no button or list
//   entry shows, is kept by an OK that changes something else.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "ShellFixture.h"
#include "dialogs/options/DAcciaccature.h"
#include "dialogs/options/DNumeriBattuta.h"
#include "dialogs/options/DOpzNomiStrumenti.h"
#include "dialogs/options/DOpzioniGruppiIrregolari.h"
#include "dialogs/options/DOpzioniLegature.h"
#include "dialogs/options/DOpzioniNote.h"
#include "dialogs/options/DOpzioniSpaziatura.h"
#include "dialogs/options/DOpzioniTempoBattuta.h"
#include "dialogs/options/DOpzioniTempoMetronomo.h"
#include "dialogs/options/DValoriDinamiche.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/GracePref.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/StangPref.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "support/ScoreFile.h"

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace {

// The page of a dialog that holds a field: a tab page, or the dialog itself.
using PageOf = std::function<ui::Dialog&(ui::Dialog&)>;

// A dialog's tab page, whether the dialog hands it out by pointer or by reference.
ui::Dialog& AsDialogInOptionDialogRulesTest(ui::Dialog* page) {
    // The pointer is dereferenced as it is, so the page number asked for has to be one for which
    // the dialog returns a page.
    return *page;
}
// The return type of a dialog's Page() picks the overload at compile time, which lets OptionPageOf
// serve both kinds of dialog with one body.
ui::Dialog& AsDialogInOptionDialogRulesTest(ui::Dialog& page) {
    return page;
}
// Tab page `page` of a dialog of class D, shown.
template <typename D> PageOf OptionPageOf(int page) {
    // The page number is captured by value because the function is stored in a table row and
    // called long after OptionPageOf has returned.
    return [page](ui::Dialog& dialog) -> ui::Dialog& {
        // The cast is to a reference, so a row that pairs a command with the wrong dialog class
        // throws std::bad_cast instead of acting on an unrelated object.
        auto& options = dynamic_cast<D&>(dialog);
        options.ShowPage(page);
        return AsDialogInOptionDialogRulesTest(options.Page(page));
    };
}
// For dialogs that hold their fields directly. It has the signature of PageOf, so a row can pass
// its address where a tabbed dialog passes OptionPageOf.
ui::Dialog& ItselfInOptionDialogRulesTest(ui::Dialog& dialog) {
    return dialog;
}

// A started shell with a builder's score of one page, open and drawn.
class OptionDialogRulesTest : public ShellFixture {
protected:
    // The order matters: the shell has to run before a score can be opened, and the file has to be
    // written before it is opened. A failed ASSERT here leaves SetUp at once, and GoogleTest then
    // skips the test body, so the tests can use `view` and `score` without checking them.
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(WriteBuilderScore(folder.filePath("score.zun"), 1, 2, 3));
        view = OpenShownScore(folder.filePath("score.zun"));
        ASSERT_NE(view, nullptr);
        // The qualified name calls WindowZuna's own GetDocument, whatever a derived class declares
        // under that name.
        score = view->WindowZuna::GetDocument();
    }

    // Runs one menu command and hands the dialog it opens to `action`, which has to close it, as
    // both tests do by clicking OK or Cancel. The function must stay void because ASSERT_TRUE
    // returns without a value.
    void RunDialog(int command, const std::function<void(ui::Dialog&)>& action) {
        bool done = false;
        EXPECT_TRUE(DriveModalDialog<ui::Dialog>([&] { done = RunCommand(command); }, action)) << command;
        // A failure here leaves RunDialog only; the calling test goes on with its next line, so
        // the row's name in the later messages still matters.
        ASSERT_TRUE(done) << command;
    }
    // Needs a current pool, since the result of CurrentPoolOrNull is used without a check; the
    // score opened in SetUp has to be still open.
    bool StepOpen() const { return MemoryManager::Instance()->CurrentPoolOrNull()->InStep(); }
    template <typename R> R* Record() { return DocumentPreferencesRel::Get<R>(score); }

    // QTemporaryDir deletes its directory when it is destroyed, so as a member it keeps the score
    // file on disk for the whole test.
    QTemporaryDir folder;
    // Both pointers are null until SetUp fills them, and the fixture never deletes what they point
    // to.
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

// One "Enregistrer" button: its dialog's command, the page and field it
// saves, a value within the field's bounds that the document does not hold,
// and how the record reads it.
struct SaveButton {
    // Names the row in failure messages. Every row runs inside one test, so this text is what
    // tells which row failed.
    const char* what;
    int command;
    PageOf page;
    int field;
    int button;
    // Has to differ from what the document holds when the row runs: if they were equal, finding
    // the value after OK would prove nothing.
    int32_t value;
    std::function<int32_t(Document*)> stored;
};

// Turns a getter into a reader of one common type, converting whatever the getter returns to
// int32_t. The record is looked up on every call rather than remembered, so a read after an edit
// or an Undo starts from the document again.
template <typename R, typename V> std::function<int32_t(Document*)> Read(V (R::*get)() const) {
    return [get](Document* document) { return int32_t((DocumentPreferencesRel::Get<R>(document)->*get)()); };
}
// Read cannot serve here: the distance and the horizontal position come out of a single getter as
// members of one MetronomePosition, so each needs a reader that picks its member.
std::function<int32_t(Document*)> MetronomeDistance() {
    return [](Document* d) {
        return DocumentPreferencesRel::Get<TimeMeasurePref>(d)->GetMetronomePosition().distance;
    };
}
std::function<int32_t(Document*)> MetronomeHorizontal() {
    return [](Document* d) {
        return DocumentPreferencesRel::Get<TimeMeasurePref>(d)->GetMetronomePosition().horizontal;
    };
}

// Field and button ids come from the dialog's own row for the value, but the page does not: the
// caller has to pass the page on which that field sits.
SaveButton NoteRow(const char* what, DOpzioniNote::Value value, int page, int32_t typed,
                   std::function<int32_t(Document*)> stored) {
    const SavedValue& row = DOpzioniNote::Row(value);
    return {what,  kCmdNoteOptions, OptionPageOf<DOpzioniNote>(page), row.field, row.saveButton,
            typed, stored};
}
SaveButton TieRow(const char* what, DOpzioniLegature::Value value, int32_t typed,
                  std::function<int32_t(Document*)> stored) {
    const SavedValue& row = DOpzioniLegature::Row(value);
    return {what, kCmdTieOptions, &ItselfInOptionDialogRulesTest, row.field, row.saveButton, typed, stored};
}
SaveButton TupletRow(const char* what, DOpzioniGruppiIrregolari::Offset offset, int32_t typed,
                     std::function<int32_t(Document*)> stored) {
    const SavedValue& row = DOpzioniGruppiIrregolari::OffsetRow(offset);
    // The offsets' tab page. EveryBoundedFieldOutsideItsBounds passes the same number 2 for its
    // tuplet row, so the two have to change together.
    constexpr int kOffsetPage = 2;
    return {what,      kCmdTupletOptions, OptionPageOf<DOpzioniGruppiIrregolari>(kOffsetPage),
            row.field, row.saveButton,    typed,
            stored};
}

// Rows of the same dialog share a command, and each row opens that dialog afresh. In the spacing
// dialog even the field ids repeat from page to page: "name gap", "time to note" and "bar to clef"
// all use kFirstField and kFirstSave, and only the page tells them apart.
std::vector<SaveButton> EverySaveButton() {
    using B = DNumeriBattuta;
    using T = DOpzioniTempoBattuta;
    using M = DOpzioniTempoMetronomo;
    using S = DOpzioniSpaziatura;
    using N = DOpzioniNote;
    return {
        {"bar-number distance", kCmdMeasureNumbers, OptionPageOf<B>(B::kPageD), B::kDistanceField,
         B::kDistanceSave, 450, Read(&MeasurePreferences::GetNumberDistance)},
        {"bar-number position", kCmdMeasureNumbers, OptionPageOf<B>(B::kPageD), B::kOffsetField,
         B::kOffsetSave, 40, Read(&MeasurePreferences::GetNumberXOffset)},
        {"numerator offset", kCmdTimeSignatureOptions, OptionPageOf<T>(T::kPageB), T::kNumeratorField,
         T::kNumeratorSave, 25, Read(&TimeMeasurePref::GetNumeratorOffset)},
        {"denominator offset", kCmdTimeSignatureOptions, OptionPageOf<T>(T::kPageB), T::kDenominatorField,
         T::kDenominatorSave, 35, Read(&TimeMeasurePref::GetDenominatorOffset)},
        {"metronome distance", kCmdTempoMarkOptions, OptionPageOf<M>(M::kPageB), M::kDistanceField,
         M::kDistanceSave, 450, MetronomeDistance()},
        {"metronome position", kCmdTempoMarkOptions, OptionPageOf<M>(M::kPageB), M::kHorizontalField,
         M::kHorizontalSave, 120, MetronomeHorizontal()},
        {"name gap", kCmdSpacingOptions, OptionPageOf<S>(S::kPageNames), S::kFirstField, S::kFirstSave, 80,
         Read(&PagePref::GetInstrumentNameGap)},
        {"time to note", kCmdSpacingOptions, OptionPageOf<S>(S::kPageNotes), S::kFirstField, S::kFirstSave,
         250, Read(&PagePref::GetMeterNoteGap)},
        {"note to bar", kCmdSpacingOptions, OptionPageOf<S>(S::kPageNotes), S::kSecondField, S::kSecondSave,
         20, Read(&PagePref::GetNoteBarlineGap)},
        {"bar to clef", kCmdSpacingOptions, OptionPageOf<S>(S::kPageHeader), S::kFirstField, S::kFirstSave,
         150, Read(&PagePref::GetBarlineClefGap)},
        {"clef to key", kCmdSpacingOptions, OptionPageOf<S>(S::kPageHeader), S::kSecondField, S::kSecondSave,
         160, Read(&PagePref::GetClefKeyGap)},
        {"key to time", kCmdSpacingOptions, OptionPageOf<S>(S::kPageHeader), S::kThirdField, S::kThirdSave,
         170, Read(&PagePref::GetKeyMeterGap)},
        NoteRow("head size", N::kHeadSize, 0, 80, Read(&NotePref::GetHeadSize)),
        NoteRow("stem height", N::kStemHeight, 0, 420, Read(&NotePref::GetStemHeight)),
        NoteRow("beam thickness", N::kBeamThickness, 1, 70, Read(&StangPref::GetBeamThickness)),
        NoteRow("beam spacing", N::kBeamSpacing, 1, 50, Read(&StangPref::GetBeamSpacing)),
        NoteRow("beam distance", N::kBeamNoteDistance, 1, 350, Read(&StangPref::GetBeamNoteDistance)),
        NoteRow("accidental to note", N::kAccidentalNoteGap, 2, 120, Read(&NotePref::GetAccidentalNoteGap)),
        NoteRow("dot to note", N::kDotNoteGap, 2, 90, Read(&NotePref::GetDotNoteGap)),
        NoteRow("between accidentals", N::kAccidentalGap, 2, 80, Read(&NotePref::GetAccidentalGap)),
        TieRow("tie vertical", DOpzioniLegature::kVerticalOffset, 1200, Read(&TiePref::GetVerticalOffset)),
        TieRow("tie horizontal", DOpzioniLegature::kHorizontalOffset, 60,
               Read(&TiePref::GetHorizontalOffset)),
        TieRow("tie curvature", DOpzioniLegature::kCurvature, 600, Read(&TiePref::GetCurvature)),
        TupletRow("tuplet vertical", DOpzioniGruppiIrregolari::kVerticalOffset, 120,
                  Read(&IrregPref::GetVerticalOffset)),
        TupletRow("tuplet horizontal", DOpzioniGruppiIrregolari::kHorizontalOffset, 40,
                  Read(&IrregPref::GetHorizontalOffset)),
    };
}

// The button's value typed into its field and saved, which refuses nothing;
// then the dialog closed with `close`.
std::function<void(ui::Dialog&)> TypeSaveAndClose(const SaveButton& c, int close) {
    // The row is captured by reference, so it has to outlive the returned function; the callers
    // run it at once, while the loop still holds the table.
    return [&c, close](ui::Dialog& dialog) {
        ui::Dialog& page = c.page(dialog);
        page.SetItemText(c.field, QString::number(c.value));
        // The save button is looked for on the page, whereas the closing button below is looked
        // for on the dialog itself. For the tie dialog both are the same object.
        ClickItem(page, c.button);
        // Read before the click that closes the dialog, so that it reflects this save and not the
        // closing.
        EXPECT_EQ(page.LastRefusal(), QString()) << c.what;
        ClickItem(dialog, close);
    };
}

// Every "Enregistrer" of every option dialog: typed, saved and cancelled,
// the document is as it was and no step is left; typed, saved and confirmed,
// the record holds the value, and one Undo takes it back.
TEST_F(OptionDialogRulesTest, EverySaveButtonChecksItsFieldAndOnlyOkStores) {
    // The table is a temporary, but the range-based for keeps it alive until the loop ends, so the
    // references to its rows stay valid.
    for (const SaveButton& c : EverySaveButton()) {
        const std::vector<uint8_t> before = SavedBytes();
        // Guards the row's own data: a value already in the document would make the check after OK
        // pass without anything being stored. As an ASSERT it ends the whole test at that row.
        ASSERT_NE(c.stored(score), c.value) << c.what;
        // Cancel comes first and OK second, on the same document. For "head size", 80 is typed,
        // saved and cancelled, then typed, saved and confirmed; GetHeadSize must then read 80, and
        // a single Undo must bring back the bytes taken before both runs.
        for (int close : {ui::kIdCancel, ui::kIdOk})
            RunDialog(c.command, TypeSaveAndClose(c, close));
        EXPECT_FALSE(StepOpen()) << c.what;
        EXPECT_EQ(c.stored(score), c.value) << c.what;
        // Also resets the document for the next row, which takes its own snapshot and relies on
        // its value not being stored yet.
        ASSERT_TRUE(RunCommand(kCmdEditUndo)) << c.what;
        // Comparing inside EXPECT_TRUE makes a failure print the row's name and not the contents
        // of the two byte vectors.
        EXPECT_TRUE(SavedBytes() == before) << c.what;
    }
}

// The same, with Cancel alone: nothing saved reaches the document.
TEST_F(OptionDialogRulesTest, CancelAfterEverySaveButtonLeavesTheDocumentAsItWas) {
    // Taken once for all rows, unlike in the test above: no row may change anything, so every row
    // is held against the same starting bytes.
    const std::vector<uint8_t> before = SavedBytes();
    for (const SaveButton& c : EverySaveButton()) {
        RunDialog(c.command, TypeSaveAndClose(c, ui::kIdCancel));
        EXPECT_FALSE(StepOpen()) << c.what;
        // Reads the record directly, so a value that Cancel let through is reported for its own
        // field and not just as a difference in bytes.
        EXPECT_NE(c.stored(score), c.value) << c.what;
        EXPECT_TRUE(SavedBytes() == before) << c.what;
    }
}

// A value the document holds outside what its field takes (legal for the
// document, written by another version or by hand): the record's setter,
// the value, how the record reads it, and an OK that changes something else
// of the same dialog.
struct KeptValue {
    const char* what;
    int command;
    // Writes straight to the record without going through the dialog, which is how a value the
    // field would not take gets into the document.
    std::function<void(Document*, int32_t)> store;
    int32_t value;
    std::function<int32_t(Document*)> stored;
    // Has to touch a field other than the one under test and must leave the dialog open, because
    // the test itself clicks OK afterwards.
    std::function<void(ui::Dialog&)> otherChange;
};

// Accepts only setters that take a single int32_t and return nothing; the metronome position is
// set as a whole structure and gets its own writer below.
template <typename R> std::function<void(Document*, int32_t)> Write(void (R::*set)(int32_t)) {
    return
        [set](Document* document, int32_t value) { (DocumentPreferencesRel::Get<R>(document)->*set)(value); };
}

// Types a value into a field of a page and leaves it there.
std::function<void(ui::Dialog&)> TypeInto(PageOf page, int field, const char* text) {
    // Only the pointer to the text is captured, so the text has to outlive the function; the rows
    // pass string literals, which do. No save button is clicked, so it is the OK that has to pick
    // the value up from the field.
    return [page, field, text](ui::Dialog& dialog) {
        page(dialog).SetItemText(field, QString::fromLatin1(text));
    };
}

// The rows run in order on one document and are not undone, so each typed text has to differ from
// what earlier rows left there. The bar-number distance shows it: the first row types 250, the
// second 260, the third stores 6000, and only then can the fourth type 250 again and still change
// something.
std::vector<KeptValue> EveryBoundedFieldOutsideItsBounds() {
    using B = DNumeriBattuta;
    using T = DOpzioniTempoBattuta;
    using M = DOpzioniTempoMetronomo;
    using S = DOpzioniSpaziatura;
    using N = DOpzioniNote;
    const auto noteField = [](N::Value value, int page, const char* text) {
        return TypeInto(OptionPageOf<N>(page), N::Row(value).field, text);
    };
    // One writer for both halves of the metronome position; the flag chooses the member when the
    // row is built.
    const auto metronomePosition = [](bool distance) {
        return [distance](Document* d, int32_t value) {
            // The position is copied out, changed in one member and set back whole, so the other
            // member keeps its value. With `distance` true and 6000, the distance becomes 6000 and
            // the horizontal position stays as it was.
            auto* record = DocumentPreferencesRel::Get<TimeMeasurePref>(d);
            MetronomePosition position = record->GetMetronomePosition();
            (distance ? position.distance : position.horizontal) = value;
            record->SetMetronomePosition(position);
        };
    };
    return {
        {"numbering step", kCmdMeasureNumbers, Write(&MeasurePreferences::SetNumberingStep), 1500,
         Read(&MeasurePreferences::GetNumberingStep),
         TypeInto(OptionPageOf<B>(B::kPageD), B::kDistanceField, "250")},
        {"numbering start choice", kCmdMeasureNumbers, Write(&MeasurePreferences::SetStartChoice), 40,
         Read(&MeasurePreferences::GetStartChoice),
         TypeInto(OptionPageOf<B>(B::kPageD), B::kDistanceField, "260")},
        {"bar-number distance", kCmdMeasureNumbers, Write(&MeasurePreferences::SetNumberDistance), 6000,
         Read(&MeasurePreferences::GetNumberDistance),
         TypeInto(OptionPageOf<B>(B::kPageA), B::kFrequencyField, "2")},
        {"bar-number position", kCmdMeasureNumbers, Write(&MeasurePreferences::SetNumberXOffset), -30,
         Read(&MeasurePreferences::GetNumberXOffset),
         TypeInto(OptionPageOf<B>(B::kPageD), B::kDistanceField, "250")},
        {"numerator offset", kCmdTimeSignatureOptions, Write(&TimeMeasurePref::SetNumeratorOffset), -30,
         Read(&TimeMeasurePref::GetNumeratorOffset),
         TypeInto(OptionPageOf<T>(T::kPageB), T::kDenominatorField, "40")},
        {"metronome distance", kCmdTempoMarkOptions, metronomePosition(true), 6000, MetronomeDistance(),
         [](ui::Dialog& dialog) { ClickItem(*dynamic_cast<M&>(dialog).Page(M::kPageA), M::kHidden); }},
        {"metronome position", kCmdTempoMarkOptions, metronomePosition(false), -30, MetronomeHorizontal(),
         TypeInto(OptionPageOf<M>(M::kPageD), M::kNumeratorField, "3")},
        {"metronome numerator", kCmdTempoMarkOptions, Write(&TimeMeasurePref::SetTupletNumerator), 150,
         Read(&TimeMeasurePref::GetTupletNumerator),
         [](ui::Dialog& dialog) { ClickItem(*dynamic_cast<M&>(dialog).Page(M::kPageA), M::kAboveEach); }},
        {"metronome denominator", kCmdTempoMarkOptions, Write(&TimeMeasurePref::SetTupletDenominator), 150,
         Read(&TimeMeasurePref::GetTupletDenominator),
         TypeInto(OptionPageOf<M>(M::kPageB), M::kDistanceField, "400")},
        {"metronome reference", kCmdTempoMarkOptions, Write(&TimeMeasurePref::SetReference), 40,
         Read(&TimeMeasurePref::GetReference),
         TypeInto(OptionPageOf<M>(M::kPageB), M::kDistanceField, "410")},
        {"metronome note value", kCmdTempoMarkOptions, Write(&TimeMeasurePref::SetReferenceNote), 0,
         Read(&TimeMeasurePref::GetReferenceNote),
         TypeInto(OptionPageOf<M>(M::kPageB), M::kDistanceField, "420")},
        {"name gap", kCmdSpacingOptions, Write(&PagePref::SetInstrumentNameGap), 3000,
         Read(&PagePref::GetInstrumentNameGap),
         TypeInto(OptionPageOf<S>(S::kPageHeader), S::kFirstField, "150")},
        {"head size", kCmdNoteOptions, Write(&NotePref::SetHeadSize), 500, Read(&NotePref::GetHeadSize),
         noteField(N::kStemHeight, 0, "420")},
        {"stem height", kCmdNoteOptions, Write(&NotePref::SetStemHeight), 0, Read(&NotePref::GetStemHeight),
         noteField(N::kHeadSize, 0, "80")},
        {"beam thickness", kCmdNoteOptions, Write(&StangPref::SetBeamThickness), 0,
         Read(&StangPref::GetBeamThickness), noteField(N::kBeamSpacing, 1, "50")},
        {"accidental gap", kCmdNoteOptions, Write(&NotePref::SetAccidentalGap), -20,
         Read(&NotePref::GetAccidentalGap), noteField(N::kDotNoteGap, 2, "90")},
        {"tie vertical", kCmdTieOptions, Write(&TiePref::SetVerticalOffset), -100,
         Read(&TiePref::GetVerticalOffset),
         TypeInto(&ItselfInOptionDialogRulesTest, DOpzioniLegature::Row(DOpzioniLegature::kCurvature).field,
                  "600")},
        {"tie curvature", kCmdTieOptions, Write(&TiePref::SetCurvature), 9000, Read(&TiePref::GetCurvature),
         TypeInto(&ItselfInOptionDialogRulesTest,
                  DOpzioniLegature::Row(DOpzioniLegature::kHorizontalOffset).field, "60")},
        {"tuplet offset", kCmdTupletOptions, Write(&IrregPref::SetVerticalOffset), -50,
         Read(&IrregPref::GetVerticalOffset),
         TypeInto(OptionPageOf<DOpzioniGruppiIrregolari>(2),
                  DOpzioniGruppiIrregolari::OffsetRow(DOpzioniGruppiIrregolari::kHorizontalOffset).field,
                  "40")},
        {"names' systems", kCmdInstrumentNameOptions, Write(&PagePref::SetNamePlacement), 3,
         Read(&PagePref::GetNamePlacement),
         [](ui::Dialog& dialog) { ClickItem(dialog, DOpzNomiStrumenti::kShift); }},
        {"names' pages", kCmdInstrumentNameOptions, Write(&PagePref::SetNamePages), 5,
         Read(&PagePref::GetNamePages),
         [](ui::Dialog& dialog) { ClickItem(dialog, DOpzNomiStrumenti::kShift); }},
        {"grace borrowing", kCmdGraceNotes, Write(&GracePref::SetBorrowFrom), 25,
         Read(&GracePref::GetBorrowFrom),
         [](ui::Dialog& dialog) { ClickItem(dialog, DAcciaccature::kAppoggiaturas); }},
        {"velocity", kCmdDynamicsOptions, Write(&AuxNotePref::SetVelocityPPPP), 0,
         Read(&AuxNotePref::GetVelocityPPPP),
         TypeInto(&ItselfInOptionDialogRulesTest, DValoriDinamiche::kFields[1], "25")},
    };
}

TEST_F(OptionDialogRulesTest, AStoredValueOutsideItsFieldsBoundsIsKeptByAnOkThatChangesAnotherField) {
    for (const KeptValue& c : EveryBoundedFieldOutsideItsBounds()) {
        // The out-of-range value is stored in an edit of its own, closed before the menu command
        // runs, so the dialog does not start inside an open step.
        MemoryManager::Instance()->BeginEdit();
        c.store(score, c.value);
        MemoryManager::Instance()->EndEdit();
        // Taken after the value is stored, so any later difference in bytes comes from the dialog
        // and not from this preparation.
        const std::vector<uint8_t> before = SavedBytes();
        // Drops what earlier rows left, so the check below sees only messages shown during this
        // dialog.
        messages.clear();
        RunDialog(c.command, [&c](ui::Dialog& dialog) {
            c.otherChange(dialog);
            ClickItem(dialog, ui::kIdOk);
            // An OK that refused the untouched out-of-range field would keep the dialog open, and
            // this check reports it.
            EXPECT_FALSE(dialog.isVisible()) << c.what;
        });
        // GoogleTest evaluates the streamed part only when the check fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(messages.empty()) << c.what << ": " << messages.front();
        EXPECT_FALSE(StepOpen()) << c.what;
        // Without this check a dialog that stored nothing at all on OK would pass, since the old
        // value would then be kept as well.
        EXPECT_FALSE(SavedBytes() == before) << c.what << ": the other change was stored";
        // For "numbering step", 1500 is stored, 250 is typed into the distance field and OK is
        // clicked; the step must still read 1500, neither cut to a bound nor replaced by a
        // default.
        EXPECT_EQ(c.stored(score), c.value) << c.what;
    }
}

} // namespace
