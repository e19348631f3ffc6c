/*
 * Gives each test a newly set up store and offers helpers to save, reload, check and count the
 * current document. SetUp clears what an earlier test left, registers classes and services, resets
 * the settings and only then makes the pool; TearDown shuts the store down again.
 */
#include "support/ScoreFixture.h"

#include "display/PageDrawContext.h"
#include "edit/MeasureHeaderWidth.h"
#include "edit/notes/VoiceDuration.h"
#include "edit/structure/StaffRemoval.h"
#include "edit/structure/SystemStartRefresh.h"
#include "edit/structure/SystemStartSymbols.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/NoteSymbolKeys.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "store/ObjectFile.h"
#include "store/PersistentClasses.h"
#include "store/PointerHooks.h"

void ScoreFixture::SetUp() {
    // Also drops a store left behind by code that ran outside this fixture.
    MemoryManager::Shutdown();
    RegisterPersistentClasses();
    PointerHooks::Install();
    InstallMeasureHeaderWidth();
    InstallNoteSymbolKeys();
    InstallTupletSpaceReader();
    InstallStaffRemoval();
    InstallSystemStartSymbolsRefresher(&RefreshSystemStartsInDrawContext);
    // No drawing context of an earlier test, whose port, sheet and pages are
    // gone, is taken for this test's.
    SetDrawContext(nullptr, nullptr, nullptr, nullptr);
    // The program's settings as a fresh installation has them, as at start-up.
    SetProgramSettingsDefaults();
    // Follows the defaults, so that the globals are set from them and not from an earlier test's
    // settings.
    ApplyPreferenceGlobals();
    // No font of an earlier test's document, whose pool is gone, is drawn with.
    ForgetPublishedFonts();
    Manager().NewPool(0);
    MemoryManager::ResumeRecording();
}

void ScoreFixture::TearDown() {
    MemoryManager::Shutdown();
}

std::vector<uint8_t> ScoreFixture::SaveBytes() {
    ObjectFile file;
    // A failed save marks the test as failed but does not stop it; the bytes are still returned.
    EXPECT_EQ(Manager().Save(file), SaveResult::Saved);
    return file.Bytes();
}

LoadResult ScoreFixture::LoadBytes(std::vector<uint8_t> bytes) {
    // The load fills the current pool, so a new one is made first; the pool that was current
    // before is not deleted here.
    Manager().NewPool(0);
    ObjectFile file(std::move(bytes));
    return Manager().Load(file);
}

std::string ScoreFixture::Fault() {
    const char* fault = DocumentCheck::FirstFault(Pool());
    // Null means no broken rule and must not reach the string's constructor.
    return fault ? fault : "";
}

std::map<std::string, int32_t> ScoreFixture::HolderCounts(Document* document) {
    // The prefixes keep glyphs and fonts apart in one map, with keys such as "font Courier New
    // 189". Fonts equal in face and size share a key, and the last one's count stands.
    std::map<std::string, int32_t> counts;
    for (FontSymbol* s = DocumentFontSymbolRel::First(document); s;
         s = DocumentFontSymbolRel::Next(document, s))
        counts["glyph " + std::string(s->GetName())] = s->GetRefCount();
    for (ZunaFont* font : Children<DocumentFontRel>(document))
        counts["font " + std::string(font->GetFace()) + " " + std::to_string(font->GetSize())] =
            font->GetRefCount();
    return counts;
}
