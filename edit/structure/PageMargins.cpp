/*
 * Sets the margins of one page, or of the whole document when the preference says so, and spreads
 * the systems of each changed page again.
 */
#include "edit/structure/PageMargins.h"

#include "edit/structure/SystemGeometry.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "platform/AssertFailed.h"

#include <vector>

namespace {

void SetMargins(Document* document, Page* page, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    page->SetTopMargin(top);
    page->SetLeftMargin(left);
    page->SetBottomMargin(bottom);
    page->SetRightMargin(right);
    // Follows the four setters because the systems are spread over the height that the new margins
    // leave.
    SpreadSystemTops(document, page);
}

} // namespace

void SetPageMargins(Page* page, int32_t top, int32_t left, int32_t bottom, int32_t right) {
    Document* document = page ? DocumentPageRel::GetDocument(page) : nullptr;
    // The page must be linked to a document, even when only that page changes, because the
    // spreading needs the document.
    Check(document != nullptr, "doc", "Zuna-Page", __LINE__);
    if (!GetPrefMarginsToAllPages()) {
        SetMargins(document, page, top, left, bottom, right);
        return;
    }
    for (Page* each : Children<DocumentPageRel>(document))
        SetMargins(document, each, top, left, bottom, right);
}
