#include "model/structure/document/Document.h"

#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/ScoreLoadCheck.h"
#include "model/structure/document/SoundOutputReset.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

int32_t Document::_pageHeight = 17850;
int32_t Document::_pageWidth = 12180;

namespace {
// The reference fields in the order of the class's registration table.
constexpr int32_t kDocumentPointers[] = {4, 16, 8, 20, 12};
// Bytes 26 to 147 are stored as they are.
constexpr FieldSwap kDocumentSwaps[] = {Word32(4),  Word32(8),  Word32(12), Word32(16),
                                        Word32(20), Word16(24), Word16(148)};
} // namespace

PERSISTENT_CLASS(Document, "Document", Document_creator, kDocumentPointers, kDocumentSwaps);

Document::Document(int32_t) {
    // The pool hands out zeroed objects: the heads start empty and the stored
    // bytes at 26 zero.
    _pageCount = 0;
    _value148 = 1;
    _pageHeight = 10000;
    _pageWidth = 7000;
}

Document::~Document() {
    ReleaseLinks(_fontSymbols);
    ReleaseLinks(_docStaves);
    ReleaseLinks(_preferences);
    ReleaseLinks(_fonts);
    ReleaseLinks(_pages);
}

void Document::SetPageCount(int16_t count) {
    SetField(this, _pageCount, count);
}

void Document::SetSoloFlag(uint8_t flag) {
    SetField(this, _soloFlag, flag);
    if (flag != 0) ResetSoundOutputIfActive();
}

bool Document::IsLoadable() const {
    auto* document = const_cast<Document*>(this);
    NewMemoryPool* pool = MemoryManager::Instance()->CurrentPool();
    return pool->RootDocument() == document && DocumentCheck::IsSound(*pool) &&
           AllPreferencesValid(document) && ScoreStructureLoadable(document);
}
