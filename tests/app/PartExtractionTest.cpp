// "Extraction de parties" (Outils) on a score of violin and piano: the
// dialog is driven through its list and buttons, the part is written to
// the file chosen and opened in a new window. The part holds exactly the
// music of its staves, reopens and saves to the same bytes, and draws; the
// score it comes from is left byte for byte as it was, a part that cannot be
// written is reported with both documents intact.
#include "edit/structure/PartExtraction.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "PartBars.h"
#include "PartExtractingShell.h"
#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "app/TaskEstrazione.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DFinali.h"
#include "dialogs/commands/Estrai.h"
#include "dialogs/commands/StaffListLines.h"
#include "edit/ClipboardLists.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PartPages.h"
#include "midi/DMixer.h"
#include "midi/ExportMidi.h"
#include "midi/ImportTranscription.h"
#include "midi/MidiFileReader.h"
#include "midi/Mixer.h"
#include "midi/TimelineCheck.h"
#include "midi/ZunaPlay.h"
#include "model/graphics/Linea.h"
#include "model/graphics/QuadratoObj.h"
#include "model/marks/Endings.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MeasureStaffText.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/GenericNote.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/SoundPort.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/EndingsMarkEndingsRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/DocumentTemplate.h"
#include "port/Point.h"
#include "port/WRegion.h"
#include "resources/CommandIds.h"
#include "store/CurrentPoolScope.h"
#include "store/MemoryManager.h"
#include "support/GeneratedMidiFile.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/StaffMusic.h"
#include "support/TempoMarks.h"
#include "support/TieLinks.h"
#include "tools/insert/CodaInsertion.h"
#include <algorithm>
#include <map>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// The written score has 2 pages of 2 systems with 3 measures each, 12 measures in all. The
// expected counts below are computed from these constants, so changing one changes score and
// expectation together.
constexpr int kPages = 2;
constexpr int kPartExtractionTestSystemsPerPage = 2;
constexpr int kPartExtractionTestMeasuresPerSystem = 3;
constexpr int kViolinLine = 0; // list lines of the dialog
constexpr int kPianoLine = 1;
constexpr uint8_t kQuarter = 4;
constexpr uint8_t kHalf = 2;

// The position in the result is the staff index that ChordSpec::docStaff and PartCase::docStaves
// use: 0 for the violin, 1 and 2 for the piano. The vector holds plain pointers into the document,
// usable as long as that document is open.
std::vector<DocStaff*> DocStaves(Document* document) {
    std::vector<DocStaff*> staves;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(document))
        staves.push_back(staff);
    return staves;
}

// A file that cannot be opened gives an empty array, just as an empty file does. Two missing files
// would compare equal, so the tests check that a save succeeded before they compare what it wrote.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The document of a pool as a save writes it, the pool current meanwhile.
std::vector<uint8_t> PoolBytes(NewMemoryPool* pool) {
    // The result is built before the scope's destructor puts the earlier pool back, so the
    // caller's current pool is the same before and after, whichever document is asked about.
    CurrentPoolScope scope(pool);
    return SavedBytes();
}

class PartExtractionTest : public ShellFixture {
protected:
    // Writes the duo, opens it through the application and draws it once. A fatal failure here
    // skips the test body, so the tests use the view and the score without checking them again.
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        // Every measure has a different chord on each of the three staves.
        ASSERT_TRUE(WriteBuilderScoreOnPort(
            folder.filePath("duo.zun"), kPages, kPartExtractionTestSystemsPerPage,
            kPartExtractionTestMeasuresPerSystem, [](ScoreBuilder& built, GraphicPort* port) {
                // Counts measures across the systems, from 0 to 11, instead of starting again in
                // each system, so that the chords below differ over the whole score.
                int index = 0;
                for (int system = 0; system < kPages * kPartExtractionTestSystemsPerPage; ++system)
                    for (Measure* measure : built.MeasuresOf(system)) {
                        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
                            ChordSpec spec;
                            spec.docStaff = staff;
                            spec.x = 300;
                            // Quarter and half notes alternate from measure to measure and from
                            // staff to staff: in measure 0 the staves have quarter, half, quarter,
                            // in measure 1 half, quarter, half. A staff taken in place of another
                            // shows in the note values too.
                            spec.value = (index + staff) % 2 ? kHalf : kQuarter;
                            // Steps repeat after 7 measures and values after 2, so a staff's chord
                            // would come back only after 14 measures, more than the 12 there are.
                            // In measure 8 on staff 1 the steps are 8 % 7 - 2 = -1 and -1 + 4 = 3.
                            // Music moved to another measure or staff therefore fails the
                            // comparison.
                            spec.steps = {int16_t(index % 7 - 2 * staff), int16_t(index % 7 - 2 * staff + 4)};
                            built.Chord(port, measure, spec);
                        }
                        ++index;
                    }
            }));
        document = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("duo.zun")));
        ASSERT_NE(document, nullptr);
        view = document->ScoreView();
        ASSERT_NE(view, nullptr);
        // The view inherits a GetDocument from two bases. Qualified with WindowZuna it gives the
        // score itself; the one of ui::ScrollView gives the window's document, which is the one
        // that saves.
        score = view->WindowZuna::GetDocument();
        // The score is drawn once while the context is borrowed, so the snapshots the tests take
        // of its pool come from a score that has already been drawn.
        BorrowedDeviceContext bracket(*view);
        view->Redraw();
    }

    void TearDown() override {
        // The chooser is static and outlives the fixture. It is cleared before the shell goes, so
        // that a later test does not write its part to this test's path.
        TaskEstrazione::SetSavePathChooser(nullptr);
        ShellFixture::TearDown();
    }

    // Runs the menu command, selects the list lines and presses OK; the part
    // goes to `path`.
    bool ExtractThroughDialog(const std::vector<int>& lines, const QString& path) {
        // The lambda holds its own copy of the path, since it stays installed after this function
        // returns, until the next extraction replaces it or TearDown clears it.
        TaskEstrazione::SetSavePathChooser([path] { return path; });
        // The first lambda runs the command, which opens the dialog; the second works the dialog
        // while it is open. The result tells that the dialog ran, not that a part was written: it
        // is also true when the save fails. A failed ASSERT leaves just the lambda it stands in.
        return DriveModalDialog<DEstrai>([this] { ASSERT_TRUE(RunCommand(kCmdPartExtraction)); },
                                         [&](DEstrai& dialog) {
                                             auto* list = qobject_cast<QListWidget*>(
                                                 dialog.Item(DEstrai::kStaffList).Widget());
                                             ASSERT_NE(list, nullptr);
                                             // Two lines for three staves: the piano's pair is
                                             // offered as one choice. Checking the count first
                                             // also keeps the item lookups below within the list.
                                             ASSERT_EQ(list->count(), 2);
                                             EXPECT_EQ(list->item(kViolinLine)->text(), "Violon");
                                             for (int line : lines)
                                                 list->item(line)->setSelected(true);
                                             // OK is clicked after the lines are selected, because
                                             // the extraction takes the selection as it stands at
                                             // that moment.
                                             ClickItem(dialog, ui::kIdOk);
                                         });
    }

    // The directory and its files are deleted with the fixture object, after TearDown has closed
    // the shell that may still have the files open.
    QTemporaryDir folder;
    // These three point into what the application has opened; the fixture does not delete them.
    // They refer to the source score throughout, also after a part's window has become the current
    // one.
    CZunaWinDoc* document = nullptr;
    CZunaWinView* view = nullptr;
    Document* score = nullptr;
};

// Ties a line of the dialog to the staves that line stands for, so that a part can be compared
// with the matching staves of the score.
struct PartCase {
    const char* name;
    int line;
    std::vector<int> docStaves; // of the score, in the part's order
};

TEST_F(PartExtractionTest, EachInstrumentIsExtractedWithExactlyItsMusicReopensAndDraws) {
    const PartCase cases[] = {{"violin", kViolinLine, {0}}, {"piano", kPianoLine, {1, 2}}};
    for (const PartCase& part : cases) {
        SCOPED_TRACE(part.name);
        // The pass before left its part's window current. Without this the command would run on
        // the violin's part instead of the score.
        view->MakeCurrent();
        const std::vector<uint8_t> sourceBefore = PoolBytes(view->GetPool());
        // The application's list counts the windows' documents, and one extraction must add
        // exactly one to it: a part opened twice or not at all fails below.
        const size_t documentsBefore = app->m_pDocTemplate->Documents().size();
        const QString path = folder.filePath(QString(part.name) + ".zun");
        ASSERT_TRUE(ExtractThroughDialog({part.line}, path));

        // The source is as it was, byte for byte, and no pool is left over.
        EXPECT_EQ(PoolBytes(view->GetPool()), sourceBefore);
        // Fatal, because the next line takes the last document of the list for the part. Had none
        // been added, that would be the source score.
        ASSERT_EQ(app->m_pDocTemplate->Documents().size(), documentsBefore + 1);
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        CZunaWinView* partView = opened->ScoreView();
        ASSERT_NE(partView, nullptr);
        // The extraction leaves the part's window as the current one, which is why a test that
        // goes back to the score makes it current again first.
        EXPECT_EQ(WindowZuna::instance, partView);
        Document* extracted = partView->WindowZuna::GetDocument();

        // Exactly the music of the chosen staves, measure by measure, its
        // systems dealt from the top of its first page as a part's.
        std::vector<DocStaff*> chosen;
        for (int index : part.docStaves)
            chosen.push_back(DocStaves(score).at(size_t(index)));
        EXPECT_EQ(DocStaves(extracted).size(), part.docStaves.size());
        // Both sides are lists with one text per measure, so a missing or extra measure fails as
        // well as a wrong note. The staves go in the part's order on both sides: for the piano,
        // staves 0 and 1 of the part against 1 and 2 of the score.
        EXPECT_EQ(MusicOf(extracted, DocStaves(extracted)), MusicOf(score, chosen));
        // 2 * 2 * 3 = 12 measures. None is merged into a multi-measure rest here, because each
        // staff has a chord in each measure.
        EXPECT_EQ(int(DocumentMeasures(extracted).size()),
                  kPages * kPartExtractionTestSystemsPerPage * kPartExtractionTestMeasuresPerSystem);
        int pages = 0;
        for (Page* page : Children<DocumentPageRel>(extracted)) {
            (void)page;
            ++pages;
        }
        const int perPage = PartSystemsPerPage(extracted);
        const int systems = kPages * kPartExtractionTestSystemsPerPage;
        // A division rounded up: with 4 systems and 3 to a page, (4 + 2) / 3 = 2 pages; with 4 to
        // a page, (4 + 3) / 4 = 1. The score's own division into pages plays no part in it.
        EXPECT_EQ(pages, (systems + perPage - 1) / perPage);

        // The file holds the part as the window has it, and a reopened part
        // saves to the same bytes.
        const std::vector<uint8_t> shown = PoolBytes(partView->GetPool());
        // The array copies the bytes, and QByteArray compares lengths as well as contents, so a
        // file cut short is noticed.
        EXPECT_EQ(FileBytes(path),
                  QByteArray(reinterpret_cast<const char*>(shown.data()), int(shown.size())));
        const QString again = folder.filePath(QString(part.name) + "-again.zun");
        // The part's window holds its file: a copy of the file is read into a window of its own.
        const QString copy = folder.filePath(QString(part.name) + "-copy.zun");
        ASSERT_TRUE(QFile::copy(path, copy));
        auto* reopened = static_cast<CZunaWinDoc*>(app->OpenDocument(copy));
        ASSERT_NE(reopened, nullptr);
        // The save goes to a third name, so the part's file is still the one the extraction wrote
        // when the two are compared.
        EXPECT_TRUE(reopened->DoSave(again, true));
        EXPECT_EQ(FileBytes(path), FileBytes(again));

        // The part draws: its first page is kept as a picture.
        partView->resize(1000, 1300);
        // Scrolled to the origin, so that the picture shows the start of the part whatever place
        // the window opened at.
        partView->SetScrollState(0, 0);
        {
            // The inner block gives the device context back before the window is updated and its
            // surface is read for the picture.
            BorrowedDeviceContext bracket(*partView);
            partView->Redraw();
        }
        partView->UpdateNow();
        // Saving a picture does not create missing folders, so the folder is made first; mkpath
        // also succeeds when it is already there.
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(partView->GetSurface().Image().save(QString(ZUNA_TEST_ARTIFACTS) + "/part-extraction-" +
                                                        part.name + ".png"));
    }
    // The shell collects the program's messages. Neither extraction nor any of the reopenings may
    // have raised one.
    EXPECT_TRUE(messages.empty());
}

// The part as ExtractParts writes it is the file the program saves once it
// has read it back: nothing is lost or completed on the way.
TEST_F(PartExtractionTest, TheWrittenPartIsWhatAReloadSaves) {
    const QString path = folder.filePath("violin.zun");
    // The groups come in the order of the dialog's lines, so groups[0] is the violin. Here
    // ExtractParts is called directly, without the dialog, and no window opens the part until the
    // test does so.
    const std::vector<AllStaff*> groups = ListedStaffGroups(score);
    ASSERT_EQ(groups.size(), 2u);
    {
        BorrowedDeviceContext bracket(*view);
        // The converted path is a temporary that lasts to the end of this whole expression, hence
        // long enough for the call; a pointer kept from it for later would dangle.
        EXPECT_EQ(ExtractParts(view->GetPort(), view->GetPool(), {groups[0]}, path.toLocal8Bit().constData()),
                  SaveResult::Saved);
    }
    // ExtractParts must leave the score's pool current. Otherwise whatever the program does next
    // to its current document would go to another pool.
    EXPECT_EQ(MemoryManager::Instance()->CurrentPool(), view->GetPool());
    // The bytes are read before the program opens the file, so they are what the extraction wrote
    // and nothing a later save could have changed.
    const QByteArray written = FileBytes(path);
    auto* reopened = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(reopened, nullptr);
    const QString again = folder.filePath("violin-again.zun");
    EXPECT_TRUE(reopened->DoSave(again, true));
    EXPECT_EQ(written, FileBytes(again));
}

// The part of a soloed staff is written in solo mode, as its staves give it:
// the written file is what a reload saves, and the part plays what the score
// soloed. The piano's part, whose staves are not soloed, plays them all.
TEST_F(PartExtractionTest, APartTakesTheSoloModeOfItsOwnStaves) {
    Mixer::Open(view);
    ASSERT_NE(Mixer::Dialog(), nullptr);
    // A click, unlike setting the box's state, also runs what the mixer has attached to it, so the
    // solo goes the way a user's would.
    Mixer::Dialog()->Row(kViolinLine)->_soloBox->click();
    Mixer::Close();
    // The score itself is in solo mode from here on. The piano's case depends on it: its part must
    // come out with 0 although the score it comes from has 1, so a part that merely copied the
    // score's flag would fail.
    ASSERT_EQ(score->GetSoloFlag(), 1);
    const struct {
        const char* name;
        int line;
        uint8_t soloMode;
    } cases[] = {{"violin", kViolinLine, 1}, {"piano", kPianoLine, 0}};
    for (const auto& part : cases) {
        SCOPED_TRACE(part.name);
        // The reopened part of the pass before is the current window by now; the score is made
        // current again before its own pool and port are used.
        view->MakeCurrent();
        const QString path = folder.filePath(QString(part.name) + "-solo.zun");
        {
            BorrowedDeviceContext bracket(*view);
            ASSERT_EQ(ExtractParts(view->GetPort(), view->GetPool(),
                                   {ListedStaffGroups(score)[size_t(part.line)]},
                                   path.toLocal8Bit().constData()),
                      SaveResult::Saved);
        }
        const QByteArray written = FileBytes(path);
        auto* reopened = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(reopened, nullptr);
        Document* extracted = reopened->ScoreView()->WindowZuna::GetDocument();
        // Read from the reopened file, so this checks what was written and not a value that
        // existed in memory during the extraction.
        EXPECT_EQ(extracted->GetSoloFlag(), part.soloMode);
        const QString again = folder.filePath(QString(part.name) + "-solo-again.zun");
        EXPECT_TRUE(reopened->DoSave(again, true));
        // Equal bytes show that loading did not have to correct the solo mode: the file already
        // held the value that a save after loading writes.
        EXPECT_EQ(written, FileBytes(again));
    }
}

// The piano's part, written by the command, is the file that a copy of it,
// opened in a window of its own, drawn there and saved, gives: its brace
// was drawn before the part was written.
TEST_F(PartExtractionTest, APianoPartIsWrittenAsItsOpenedAndDrawnCopySaves) {
    const QString path = folder.filePath("piano.zun");
    ASSERT_TRUE(ExtractThroughDialog({kPianoLine}, path));
    const QString copy = folder.filePath("piano-copy.zun");
    // The part's own window has the file open, and opening it again would merely bring that window
    // forward. The copy is really read from disk.
    ASSERT_TRUE(QFile::copy(path, copy));
    CZunaWinView* copyView = OpenShownScore(copy);
    ASSERT_NE(copyView, nullptr);
    const QString again = folder.filePath("piano-again.zun");
    // The view's other GetDocument: the window's document, which has DoSave, and not the score
    // that WindowZuna::GetDocument returns.
    auto* copied = static_cast<CZunaWinDoc*>(copyView->ui::ScrollView::GetDocument());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->DoSave(again, true));
    // Had the part been written before its brace was drawn, the drawn copy would save other bytes
    // than the extraction did.
    EXPECT_EQ(FileBytes(path), FileBytes(again));
}

TEST_F(PartExtractionTest, APartThatCannotBeWrittenIsReportedAndChangesNothing) {
    const std::vector<uint8_t> sourceBefore = PoolBytes(view->GetPool());
    // The extraction builds the part in a pool of its own. Counting the pools before and after
    // shows whether a failed write has left that pool behind.
    const size_t pools = MemoryManager::Instance()->Pools().size();
    const size_t documents = app->m_pDocTemplate->Documents().size();
    // The folder does not exist, so the file cannot be created, whatever rights the user running
    // the test has.
    const QString path = folder.filePath("missing-folder/part.zun");
    // Both lines together ask for a single part of all three staves. The call is true although
    // nothing gets written, since it reports that the dialog ran.
    ASSERT_TRUE(ExtractThroughDialog({kViolinLine, kPianoLine}, path));
    ASSERT_EQ(messages.size(), 1u);
    // Searched for within the message, so that the rest of its wording is left open.
    EXPECT_NE(messages.front().find("Impossible d'enregistrer"), std::string::npos);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(app->m_pDocTemplate->Documents().size(), documents);
    EXPECT_EQ(MemoryManager::Instance()->Pools().size(), pools);
    // The failing path has to restore the current pool just as the successful one does, or the
    // next edit would not reach the score's pool.
    EXPECT_EQ(MemoryManager::Instance()->CurrentPool(), view->GetPool());
    EXPECT_EQ(PoolBytes(view->GetPool()), sourceBefore);
}

TEST_F(PartExtractionTest, OkWithoutAStaffIsRefusedAndCancelExtractsNothing) {
    const size_t documents = app->m_pDocTemplate->Documents().size();
    const QString path = folder.filePath("none.zun");
    // Set directly, not through ExtractThroughDialog, because that helper fixes which lines are
    // chosen and this test must choose none. With a path at hand, a part written by mistake would
    // show up as a file.
    TaskEstrazione::SetSavePathChooser([path] { return path; });
    bool stayedOpen = false;
    ASSERT_TRUE(DriveModalDialog<DEstrai>([this] { ASSERT_TRUE(RunCommand(kCmdPartExtraction)); },
                                          [&](DEstrai& dialog) {
                                              KeepDialogPicture(dialog, "part-extraction-dialog");
                                              ClickItem(dialog, ui::kIdOk);
                                              // Read straight after the click, while the dialog
                                              // object still exists, and carried out of the lambda
                                              // by reference for the check below.
                                              stayedOpen = dialog.isVisible();
                                          }));
    EXPECT_TRUE(stayedOpen);
    // Exactly one message, and fatal, because front() must not be called on an empty list.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front(), "Sélectionnez une ou plusieurs portées avant de cliquer sur OK");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(app->m_pDocTemplate->Documents().size(), documents);
}

// A cut still pending in the score is finished before the part is taken:
// the part has none of the cut music, the score can no longer undo the cut.
TEST_F(PartExtractionTest, APendingCutIsFinishedFirst) {
    Measure* first = DocumentMeasures(score).front();
    System* system = SystemMeasureRel::GetSystem(first);
    Page* page = view->GetPage();
    // The measure's left edge on the page: the page's margin plus the measure's distance from the
    // left edge of its system.
    const int32_t left = page->GetLeftMargin() + (first->GetLeft() - system->GetLeft());
    WRegion* area = view->GetPort()->NewRegion();
    // The rectangle stops one unit short of the measure's edges on both sides, so it stays within
    // this measure, and reaches from 1000 above the system's top to 2500 below it.
    Point topLeft{left + 1, system->GetTop() - 1000};
    Point bottomRight{left + first->GetWidth() - 1, system->GetTop() + 2500};
    view->GetPort()->RectRegion(area, &topLeft, &bottomRight);
    view->GetPort()->SetSelection(area);
    ASSERT_TRUE(RunCommand(kCmdEditCut));
    // Checks the starting point: unless the cut is still pending when the part is taken, the rest
    // of the test proves nothing.
    ASSERT_TRUE(ClipboardLists::Instance().pendingCut);

    const QString path = folder.filePath("violin.zun");
    ASSERT_TRUE(ExtractThroughDialog({kViolinLine}, path));
    // The extraction itself must have ended the pending cut, since no other command ran in
    // between.
    EXPECT_FALSE(ClipboardLists::Instance().pendingCut);
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    Document* extracted = opened->ScoreView()->WindowZuna::GetDocument();
    const std::vector<std::string> music = MusicOf(extracted, DocStaves(extracted));
    ASSERT_FALSE(music.empty());
    // MusicOf writes an opening parenthesis for a chord, so its absence from the first text means
    // that the cut measure reached the part without notes.
    EXPECT_EQ(music.front().find('('), std::string::npos) << music.front();
    // The score has lost the same music: the cut was carried out in it and not merely left out of
    // the part.
    EXPECT_EQ(music, MusicOf(score, {DocStaves(score).front()}));
    // The cut music went within the cut's step, which stays the score's to undo.
    view->MakeCurrent();
    // Asked with the score current again, since the extraction had made the part's window current.
    EXPECT_TRUE(app->EvaluateCommand(kCmdEditUndo).enabled);
}

// The example minuet (the piano alone) taken whole: its part is the piece.
TEST_F(PartExtractionTest, TheWholeMinuetIsItsOwnPart) {
    auto* minuet = static_cast<CZunaWinDoc*>(
        app->OpenDocument(QStringLiteral(ZUNA_SOURCE_DIR "/examples/minuet-in-g.zun")));
    ASSERT_NE(minuet, nullptr);
    CZunaWinView* minuetView = minuet->ScoreView();
    Document* piece = minuetView->WindowZuna::GetDocument();
    const std::vector<uint8_t> before = PoolBytes(minuetView->GetPool());
    const QString path = folder.filePath("minuet-part.zun");
    {
        BorrowedDeviceContext bracket(*minuetView);
        // All the groups of the score together, which for this piece is the piano alone, so the
        // part must be the whole piece.
        EXPECT_EQ(ExtractParts(minuetView->GetPort(), minuetView->GetPool(), ListedStaffGroups(piece),
                               path.toLocal8Bit().constData()),
                  SaveResult::Saved);
        // An empty choice of staves gives NoDocument. The path is the one just written and is
        // opened below, so a refused call must also leave an existing file there readable.
        EXPECT_EQ(
            ExtractParts(minuetView->GetPort(), minuetView->GetPool(), {}, path.toLocal8Bit().constData()),
            SaveResult::NoDocument);
    }
    // Compared after both calls, so the refused one is held to the same rule as the successful
    // one: the source stays as it was.
    EXPECT_EQ(PoolBytes(minuetView->GetPool()), before);
    auto* part = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(part, nullptr);
    Document* extracted = part->ScoreView()->WindowZuna::GetDocument();
    EXPECT_EQ(MusicOf(extracted, DocStaves(extracted)), MusicOf(piece, DocStaves(piece)));
    EXPECT_TRUE(messages.empty());
}

// Free graphic objects stay with the score: a part is the music alone.
TEST_F(PartExtractionTest, GraphicObjectsAreNotCarriedIntoThePart) {
    // Next() gives the first cell of the measure, or null if there is none, hence the check before
    // anything is linked to it.
    MeasureStaff* first = Children<MeasureMeasureStaffRel>(DocumentMeasures(score).front()).Next();
    ASSERT_NE(first, nullptr);
    {
        BorrowedDeviceContext bracket(*view);
        CurrentPoolScope scope(view->GetPool());
        // The two objects are created and linked while the score's pool is current and an edit is
        // open. EndEdit closes the edit before the snapshot below is taken.
        MemoryManager::Instance()->BeginEdit();
        MeasureStaffMeasStaffSymRel::InsertOrdered(
            first, new Linea(100, 0, 600, 2000, AcquireFontSymbol(view->GetPort(), score, Linea::kGlyphName),
                             Linea::kPlain));
        MeasureStaffMeasStaffSymRel::InsertOrdered(first, new QuadratoObj(200, 1000, 800, 3000, 0));
        MemoryManager::Instance()->EndEdit();
    }
    // Taken after the insertion, so the comparison that follows also shows that the line and the
    // rectangle stay in the score.
    const std::vector<uint8_t> before = PoolBytes(view->GetPool());
    // Both lines are chosen, so the cell holding the objects is among the staves extracted;
    // leaving its staff out cannot explain their absence.
    ASSERT_TRUE(ExtractThroughDialog({kViolinLine, kPianoLine}, folder.filePath("all.zun")));
    EXPECT_EQ(PoolBytes(view->GetPool()), before);
    auto* part = static_cast<CZunaWinDoc*>(app->OpenDocument(folder.filePath("all.zun")));
    ASSERT_NE(part, nullptr);
    Document* extracted = part->ScoreView()->WindowZuna::GetDocument();
    int graphics = 0;
    // Looks through each cell of each measure, not just the first one, so an object carried over
    // to another place is counted too. Testing for the base class GraphicObj keeps the count
    // independent of the kind of object.
    for (Measure* measure : DocumentMeasures(extracted))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                graphics += dynamic_cast<GraphicObj*>(symbol) != nullptr;
    EXPECT_EQ(graphics, 0);
    // Guards against the opposite mistake, music dropped along with the graphic objects.
    EXPECT_EQ(MusicOf(extracted, DocStaves(extracted)), MusicOf(score, DocStaves(score)));
    EXPECT_TRUE(messages.empty());
}

// Every chord symbol of the document has a stem, every stem a note.
void ExpectChordSymbolsWhole(Document* document) {
    // Used after stems shared between staves have been split: taking away another staff's notes
    // could leave a stem without a note or a chord symbol without a stem. The checks do not stop
    // at the first failure, so one run names each bad measure.
    for (Measure* measure : DocumentMeasures(document))
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
            auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
            if (!chordSymbol) continue;
            int stems = 0;
            for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
                ++stems;
                EXPECT_NE(Children<StemNoteRel>(stem).Next(), nullptr) << "measure " << measure->GetNumber();
            }
            // Needed besides the loop above, whose checks never run for a chord symbol that has no
            // stem at all.
            EXPECT_GT(stems, 0) << "measure " << measure->GetNumber();
        }
}

// The multi-measure rests of the document, as their measure counts.
std::vector<int32_t> MultiRests(Document* document) {
    // Ordinary measures add nothing, so {3} means exactly one rest, of three measures, and not for
    // instance three rests of one.
    std::vector<int32_t> counts;
    for (Measure* measure : DocumentMeasures(document))
        if (auto* rest = dynamic_cast<MultiMeasure*>(measure)) counts.push_back(rest->GetMeasureCount());
    return counts;
}

// A chord of the violin whose stem also holds a note of the piano: each
// part keeps the notes of its own staves on a stem of its own. The empty
// measures after it are shown as one multi-measure rest in the part opened,
// and a part taken from that part keeps the rest as it is.
TEST_F(PartExtractionTest, SharedStemsAreSplitAndEmptyMeasuresRest) {
    const QString scorePath = folder.filePath("shared.zun");
    // Four measures with a chord in the first alone. The stem carries step 4 on the violin's staff
    // and, through crossStaff, step 2 on staff 1, the piano's upper one. Measures 2 to 4 stay
    // empty on all staves and become the rest of three.
    ASSERT_TRUE(WriteBuilderScoreOnPort(scorePath, 1, 1, 4, [](ScoreBuilder& built, GraphicPort* port) {
        ChordSpec spec;
        spec.steps = {4};
        spec.crossStaff = 1;
        spec.crossSteps = {2};
        built.Chord(port, built.MeasuresOf(0).front(), spec);
    }));
    auto* shared = static_cast<CZunaWinDoc*>(app->OpenDocument(scorePath));
    ASSERT_NE(shared, nullptr);
    CZunaWinView* sharedView = shared->ScoreView();
    Document* source = sharedView->WindowZuna::GetDocument();
    TaskEstrazione::SetSavePathChooser(nullptr);
    for (const PartCase& part :
         {PartCase{"violin", kViolinLine, {0}}, PartCase{"piano", kPianoLine, {1, 2}}}) {
        SCOPED_TRACE(part.name);
        sharedView->MakeCurrent();
        const QString path = folder.filePath(QString("shared-") + part.name + ".zun");
        ASSERT_TRUE(ExtractThroughDialog({part.line}, path));
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        CZunaWinView* partView = opened->ScoreView();
        Document* extracted = partView->WindowZuna::GetDocument();
        std::vector<DocStaff*> chosen;
        for (int index : part.docStaves)
            chosen.push_back(DocStaves(source).at(size_t(index)));
        // Checks the starting point for both instruments: in the score, the first measure must
        // show a chord on the chosen staves, or a part without one would pass the comparison
        // below.
        ASSERT_NE(MusicOf(source, chosen).front().find('('), std::string::npos)
            << "the stem reaches the part";
        ExpectChordSymbolsWhole(extracted);
        // Just the first measures are compared. The score has four measures and the part two, the
        // chord's and the rest, so the whole lists cannot be equal.
        EXPECT_EQ(MusicOf(extracted, DocStaves(extracted)).front(), MusicOf(source, chosen).front());
        EXPECT_EQ(MultiRests(extracted), std::vector<int32_t>{3});
        // The file holds the part with its rest.
        const std::vector<uint8_t> shown = PoolBytes(partView->GetPool());
        EXPECT_EQ(FileBytes(path),
                  QByteArray(reinterpret_cast<const char*>(shown.data()), int(shown.size())));

        // Taken again whole from the part, the rest stays one rest of three
        // and the chord stays.
        const QString again = folder.filePath(QString("shared-again-") + part.name + ".zun");
        {
            // Extracts directly from the part, whose measures are already merged. The three
            // measures must neither be spread out again nor counted as one when the rests are
            // shown together.
            BorrowedDeviceContext bracket(*partView);
            ASSERT_EQ(ExtractParts(partView->GetPort(), partView->GetPool(), ListedStaffGroups(extracted),
                                   again.toLocal8Bit().constData()),
                      SaveResult::Saved);
        }
        auto* reopened = static_cast<CZunaWinDoc*>(app->OpenDocument(again));
        ASSERT_NE(reopened, nullptr);
        Document* second = reopened->ScoreView()->WindowZuna::GetDocument();
        EXPECT_EQ(MultiRests(second), std::vector<int32_t>{3});
        // Here the whole lists can be compared, since both parts have the rest in the same form.
        EXPECT_EQ(MusicOf(second, DocStaves(second)), MusicOf(extracted, DocStaves(extracted)));
    }
    EXPECT_TRUE(messages.empty());
}

// The pool that was current before a scope is current again after it, also
// when scopes nest and when the inner one names the outer's pool.
TEST_F(PartExtractionTest, PoolScopesNestAndRestore) {
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* outer = manager->CurrentPool();
    NewMemoryPool* other = manager->NewPool(0);
    // Sets the starting point explicitly, whichever pool NewPool has left current.
    manager->SetCurrentPool(outer);
    {
        CurrentPoolScope first(other);
        EXPECT_EQ(manager->CurrentPool(), other);
        {
            // Names the pool that was current before the outer scope. On leaving, the scope must
            // go back to the pool it found, `other`; one that went back to the first pool would
            // fail the check after this block.
            CurrentPoolScope second(outer);
            EXPECT_EQ(manager->CurrentPool(), outer);
        }
        EXPECT_EQ(manager->CurrentPool(), other);
    }
    EXPECT_EQ(manager->CurrentPool(), outer);
    // By now the scopes are gone and `other` is no longer current, so no scope will later restore
    // a deleted pool.
    manager->DeletePool(other);
    manager->SetCurrentPool(outer);
}

} // namespace

// Handles are switched on before the extraction, so the part's window has to show them while it
// opens, as soon as its score is there.
TEST_F(PartExtractionTest, APartOpensWhileHandlesAreShown) {
    // The part's window shows the handle kinds switched on, as every window does.
    ASSERT_TRUE(RunCommand(kCmdHandlesStems));
    ASSERT_TRUE(ExtractThroughDialog({kViolinLine}, folder.filePath("violin.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    ASSERT_NE(opened->ScoreView(), nullptr);
    // Shows that the opening ran to its end: the part's window has become the current one.
    EXPECT_EQ(WindowZuna::instance, opened->ScoreView());
    // Handles are switched on for all windows and not for this score alone, so they are hidden
    // again before the test ends.
    ASSERT_TRUE(RunCommand(kCmdHideHandles));
}

namespace {

// Unlike the fixture above, this one opens no score. Its tests write or import their own and
// compare parts by their timeline, that is by what would be heard, and not by the written notes.
class PartExtractionSoundTest : public PartExtractingShell {
protected:
    QTemporaryDir folder;
};

// The timeline of one staff, as the part numbers it (staff 1), sorted.
std::vector<std::string> StaffSound(const std::vector<std::string>& dump, int staff) {
    std::vector<std::string> lines;
    // The spaces on both sides keep staff 1 from matching staff 12.
    const std::string tag = " staff " + std::to_string(staff) + " ";
    // A copy of the line, since its staff number is rewritten: for staff 3, " staff 3 " becomes "
    // staff 1 ". A staff can then be compared with one that has another number in the other
    // document.
    for (std::string line : dump) {
        const size_t at = line.find(tag);
        if (at == std::string::npos) continue;
        line.replace(at, tag.size(), " staff 1 ");
        lines.push_back(line);
    }
    // Sorted because the staves' events may be interleaved differently in a score and in a part;
    // the comparison is about which events there are. A staff that is not in the dump gives an
    // empty list, which equals another empty list.
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(PartExtractionSoundTest, EachStaffOfAnImportedPerformanceSoundsAsInTheScore) {
    const generated_midi::Bytes bytes = generated_midi::GeneratedMidiFile(3, 90, 3, 4);
    const QString midi = folder.filePath("jeu.mid");
    {
        QFile file(midi);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed at the end of this block, so its bytes are all on disk before the
        // import reads it.
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    ImportSettings settings;
    settings.tupletsOn = true;
    ASSERT_TRUE(TaskImport::ImportPath(midi, settings));
    // A checked cast, because the current window is known just as a WindowZuna; null here means
    // that the import opened no score view.
    auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(view, nullptr);
    Document* score = view->WindowZuna::GetDocument();
    const std::vector<std::string> sound = TimelineCheck::Dump(score);
    // The score must be faultless to begin with, so that a fault found later in a part comes from
    // the extraction.
    ASSERT_TRUE(TimelineCheck::Faults(score).empty());
    // A lambda called on the spot: the pool is current just for the save, and the scope ends
    // before the loop starts.
    const std::vector<uint8_t> before = [&] {
        CurrentPoolScope scope(view->GetPool());
        return SavedBytes();
    }();
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        view->MakeCurrent();
        const QString path = folder.filePath(QString("part%1.zun").arg(line));
        ASSERT_TRUE(Extract(line, path));
        {
            // Checked in each pass, so a change to the score is reported with the part that caused
            // it, under the trace of its line.
            CurrentPoolScope scope(view->GetPool());
            EXPECT_EQ(SavedBytes(), before);
        }
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        CZunaWinView* partView = opened->ScoreView();
        ASSERT_NE(partView, nullptr);
        Document* part = partView->WindowZuna::GetDocument();
        EXPECT_EQ(DocumentCheck::FirstFault(*partView->GetPool()), nullptr);
        const std::vector<std::string> faults = TimelineCheck::Faults(part);
        // The first fault is printed, with a guard, because front() must not be called on an empty
        // list.
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
        // Without this, a staff missing from the dump would compare as an empty list and could
        // pass without a single note.
        ASSERT_FALSE(StaffSound(sound, line + 1).empty());
        EXPECT_EQ(StaffSound(TimelineCheck::Dump(part), 1), StaffSound(sound, line + 1));
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A violin and a piano over two systems: clefs, a key change and a clef
// change of the violin, ties across the bar line and across the system
// break, a hairpin and an ending over the break. Each part sounds as its
// staves did in the score.
TEST_F(PartExtractionSoundTest, KeysClefsAndTiesOverTheBreakSoundAsInTheScore) {
    constexpr uint8_t kBassClef = 2;
    const QString path = folder.filePath("duo.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 2, 2, [&](ScoreBuilder& built, GraphicPort* port) {
        // A copy, since the second system's measures are appended to it. The indices then run over
        // the break: 0 and 1 in the first system, 2 and 3 in the second.
        std::vector<Measure*> at = built.MeasuresOf(0);
        for (Measure* m : built.MeasuresOf(1))
            at.push_back(m);
        for (int staff = 0; staff < 3; ++staff)
            for (int system = 0; system < 2; ++system)
                built.Clef(port, built.MeasuresOf(system).front(), staff,
                           staff == 2 ? kBassClef : ClafKinds::kTreble);
        // The violin's key changes at the first measure of the second system, and its clef changes
        // one measure later. Its notes there sound right in the part only if both changes are
        // carried over.
        built.Key(port, at[0], 0, ClafKinds::kTreble, 2);
        built.Key(port, at[2], 0, ClafKinds::kTreble, -3);
        built.Clef(port, at[3], 0, kBassClef);
        // Takes the measure as an index into `at` and returns the chord symbol, because the ties
        // below need its note.
        auto chord = [&](int m, int staff, int32_t x, uint8_t value, int16_t step) {
            ChordSpec spec;
            spec.docStaff = staff;
            spec.x = x;
            spec.value = value;
            spec.steps = {step};
            return built.Chord(port, at[size_t(m)], spec);
        };
        // Every chord built here has one note, so the first note of the first stem is the one to
        // tie.
        auto first = [](ChordSymbol* symbol) { return symbol->FirstStem()->FirstNote(); };
        for (int staff = 0; staff < 3; ++staff) {
            // Four quarters fill the first measure, and two halves each of the following ones, so
            // the measures last equally long on all three staves.
            chord(0, staff, 100, 4, 4);
            chord(0, staff, 350, 4, 5);
            chord(0, staff, 600, 4, 6);
            ChordSymbol* over = chord(0, staff, 850, 4, 3);
            // A tie joins two notes of the same step: 3 on either side of the bar line here, 5 on
            // either side of the system break below.
            LinkTie(first(over), first(chord(1, staff, 100, 2, 3)));
            ChordSymbol* beforeBreak = chord(1, staff, 600, 2, 5);
            LinkTie(first(beforeBreak), first(chord(2, staff, 100, 2, 5)));
            chord(2, staff, 600, 2, 6);
            chord(3, staff, 100, 2, 5);
            chord(3, staff, 600, 2, 2);
        }
        // There is one hairpin, with one mark in each measure it reaches. Its marks stand in
        // measures 1 and 2, on either side of the break, so both must find the same hairpin again
        // in the part.
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 300, 6500, 700, 5500);
        for (int m : {1, 2}) {
            auto* mark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(built.MeasureStaffAt(at[size_t(m)], 0), mark);
            HairpinMarkHairpinRel::Link(hairpin, mark);
        }
        Endings* ending = nullptr;
        Endings::ApplyText(port, at[1], at[2], "1.", &ending);
        // Comes last, once notes, ties, clefs and keys are in place, so that the saved timeline
        // takes account of all of them.
        TimelineCheck::Rebuild(built.GetDocument());
    }));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    CZunaWinView* view = document->ScoreView();
    Document* score = view->WindowZuna::GetDocument();
    ASSERT_TRUE(TimelineCheck::Faults(score).empty()) << TimelineCheck::Faults(score).front();
    const std::vector<std::string> sound = TimelineCheck::Dump(score);
    const std::vector<uint8_t> before = [&] {
        CurrentPoolScope scope(view->GetPool());
        return SavedBytes();
    }();
    const struct {
        int line;
        std::vector<int> staves;
    } parts[] = {{0, {1}}, {1, {2, 3}}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.line);
        view->MakeCurrent();
        const QString partPath = folder.filePath(QString("part%1.zun").arg(part.line));
        ASSERT_TRUE(Extract(part.line, partPath));
        {
            CurrentPoolScope scope(view->GetPool());
            EXPECT_EQ(SavedBytes(), before);
        }
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        CZunaWinView* partView = opened->ScoreView();
        ASSERT_NE(partView, nullptr);
        Document* extracted = partView->WindowZuna::GetDocument();
        EXPECT_EQ(DocumentCheck::FirstFault(*partView->GetPool()), nullptr);
        const std::vector<std::string> faults = TimelineCheck::Faults(extracted);
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front());
        const std::vector<std::string> heard = TimelineCheck::Dump(extracted);
        // The part numbers its staves anew from 1, so for the piano its staff 1 is compared with
        // the score's 2, and its staff 2 with the score's 3.
        for (size_t i = 0; i < part.staves.size(); ++i)
            EXPECT_EQ(StaffSound(heard, int(i) + 1), StaffSound(sound, part.staves[i]));
        CurrentPoolScope scope(partView->GetPool());
        const std::vector<uint8_t> bytes = SavedBytes();
        // The part's bytes are read back and saved again without a further window; equal bytes
        // mean that the file loses nothing on the way.
        EXPECT_EQ(ReopenedBytes(bytes), bytes);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A score from a file whose extraction preferences leave the miscellaneous
// symbols out of parts: a clef change of the violin still reaches the part,
// since without it the notes after it would sound under the opening clef.
TEST_F(PartExtractionSoundTest, AClefChangeReachesThePartWhenSymbolsAreLeftOut) {
    constexpr uint8_t kBassClef = 2;
    // The change stands between the chords at x 200 and x 700, so the first chord sounds under the
    // treble clef and the later ones under the bass clef.
    constexpr int32_t kClefChangeX = 500;
    constexpr int32_t kClefChangeSize = 80;
    // The ten flags of the extraction record start at byte 24 of its record.
    constexpr size_t kExtractionFlagsOffset = 24;
    const QString path = folder.filePath("clefchange.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 2, [&](ScoreBuilder& built, GraphicPort* port) {
        const std::vector<Measure*>& at = built.MeasuresOf(0);
        built.Clef(port, at[0], 0, ClafKinds::kTreble);
        MeasureStaffMeasStaffSymRel::NewMovingClaf(
            built.MeasureStaffAt(at[0], 0),
            AcquireFontSymbol(port, built.GetDocument(), ClafKinds::GlyphName(kBassClef)), kBassClef, 0,
            kClefChangeSize, kClefChangeX, ClafKinds::Y(kBassClef));
        for (int32_t x : {200, 700}) {
            ChordSpec spec;
            spec.x = x;
            spec.steps = {3};
            built.Chord(port, at[0], spec);
        }
        ChordSpec later;
        later.steps = {4};
        built.Chord(port, at[1], later);
        auto* record = DocumentPreferencesRel::Get<ExtractionPref>(built.GetDocument());
        // Clears the flag in the record's raw bytes, at 24 plus the flag's index. This depends on
        // how the record is laid out, so a change to its fields has to be followed by the offset
        // above.
        reinterpret_cast<uint8_t*>(record)[kExtractionFlagsOffset + ExtractionPref::kSymbolFlag] = 0;
        TimelineCheck::Rebuild(built.GetDocument());
    }));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    CZunaWinView* view = document->ScoreView();
    Document* score = view->WindowZuna::GetDocument();
    ASSERT_TRUE(TimelineCheck::Faults(score).empty()) << TimelineCheck::Faults(score).front();
    // The score's sound is noted before the extraction. It includes the clef change, which the
    // preference concerns in parts and not in the score.
    const std::vector<std::string> sound = TimelineCheck::Dump(score);
    view->MakeCurrent();
    ASSERT_TRUE(Extract(0, folder.filePath("violon.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    CZunaWinView* partView = opened->ScoreView();
    Document* part = partView->WindowZuna::GetDocument();
    EXPECT_EQ(DocumentCheck::FirstFault(*partView->GetPool()), nullptr);
    ASSERT_FALSE(StaffSound(sound, 1).empty());
    // Without the clef change, the chord at x 700 and the one in the second measure would have
    // other pitches in the part, and their timeline entries would differ.
    EXPECT_EQ(StaffSound(TimelineCheck::Dump(part), 1), StaffSound(sound, 1));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The violin rests from its second measure on, a text standing in its third
// and an ending over its fourth: showing the rests as multi-measure rests
// keeps the text and the ending in the part.
TEST_F(PartExtractionSoundTest, RestsShownTogetherKeepTheTextAndTheEndingAmongThem) {
    const QString path = folder.filePath("tacet.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 4, [](ScoreBuilder& built, GraphicPort* port) {
        const std::vector<Measure*>& at = built.MeasuresOf(0);
        // The piano plays in all four measures, so none is empty in the score. The silent measures
        // arise just from leaving the piano out of the part.
        ChordSpec piano;
        piano.docStaff = 1;
        for (Measure* measure : at)
            built.Chord(port, measure, piano);
        built.Chord(port, at[0], ChordSpec{});
        // The text belongs to the violin's cell of the third measure, whereas the ending is
        // attached to the measure itself. The two hang from different parents, and merging silent
        // measures could lose either one.
        MeasureStaffMeasStaffSymRel::InsertOrdered(
            built.MeasureStaffAt(at[2], 0),
            new MeasureStaffText(
                new GenericText(
                    DocumentFontRel::AcquireFont(port, built.GetDocument(), "Courier New", 120, 0), "tacet"),
                100, 7000));
        Endings::ApplyText(port, at[3], at[3], "1.");
    }));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    document->ScoreView()->MakeCurrent();
    ASSERT_TRUE(Extract(0, folder.filePath("violon.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    Document* part = opened->ScoreView()->WindowZuna::GetDocument();
    int texts = 0;
    int endings = 0;
    // Counts the marks on the measures and the texts in the cells separately. The expected count
    // of exactly one also catches a text or an ending copied into several measures.
    for (Measure* measure : DocumentMeasures(part)) {
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
            endings += dynamic_cast<MarkEndings*>(symbol) != nullptr;
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                texts += dynamic_cast<MeasureStaffText*>(symbol) != nullptr;
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(DocumentCheck::FirstFault(*opened->ScoreView()->GetPool()), nullptr);
}

// The strikes a port is sent: clock unit and channel.
class StrikesInPartExtractionTest : public SoundPort {
public:
    // A strike is a note with a velocity other than 0; velocity 0 marks its end and is skipped.
    // The call carries no time, so the strike is filed under `now`.
    void SendNote(int16_t, uint8_t channel, uint8_t, uint8_t velocity) override {
        if (velocity != 0) strikes[channel].push_back(now);
    }
    // Set by the test before each tick of the player; a value left standing would date the strikes
    // one tick early.
    int32_t now = 0;
    // Keyed by channel, so the metronome's clicks can be told from the notes. Within a channel the
    // times stand in the order they were sent.
    std::map<int, std::vector<int32_t>> strikes;
};

// A violin that rests from measure 2 to 5 gets a part with one multi-measure
// rest there; played and exported, the part's note of measure 6 still comes
// five measures after its first note, and the metronome beats every beat of
// the rest.
TEST_F(PartExtractionSoundTest, AMultiMeasureRestLastsAsLongAsTheMeasuresItStandsFor) {
    const QString path = folder.filePath("pause.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, 1, 6, [](ScoreBuilder& built, GraphicPort* port) {
        const std::vector<Measure*>& at = built.MeasuresOf(0);
        // The piano plays in all six measures and the violin in the first and last, so the part is
        // silent from measure 2 to 5.
        ChordSpec piano;
        piano.docStaff = 1;
        for (Measure* measure : at)
            built.Chord(port, measure, piano);
        built.Chord(port, at.front(), ChordSpec{});
        built.Chord(port, at.back(), ChordSpec{});
    }));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    document->ScoreView()->MakeCurrent();
    ASSERT_TRUE(Extract(0, folder.filePath("violon.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    Document* part = opened->ScoreView()->WindowZuna::GetDocument();
    std::vector<int32_t> counts;
    for (Measure* measure : DocumentMeasures(part)) {
        auto* rest = dynamic_cast<MultiMeasure*>(measure);
        // An ordinary measure counts as 1, so the list adds up to the bars of the score: 1 + 4 + 1
        // = 6.
        counts.push_back(rest ? rest->GetMeasureCount() : 1);
    }
    ASSERT_EQ(counts, (std::vector<int32_t>{1, 4, 1}));
    constexpr int32_t kBeat = ZunaPlay::kResolution;
    constexpr int32_t kBeatsInPart = 6 * 4;
    // Measure 6 begins after five measures of four beats, on beat 20 counted from 0. Were the rest
    // played as one measure, the note would come on beat 8.
    constexpr int32_t kBeatOfLastNote = 5 * 4;

    ExportMidi exported(part, ExportMidi::kDivision);
    exported.BeginFile();
    exported.WritePartTracks();
    MidiFileData file;
    ASSERT_EQ(MidiFileReader::Read(exported.Bytes(), file), MidiFileError::None);
    std::vector<int64_t> onsets;
    for (const MidiFileTrack& track : file.tracks)
        for (const MidiFileEvent& event : track.events)
            if ((event.status & 0xF0) == 0x90 && event.data2 > 0) onsets.push_back(event.tick);
    // The first note at tick 0 and the second 20 beats later, in ticks of the file's own division.
    EXPECT_EQ(onsets, (std::vector<int64_t>{0, kBeatOfLastNote * ExportMidi::kDivision}));

    SetPrefMetronomeOn(1);
    SetPrefMetronomePort(-1);
    // Without a count-in, the first click falls together with the first note, which is where the
    // expected list of clicks begins.
    SetPrefCountInMeasures(0);
    StrikesInPartExtractionTest port;
    ZunaPlay player;
    player.Prepare(part, &port, nullptr, ZunaPlay::kResolution);
    player.Start(0, DocumentMeasures(part).front());
    // Plays the clock by hand, one unit at a time, with no waiting. The limit is twice the part's
    // length, so a player that does not finish ends the loop and fails the check after it.
    for (int32_t time = 1; time < 2 * kBeatsInPart * kBeat && !player.Finished(); ++time) {
        port.now = time;
        player.Tick(time);
    }
    EXPECT_TRUE(player.Finished());
    // Every beat clicks up to the last note, where the playback ends.
    std::vector<int32_t> clicks;
    // The last beat is included, so there are 21 clicks, for beats 0 to 20. Beats 4 to 19 lie in
    // the rest, where one skipped beat would make the lists differ.
    for (int32_t beat = 0; beat <= kBeatOfLastNote; ++beat)
        clicks.push_back(ZunaPlay::kLeadIn + beat * kBeat);
    EXPECT_EQ(port.strikes[GetPrefMetronomeChannel()], clicks);
    std::vector<int32_t> notes;
    // What is not on the metronome's channel is a note of the part: two are expected, one at the
    // lead-in and one 20 beats after it.
    for (const auto& [channel, times] : port.strikes)
        if (channel != GetPrefMetronomeChannel()) notes.insert(notes.end(), times.begin(), times.end());
    EXPECT_EQ(notes, (std::vector<int32_t>{ZunaPlay::kLeadIn, ZunaPlay::kLeadIn + kBeatOfLastNote * kBeat}));
}

// A violin that plays in the first measure only, a piano that plays in every
// one of eight, and one marking on the fourth measure: in the violin's part
// the marked measure stands alone between the rests before and after it, so
// that the marking keeps its own bar. A new key or meter is the one marking
// that opens a rest: the part shows it at the start of the rest of five bars.
TEST_F(PartExtractionSoundTest, AMarkedMeasureNeitherStartsNorJoinsAMultiMeasureRest) {
    constexpr int kMeasures = 8;
    constexpr uint8_t kBassClef = 2;
    constexpr int16_t kCodaType = 1;
    constexpr int16_t kChangedTempo = 90;
    constexpr int32_t kClefChangeX = 500;
    constexpr uint8_t kClefChangeSize = 80;
    using Mark = std::function<void(ScoreBuilder&, GraphicPort*, Measure*)>;
    // Each case puts one marking on measure 4 and gives the part as RestsAndEndings reads it. "1
    // 2x2 4 5x4" is measure 1, a rest over 2 and 3, measure 4 alone, and a rest over 5 to 8. In "1
    // 2x2 4x5" measure 4 opens the second rest, which then covers 4 to 8.
    const struct {
        const char* name;
        Mark mark;
        const char* part;
    } cases[] = {
        {"an ending",
         [](ScoreBuilder&, GraphicPort* port, Measure* m) { Endings::ApplyText(port, m, m, "1."); },
         "1 2x2 4[1.] 5x4"},
        {"a coda",
         [](ScoreBuilder& built, GraphicPort* port, Measure* m) {
             // The coda is placed by full coordinates, so the page and the system are looked up
             // from the measure, upwards.
             System* system = SystemMeasureRel::GetSystem(m);
             CodaInsertion::PlaceCodaText(
                 port, nullptr, MeasureCrd(built.GetDocument(), PageSystemRel::GetPage(system), system, m),
                 kCodaType);
         },
         "1 2x2 4 5x4"},
        {"a tempo mark",
         [](ScoreBuilder& built, GraphicPort* port, Measure* m) {
             AddTempoMark(port, built.GetDocument(), m, kChangedTempo);
         },
         "1 2x2 4 5x4"},
        {"a text",
         [](ScoreBuilder& built, GraphicPort* port, Measure* m) {
             MeasureStaffMeasStaffSymRel::InsertOrdered(
                 built.MeasureStaffAt(m, 0),
                 new MeasureStaffText(new GenericText(DocumentFontRel::AcquireFont(port, built.GetDocument(),
                                                                                   "Courier New", 120, 0),
                                                      "solo"),
                                      100, 7000));
         },
         "1 2x2 4 5x4"},
        {"a key change",
         [](ScoreBuilder& built, GraphicPort* port, Measure* m) {
             built.Key(port, m, 0, ClafKinds::kTreble, 2);
         },
         "1 2x2 4x5"},
        {"a time change",
         [](ScoreBuilder& built, GraphicPort* port, Measure* m) {
             // A time change goes on all three staves, as the meter holds for the whole measure;
             // the key change above is put on the violin's staff alone.
             for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
                 built.Time(port, m, staff, 3, 4);
         },
         "1 2x2 4x5"},
        {"a clef change",
         [](ScoreBuilder& built, GraphicPort* port, Measure* m) {
             // At x 500 the clef changes inside the measure and not at its start. Unlike a key or
             // time change, it therefore cannot stand at the head of a rest, and the measure stays
             // alone.
             MeasureStaffMeasStaffSymRel::NewMovingClaf(
                 built.MeasureStaffAt(m, 0),
                 AcquireFontSymbol(port, built.GetDocument(), ClafKinds::GlyphName(kBassClef)), kBassClef, 0,
                 kClefChangeSize, kClefChangeX, ClafKinds::Y(kBassClef));
         },
         "1 2x2 4 5x4"},
    };
    // Gives each case files of its own. The windows of earlier cases stay open, and a name used
    // again would bring an old window forward instead of reading the new file.
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString("marked%1.zun").arg(index));
        const QString partPath = folder.filePath(QString("marked%1-violon.zun").arg(index++));
        ASSERT_TRUE(
            WriteBuilderScoreOnPort(path, 1, 1, kMeasures, [&](ScoreBuilder& built, GraphicPort* port) {
                const std::vector<Measure*>& at = built.MeasuresOf(0);
                ChordSpec piano;
                piano.docStaff = 1;
                for (Measure* measure : at)
                    built.Chord(port, measure, piano);
                built.Chord(port, at.front(), ChordSpec{});
                // The fourth measure, counted from 0. The violin is silent there in all the cases,
                // so the marking is the one thing that keeps the measure out of the rest before
                // it.
                c.mark(built, port, at.at(3));
                // Run after the marking is in place, since a new tempo or meter changes the times
                // of what follows.
                TimelineCheck::Rebuild(built.GetDocument());
            }));
        auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
        ASSERT_NE(document, nullptr);
        document->ScoreView()->MakeCurrent();
        ASSERT_TRUE(Extract(0, partPath));
        auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
        Document* part = opened->ScoreView()->WindowZuna::GetDocument();
        EXPECT_EQ(RestsAndEndings(part), c.part);
        EXPECT_EQ(DocumentCheck::FirstFault(*opened->ScoreView()->GetPool()), nullptr);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Endings "1." over measures 3 and 4, "2." over 5 and "3." over 12; the
// violin plays in measure 3 only. Its part shows each ending over its own
// bars, the rests between them counted out; "4." put over measure 9 of the
// part with "Terminaisons" splits the rest around it.
TEST_F(PartExtractionSoundTest, EachEndingOfAPartStandsOverItsOwnBars) {
    constexpr int kSystems = 3;
    constexpr int kMeasuresPerSystem = 4;
    const QString path = folder.filePath("voltas.zun");
    ASSERT_TRUE(WriteBuilderScoreOnPort(path, 1, kSystems, kMeasuresPerSystem,
                                        [](ScoreBuilder& built, GraphicPort* port) {
                                            // Collected over the three systems, so index 11 is
                                            // measure 12 and the endings can be given by their
                                            // place in the whole piece.
                                            std::vector<Measure*> at;
                                            for (int system = 0; system < kSystems; ++system)
                                                for (Measure* measure : built.MeasuresOf(system))
                                                    at.push_back(measure);
                                            ChordSpec piano;
                                            piano.docStaff = 1;
                                            for (Measure* measure : at)
                                                built.Chord(port, measure, piano);
                                            built.Chord(port, at.at(2), ChordSpec{});
                                            // The first ending covers measures 3 and 4, where the
                                            // violin plays in 3 alone. Measure 4 is silent but
                                            // carries the ending, so it must not join a rest.
                                            Endings::ApplyText(port, at.at(2), at.at(3), "1.");
                                            Endings::ApplyText(port, at.at(4), at.at(4), "2.");
                                            Endings::ApplyText(port, at.at(11), at.at(11), "3.");
                                            TimelineCheck::Rebuild(built.GetDocument());
                                        }));
    auto* document = static_cast<CZunaWinDoc*>(app->OpenDocument(path));
    ASSERT_NE(document, nullptr);
    document->ScoreView()->MakeCurrent();
    ASSERT_TRUE(Extract(0, folder.filePath("voltas-violon.zun")));
    auto* opened = static_cast<CZunaWinDoc*>(app->m_pDocTemplate->Documents().back().get());
    CZunaWinView* partView = opened->ScoreView();
    Document* part = partView->WindowZuna::GetDocument();
    // Measures 1 and 2 rest, 3 to 5 stand alone under their endings, the rest from 6 covers six
    // bars up to 11, and 12 stands alone: 2 + 3 + 6 + 1 = 12 bars.
    EXPECT_EQ(RestsAndEndings(part), "1x2 3[1.] 4[1.] 5[2.] 6x6 12[3.]");

    // The command works on the current window, so the part has to be that window before the dialog
    // opens.
    ASSERT_EQ(WindowZuna::instance, partView);
    ASSERT_TRUE(DriveModalDialog<DFinali>([this] { ASSERT_TRUE(RunCommand(kCmdEndings)); },
                                          [](DFinali& dialog) {
                                              dialog.SetItemText(MeasureRangeFields::kFromField, "9");
                                              // The fields take measure numbers as the part shows
                                              // them, not positions among its measures: the part
                                              // has just six measures, and 9 lies inside the rest
                                              // that begins at 6.
                                              dialog.SetItemText(MeasureRangeFields::kToField, "9");
                                              // The boxes are counted from 0, so index 3 is the
                                              // fourth pass and gives the ending "4.".
                                              ClickItem(dialog, DFinali::kPassBoxes[3]);
                                              ClickItem(dialog, ui::kIdOk);
                                          }));
    // The rest of six is divided into 6 to 8, the marked measure 9, and 10 to 11: 3 + 1 + 2 = 6
    // bars, so the numbers after it stay the same and "3." still stands over 12.
    EXPECT_EQ(RestsAndEndings(part), "1x2 3[1.] 4[1.] 5[2.] 6x3 9[4.] 10x2 12[3.]");
    // Splitting a rest inserts new measures into the part, so its structure is checked once more
    // after the edit.
    EXPECT_EQ(DocumentCheck::FirstFault(*partView->GetPool()), nullptr);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
