/*
 * Builds the small score that the staff tests share, anew for each test. SetUp first prepares the
 * store and registers the classes, then resets the shared drawing contexts, and only then creates
 * objects from the document down to the staff entries and the preferences. The helpers make one
 * record or group each and link it to its parent, so the order of the calls in SetUp is the order
 * of systems, measures and staves that a test sees.
 */
#include "model/structure/staves/StaffWorld.h"

#include "model/marks/CompositeSymbol.h"
#include "model/marks/SimpleFont.h"
#include "model/marks/Stringa.h"
#include "model/structure/contexts/ConnectionDrawContext.h"
#include "model/structure/contexts/MeasureSymbolContext.h"
#include "model/structure/contexts/MultiStaffDrawContext.h"
#include "model/structure/contexts/StaffMeasureSymbolContext.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "port/WinFont.h"

void StaffWorld::SetUp() {
    StoreFixture::SetUp();
    for (ClassRegistration* record :
         {&Stringa::Record, &ZunaFont::Record, &SimpleStaff::Record, &StaffBot::Record, &StaffCustom::Record,
          &Staff::Record, &AllStaff::Record, &Connection::Record, &ConnStaff::Record, &SimpleFont::Record,
          &CompositeSymbol::Record, &PagePref::Record})
        MemoryManager::Instance()->RegisterClass(record);
    MemoryManager::ResumeRecording();
    // The contexts are reached through a static Current(), so without these resets values left by
    // an earlier test could show up in the next one.
    ConnectionDrawContext::Current().Reset();
    MultiStaffDrawContext::Current().Reset();
    MeasureSymbolContext::Current().Reset();
    StaffMeasureSymbolContext::Current().Reset();

    doc = New<Document>();
    page = New<Page>();
    page->_leftMargin = 500;
    DocumentPageRel::Link(doc, page);
    system = NewSystem(page, 2000, 1500, 9000);
    m1 = NewMeasure(system, 2600, 5000);
    m2 = NewMeasure(system, 5000, 9000);
    violin = new SimpleStaff(0, 2000, 9000, 5, 200, 1);
    violinGroup = Enter(system, violin, "Violon");
    // Five lines at spacing 200 make a sub-staff 800 high; with the gap of 400 the second one
    // starts at 1600 + 800 + 400 = 2800.
    piano = new StaffCustom(1600, 2000, 9000, 200, 2, 5, 400, 1);
    pianoGroup = Enter(system, piano, "Piano");
    nameFont = new ZunaFont("Courier New", 189, 0, &port);
    PagePrefValues prefs = PagePref::NewDocumentValues(nameFont);
    // The gaps must be set before the PagePref is constructed from these values.
    prefs.instrumentNameGap = 50;
    prefs.barlineClefGap = 100;
    prefs.clefKeyGap = 120;
    DocumentPreferencesRel::Link(doc, new PagePref(prefs));
    // The name indent belongs to the class, not to a staff, so it has to be put back for each
    // test.
    MultiStaff::SetNameIndent(0);
}

void StaffWorld::TearDown() {
    StoreFixture::TearDown();
}

System* StaffWorld::NewSystem(Page* onPage, int32_t left, int32_t top, int32_t right) {
    System* s = New<System>();
    s->_left = left;
    s->_top = top;
    s->_right = right;
    PageSystemRel::Link(onPage, s);
    return s;
}

Measure* StaffWorld::NewMeasure(System* inSystem, int32_t left, int32_t right) {
    Measure* m = New<Measure>();
    m->_left = left;
    m->_right = right;
    SystemMeasureRel::Link(inSystem, m);
    return m;
}

AllStaff* StaffWorld::Enter(System* inSystem, MultiStaff* entry, const char* name) {
    auto* group = new AllStaff(name, 800);
    SystemStaffRel::Link(inSystem, entry);
    AllMultiStaffRel::Link(group, entry);
    return group;
}
