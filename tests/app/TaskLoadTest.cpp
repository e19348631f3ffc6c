#include "ShellFixture.h"
#include "app/CZunaWinDoc.h"
#include "app/CZunaWinView.h"
#include "midi/TimelineCheck.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/Document.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/DynamicInsertion.h"

#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace {

class TaskLoadTest : public ShellFixture {};

// The current pool written to memory.
std::vector<uint8_t> SavedBytesInTaskLoadTest() {
    ObjectFile file;
    EXPECT_EQ(MemoryManager::Instance()->Save(file), SaveResult::Saved);
    return file.Bytes();
}

// Two measures of the piano written without sound events: in the right hand
// a two-note chord, a rest, a grace chord before a quarter, and in the next
// measure a quarter; in the left hand quarters under a dynamics mark.
bool WriteSilentScoreInTaskLoadTest(const QString& path) {
    return WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
        score.Pages({1}).AllPreferences(port).PianoStaves(port).Measures(2);
        const std::vector<Measure*>& measures = score.MeasuresOf(0);
        score.Clef(port, measures[0], 0, ClafKinds::kTreble);
        score.Clef(port, measures[0], 1, ClafKinds::kTreble);
        score.Time(port, measures[0], 0, 3, 4);
        score.Time(port, measures[0], 1, 3, 4);
        struct Placed {
            int measure;
            int docStaff;
            int32_t x;
            uint8_t value;
            std::vector<int16_t> steps;
            bool grace;
        };
        const Placed placed[] = {{0, 0, 200, 4, {2, 4}, false}, {0, 0, 650, 8, {5}, true},
                                 {0, 0, 750, 4, {6}, false},    {1, 0, 200, 2, {3}, false},
                                 {0, 1, 200, 4, {1}, false},    {0, 1, 500, 2, {3}, false},
                                 {1, 1, 200, 2, {2}, false}};
        for (const Placed& p : placed) {
            ChordSpec spec;
            spec.docStaff = p.docStaff;
            spec.x = p.x;
            spec.value = p.value;
            spec.steps = p.steps;
            spec.grace = p.grace;
            score.Chord(port, measures[size_t(p.measure)], spec);
        }
        RestSpec rest;
        rest.docStaff = 0;
        rest.x = 450;
        rest.value = 4;
        score.Rest(port, measures[0], rest);
        score.Dynamics(port, measures[0], 1, 6, 200, 2000);
    });
}

} // namespace

// A score written without sound events gets them as it opens, the same events
// in the same places of the pool as the timeline's rebuild makes: it saves
// the same bytes.
TEST_F(TaskLoadTest, AScoreWithoutSoundEventsOpensWithTheEventsTheRebuildMakes) {
    QTemporaryDir folder;
    const QString path = folder.filePath("silent.zun");
    ASSERT_TRUE(WriteSilentScoreInTaskLoadTest(path));

    CZunaWinView* view = OpenShownScore(path);
    ASSERT_NE(view, nullptr);
    MemoryManager::Instance()->SetCurrentPool(view->GetPool());
    auto* opened = static_cast<Document*>(view->GetPool()->RootDocument());
    EXPECT_TRUE(TimelineCheck::Faults(opened).empty());
    const std::vector<std::string> openedEvents = TimelineCheck::Dump(opened);
    EXPECT_GE(openedEvents.size(), 14u);
    const std::vector<uint8_t> openedBytes = SavedBytesInTaskLoadTest();

    // The same file read into a pool of its own and given its events by the rebuild.
    MemoryManager* manager = MemoryManager::Instance();
    NewMemoryPool* pool = manager->NewPool(0);
    manager->SetCurrentPool(pool);
    ObjectFile file(path.toLocal8Bit().constData(), File::kRead);
    ASSERT_EQ(manager->Load(file), LoadResult::Loaded);
    auto* rebuilt = static_cast<Document*>(pool->RootDocument());
    ApplyAllPreferences(rebuilt);
    manager->BeginEdit();
    TimelineCheck::Rebuild(rebuilt);
    ApplyEveryDynamicVelocity(rebuilt);
    manager->EndEdit();
    EXPECT_EQ(TimelineCheck::Dump(rebuilt), openedEvents);
    EXPECT_TRUE(SavedBytesInTaskLoadTest() == openedBytes);
    manager->SetCurrentPool(view->GetPool());
    manager->DeletePool(pool);
}
