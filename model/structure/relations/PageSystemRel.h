#pragma once

#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/AggregationRel.h"

// The systems printed on a page. A single aggregation of kind 3; every link write passes the undo barrier.
class PageSystemRel : private SingleAggregationRel<Page, RoleAt<Page, Top2<3>, offsetof(Page, _systems)>,
                                                   System, RoleAt<System, Bot2<3>, offsetof(System, _page)>> {
public:
    using AggregationRel::Cursor;
    using AggregationRel::Member;
    using AggregationRel::Owner;

    static void Link(Page* page, System* system);
    // The page is not used.
    static void Unlink(Page*, System* system);
    // The page of the system, null when it is unlinked.
    static Page* GetPage(System* system);

    // The page of the document whose systems include the system; a system on
    // no page of the document fails with "0".
    static Page* FindPage(Document* document, System* system);
    // The number of systems linked to the page.
    static int16_t CountSystems(Page* page);
    // The first system of the document's first page; null when there is none
    // (or no document).
    static System* FirstSystem(Document* document);
};
