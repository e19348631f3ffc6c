/*
 * Builds the score that the page-pass tests draw and puts the shared drawing settings into a known
 * state. SetUp creates the document staves and groups first, because Fill links every system's
 * staves to them, and then applies preferences and overrides some. TearDown undoes the global
 * changes, since these settings outlive a single test.
 */
#include "PageWorld.h"

#include "model/marks/ZunaFont.h"
#include "model/structure/contexts/ConnectionDrawContext.h"
#include "model/structure/contexts/MultiStaffDrawContext.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/preferences/MeasureDrawingSettings.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "port/WinFont.h"

namespace {
constexpr int32_t kIndent = 2500;
ZunaFont* gNameFont = nullptr;
} // namespace

void PageWorld::SetUp() {
    ScoreFixture::SetUp();
    // These contexts are shared through Current(), so whatever system an earlier test drew last
    // must be cleared.
    ConnectionDrawContext::Current().Reset();
    MultiStaffDrawContext::Current().Reset();
    score = std::make_unique<ScoreBuilder>();
    score->Pages({2, 1}).Preferences();
    doc = score->GetDocument();
    page1 = score->PageAt(0);
    page2 = score->PageAt(1);
    _violinStaff = new DocStaff(0);
    _pianoStaff = new DocStaff(0);
    DocumentDocStaffRel::Link(doc, _violinStaff);
    DocumentDocStaffRel::Link(doc, _pianoStaff);
    _violinGroup = new AllStaff("Violon", 800);
    _pianoGroup = new AllStaff("Piano", 800);
    // Order is part of the contract: indexes 0 and 1 are on page 1, index 2 on page 2.
    systems = {Fill(score->SystemAt(0, 0)), Fill(score->SystemAt(0, 1)), Fill(score->SystemAt(1, 0))};

    // Applied before the assignments below, so that those are the values the tests start with.
    ApplyAllPreferences(doc);
    gNameFont = new ZunaFont("Courier New", 189, 0, &_fontPort);
    // Staff names in "Courier New", 50 from their staves; clef gaps 100 and 120.
    auto* pagePref = DocumentPreferencesRel::Get<PagePref>(doc);
    pagePref->SetInstrumentNameFont(gNameFont);
    pagePref->SetInstrumentNameGap(50);
    pagePref->SetBarlineClefGap(100);
    pagePref->SetClefKeyGap(120);
    gMeasureDrawing.numberingMode = 6;
    gPageLayout.namePages = 1;
    gPageLayout.namePlacement = 1;
    // Margins are saved though not changed here, because tests set them freely.
    _savedMargins = gShowMargins;
    _savedShowNames = GetPrefShowInstrumentNames();
    SetPrefShowInstrumentNames(1);
}

void PageWorld::TearDown() {
    gShowMargins = _savedMargins;
    SetPrefShowInstrumentNames(_savedShowNames);
    gNameFont = nullptr;
    // These two go back to default-constructed values, not to what they held before SetUp.
    gMeasureDrawing = MeasureDrawingSettings{};
    gPageLayout = PageLayoutSettings{};
    score.reset();
    ScoreFixture::TearDown();
}

// The staff and its entry are filed in the sheet as separate objects, so tests must say which one
// they mean.
Staff* PageWorld::AsStaff(SimpleStaff* staff) {
    return staff;
}

MultiStaff* PageWorld::AsEntry(SimpleStaff* staff) {
    return staff;
}

// Creates and links one system's objects, and returns plain pointers to them for the tests to
// compare.
PageWorld::SystemParts PageWorld::Fill(System* system) {
    SystemParts parts{system, nullptr, nullptr, nullptr, nullptr, nullptr};
    int32_t left = system->GetLeft() + kIndent;
    int32_t right = system->GetRight();
    parts.violin = new SimpleStaff(0, left, right, 5, 100, 1);
    parts.piano = new SimpleStaff(1000, left, right, 5, 100, 1);
    // Each staff hangs on three parents: its system, its name group and its document staff. The
    // last two are shared by all systems.
    for (auto [staff, group, docStaff] : {std::tuple{parts.violin, _violinGroup, _violinStaff},
                                          std::tuple{parts.piano, _pianoGroup, _pianoStaff}}) {
        SystemStaffRel::Link(system, staff);
        AllMultiStaffRel::Link(group, staff);
        DocStaffStaffRel::Link(docStaff, staff);
    }

    parts.connection = new Connection(Connection::kLine, 0, nullptr);
    ConnSystemRel::Link(system, parts.connection);
    // The connection reaches its staves through one ConnStaff per staff, linked on both sides.
    for (SimpleStaff* staff : {parts.violin, parts.piano}) {
        auto* end = new ConnStaff();
        ConnConnStaffRel::Link(parts.connection, end);
        StaffConnStaffRel::Link(staff, end);
    }

    // Both measures share this edge, so they meet without a gap: staves from 2500 to 12500 give
    // 2500 to 7500 and 7500 to 12500.
    int32_t middle = (left + right) / 2;
    parts.first = new Measure(0);
    parts.second = new Measure(0);
    for (auto [measure, from, to] :
         {std::tuple{parts.first, left, middle}, std::tuple{parts.second, middle, right}}) {
        measure->SetLeft(from);
        measure->SetRight(to);
        SystemMeasureRel::Link(system, measure);
        for (auto [docStaff, staff] :
             {std::pair{_violinStaff, parts.violin}, std::pair{_pianoStaff, parts.piano}})
            MeasureStaffVoiceRel::NewVoice(DocMeasureStaffRel::NewMeasureStaff(docStaff, measure, staff), 1);
    }
    return parts;
}
