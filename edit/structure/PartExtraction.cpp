#include "edit/structure/PartExtraction.h"

#include "edit/ClipboardLists.h"
#include "edit/extraction/ExtractionPasses.h"
#include "edit/extraction/ExtractionSession.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/SoloMode.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "store/CurrentPoolScope.h"
#include "store/DocumentFileSave.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"

#include <algorithm>

namespace {

// The entries of the document's first system whose groups are chosen, top
// down: the staves the dialog lists, in the order they stand.
std::vector<MultiStaff*> ChosenEntries(Document* document, const std::vector<AllStaff*>& chosen) {
    std::vector<MultiStaff*> entries;
    System* system = PageSystemRel::FirstSystem(document);
    if (!system) return entries;
    for (MultiStaff* entry : Children<SystemStaffRel>(system))
        if (std::find(chosen.begin(), chosen.end(), AllMultiStaffRel::GetAllStaff(entry)) != chosen.end())
            entries.push_back(entry);
    return entries;
}

// Builds the part in a pool of its own and writes that pool to the path;
// the pool is gone afterwards.
SaveResult BuildAndWrite(GraphicPort* port, Document* source, std::vector<MultiStaff*> entries,
                         const char* path) {
    ExtractionSession session(source, std::move(entries));
    RunExtractionPasses(port);
    CurrentPoolScope inPart(session.Pool());
    // The part is in solo mode when a staff it took was soloed, and only then.
    SoloMode::FollowStaves(session.Extracted());
    ObjectFile file(path, File::kWrite);
    return SaveDocumentFile(file);
}

} // namespace

SaveResult ExtractParts(GraphicPort* port, NewMemoryPool* sourcePool, const std::vector<AllStaff*>& chosen,
                        const char* path) {
    if (!sourcePool || chosen.empty()) return SaveResult::NoDocument;
    // The clipboard names objects of some document; a pending cut is finished
    // before anything is read.
    EndPendingCut();
    auto* source = static_cast<Document*>(sourcePool->RootDocument());
    std::vector<MultiStaff*> entries = ChosenEntries(source, chosen);
    if (entries.empty()) return SaveResult::NoDocument;
    CurrentPoolScope inSource(sourcePool);
    const SaveResult written = BuildAndWrite(port, source, std::move(entries), path);
    // Each copied record was applied as it was made: the source's settings
    // are the program's again.
    ApplyAllPreferences(source);
    return written;
}
