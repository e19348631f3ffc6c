#include "edit/structure/PartExtraction.h"

#include "edit/ClipboardLists.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/StaffRemoval.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "store/CurrentPoolScope.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"

#include <algorithm>

namespace {

// The default size of a new pool.
constexpr uint32_t kDefaultPoolSize = 0;

// The staff groups of the document's first system, top down: the same
// groups in the same order in the source and in its image.
std::vector<AllStaff*> FirstSystemGroups(Document* document) {
    std::vector<AllStaff*> groups;
    Page* page = document ? Children<DocumentPageRel>(document).Next() : nullptr;
    System* system = page ? Children<PageSystemRel>(page).Next() : nullptr;
    if (!system) return groups;
    for (MultiStaff* entry : Children<SystemStaffRel>(system))
        if (AllStaff* group = AllMultiStaffRel::GetAllStaff(entry)) groups.push_back(group);
    return groups;
}

// Deletes a pool when the scope ends, after the pool that was current
// before it has been made current again (a scope declared later ends first).
class PoolDeleter {
public:
    explicit PoolDeleter(NewMemoryPool* pool) : _pool(pool) {}
    ~PoolDeleter() { MemoryManager::Instance()->DeletePool(_pool); }
    PoolDeleter(const PoolDeleter&) = delete;
    PoolDeleter& operator=(const PoolDeleter&) = delete;

private:
    NewMemoryPool* _pool;
};

// The image of the source pool, written without changing it.
bool TakeImage(NewMemoryPool* sourcePool, ObjectFile& image) {
    CurrentPoolScope inSource(sourcePool);
    return MemoryManager::Instance()->Save(image) == SaveResult::Saved;
}

// The positions, in the first system, of the groups that are not chosen.
std::vector<size_t> DroppedPositions(const std::vector<AllStaff*>& groups,
                                     const std::vector<AllStaff*>& chosen) {
    std::vector<size_t> dropped;
    for (size_t i = 0; i < groups.size(); ++i)
        if (std::find(chosen.begin(), chosen.end(), groups[i]) == chosen.end()) dropped.push_back(i);
    return dropped;
}

// Runs `work` with a new pool current, holding the document read from the
// image; the pool that was current before is current again afterwards and
// the new pool is gone. False when the image cannot be read.
template <typename Work> bool InNewPool(const ObjectFile& image, Work work) {
    MemoryManager* manager = MemoryManager::Instance();
    // NewPool makes the new pool current: the scope that gives the previous
    // pool back is taken before it.
    CurrentPoolScope restore(manager->CurrentPool());
    NewMemoryPool* pool = manager->NewPool(kDefaultPoolSize);
    PoolDeleter goes(pool);
    CurrentPoolScope inPool(pool);
    ObjectFile reader(image.Bytes());
    if (manager->Load(reader) != LoadResult::Loaded) return false;
    return work(static_cast<Document*>(pool->RootDocument()));
}

// The image of the part: the source's image without the dropped groups'
// staves, the first systems indented for the names that stay.
bool BuildPart(GraphicPort* port, const ObjectFile& image, const std::vector<size_t>& dropped,
               ObjectFile& part) {
    return InNewPool(image, [&](Document* copy) {
        const std::vector<AllStaff*> groups = FirstSystemGroups(copy);
        std::vector<AllStaff*> removed;
        for (size_t position : dropped)
            if (position < groups.size()) removed.push_back(groups[position]);
        if (!removed.empty()) RemoveStaves(port, nullptr, copy, removed);
        UpdateFirstSystemIndents(port, copy);
        return MemoryManager::Instance()->Save(part) == SaveResult::Saved;
    });
}

SaveResult WriteCompacted(const ObjectFile& part, const char* path) {
    SaveResult result = SaveResult::DamagedPool;
    InNewPool(part, [&](Document*) {
        ObjectFile file(path, File::kWrite);
        result = MemoryManager::Instance()->Save(file);
        return true;
    });
    return result;
}

} // namespace

SaveResult ExtractParts(GraphicPort* port, NewMemoryPool* sourcePool, const std::vector<AllStaff*>& chosen,
                        const char* path) {
    if (!sourcePool || chosen.empty()) return SaveResult::NoDocument;
    // The clipboard names objects of some document; a pending cut is finished
    // before anything is read.
    EndPendingCut();
    auto* source = static_cast<Document*>(sourcePool->RootDocument());
    const std::vector<AllStaff*> sourceGroups = FirstSystemGroups(source);
    const std::vector<size_t> dropped = DroppedPositions(sourceGroups, chosen);
    // Every staff chosen gives a copy of the whole score.
    if (sourceGroups.empty() || dropped.size() == sourceGroups.size()) return SaveResult::NoDocument;

    ObjectFile image;
    if (!TakeImage(sourcePool, image)) return SaveResult::DamagedPool;
    ObjectFile part;
    if (!BuildPart(port, image, dropped, part)) return SaveResult::DamagedPool;
    // Read back once more, the part is written as the program lays out a
    // document it reads: without the room the removed staves left, so that
    // the file is the one a save of the reopened part writes.
    return WriteCompacted(part, path);
}
