// The scripted recording of the command sweep and the random session writes
// into the measures its range names, also as the first recording of a
// session, when the transport palette has never been on the screen, and into
// the window the user made current by activating its frame.
#include "ScriptedRecording.h"
#include "ShellFixture.h"

#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/ChildFrame.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Each pass copies an example score, opens it, records two one-note chords into measure 6 and
// counts voice symbols to see where they landed. The second pass opens another copy and then
// activates the first frame again, so the recording must follow the current window and not the one
// opened last. Both passes share one shell and one folder, so each closes its windows and removes
// the keyboard file at its end.
const QString kDuo = QStringLiteral(ZUNA_SOURCE_DIR "/examples/duo-one-page.zun");
constexpr int kRangeMeasure = 6;
constexpr int kOtherMeasure = 1;

class StepEntryRangeTest : public ShellFixture {
protected:
    CZunaWinView* OpenCopy(const QString& name) {
        const QString path = folder.filePath(name);
        if (!QFile::copy(kDuo, path)) return nullptr;
        // QFile::copy carries the permissions over, so a read-only example would give a read-only
        // copy.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return OpenShownScore(path);
    }
    // The symbols of the first voice of the first staff in a measure.
    static int Symbols(CZunaWinView& view, int number) {
        Document* document = view.WindowZuna::GetDocument();
        DocStaff* staff = Children<DocumentDocStaffRel>(document).Next();
        int count = 0;
        for (Measure* measure : DocumentMeasures(document)) {
            // A number that no measure bears gives a count of 0, the same as an empty voice.
            if (measure->GetNumber() != number) continue;
            for (Voice* voice :
                 Children<MeasureStaffVoiceRel>(DocMeasureStaffRel::FindMeasureStaff(measure, staff)))
                if (voice->GetNumber() == 1)
                    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                        count += symbol ? 1 : 0;
        }
        return count;
    }

    QTemporaryDir folder;
};

TEST_F(StepEntryRangeTest, TheFirstRecordingOfASessionWritesIntoTheTypedRangeOfTheCurrentWindow) {
    // The single window comes first, while the shell has not recorded yet; the second pass is no
    // longer a first recording.
    for (const bool twoWindows : {false, true}) {
        SCOPED_TRACE(twoWindows ? "the first of two windows activated" : "one fresh window");
        QPointer<CZunaWinView> recorded = OpenCopy(twoWindows ? "first.zun" : "one.zun");
        ASSERT_NE(recorded, nullptr);
        // Taken before the second copy opens, while the first score's frame is still the active
        // one.
        QPointer<ui::ChildFrame> recordedFrame = frame->ActiveChild();
        QPointer<CZunaWinView> other = twoWindows ? OpenCopy("second.zun") : nullptr;
        if (twoWindows) {
            ASSERT_NE(other, nullptr);
            frame->ActivateChild(recordedFrame);
            app->OnIdle(0);
        }
        const int before = Symbols(*recorded, kOtherMeasure);
        {
            // The block destroys the keyboard before the counts are checked and its file is
            // removed.
            scripted::Keyboard keyboard(folder.path());
            scripted::Script script;
            script.valueKey = '3'; // quarters
            script.firstMeasure = kRangeMeasure;
            script.lastMeasure = kRangeMeasure;
            script.chords = {{{60, 70}}, {{64, 90}}};
            EXPECT_EQ(keyboard.Record(*app, *recorded, script).size(), 2u);
        }
        // The unrecorded copy is expected to hold 0 symbols here, so a count above 0 comes from
        // the recording.
        EXPECT_GT(Symbols(*recorded, kRangeMeasure), 0) << "written into the range";
        EXPECT_EQ(Symbols(*recorded, kOtherMeasure), before) << "the first measure is left as it was";
        if (other) EXPECT_EQ(Symbols(*other, kRangeMeasure), 0) << "the other window is left as it was";
        QFile::remove(folder.filePath("keyboard"));
        // Set before the closing, since the recorded score has unsaved changes.
        AnswerNoToKeepingChanges();
        for (ui::ChildFrame* child : {recordedFrame.data(), other ? other->Frame() : nullptr})
            if (child) child->close();
        app->OnIdle(0);
    }
}

} // namespace
