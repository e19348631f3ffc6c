#pragma once

// A page with one system and the measure classes registered: staves, document
// staves and measures are added by the tests. Page left margin 500, system
// left 2000 and top 1000, so that a measure draws with the origin at
// (1500, -1000). The measure drawing settings are known values: thin barlines
// 4, thick 20, the program-wide double-barline spacing 30, bar numbers in
// "Courier New" 189, 300 above the top staff, centred, not framed, hidden
// (mode 6) until a test sets a mode. Undo recording is on.
#include "model/marks/ZunaFont.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/relations/RelationObjects.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "support/RecordingPort.h"

#include <string>
#include <vector>

class MeasureWorld : public StoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A five-line (or `lines`-line) staff at `top` with line space 100, the
    // system's lowest, drawing `docStaff` when one is given.
    SimpleStaff* AddStaff(int32_t top, int16_t lines = 5, DocStaff* docStaff = nullptr);
    // A measure from left to right, the system's last.
    Measure* AddMeasure(int32_t left, int32_t right);
    DocStaff* AddDocStaff();

    // The calls between the n-th move of the origin to the system's shift and
    // the next reset of the origin, as text: 0 the left barline, 1 the right
    // barline, 2 the number.
    std::vector<std::string> Part(int n) const;

    RecordingPort port;
    Page* page = nullptr;
    System* system = nullptr;
    ZunaFont* numberFont = nullptr;

private:
    int16_t _savedSpacing = 0;
};
