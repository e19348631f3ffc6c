// Undo and Redo as the user drives them on an imported choir: a note taken
// out with the eraser by a click in the shown window, then Ctrl+Z, and
// Ctrl+Shift+Z or the "Refaire" item of the "Edition" menu; each key is handed
// to the window as the window system hands it. What the screen shows after
// each step (the window's flushed picture, not the view's drawing surface) is
// what it showed before the erasure or after it, and what a full redraw shows.
#include "NoteHeadClicks.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "midi/ImportTranscription.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/ChildFrame.h"
#include "resources/CommandIds.h"
#include "support/GeneratedMidiFile.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A namespace of its own: the unity batches compile it beside tests that
// name their MIDI constants alike.
namespace redo_repaint_keys {
namespace {

using generated_midi::Bytes;

constexpr uint32_t kQuarterTicks = generated_midi::kDivision;
constexpr uint32_t kMeasureTicks = 4 * kQuarterTicks;
constexpr uint32_t kHeldShort = 20; // each note ends a little before the next
constexpr uint8_t kChoirAahs = 52;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kVelocity = 80;
constexpr int kMeasures = 8;
constexpr int kPhrase = 4; // each fourth measure ends its phrase on a whole note

// A choir of four voices, a named track each, in quarters and a whole note
// at each phrase's end, 4/4 at 120.
Bytes ChoirFile() {
    const struct {
        const char* name;
        uint8_t keys[4];
    } voices[] = {{"Soprano", {72, 74, 76, 74}},
                  {"Alto", {64, 65, 67, 65}},
                  {"T\xC3\xA9nor", {55, 57, 59, 57}},
                  {"Basse", {48, 43, 45, 47}}};
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(std::size(voices) + 1), 0, 0};
    file[12] = uint8_t(generated_midi::kDivision >> 8);
    file[13] = uint8_t(generated_midi::kDivision & 0xFF);
    generated_midi::PutChunk(file, "MTrk",
                             {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                              0x00, 0xFF, 0x2F, 0x00});
    for (size_t v = 0; v < std::size(voices); ++v) {
        const auto channel = uint8_t(v);
        Bytes body{0x00, 0xFF, 0x03};
        const std::string name = voices[v].name;
        generated_midi::PutVlq(body, uint32_t(name.size()));
        body.insert(body.end(), name.begin(), name.end());
        body.insert(body.end(), {0x00, uint8_t(kProgramChange | channel), kChoirAahs});
        std::vector<generated_midi::TimedEvent> events;
        const auto note = [&](uint32_t start, uint32_t length, uint8_t key) {
            events.push_back({start, uint8_t(kNoteOn | channel), key, kVelocity});
            events.push_back({start + length - kHeldShort, uint8_t(kNoteOff | channel), key, 0});
        };
        for (int m = 0; m < kMeasures; ++m) {
            const uint32_t start = uint32_t(m) * kMeasureTicks;
            if (m % kPhrase == kPhrase - 1) {
                note(start, kMeasureTicks, voices[v].keys[0]);
                continue;
            }
            for (uint32_t beat = 0; beat < 4; ++beat)
                note(start + beat * kQuarterTicks, kQuarterTicks, voices[v].keys[(beat + uint32_t(m)) % 4]);
        }
        const Bytes notes = generated_midi::TrackBody(events);
        body.insert(body.end(), notes.begin(), notes.end());
        generated_midi::PutChunk(file, "MTrk", body);
    }
    return file;
}

class RedoRepaintKeysTest : public ShellFixture {
protected:
    // The choir imported into a shown score window.
    CZunaWinView* ImportChoir() {
        // The splash leaves the screen, as a click on it takes it away.
        if (gSplashWindow) gSplashWindow->OnCancel();
        const QString path = folder.filePath("choeur.mid");
        QFile file(path);
        const Bytes bytes = ChoirFile();
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(bytes.data()),
                                                           qint64(bytes.size())) != qint64(bytes.size()))
            return nullptr;
        file.close();
        ImportSettings settings;
        if (!TaskImport::ImportPath(path, settings)) return nullptr;
        auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        if (!view) return nullptr;
        view->resize(700, 900);
        Settle();
        view->setFocus();
        Settle();
        return view;
    }

    // The events the window system would have delivered by now handled, and
    // the program's idle pass run, as the event loop runs it between inputs.
    void Settle() {
        QCoreApplication::processEvents();
        app->OnIdle(0);
        app->OnIdle(1);
        QCoreApplication::processEvents();
    }

    // A key pressed and let go on the window that has the focus, as the
    // window system hands keys to it.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWindow* window = frame->windowHandle();
        ASSERT_NE(window, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(window, &release);
        Settle();
    }

    // What the screen shows of the view now: the window's flushed picture
    // where the view stands, the caret taken off first (it blinks).
    QImage Shown(CZunaWinView* view) {
        view->HideCaret();
        Settle();
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap window = screen->grabWindow(frame->winId());
        const QPoint at = view->viewport()->mapTo(frame, QPoint(0, 0));
        return window.toImage()
            .copy(QRect(at, view->viewport()->size()))
            .convertToFormat(QImage::Format_RGB32);
    }

    // Whether the menu item shows enabled once its menu is opened (a menu
    // sets its items' states as it opens).
    static bool OpenedEnabled(QAction* item) {
        for (QObject* holder : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder)) Q_EMIT menu->aboutToShow();
        return item->isEnabled();
    }

    // The soprano's second chord of the second measure of the page's first
    // system, or of the first measure of its last one (the second ends a
    // phrase on a whole note): a quarter in the middle of a measure of
    // quarters, so that its erasure moves the ones after it.
    static Note* ErasedNote(CZunaWinView* view, bool lastSystem) {
        Page* page = view->GetPage();
        System* system = nullptr;
        for (System* each : Children<PageSystemRel>(page)) {
            system = each;
            if (!lastSystem) break;
        }
        TypedCursor<RelationWalk<SystemMeasureRel>> measures(system);
        Measure* measure = measures.Next();
        if (!lastSystem) measure = measures.Next();
        MeasureStaff* soprano = measure ? Children<MeasureMeasureStaffRel>(measure).Next() : nullptr;
        Voice* voice = soprano ? Children<MeasureStaffVoiceRel>(soprano).Next() : nullptr;
        if (!voice) return nullptr;
        TypedCursor<RelationWalk<VoiceVoiceSymbolRel>> symbols(voice);
        symbols.Next();
        auto* chord = dynamic_cast<Chords*>(symbols.Next());
        return chord ? dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next()) : nullptr;
    }

    QTemporaryDir folder;
};

// Equal pictures, or where they differ.
::testing::AssertionResult SamePicture(const QImage& shown, const QImage& expected, const char* what) {
    if (shown.size() != expected.size()) return ::testing::AssertionFailure() << what << ": sizes differ";
    int differing = 0;
    QRect box;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                ++differing;
                box |= QRect(x, y, 1, 1);
            }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << ": " << differing << " pixels differ, within (" << box.left() << ", " << box.top()
           << ") .. (" << box.right() << ", " << box.bottom() << ")";
}

TEST_F(RedoRepaintKeysTest, KeysAndTheMenuUndoAndRedoAnErasureOnTheScreen) {
    // On the first system as the window opens, and on the page's last system
    // in a lower window scrolled down a page by its scroll bar.
    for (const bool scrolled : {false, true}) {
        SCOPED_TRACE(scrolled ? "scrolled to the last system" : "first system");
        CZunaWinView* view = ImportChoir();
        ASSERT_NE(view, nullptr);
        if (scrolled) {
            // A window lower than the page, scrolled down a page by its bar.
            view->resize(700, 450);
            Settle();
            view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            Settle();
            ASSERT_GT(view->VerticalPosition(), 0);
        }
        Note* note = ErasedNote(view, scrolled);
        ASSERT_NE(note, nullptr);
        const QImage before = Shown(view);

        ASSERT_TRUE(RunCommand(kCmdCursorEraser));
        ClickNoteHead(view, note);
        Settle();
        ASSERT_TRUE(view->CanUndo()) << "the eraser's click took no note";
        const QImage erased = Shown(view);
        ASSERT_FALSE(SamePicture(erased, before, "erased"));

        for (const bool byMenu : {false, true}) {
            SCOPED_TRACE(byMenu ? "Edition > Refaire" : "Ctrl+Shift+Z");
            PressKey(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_TRUE(view->CanRedo());
            EXPECT_TRUE(SamePicture(Shown(view), before, "after Ctrl+Z"));
            QAction* redo = frame->FindMenuAction(kCmdEditRedo);
            ASSERT_NE(redo, nullptr);
            ASSERT_TRUE(OpenedEnabled(redo));
            if (byMenu)
                redo->trigger();
            else
                PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            Settle();
            ASSERT_FALSE(view->CanRedo());
            EXPECT_FALSE(OpenedEnabled(redo)) << "\"Refaire\" stays enabled";
            EXPECT_TRUE(SamePicture(Shown(view), erased, "after the redo"));
        }
        ASSERT_TRUE(RunCommand(kCmdRedraw));
        Settle();
        EXPECT_TRUE(SamePicture(Shown(view), erased, "after a full redraw"));
        AnswerNoToKeepingChanges();
        view->Frame()->DestroyFrame();
        Settle();
    }
}

} // namespace
} // namespace redo_repaint_keys
