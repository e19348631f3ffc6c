/*
 * Recomputes the document's solo flag from its staves; the first staff with a nonzero solo value
 * settles it, and a null document counts as not soloed.
 */
#include "model/structure/document/SoloMode.h"

#include "model/structure/document/Document.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/staves/DocStaff.h"

namespace SoloMode {

bool OfStaves(Document* document) {
    if (!document) return false;
    for (DocStaff* staff : LinkedChildrenOf<DocumentDocStaffRel>(document))
        if (staff->GetSolo() != 0) return true;
    return false;
}

void FollowStaves(Document* document) {
    if (!document) return;
    const uint8_t flag = OfStaves(document) ? 1 : 0;
    // An unchanged flag is not stored again, so a repeated call writes nothing.
    if (document->GetSoloFlag() != flag) document->SetSoloFlag(flag);
}

} // namespace SoloMode
