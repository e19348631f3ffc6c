#pragma once

// A small real score for the page-pass tests: two pages (two systems, then
// one), each system with a simple staff "Violon" (top 0) and a simple staff
// "Piano" (top 1000), both of line space 100, joined by a line connection,
// and two measures; each measure has a measure staff per staff with one empty
// voice. Staves and measures start 2500 units right of the system's left, so
// that the names fit. The page and measure preference records are applied;
// bar numbers are hidden, names are shown on every system, in 'Courier New'
// of size 189.
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <memory>
#include <vector>

class Connection;
class Measure;
class MultiStaff;
class SimpleStaff;
class Staff;

class PageWorld : public ScoreFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    struct SystemParts {
        System* system;
        SimpleStaff* violin;
        SimpleStaff* piano;
        Connection* connection;
        Measure* first;
        Measure* second;
    };

    static Staff* AsStaff(SimpleStaff* staff);
    static MultiStaff* AsEntry(SimpleStaff* staff);

    std::unique_ptr<ScoreBuilder> score;
    Document* doc = nullptr;
    Page* page1 = nullptr;
    Page* page2 = nullptr;
    // Page 1: systems 0 and 1; page 2: system 2.
    std::vector<SystemParts> systems;

private:
    SystemParts Fill(System* system);
    class DocStaff* _violinStaff = nullptr;
    class DocStaff* _pianoStaff = nullptr;
    class AllStaff* _violinGroup = nullptr;
    class AllStaff* _pianoGroup = nullptr;
    RecordingPort _fontPort; // makes the name font
    uint8_t _savedMargins = 0;
    int16_t _savedShowNames = 0;
};
