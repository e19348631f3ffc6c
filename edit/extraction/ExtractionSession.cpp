#include "edit/extraction/ExtractionSession.h"

#include "edit/extraction/ExtractionState.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/ExtractionPoolScope.h"
#include "model/structure/document/ExtractionPools.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

namespace {
// The extraction pool gets the size the saved pool was asked for; zero is the default size.
constexpr uint32_t kDefaultPoolSize = 0;
// The constructor value of a new document.
constexpr int32_t kNewDocument = 1;
} // namespace

ExtractionSession::ExtractionSession(Document* source, std::vector<MultiStaff*> chosen)
    : _previous(MemoryManager::Instance()->CurrentPool()), _wasRecording(_previous->UndoEnabled()),
      _pool(MemoryManager::Instance()->NewPool(kDefaultPoolSize)) {
    // A new pool is made current: the source's comes back at once.
    MemoryManager::Instance()->SetCurrentPool(_previous);
    ExtractionState& state = Extraction();
    state.Reset();
    state.source = source;
    state.chosen = std::move(chosen);
    SetExtractionPools(_previous, _pool);
    {
        // A new document resets the program-wide page size, which the source
        // window still draws with.
        const int32_t height = Document::_pageHeight;
        const int32_t width = Document::_pageWidth;
        ExtractionPoolScope inExtraction;
        state.extracted = new Document(kNewDocument);
        Document::_pageHeight = height;
        Document::_pageWidth = width;
    }
    SetSymbolCopyDocuments(source, state.extracted);
}

ExtractionSession::~ExtractionSession() {
    // The extracted document goes with its pool: no later copy may name it.
    ForgetSymbolCopyDocuments();
    Extraction().Reset();
    SetExtractionPools(nullptr, nullptr);
    MemoryManager::Instance()->DeletePool(_pool);
    MemoryManager::Instance()->SetCurrentPool(_previous);
    if (_wasRecording)
        MemoryManager::ResumeRecording();
    else
        MemoryManager::SuspendRecording();
}

Document* ExtractionSession::Extracted() const {
    return Extraction().extracted;
}
