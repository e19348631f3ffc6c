#pragma once

#include <cstdint>

class Measure;
class MeasureCrd;
class MeasureStaff;
class MeasureStaffCrd;
class Staff;
class StaffCrd;
class System;
class SystemCrd;

// Hit testing of a click: the structural descent that turns a page point into
// a score coordinate: the system, then the staff and the measure, then the
// document staff and the measure staff.

// Sets the coordinate's system to the system of its page whose vertical band
// holds y and returns it (x is not used). The gap between two systems is
// shared between them in proportion to their heights, so the boundary lies
// closer to the smaller one; the first system takes every point above it, the
// last every point below. A page without systems gives none. The coordinate
// must name a page and no system yet.
System* FindSystemAtY(SystemCrd& syscoord, int32_t x, int32_t y);

// The lookups below take a point relative to the system: x' measured from the
// page's left margin, y' from the system's top.

// Sets the coordinate's staff to the staff of its system whose vertical band
// holds y', split between neighbours as the systems are (a one-line staff
// counts as four of its line spaces high), and returns it; none for a system
// without staves. x' is not used. The coordinate must name a document, a page
// and a system.
Staff* FindStaffAtY(StaffCrd& sc, int32_t x, int32_t y);

// Sets the coordinate's measure to the measure of its system whose extent
// (both bar lines included) holds x', the first measure taking every point
// left of it and the last every point right of it, and returns it; a point on
// a shared bar line belongs to the earlier measure. y' is not used. The
// coordinate must name a system and no measure yet.
Measure* FindMeasureAtX(MeasureCrd& mc, int32_t x, int32_t y);

// Fills the staff, measure, document staff and measure staff of a coordinate
// that names a document, a page and a system (and none of those four) with
// the ones under the point, and returns the measure staff. The staff found
// must belong to a document staff and a measure must be found.
MeasureStaff* FindMeasureStaffAt(MeasureStaffCrd& msc, int32_t x, int32_t y);
