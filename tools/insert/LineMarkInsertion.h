#pragma once

#include <cstdint>

class Arpeggio;
class GraphicPort;
class Hairpin;
class MeasureStaffCrd;
class Ottava;
class Pedale;
class SystemCrd;
class Trillo;
class WindowSheet;

// The line-mark tools: the arpeggio, the hairpin, the octave line, the pedal
// line and the trill line. A click makes the mark in the measure staff under
// the point with both ends at the point (a spanner with its first anchor
// only, or the arpeggio itself), files it in the window sheet and hands it to
// the sizing drag, which pulls one end while the button is held. The octave
// and trill lines are made only inside the measure (right of its left edge,
// left of its right end); the others also in a system's outer margins, with a
// position below 0 or above 1000. Everything runs inside the dispatcher's
// edit step, so one Undo takes back the sized mark.

// A point of a measure staff: x in thousandths of the measure's usable width
// (0 at the end of its header, 1000 at its right end), y in thousandths of the
// staff's line space below its top line.
struct MeasurePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The measure-staff position of the system-relative point (x from the
// system's left, y from its top) in the coordinate's measure and staff. A
// measure whose header takes its whole width gives x 0, and a staff without
// line space y 0, instead of a division by nothing.
MeasurePoint MeasurePosition(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y);
// The octave line's kind code: 0 "_8vaSu_", 1 "_8vaGiu_", 2 "_15maSu_",
// 3 "_15maGiu_"; any other descriptor gives 0.
uint8_t OttavaKind(const char* descriptor);

// The creators: the mark, linked into the coordinate's measure staff. A
// coordinate without system, measure or staff is a consistency failure. The
// octave and trill lines give none outside the measure or in a measure
// without usable width.
Arpeggio* CreateArpeggio(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y);
Hairpin* CreateHairpin(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y);
Pedale* CreatePedale(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y);
Ottava* CreateOttava(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y,
                     const char* descriptor);
Trillo* CreateTrillo(GraphicPort* port, const MeasureStaffCrd& crd, int32_t x, int32_t y,
                     const char* descriptor);

// The click entries: x from the page's left margin, y from the system's top.
void InsertArpeggio(const SystemCrd& crd, GraphicPort* port, int32_t x, int32_t y, WindowSheet* sheet);
void InsertHairpin(const SystemCrd& crd, WindowSheet* sheet, GraphicPort* port, int32_t x, int32_t y);
void InsertOttava(const SystemCrd& crd, WindowSheet* sheet, GraphicPort* port, int32_t x, int32_t y,
                  const char* descriptor);
void InsertPedale(const SystemCrd& crd, WindowSheet* sheet, GraphicPort* port, int32_t x, int32_t y);
void InsertTrillo(const SystemCrd& crd, WindowSheet* sheet, GraphicPort* port, int32_t x, int32_t y,
                  const char* descriptor);

// The sizing drags that follow each insertion, one per mark: they take the
// handle within reach of the point (one of the new mark's two ends) and drag
// it until the button is released. The drag tools install them at start-up;
// a member left null leaves the new mark as it was made, both ends at the click.
struct LineMarkDrags {
    void (*arpeggio)(GraphicPort*, WindowSheet*, Arpeggio*, const MeasureStaffCrd&, int32_t x, int32_t y);
    void (*hairpin)(GraphicPort*, WindowSheet*, Hairpin*, const MeasureStaffCrd&, int32_t x, int32_t y);
    void (*ottava)(GraphicPort*, WindowSheet*, Ottava*, const MeasureStaffCrd&, int32_t x, int32_t y);
    void (*pedale)(GraphicPort*, WindowSheet*, Pedale*, const MeasureStaffCrd&, int32_t x, int32_t y);
    void (*trillo)(GraphicPort*, WindowSheet*, Trillo*, const MeasureStaffCrd&, int32_t x, int32_t y);
};
void InstallLineMarkDrags(const LineMarkDrags& drags);
const LineMarkDrags& InstalledLineMarkDrags();

// Fills the line-mark tools' click slots that are empty.
void InstallLineMarkEntries();
