/*
 * Builds and dismantles the page, system and drawing settings that the measure tests share, and
 * offers helpers that add staves and measures already linked to them. SetUp registers the classes
 * before it makes objects, and TearDown puts the program-wide values back before the store goes
 * down.
 */
#include "model/structure/document/MeasureWorld.h"

#include "model/marks/Stringa.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "port/WinFont.h"

void MeasureWorld::SetUp() {
    StoreFixture::SetUp();
    for (ClassRegistration* record :
         {&Stringa::Record, &ZunaFont::Record, &Measure::Record, &MultiMeasure::Record, &MeasureStaff::Record,
          &Voice::Record, &DocStaff::Record, &SimpleStaff::Record})
        MemoryManager::Instance()->RegisterClass(record);
    MemoryManager::ResumeRecording();

    page = New<Page>();
    page->_leftMargin = 500;
    system = New<System>();
    system->_left = 2000;
    system->_top = 1000;
    system->_right = 9000;
    PageSystemRel::Link(page, system);

    numberFont = new ZunaFont("Courier New", 189, 0, &port);
    MeasureDrawingSettings settings;
    settings.numberingMode = 6;
    settings.numberFont = numberFont;
    settings.numberDistance = 300;
    settings.thinBarlineWidth = 4;
    settings.thickBarlineWidth = 20;
    settings.doubleBarlineGap = 99; // replaced by the program-wide spacing
    gMeasureDrawing = settings;
    // Read before it is overwritten, because TearDown needs the old value for the tests that
    // follow.
    _savedSpacing = GetPrefDoubleBarlineSpacing();
    SetPrefDoubleBarlineSpacing(30);
}

void MeasureWorld::TearDown() {
    SetPrefDoubleBarlineSpacing(_savedSpacing);
    // Also drops the pointer to the number font before the store is torn down.
    gMeasureDrawing = MeasureDrawingSettings{};
    StoreFixture::TearDown();
}

SimpleStaff* MeasureWorld::AddStaff(int32_t top, int16_t lines, DocStaff* docStaff) {
    // The edges 2000 and 9000 match the system's left and right set in SetUp.
    auto* staff = new SimpleStaff(top, 2000, 9000, lines, 100, 1);
    SystemStaffRel::Link(system, staff);
    if (docStaff) DocStaffStaffRel::Link(docStaff, staff);
    return staff;
}

Measure* MeasureWorld::AddMeasure(int32_t left, int32_t right) {
    auto* measure = new Measure(0);
    measure->SetLeft(left);
    measure->SetRight(right);
    SystemMeasureRel::Link(system, measure);
    return measure;
}

DocStaff* MeasureWorld::AddDocStaff() {
    return new DocStaff(0);
}

std::vector<std::string> MeasureWorld::Part(int n) const {
    std::vector<std::string> part;
    // Starts at -1 so that the first move of the origin counts as part 0.
    int seen = -1;
    bool inside = false;
    for (const std::string& call : port.Log()) {
        // The shift is system left 2000 less page margin 500, and system top 1000 negated. Each
        // such move ends the part before it, and the move itself is not collected.
        if (call == "SetOrigin(1500,-1000)") {
            inside = ++seen == n;
            continue;
        }
        if (call == "SetOrigin(0,0)") inside = false;
        if (inside) part.push_back(call);
    }
    return part;
}
