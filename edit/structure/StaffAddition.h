#pragma once

#include <cstdint>
#include <vector>

class AllStaff;
class DocStaff;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class MultiStaff;
class Staff;
class System;

// Staves added at the bottom of every system of a score, in one of five
// arrangements, each with its document staves, one staff group per system,
// each staff group an instrument on a MIDI channel of its own (StaffChannels),
// start clefs, the time and key signatures of the score in every measure,
// the group name "Sans titre" and, with a double staff, the connection
// signs. Every system grows by what it takes, its staves keeping their
// distances (PlaceSystemsKeepingStaves), and every page is spread again.
// Runs inside the caller's edit step; the caller moves the systems that grew
// past their page on to the next pages, lays the page strip out again,
// updates the first-system indents and redraws the window in full.

// One arrangement asked for, as the add-staves dialog builds it.
struct StaffRequest {
    enum Kind : int16_t {
        kSingle = 0, // one five-line staff, treble clef
        kDouble = 1, // two five-line staves joined by a brace, treble and bass
        kCustom = 2, // `count` staves of `lines` lines, the staff distance apart
        kVoice = 3,  // a treble staff above a double staff
        kOrgan = 4,  // a double staff above a bass staff
    };
    int16_t kind = kSingle;
    int16_t lines = 5; // of a custom group's staves
    int16_t count = 1; // the document staves the request makes
};

// The request's buttons in the dialog: "simple", "double", "voix", "orgue"
// and "personnalisée" of `count` staves of `lines` lines.
StaffRequest SingleStaffRequest();
StaffRequest DoubleStaffRequest();
StaffRequest VoiceStaffRequest();
StaffRequest OrganStaffRequest();
StaffRequest CustomStaffRequest(int16_t lines, int16_t count);

// Whether the request can be carried out: a known kind, the count of
// document staves its arrangement needs (at least 1 for a custom group) and
// at least one line.
bool IsValidStaffRequest(const StaffRequest& request);

// Adds the requests' staves in order and numbers every system's staves
// again. A list holding a request that is not valid is refused as a whole
// before anything is made (false), so that document staves and the staves of
// the systems always pair up; so is a score without systems, where the new
// document staves would have no staves.
bool AddStaves(GraphicPort* port, Document* document, const std::vector<StaffRequest>& requests);

// A five-line staff of the size at `top` (system-relative) across the
// system, drawing the document staff, with a measure staff in every measure,
// the start clef of the clef type (1 treble, 2 bass) in the first, and the
// measures' time and key signatures; the system grows to its bottom and the
// staff distance below it. Returns the new entry, not yet in the system.
MultiStaff* AddSimpleStaffToSystem(GraphicPort* port, Document* document, System* system, int16_t top,
                                   int32_t size, DocStaff* docStaff, uint8_t clefType);
// The same for a group of `request.count` staves of `request.lines` lines,
// `gap` apart, drawing the document staves in order from `docStaves`; the
// start clefs follow the arrangement (treble, then bass, then percussion; all
// percussion for a custom group). A percussion staff gets no key signature.
MultiStaff* AddCustomStaffToSystem(GraphicPort* port, Document* document, System* system, int16_t top,
                                   int32_t size, DocStaff* const* docStaves, const StaffRequest& request,
                                   int16_t gap);
// The measure's time signature (on its first measure staff) copied onto the
// new measure staff, at the middle line of its staff, sharing the glyph.
void CopyTimeSignatureToNewStaff(GraphicPort* port, Document* document, Measure* measure,
                                 MeasureStaff* measureStaff, Staff* staff, int16_t position);
// The key signature of the score's first staff in the measure copied onto the
// new measure staff, its glyph named for the new staff's clef; at 500 in a
// system's first measure (position 1), 100 elsewhere.
void CopyKeySignatureToNewStaff(GraphicPort* port, Document* document, Measure* measure,
                                MeasureStaff* measureStaff, Staff* staff, int16_t position, uint8_t clefKind);
