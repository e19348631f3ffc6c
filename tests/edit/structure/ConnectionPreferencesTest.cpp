// The preferences dialog's connection values land in the document's record,
// field by field in the record's order, and Undo takes them back.
#include "edit/structure/ConnectionPreferences.h"
#include "model/structure/document/Document.h"
#include "model/structure/preferences/ConnectionPref.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "store/MemoryManager.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Checks a setter that writes three connection values into a document's preference record and
// reports whether it did. The fixture reads the record back as one array, so a single comparison
// covers both the values and their order. The first test writes inside an undoable step and then
// undoes it; the second covers the two cases where nothing can be stored.
class ConnectionPreferencesTest : public ScoreFixture {
protected:
    std::array<int32_t, 3> Fields() {
        ConnectionPref* record = DocumentPreferencesRel::Get<ConnectionPref>(document);
        return {record->GetBracketSpacing(), record->GetBraceSpacing(), record->GetBracketThickness()};
    }
    RecordingPort port;
    Document* document = nullptr;
};

} // namespace

TEST_F(ConnectionPreferencesTest, TheValuesFillTheRecordInItsOrderAndUndoRestoresThem) {
    ScoreBuilder score;
    score.Pages({1}).AllPreferences(&port);
    document = score.GetDocument();
    // Fields() dereferences the record unchecked, so its absence has to end the test here.
    ASSERT_NE(DocumentPreferencesRel::Get<ConnectionPref>(document), nullptr);
    const std::array<int32_t, 3> before = Fields();
    EXPECT_EQ(before, (std::array<int32_t, 3>{100, 100, 60}));

    bool stored = false;
    // Three different values, each unlike its default, would expose swapped or skipped fields.
    InStep([&] { stored = SetConnectionPref(document, 120, 140, 75); });
    EXPECT_TRUE(stored);
    EXPECT_EQ(Fields(), (std::array<int32_t, 3>{120, 140, 75}));
    Manager().Undo();
    EXPECT_EQ(Fields(), before);
}

TEST_F(ConnectionPreferencesTest, ADocumentWithoutTheRecordIsLeftAlone) {
    ScoreBuilder score;
    score.Pages({1});
    // Without AllPreferences the builder's document has no such record, so the call must return
    // false.
    EXPECT_FALSE(SetConnectionPref(score.GetDocument(), 120, 140, 75));
    EXPECT_FALSE(SetConnectionPref(nullptr, 120, 140, 75));
}
