#pragma once

#include "port/Rect.h"
#include "support/PagePlaces.h"

#include <set>
#include <string>
#include <vector>

class Document;
class DrawPatch;
class GraphicPort;

// The pages of a score read back as a musician reads them, from what their
// drawing filed (the window sheet of each page) and where it stands, and
// compared with the score:
//
// - each voice of a staff is read left to right, each chord and rest lasting
//   what its value, dots and tuplet say: the moment it is read at is the
//   moment the score plays it at;
// - in a measure, the chords and rests of one moment, on every staff, stand
//   in one column (a head's width apart at most: a second set beside its
//   chord; where two voices of a staff cross, the chord whose stem points
//   down beside the one whose stem points up below it, two heads apart at
//   most), and each later moment stands right of the one before by at least
//   a head's width; a chord or rest that stands where the user placed it by
//   hand (SymbolPlaces) is left out of the columns, while its voice is still
//   read in order;
// - a rest of a voice sharing its staff stands on its voice's side of the
//   other voice's notes (the upper voice's above, the lower's below), and a
//   rest that fills its measure alone is a whole rest;
// - the meter a measure shows (the last time signature drawn on its staff)
//   is the meter it is played in; the key it shows (the last key signature
//   drawn on its staff in the system) and the clef shown before each chord
//   are those its pitches are worked out under;
// - an ending stands over the bars of its measures; a multi-measure rest
//   holds no chord;
// - no page but the last holds systems over less than half its height when
//   the next page's first system would fit on it (where the program chose
//   the layout, see PageLayout);
// - where two voices share a staff in a measure, their stems point apart,
//   one voice's up and the other's down, whichever stands higher there (a
//   voice keeps its stems' side where the voices cross);
// - no system of a page reaches into the one under it, none is drawn past
//   the paper, and a part's systems stand from the top of the page.
//
// A fault names the page, the system, the measure (counted on its system
// and by its number) and the staff, each from 1.
namespace page_reading {

// What one drawing of a page filed, page by page in document order: the
// objects, and the bounds of all of them as they stood when the page was
// drawn (drawing another page may free what this one showed, as handles).
struct DrawnObjects {
    std::set<const DrawPatch*> objects;
    std::vector<Rect> bounds;
    bool Holds(const DrawPatch* object) const { return object && objects.count(object) != 0; }
};

// Whose choice the layout of the systems on the pages is. The page use is
// read where the program chose it (an import, a respacing, a score opened or
// made); where the user asked for it (how many systems a page holds, how many
// measures a system, a page added), a page holding little is what was asked.
// A part the program extracted is laid out as parts are: its systems stand
// from the top of each page, one a few line spaces under the other.
enum class PageLayout { kProgramChosen, kUserSet, kPart };

// The place of every chord and rest of the document.
SymbolPlaces PlacesOf(Document* document);

// `placedByHand`: the chords and rests the user moved sideways, each with the
// place the user gave it; `stemsByHand`: the user turned stems ("Hampes"),
// so which way two voices point is the user's.
std::vector<std::string> ReadBackFaults(GraphicPort* port, Document* document,
                                        const std::vector<DrawnObjects>& drawn,
                                        PageLayout layout = PageLayout::kProgramChosen,
                                        const SymbolPlaces& placedByHand = {}, bool stemsByHand = false);

// One bar of one staff, as read off the pages or as the score holds it.
struct StaffBar {
    std::string where;
    std::string meter; // "3/4"; empty when the pages show none yet
    int clef = 0;      // the kind at the bar's start, as it sounds
    int key = 0;
    std::set<std::string> endings; // the labels of the endings over it
    std::string rhythm;            // the moments and lengths of its chords, in order
};

// The bars of the document's staff `staff` (from 1) as read, each bar a
// multi-measure rest stands for counted out, with the rest's bars.
std::vector<StaffBar> ReadStaffBars(GraphicPort* port, Document* document,
                                    const std::vector<DrawnObjects>& drawn, int staff);
// The same bars as the score holds them.
std::vector<StaffBar> ScoreStaffBars(Document* document, int staff);
// Where a part, read, differs from the score's staff, each line naming the
// part's bar and what differs.
std::vector<std::string> CompareBars(const std::vector<StaffBar>& read, const std::vector<StaffBar>& score);

} // namespace page_reading
