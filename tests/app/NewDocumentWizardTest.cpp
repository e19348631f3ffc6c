// "Nouveau" runs the new-document wizard, driven here through its real
// controls while it runs modally: the staves, systems, measures and margins
// chosen become a new untitled score window that saves and reloads byte for
// byte; a cancelled wizard leaves no pool, window or document behind. The
// wizard's pages and the new scores are kept as pictures in the artifacts.
#include "ExportedMidi.h"
#include "ShellFixture.h"
#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/DNomiSize.h"
#include "dialogs/options/CZunaWinPreview.h"
#include "dialogs/options/Nuovo.h"
#include "display/WindowSheet.h"
#include "edit/notes/TimeSignatureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/StaffGroups.h"
#include "midi/DMixer.h"
#include "midi/Mixer.h"
#include "midi/MixerRow.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using AInNewDocumentWizardTest = D_Nuovo_Sub_A;
using B = D_Nuovo_Sub_B;
using CInNewDocumentWizardTest = D_Nuovo_Sub_C;

const char* const kNoStaffMessage = "Insérez au moins une portée avant de cliquer sur OK";
const char* const kCannotDeleteAll = "Impossible de supprimer toutes les portées!";
const char* const kNoRoomInFormat = "Ce format de page ne laisse pas de place à l'intérieur des marges.";

// The name of every common-time glyph begins so.
const char* const kCommonTimeGlyphStart = "tsC ";

// The glyph names of the time signatures on the measure's staves, top down.
std::vector<std::string> TimeSignatureGlyphs(Measure* measure) {
    std::vector<std::string> names;
    for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
            if (auto* signature = dynamic_cast<TimeSignature*>(symbol))
                names.emplace_back(signature->GetGlyph() ? signature->GetGlyph()->GetName() : "");
    return names;
}

QString Artifact(const QString& name) {
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    return QString(ZUNA_TEST_ARTIFACTS) + "/" + name;
}

void ClickInNewDocumentWizardTest(ui::Dialog& dialog, int id) {
    auto* button = qobject_cast<QAbstractButton*>(dialog.Item(id).Widget());
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// Types the text into the field as the keyboard does: the old text selected
// and replaced by the first character, then one character after another.
void Type(ui::Dialog& dialog, int id, const QString& text) {
    auto* field = qobject_cast<QLineEdit*>(dialog.Item(id).Widget());
    ASSERT_NE(field, nullptr) << id;
    field->selectAll();
    for (QChar character : text)
        field->insert(QString(character));
}

// Pastes the text over the field's text: one change.
void PasteInNewDocumentWizardTest(ui::Dialog& dialog, int id, const QString& text) {
    auto* field = qobject_cast<QLineEdit*>(dialog.Item(id).Widget());
    ASSERT_NE(field, nullptr) << id;
    field->selectAll();
    field->insert(text);
}

void SelectLines(Nuovo& wizard, const std::vector<int>& lines) {
    auto* list = qobject_cast<QListWidget*>(wizard.Item(DNuovo::kStaffList).Widget());
    ASSERT_NE(list, nullptr);
    list->clearSelection();
    for (int line : lines)
        list->item(line)->setSelected(true);
}

std::vector<std::string> ListLines(Nuovo& wizard) {
    std::vector<std::string> lines;
    ui::DialogControl list = wizard.Item(DNuovo::kStaffList);
    for (int line = 0; line < list.Count(); ++line)
        lines.push_back(list.ItemText(line).toStdString());
    return lines;
}

Page* FirstPage(Document* document) {
    for (Page* page : Children<DocumentPageRel>(document))
        return page;
    return nullptr;
}

std::vector<System*> SystemsOf(Page* page) {
    std::vector<System*> systems;
    for (System* system : Children<PageSystemRel>(page))
        systems.push_back(system);
    return systems;
}

int StavesOf(System* system) {
    int staves = 0;
    for (Staff* staff : SystemStaffIterator(system)) {
        (void)staff;
        ++staves;
    }
    return staves;
}

std::vector<int> ConnectionKinds(System* system) {
    std::vector<int> kinds;
    for (Connection* connection : Children<ConnSystemRel>(system))
        kinds.push_back(connection->GetKind());
    return kinds;
}

// What a new score must show.
struct Expected {
    int staffGroups;
    int stavesPerSystem;
    int systems;
    int measuresPerSystem;
    int top, left, bottom, right;
    int32_t pageHeight, pageWidth;
};

class NewDocumentWizardTest : public ShellFixture {
protected:
    // Runs "Nouveau" through the command route with the wizard driven by
    // `drive` once it shows; the drive ends it with OK or Cancel (a wizard
    // left open is cancelled so that the test never hangs).
    void RunWizard(const std::function<void(Nuovo&)>& drive) {
        bool driven = false;
        QTimer::singleShot(0, [&] {
            auto* wizard = dynamic_cast<Nuovo*>(QApplication::activeModalWidget());
            if (!wizard) return;
            driven = true;
            drive(*wizard);
            if (wizard->isVisible()) ClickInNewDocumentWizardTest(*wizard, ui::kIdCancel);
        });
        ASSERT_TRUE(RunCommand(kCmdFileNew));
        EXPECT_TRUE(driven);
    }

    // Saves the current window's score and opens the file, which shows the
    // same score (`expected`); saved and opened once more, it gives the same
    // bytes each time, the first save of the wizard's pool (whose edits freed
    // blocks on the way) included.
    void ExpectSavedAndReloaded(const QString& name, const Expected& expected) {
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        auto* document = static_cast<CZunaWinDoc*>(view->ui::ScrollView::GetDocument());
        ASSERT_NE(document, nullptr);
        const QString first = folder.filePath(name + ".zun");
        const QString second = folder.filePath(name + "-again.zun");
        const QString third = folder.filePath(name + "-third.zun");
        // Each saved as a copy, so that opening it reads the file into a window of its own.
        ASSERT_TRUE(document->DoSave(first, false));
        auto* reopened = static_cast<CZunaWinDoc*>(app->OpenDocument(first));
        ASSERT_NE(reopened, nullptr);
        ExpectScore(expected);
        ASSERT_TRUE(reopened->DoSave(second, false));
        auto* again = static_cast<CZunaWinDoc*>(app->OpenDocument(second));
        ASSERT_NE(again, nullptr);
        ExpectScore(expected);
        ASSERT_TRUE(again->DoSave(third, true));
        QFile a(first), b(second), c(third);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        ASSERT_TRUE(c.open(QIODevice::ReadOnly));
        const QByteArray saved = a.readAll();
        EXPECT_TRUE(saved == b.readAll()) << "the wizard's score saved, reopened and saved again";
        EXPECT_TRUE(saved == c.readAll());
        QFile::remove(Artifact(name + ".zun"));
        QFile::copy(first, Artifact(name + ".zun"));
    }

    // The new score's first page drawn whole in its window, kept as a picture.
    void KeepPageAsPicture(CZunaWinView& view, const QString& name) {
        if (ui::ChildFrame* frame = view.Frame()) frame->showMaximized();
        frame->resize(900, 1250);
        QCoreApplication::processEvents();
        view.SetZoom(60);
        {
            BorrowedDeviceContext bracket(view);
            view.Redraw();
        }
        EXPECT_TRUE(view.GetSurface().Image().save(Artifact(name + ".png")));
    }

    void ExpectScore(const Expected& expected) {
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        Document* score = view->WindowZuna::GetDocument();
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(view->GetPool(), MemoryManager::Instance()->CurrentPoolOrNull());
        EXPECT_EQ(StaffCount(score), expected.staffGroups);
        Page* page = FirstPage(score);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(view->GetPage(), page);
        const std::vector<System*> systems = SystemsOf(page);
        ASSERT_EQ(int(systems.size()), expected.systems);
        for (System* system : systems)
            EXPECT_EQ(StavesOf(system), expected.stavesPerSystem);
        EXPECT_EQ(int(DocumentMeasures(score).size()), expected.systems * expected.measuresPerSystem);
        EXPECT_EQ(page->GetTopMargin(), expected.top);
        EXPECT_EQ(page->GetLeftMargin(), expected.left);
        EXPECT_EQ(page->GetBottomMargin(), expected.bottom);
        EXPECT_EQ(page->GetRightMargin(), expected.right);
        EXPECT_EQ(Document::_pageHeight, expected.pageHeight);
        EXPECT_EQ(Document::_pageWidth, expected.pageWidth);
        // Every measure is in 4/4, shown as common time: the sign stands on
        // every staff of the first measure, and no later measure repeats it.
        const std::vector<Measure*> measures = DocumentMeasures(score);
        for (std::size_t i = 0; i < measures.size(); ++i) {
            EXPECT_EQ(measures[i]->GetBeats(), 4);
            EXPECT_EQ(measures[i]->GetBeatUnit(), 4);
            EXPECT_EQ(measures[i]->GetMeterStyle(), kCommonTimeStyle) << "measure " << i + 1;
            const std::vector<std::string> shown = TimeSignatureGlyphs(measures[i]);
            std::size_t cells = 0;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measures[i]))
                cells += cell ? 1 : 0;
            EXPECT_EQ(shown.size(), i == 0 ? cells : 0u) << "measure " << i + 1;
            for (const std::string& glyph : shown)
                EXPECT_EQ(glyph.rfind(kCommonTimeGlyphStart, 0), 0u) << glyph;
        }
    }

    QTemporaryDir folder;
};

TEST_F(NewDocumentWizardTest, APianoScoreOfThreeSystemsOfFourMeasures) {
    RunWizard([&](Nuovo& wizard) {
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kDouble);
        EXPECT_EQ(ListLines(wizard), std::vector<std::string>{"Sans titre"});
        Type(wizard.SystemsPage(), B::kSystems, "3");
        Type(wizard.SystemsPage(), B::kMeasures, "4");
        Type(wizard.FormatPage(), CInNewDocumentWizardTest::kTop, "1500");
        wizard.ShowPage(0);
        EXPECT_TRUE(wizard.grab().save(Artifact("wizard-staves.png")));
        wizard.ShowPage(1);
        EXPECT_TRUE(wizard.grab().save(Artifact("wizard-systems.png")));
        wizard.ShowPage(2);
        EXPECT_TRUE(wizard.grab().save(Artifact("wizard-format.png")));
        ClickInNewDocumentWizardTest(wizard, ui::kIdOk);
    });
    const Expected piano{1, 2, 3, 4, 1500, 2000, 400, 400, 16791, 11865};
    ExpectScore(piano);
    auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(view, nullptr);
    // The double staff is joined by its brace.
    for (System* system : SystemsOf(FirstPage(view->WindowZuna::GetDocument())))
        EXPECT_EQ(ConnectionKinds(system), std::vector<int>{Connection::kBrace});
    ExpectSavedAndReloaded("new-piano-score", piano);
    KeepPageAsPicture(*view, "new-piano-score");
    EXPECT_TRUE(messages.empty());
}

TEST_F(NewDocumentWizardTest, AStringQuartetJoinedByABracketOnAB4Page) {
    RunWizard([&](Nuovo& wizard) {
        for (int staff = 0; staff < 4; ++staff)
            ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        EXPECT_EQ(ListLines(wizard).size(), 4u);
        SelectLines(wizard, {0, 1, 2, 3});
        ClickInNewDocumentWizardTest(wizard.SystemsPage(), B::kJoinBracket);
        Type(wizard.SystemsPage(), B::kSystems, "4");
        Type(wizard.SystemsPage(), B::kMeasures, "3");
        ClickInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kBSeries);
        Type(wizard.FormatPage(), CInNewDocumentWizardTest::kLeft, "1500");
        Type(wizard.FormatPage(), CInNewDocumentWizardTest::kRight, "600");
        EXPECT_TRUE(wizard.Preview()->GetSurface().Image().save(Artifact("wizard-preview-quartet.png")));
        ClickInNewDocumentWizardTest(wizard, ui::kIdOk);
    });
    const Expected quartet{4, 4, 4, 3, 2000, 1500, 400, 600, 29102, 20598};
    ExpectScore(quartet);
    auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(view, nullptr);
    for (System* system : SystemsOf(FirstPage(view->WindowZuna::GetDocument())))
        EXPECT_EQ(ConnectionKinds(system), std::vector<int>{Connection::kBracket});
    ExpectSavedAndReloaded("new-string-quartet", quartet);
    KeepPageAsPicture(*view, "new-string-quartet");
    EXPECT_TRUE(messages.empty());
}

TEST_F(NewDocumentWizardTest, AVoiceAndPianoScoreWithBarLinesOnEachStaff) {
    RunWizard([&](Nuovo& wizard) {
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kVoice);
        EXPECT_EQ(ListLines(wizard).size(), 2u);
        Type(wizard.SystemsPage(), B::kSystems, "5");
        Type(wizard.SystemsPage(), B::kMeasures, "2");
        ClickInNewDocumentWizardTest(wizard.SystemsPage(), B::kBarEachStaff);
        Type(wizard.FormatPage(), CInNewDocumentWizardTest::kBottom, "800");
        ClickInNewDocumentWizardTest(wizard, ui::kIdOk);
    });
    const Expected voiceAndPiano{2, 3, 5, 2, 2000, 2000, 800, 400, 16791, 11865};
    ExpectScore(voiceAndPiano);
    auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(view, nullptr);
    for (Measure* measure : DocumentMeasures(view->WindowZuna::GetDocument()))
        EXPECT_EQ(measure->GetRightBarConnection(), 1);
    ExpectSavedAndReloaded("new-voice-and-piano", voiceAndPiano);
    KeepPageAsPicture(*view, "new-voice-and-piano");
    EXPECT_TRUE(messages.empty());
}

// Each instrument of a new score sounds on a channel of its own: a voice and
// a piano, then nine single staves, take the channels 1 to 9, 11 and 12 (10
// is the percussion's), a piano's two hands one channel, every voice slot of
// a staff its staff's. An instrument chosen in the mixer for the voice and
// another for the piano sound each in its own staff, and the exported file
// holds both.
TEST_F(NewDocumentWizardTest, EachInstrumentSoundsOnAChannelOfItsOwn) {
    constexpr int kSingles = 9;
    RunWizard([&](Nuovo& wizard) {
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kVoice);
        for (int staff = 0; staff < kSingles; ++staff)
            ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        ClickInNewDocumentWizardTest(wizard, ui::kIdOk);
    });
    ASSERT_TRUE(RunCommand(kCmdMixer));
    DMixer* mixer = Mixer::Dialog();
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->RowCount(), 2 + kSingles);
    std::vector<int> channels;
    for (int row = 0; row < mixer->RowCount(); ++row) {
        const std::vector<DocStaff*>& staves = mixer->Row(row)->Records();
        ASSERT_FALSE(staves.empty());
        const int channel = staves.front()->GetChannel(1);
        for (DocStaff* staff : staves)
            for (int slot = 1; slot <= DocStaff::kSlotCount; ++slot)
                EXPECT_EQ(staff->GetChannel(slot), channel) << "row " << row << ", slot " << slot;
        channels.push_back(channel);
    }
    EXPECT_EQ(channels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}));

    constexpr int kVoiceOohs = 54;
    constexpr int kGrandPiano = 1;
    mixer->SetInstrument(kVoiceOohs, 1, 0);
    mixer->SetInstrument(kGrandPiano, 1, 1);
    const MidiFileData exported = ExportedThroughTheCommand(*app, folder.filePath("voice-and-piano.mid"));
    std::map<int, std::set<int>> programs; // by channel, from 1
    for (const MidiFileTrack& track : exported.tracks)
        for (const MidiFileEvent& event : track.events)
            if ((event.status & 0xF0) == 0xC0) programs[(event.status & 0x0F) + 1].insert(event.data1 + 1);
    EXPECT_EQ(programs[channels[0]], std::set<int>{kVoiceOohs}) << "the voice's channel";
    EXPECT_EQ(programs[channels[1]], std::set<int>{kGrandPiano}) << "the piano's channel";
    Mixer::Close();
}

// "Bracket and brace" gives the selected staves both signs, whichever of
// them they had; a second click takes both away.
TEST_F(NewDocumentWizardTest, BracketAndBraceGivesBothSignsWhicheverWasThere) {
    RunWizard([&](Nuovo& wizard) {
        // A piano (braced when added) and two single staves.
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kDouble);
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        Type(wizard.SystemsPage(), B::kSystems, "2");
        SelectLines(wizard, {1, 2});
        ClickInNewDocumentWizardTest(wizard.SystemsPage(), B::kJoinBracket);
        const auto sortedKinds = [&] {
            std::vector<std::vector<int>> kinds;
            for (System* system : SystemsOf(wizard.PreviewPage())) {
                kinds.push_back(ConnectionKinds(system));
                std::sort(kinds.back().begin(), kinds.back().end());
            }
            return kinds;
        };
        const int brace = Connection::kBrace, bracket = Connection::kBracket;
        const struct {
            std::vector<int> lines;
            std::vector<int> kinds;
        } clicks[] = {
            {{0}, {brace, bracket, bracket}},
            {{1, 2}, {brace, brace, bracket, bracket}},
            {{0}, {brace, bracket}},
            {{1, 2}, {}},
        };
        for (const auto& click : clicks) {
            SelectLines(wizard, click.lines);
            ClickInNewDocumentWizardTest(wizard.SystemsPage(), B::kJoinBoth);
            EXPECT_EQ(sortedKinds(), std::vector<std::vector<int>>(2, click.kinds)) << click.lines.front();
        }
        ClickInNewDocumentWizardTest(wizard, ui::kIdCancel);
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(NewDocumentWizardTest, CancelLeavesNoPoolWindowOrDocumentBehind) {
    // Once with no score open, once over an open score, which is current again.
    for (bool scoreOpen : {false, true}) {
        CZunaWinView* before = nullptr;
        if (scoreOpen) {
            RunWizard([&](Nuovo& wizard) {
                ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
                ClickInNewDocumentWizardTest(wizard, ui::kIdOk);
            });
            before = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
            ASSERT_NE(before, nullptr);
        }
        const size_t pools = MemoryManager::Instance()->Pools().size();
        const int16_t windows = WindowZuna::wndCounter;
        const int32_t height = Document::_pageHeight;
        const int32_t width = Document::_pageWidth;
        const size_t frames = frame->ChildFrames().size();
        RunWizard([&](Nuovo& wizard) {
            EXPECT_EQ(WindowZuna::instance, static_cast<WindowZuna*>(wizard.Preview()));
            EXPECT_EQ(MemoryManager::Instance()->Pools().size(), pools + 1);
            ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kOrgan);
            ClickInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kAcross);
            ClickInNewDocumentWizardTest(wizard, ui::kIdCancel);
        });
        EXPECT_EQ(MemoryManager::Instance()->Pools().size(), pools);
        EXPECT_EQ(WindowZuna::wndCounter, windows);
        EXPECT_EQ(frame->ChildFrames().size(), frames);
        EXPECT_EQ(WindowZuna::instance, static_cast<WindowZuna*>(before));
        EXPECT_EQ(Document::_pageHeight, height);
        EXPECT_EQ(Document::_pageWidth, width);
        if (before) {
            EXPECT_EQ(MemoryManager::Instance()->CurrentPoolOrNull(), before->GetPool());
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(NewDocumentWizardTest, TheScoreOpenBeforeKeepsItsUndoRecording) {
    // AInNewDocumentWizardTest wizard ended with Cancel, then one ended with OK, over an open score:
    // that score's pool and sheet still record, so that what it undoes is
    // erased from its window.
    RunWizard([&](Nuovo& wizard) {
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        ClickInNewDocumentWizardTest(wizard, ui::kIdOk);
    });
    auto* before = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(before->GetSheet()->IsRecording());
    for (int ending : {ui::kIdCancel, ui::kIdOk}) {
        RunWizard([&](Nuovo& wizard) {
            ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
            ClickInNewDocumentWizardTest(wizard, ending);
        });
        EXPECT_TRUE(before->GetSheet()->IsRecording()) << ending;
        EXPECT_TRUE(before->GetPool()->UndoEnabled()) << ending;
    }
    // The score the wizard made records too.
    auto* made = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, before);
    EXPECT_TRUE(made->GetSheet()->IsRecording());
    EXPECT_TRUE(made->GetPool()->UndoEnabled());
    EXPECT_TRUE(messages.empty());
}

TEST_F(NewDocumentWizardTest, OkWithoutStaffAndDeletingEveryStaffAreRefused) {
    RunWizard([&](Nuovo& wizard) {
        ClickInNewDocumentWizardTest(wizard, ui::kIdOk);
        EXPECT_TRUE(wizard.isVisible());
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kDelete);
        // AInNewDocumentWizardTest double click on no line does nothing.
        wizard.EditStaffOfLine(-1);
        wizard.EditStaffOfLine(0);
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kDouble);
        SelectLines(wizard, {0, 1});
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kDelete);
        EXPECT_EQ(ListLines(wizard).size(), 2u);
        SelectLines(wizard, {0});
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kDelete);
        EXPECT_EQ(ListLines(wizard).size(), 1u);
        EXPECT_EQ(StaffCount(wizard.GetDocument()), 1);
        ClickInNewDocumentWizardTest(wizard, ui::kIdCancel);
    });
    EXPECT_EQ(messages, (std::vector<std::string>{kNoStaffMessage, kCannotDeleteAll, kCannotDeleteAll}));
}

TEST_F(NewDocumentWizardTest, SelectedLinesAreDeletedAndTheOthersKept) {
    RunWizard([&](Nuovo& wizard) {
        for (int staff = 0; staff < 4; ++staff)
            ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        const std::vector<AllStaff*> before = wizard.StaffChain();
        ASSERT_EQ(before.size(), 4u);
        // Two lines apart: deleting the first must not shift the second off its staff.
        SelectLines(wizard, {0, 2});
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kDelete);
        EXPECT_EQ(wizard.StaffChain(), (std::vector<AllStaff*>{before[1], before[3]}));
        EXPECT_EQ(ListLines(wizard).size(), 2u);
        EXPECT_EQ(StaffCount(wizard.GetDocument()), 2);
        for (System* system : SystemsOf(wizard.PreviewPage()))
            EXPECT_EQ(StavesOf(system), 2);
        ClickInNewDocumentWizardTest(wizard, ui::kIdCancel);
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(NewDocumentWizardTest, APageThatCannotTurnKeepsItsOrientationButtonPressed) {
    RunWizard([&](Nuovo& wizard) {
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        D_Nuovo_Sub_C& format = wizard.FormatPage();
        // A top margin taller than an A4 page is wide: the page cannot lie across.
        PasteInNewDocumentWizardTest(format, CInNewDocumentWizardTest::kTop, "16000");
        ClickInNewDocumentWizardTest(format, CInNewDocumentWizardTest::kAcross);
        EXPECT_EQ(Document::_pageHeight, 16791);
        EXPECT_TRUE(format.Item(CInNewDocumentWizardTest::kUpright).GetState());
        EXPECT_FALSE(format.Item(CInNewDocumentWizardTest::kAcross).GetState());
        // With room again it turns, and the buttons follow.
        PasteInNewDocumentWizardTest(format, CInNewDocumentWizardTest::kTop, "2000");
        ClickInNewDocumentWizardTest(format, CInNewDocumentWizardTest::kAcross);
        EXPECT_EQ(Document::_pageHeight, 11865);
        EXPECT_FALSE(format.Item(CInNewDocumentWizardTest::kUpright).GetState());
        EXPECT_TRUE(format.Item(CInNewDocumentWizardTest::kAcross).GetState());
        ClickInNewDocumentWizardTest(wizard, ui::kIdCancel);
    });
    // The refused turn said why.
    EXPECT_EQ(messages, std::vector<std::string>{kNoRoomInFormat});
}

// A size that leaves the page no room inside its margins is refused with a
// message saying why, and the page shows the format in force again: its
// radio button and its number.
TEST_F(NewDocumentWizardTest, ARefusedFormatIsToldAndThePageShowsTheFormatInForce) {
    using C = CInNewDocumentWizardTest;
    RunWizard([&](Nuovo& wizard) {
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        D_Nuovo_Sub_C& format = wizard.FormatPage();
        // On A4 a top margin of 16000 leaves 391 units: A5, B5 and a small
        // custom page have none.
        PasteInNewDocumentWizardTest(format, C::kTop, "16000");
        const auto expectA4Shown = [&](const char* refused) {
            EXPECT_EQ(Document::_pageHeight, 16791) << refused;
            EXPECT_EQ(format.Format(), C::kFormatA) << refused;
            EXPECT_TRUE(format.IsItemChecked(C::kASeries)) << refused;
            EXPECT_FALSE(format.IsItemChecked(C::kBSeries)) << refused;
            EXPECT_FALSE(format.IsItemChecked(C::kCustomSize)) << refused;
            EXPECT_EQ(format.Item(C::kANumber).Text(), "4") << refused;
            EXPECT_EQ(format.Item(C::kBNumber).Text(), "4") << refused;
        };
        Type(format, C::kANumber, "5");
        expectA4Shown("A5");
        Type(format, C::kBNumber, "5");
        expectA4Shown("B5");
        PasteInNewDocumentWizardTest(format, C::kCustomHeight, "8000");
        ClickInNewDocumentWizardTest(format, C::kCustomSize);
        expectA4Shown("8000 high");
        // A format with room is taken.
        ClickInNewDocumentWizardTest(format, C::kBSeries);
        EXPECT_EQ(Document::_pageHeight, 29102);
        EXPECT_TRUE(format.IsItemChecked(C::kBSeries));
        EXPECT_FALSE(format.IsItemChecked(C::kASeries));
        ClickInNewDocumentWizardTest(wizard, ui::kIdCancel);
    });
    EXPECT_EQ(messages, std::vector<std::string>(3, kNoRoomInFormat));
}

TEST_F(NewDocumentWizardTest, ADoubleClickRenamesTheStaffOfItsLine) {
    RunWizard([&](Nuovo& wizard) {
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        // "Attributs de portée" opens over the wizard for the second staff.
        bool renamed = false;
        QTimer::singleShot(0, [&] {
            auto* attributes = dynamic_cast<DNomiSize*>(QApplication::activeModalWidget());
            if (!attributes) return;
            renamed = true;
            PasteInNewDocumentWizardTest(*attributes, DNomiSize::kNameField, "Violoncelle");
            ClickInNewDocumentWizardTest(*attributes, ui::kIdOk);
        });
        auto* list = qobject_cast<QListWidget*>(wizard.Item(DNuovo::kStaffList).Widget());
        ASSERT_NE(list, nullptr);
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
        EXPECT_TRUE(renamed);
        EXPECT_EQ(ListLines(wizard), (std::vector<std::string>{"Sans titre", "Violoncelle"}));
        EXPECT_EQ(wizard.GetStaffName(1).toStdString(), "Violoncelle");
        // AInNewDocumentWizardTest staff without a name, and a line without a staff, read "Sans titre".
        EXPECT_EQ(wizard.GetStaffName(0).toStdString(), "Sans titre");
        EXPECT_EQ(wizard.GetStaffName(5).toStdString(), "Sans titre");
        ClickInNewDocumentWizardTest(wizard, ui::kIdCancel);
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(NewDocumentWizardTest, CountsAndSizesKeepToTheirBounds) {
    RunWizard([&](Nuovo& wizard) {
        // The page holds the preferences' number of systems.
        EXPECT_EQ(int(SystemsOf(wizard.PreviewPage()).size()), GetPrefSystemsPerPage());
        // Before any staff, the first change of a field is passed over, the
        // second one refused with a message.
        Type(wizard.SystemsPage(), B::kSystems, "2");
        EXPECT_EQ(messages, std::vector<std::string>{"Il n'y a pas de portée dans le document!"});
        messages.clear();
        ClickInNewDocumentWizardTest(wizard.StavesPage(), AInNewDocumentWizardTest::kSimple);
        // The custom staff's fields are bounded.
        Type(wizard.StavesPage(), AInNewDocumentWizardTest::kLines, "99");
        EXPECT_EQ(wizard.StavesPage().CustomLines(), AInNewDocumentWizardTest::kMaxLines);
        Type(wizard.StavesPage(), AInNewDocumentWizardTest::kStaves, "0");
        EXPECT_EQ(wizard.StavesPage().CustomStaves(), 1);
        // Measures: 0 refused, above 15 asked (OK here), above 100 bounded.
        Type(wizard.SystemsPage(), B::kMeasures, "0");
        EXPECT_EQ(wizard.SystemsPage().Item(B::kMeasures).Text(), "1");
        // Three systems on the page, each of as many measures as the field says.
        Type(wizard.SystemsPage(), B::kSystems, "3");
        ASSERT_EQ(int(SystemsOf(wizard.PreviewPage()).size()), 3);
        Type(wizard.SystemsPage(), B::kMeasures, "5");
        EXPECT_EQ(int(DocumentMeasures(wizard.GetDocument()).size()), 15);
        Type(wizard.SystemsPage(), B::kMeasures, "500");
        EXPECT_EQ(wizard.SystemsPage().MeasuresPerSystem(), B::kMaxCount);
        EXPECT_EQ(int(DocumentMeasures(wizard.GetDocument()).size()), B::kMaxCount * 3);
        Type(wizard.SystemsPage(), B::kMeasures, "2");
        EXPECT_EQ(int(DocumentMeasures(wizard.GetDocument()).size()), 6);
        EXPECT_EQ(int(SystemsOf(wizard.PreviewPage()).size()), 3);
        // AInNewDocumentWizardTest size number outside the table is bounded; B5 across.
        Type(wizard.FormatPage(), CInNewDocumentWizardTest::kANumber, "9");
        EXPECT_EQ(Document::_pageHeight, 8395);
        Type(wizard.FormatPage(), CInNewDocumentWizardTest::kBNumber, "5");
        ClickInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kAcross);
        EXPECT_EQ(Document::_pageHeight, 10299);
        EXPECT_EQ(Document::_pageWidth, 14551);
        ClickInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kAcross);
        EXPECT_EQ(Document::_pageHeight, 10299);
        ClickInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kUpright);
        // A4 again: a top margin of 16000 leaves 391 units, 16400 none.
        Type(wizard.FormatPage(), CInNewDocumentWizardTest::kANumber, "4");
        PasteInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kTop, "16000");
        EXPECT_EQ(wizard.PreviewPage()->GetTopMargin(), 16000);
        PasteInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kTop, "16400");
        EXPECT_EQ(wizard.PreviewPage()->GetTopMargin(), 16000);
        EXPECT_EQ(wizard.FormatPage().Item(CInNewDocumentWizardTest::kTop).Text(), "16000");
        // A5 would leave no room inside these margins: refused.
        Type(wizard.FormatPage(), CInNewDocumentWizardTest::kANumber, "5");
        EXPECT_EQ(Document::_pageHeight, 16791);
        // The custom size is raised to its minimum.
        PasteInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kTop, "2000");
        PasteInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kCustomHeight, "5000");
        ClickInNewDocumentWizardTest(wizard.FormatPage(), CInNewDocumentWizardTest::kCustomSize);
        EXPECT_EQ(wizard.FormatPage().Item(CInNewDocumentWizardTest::kCustomHeight).Text(), "5950");
        EXPECT_EQ(Document::_pageHeight, 5950);
        ClickInNewDocumentWizardTest(wizard, ui::kIdCancel);
    });
    const std::string ask = "Êtes-vous sûr(e) de vouloir insérer plus de 15 mesures?";
    EXPECT_EQ(messages, (std::vector<std::string>{"Le nombre de mesures doit être superieur à 0!", ask, ask,
                                                  kNoRoomInFormat}));
}

} // namespace
