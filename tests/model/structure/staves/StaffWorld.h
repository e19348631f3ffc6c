#pragma once

// A small real system for the staff-family tests: a document with one page
// (left margin 500) holding one system (left 2000, top 1500, right 9000) with
// two measures (2600..5000 and 5000..9000) and two staff entries: a simple
// staff "Violon" (top 0, spacing 200) and a custom staff "Piano" of two
// sub-staves (top 1600, spacing 200, gap 400, so tops 1600 and 2800). Staff
// classes are the real persistent ones; document, page, system and measure
// are records made in place. The document's PagePref record gives a name font of size
// 189, a name gap of 50, a barline-to-clef gap of 100 and a clef-to-key gap
// of 120. Undo recording is on.
#include "model/marks/ZunaFont.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "support/RecordingPort.h"

class StaffWorld : public StoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A system record of the page at the given geometry, linked last.
    System* NewSystem(Page* onPage, int32_t left, int32_t top, int32_t right);
    // A measure record of the system, linked last.
    Measure* NewMeasure(System* inSystem, int32_t left, int32_t right);
    // A staff group with its entry, linked last into the system.
    AllStaff* Enter(System* inSystem, MultiStaff* entry, const char* name);

    RecordingPort port;
    Document* doc = nullptr;
    Page* page = nullptr;
    System* system = nullptr;
    Measure* m1 = nullptr;
    Measure* m2 = nullptr;
    SimpleStaff* violin = nullptr;
    StaffCustom* piano = nullptr;
    AllStaff* violinGroup = nullptr;
    AllStaff* pianoGroup = nullptr;
    ZunaFont* nameFont = nullptr;
};
