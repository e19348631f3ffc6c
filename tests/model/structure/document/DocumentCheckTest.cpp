#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/PointerFieldRules.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "store/ClassRegistration.h"
#include "store/PersistentClasses.h"
#include "store/PointerFieldList.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreDamages.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"

#include <set>

namespace {

class DocumentCheckTest : public ScoreFixture {
protected:
    // The damage table's score, built in the current pool.
    ScoreBuilder& Build() {
        score.emplace();
        std::vector<int> layout(ScoreDamages::kPages, ScoreDamages::kSystemsPerPage);
        score->Pages({}).AllPreferences(&port);
        for (int systems : layout)
            score->Pages({systems});
        score->Staves(&port).Measures(ScoreDamages::kMeasuresPerSystem);
        return *score;
    }
    const char* Fault() { return DocumentCheck::FirstFault(Pool()); }

    Surface surface{64, 64};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

std::set<int32_t> Offsets(const PointerFieldList* list) {
    std::set<int32_t> offsets;
    for (int i = 0; list && i < list->Size(); ++i)
        offsets.insert(list->At(i));
    return offsets;
}

TEST_F(DocumentCheckTest, EveryPointerFieldOfEveryClassADocumentHoldsHasExactlyOneRule) {
    for (int id = 1; id <= kStartupClassCount; ++id) {
        const ClassRegistration* record = BuiltRecordFor(id);
        if (!record) continue;
        const PointerFieldRules::ClassRules* rules = PointerFieldRules::Instance().RulesOf(record);
        // A class that is never made (as the abstract Staff) has no rules: a document holding one is refused.
        if (!rules && Offsets(record->PointerFields()).empty()) continue;
        ASSERT_NE(rules, nullptr) << record->Name();
        std::multiset<int32_t> ruled;
        for (const auto& field : rules->fields)
            ruled.insert(field.offset);
        const std::set<int32_t> declared = Offsets(record->PointerFields());
        EXPECT_EQ(ruled, std::multiset<int32_t>(declared.begin(), declared.end())) << record->Name();
    }
}

TEST_F(DocumentCheckTest, ABuiltScorePassesInMemoryAndAfterASaveAndLoad) {
    port.SetHDC(&surface.dc);
    Build();
    EXPECT_EQ(Fault(), nullptr);
    ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded);
    EXPECT_EQ(Fault(), nullptr);
    EXPECT_TRUE(static_cast<Document*>(Pool().RootDocument())->IsLoadable());
}

// The reader takes each damaged file, as every pointer lands inside an
// object; the check finds the damage and the document is not loadable.
TEST_F(DocumentCheckTest, EveryDamageIsFoundBeforeAndAfterASaveAndLoad) {
    port.SetHDC(&surface.dc);
    for (const ScoreDamage& damage : ScoreDamages::All()) {
        Manager().NewPool(0);
        MemoryManager::ResumeRecording();
        damage.apply(Build());
        ASSERT_NE(Fault(), nullptr) << damage.what;
        EXPECT_STREQ(Fault(), damage.fault) << damage.what;
        ASSERT_EQ(LoadBytes(SaveBytes()), LoadResult::Loaded) << damage.what;
        ASSERT_NE(Fault(), nullptr) << damage.what;
        EXPECT_STREQ(Fault(), damage.fault) << damage.what;
        EXPECT_FALSE(static_cast<Document*>(Pool().RootDocument())->IsLoadable()) << damage.what;
    }
}

int gChecks = 0;
void CountCheck(NewMemoryPool&) {
    ++gChecks;
}

TEST_F(DocumentCheckTest, TheInstalledCheckRunsAfterUndoAndRedo) {
    port.SetHDC(&surface.dc);
    Build();
    MemoryManager::SetAfterUndoCheck(CountCheck);
    gChecks = 0;
    Manager().BeginEdit();
    score->StaffAt(0, 0)->SetTop(-10);
    Manager().EndEdit();
    Manager().Undo();
    Manager().Redo();
    MemoryManager::SetAfterUndoCheck(nullptr);
    EXPECT_EQ(gChecks, 2);
}

TEST_F(DocumentCheckTest, TheDebugCheckEndsTheProcessOnADamagedDocumentOnly) {
    port.SetHDC(&surface.dc);
    Build();
    DocumentCheck::Assert(Pool());
    score->StaffAt(0, 1)->SetTop(-2000);
    EXPECT_DEATH(DocumentCheck::Assert(Pool()), "staves not ordered top to bottom");
}

} // namespace
