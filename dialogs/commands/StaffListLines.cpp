/*
 * Finds the staff groups for a list by walking from the document to its first page, that page's
 * last system and the system's entries, and gives the text of a line for each group.
 */
#include "dialogs/commands/StaffListLines.h"

#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "platform/gdi/Windows1252.h"

#include <QString>

namespace {
constexpr const char* kNoName = "Sans titre";
} // namespace

// A null document, a document without pages or a first page without systems gives an empty list.
std::vector<AllStaff*> ListedStaffGroups(Document* document) {
    std::vector<AllStaff*> groups;
    Page* first = document ? Children<DocumentPageRel>(document).Next() : nullptr;
    System* last = nullptr;
    if (first)
        for (System* system : Children<PageSystemRel>(first))
            last = system;
    if (!last) return groups;
    // An entry without a group is skipped, so a place in the result can differ from the entry's
    // place in the system.
    for (MultiStaff* entry : Children<SystemStaffRel>(last))
        if (AllStaff* group = AllMultiStaffRel::GetAllStaff(entry)) groups.push_back(group);
    return groups;
}

QString StaffLineText(AllStaff* group) {
    // A null group is treated like one with an empty name.
    const std::string_view name = group ? group->GetName() : std::string_view();
    if (name.empty()) return QString::fromUtf8(kNoName);
    return gdi::TextFromWindows1252(name.data(), int(name.size()));
}
