/*
 * Names the stem, note, rest or clef under a point and records its place in the score in a
 * coordinate owned by the caller. Notes and rests can be looked up among the objects the window
 * sheet reports, while stems, clefs and the notes of a known chord symbol are found by walking the
 * score and comparing positions. Paths are filled from the bottom up, from the object to its
 * measure staff and on to the document. Note heights come from the coordinate, so its system and
 * note must be set before they are asked for. Measuring a block of text stands apart from the
 * rest.
 */
#include "edit/SymbolAtPoint.h"

#include "display/WindowSheet.h"
#include "display/ZunaClick.h"
#include "edit/MeasureHeaderWidth.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Claf.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/PauseCrd.h"
#include "model/structure/coordinates/StaffCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "port/GraphicPort.h"

#include <algorithm>
#include <string>

namespace {
constexpr const char* kSymbolAtPointFile = "ZunaClick";

Staff* StaffOfNoteInSymbolAtPoint(GenericNote* note) {
    auto* full = dynamic_cast<Note*>(note);
    return full ? full->GetStaff() : nullptr;
}

// A note that is not a Note has no step here and counts as 0, just as it has no staff above.
int16_t StepOfNote(GenericNote* note) {
    auto* full = dynamic_cast<Note*>(note);
    return full ? full->GetStep() : int16_t(0);
}

// Fills the path of a note: its stem, chord, voice, measure staff, measure,
// system, page and document, the chord symbol of its stem and its staff.
void FillNotePath(GenericNoteCrd& crd, ChordSymbol* chordSymbol, Stem* stem, GenericNote* note) {
    Chords* chord = ChordNoteRel::GetChord(note);
    Voice* voice = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    // Without a chord, voice or measure staff the levels from the measure staff upwards keep what
    // the coordinate held before.
    if (measureStaff) FillMeasureStaffPath(crd, measureStaff);
    // Must follow FillMeasureStaffPath, which sets the measure staff's own staff. The note's staff
    // replaces it, as the two can differ.
    crd.SetStaff(StaffOfNoteInSymbolAtPoint(note));
    crd.SetChordSymbol(chordSymbol);
    crd.SetStem(stem);
    crd.SetChords(chord);
    crd.SetVoice(voice);
    crd.SetGenericNote(note);
}
} // namespace

void FillMeasureStaffPath(MeasureStaffCrd& crd, MeasureStaff* measureStaff) {
    // The measure staff must not be null. Further up, a missing link sets its own level and those
    // above it to null, so no stale level from an earlier path remains.
    Measure* measure = DocMeasureStaffRel::GetMeasure(measureStaff);
    System* system = measure ? SystemMeasureRel::GetSystem(measure) : nullptr;
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    crd.SetMeasureStaff(measureStaff);
    crd.SetMeasure(measure);
    crd.SetDocStaff(DocMeasureStaffRel::GetDocStaff(measureStaff));
    crd.SetStaff(measureStaff->GetStaff());
    crd.SetSystem(system);
    crd.SetPage(page);
    crd.SetDocument(page ? DocumentPageRel::GetDocument(page) : nullptr);
}

int32_t NoteHeadY(GenericNoteCrd& crd) {
    Staff* staff = StaffOfNoteInSymbolAtPoint(crd.GetGenericNote());
    System* system = crd.GetSystem();
    if (!staff || !system) return 0;
    const int32_t half = staff->GetLineSpace() / 2;
    // Step 1 sits on the staff's bottom and each further step is half a line space higher. System
    // top 1000, staff bottom 1400, line space 200 and step 3 give 2400 - 200 = 2200.
    return system->GetTop() + staff->GetBottom() - (StepOfNote(crd.GetGenericNote()) - 1) * half;
}

Stem* FindStemAtPoint(GraphicPort* port, StemCrd& crd, int32_t x, int32_t y, int16_t voice) {
    Measure* measure = crd.GetMeasure();
    System* system = crd.GetSystem();
    if (measure && system)
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure)) {
            auto* chordSymbol = dynamic_cast<ChordSymbol*>(symbol);
            if (!chordSymbol) continue;
            for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol)) {
                // Set before the stem is tested, since GetBounds receives the coordinate and
                // StemTouchesStaffAt reads the stem from it. Rejected stems are overwritten by the
                // next one or cleared at the end.
                crd.SetChordSymbol(chordSymbol);
                crd.SetStem(stem);
                GenericNote* first = Children<StemNoteRel>(stem).Next();
                Check(first != nullptr, "n", kSymbolAtPointFile, __LINE__);
                // The voice of the stem's first note stands for the whole stem, so a stem needs at
                // least one note and that note a chord in a voice.
                Chords* chord = ChordNoteRel::GetChord(first);
                Voice* owner = chord ? VoiceVoiceSymbolRel::par(chord) : nullptr;
                Check(owner != nullptr, "v", kSymbolAtPointFile, __LINE__);
                if (owner->GetNumber() != uint16_t(voice)) continue;
                const Rect bounds = stem->GetBounds(port, crd);
                if (!(bounds.left < x && x < bounds.right)) continue;
                // The bounds test works relative to the system, but StemTouchesStaffAt expects a
                // page point, so the system's origin is added back.
                if (StemTouchesStaffAt(crd, x + system->GetLeft(), y + system->GetTop())) return stem;
            }
        }
    crd.SetChordSymbol(nullptr);
    crd.SetStem(nullptr);
    return nullptr;
}

bool StemTouchesStaffAt(StemCrd& crd, int32_t, int32_t y) {
    Stem* stem = crd.GetStem();
    System* system = crd.GetSystem();
    if (!stem || !system || !crd.GetPage() || !crd.document) return false;
    // The staff under the point by the band rule of the click's measure staff.
    StaffCrd staffCrd(crd.document, crd.GetPage(), system, nullptr, nullptr);
    // FindStaffAtY is given a height relative to the system, hence the subtraction. The x plays no
    // part, so 0 is passed.
    Staff* staff = FindStaffAtY(staffCrd, 0, y - system->GetTop());
    if (!staff) return false;
    for (GenericNote* note : Children<StemNoteRel>(stem))
        if (StaffOfNoteInSymbolAtPoint(note) == staff) return true;
    return false;
}

VoiceSymbol* FindSymbolAtPoint(MeasureStaffCrd& msc, int32_t, int32_t) {
    Check(msc.document != nullptr, "(Document*)DocumentPar(msc)", kSymbolAtPointFile, __LINE__);
    Check(msc.GetPage() != nullptr, "(Page*)PagePar(msc)", kSymbolAtPointFile, __LINE__);
    return nullptr;
}

namespace {
// The enumeration of the objects under a point that FindNoteAt and FindRestAt
// share: the sheet reports only the first object other than a given one, so
// with objects A and B under the point the examinations are A, B, A.
template <class Examine> void ForObjectsAt(WindowSheet* sheet, int32_t x, int32_t y, Examine examine) {
    DrawPatch* first = nullptr;
    DrawPatch* previous = nullptr;
    for (;;) {
        // Still null in the first round; from the second round on it holds the first object, which
        // is how the loop notices that the sheet has come round to it.
        if (!first) first = previous;
        DrawPatch* candidate = sheet->HitTest(x, y, previous);
        if (!candidate) return;
        // Runs before the end test, so with two objects the first is examined twice and has the
        // last word. The callback must bear the repeat, and returning from it ends only that
        // examination, not the enumeration.
        examine(candidate);
        previous = candidate;
        if (first && candidate == first) return;
    }
}
} // namespace

void FindNoteAt(WindowSheet* sheet, int32_t x, int32_t y, GenericNoteCrd& crd) {
    if (!sheet) return;
    ForObjectsAt(sheet, x, y, [&](DrawPatch* candidate) {
        auto* chordSymbol = dynamic_cast<ChordSymbol*>(candidate);
        if (!chordSymbol) return;
        Stem* stem = Children<ChordSymbolStemRel>(chordSymbol).Next();
        if (!stem) return;
        for (GenericNote* note : Children<StemNoteRel>(stem)) {
            Staff* staff = StaffOfNoteInSymbolAtPoint(note);
            if (!staff) continue;
            // Notes are tried in a separate coordinate, so the caller's stays untouched until a
            // head fits.
            GenericNoteCrd probe(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
            FillNotePath(probe, chordSymbol, stem, note);
            const int32_t quarter = staff->GetLineSpace() / 4;
            const int32_t head = NoteHeadY(probe);
            // NoteHeadY needs the system that FillNotePath has just set. At line space 200 and a
            // head at 2200, y from 2151 to 2249 hits; x served only to ask the sheet.
            if (head - quarter < y && y < head + quarter) {
                crd = probe;
                return;
            }
        }
    });
}

void FindRestAt(WindowSheet* sheet, int32_t x, int32_t y, PauseCrd& crd) {
    if (!sheet) return;
    ForObjectsAt(sheet, x, y, [&](DrawPatch* candidate) {
        auto* rest = dynamic_cast<Pause*>(candidate);
        if (!rest) return;
        Voice* voice = VoiceVoiceSymbolRel::par(rest);
        MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
        // Tested before anything is written, so a rest without a measure staff leaves the
        // coordinate as it was.
        if (!measureStaff) return;
        FillMeasureStaffPath(crd, measureStaff);
        crd.SetVoice(voice);
        crd.SetPause(rest);
    });
}

bool FindChordNoteAt(ChordSymbol* chordSymbol, int32_t y, GenericNoteCrd& crd) {
    // Cleared first so that a chord symbol without notes also ends with an empty note level.
    crd.SetGenericNote(nullptr);
    for (Stem* stem : Children<ChordSymbolStemRel>(chordSymbol))
        for (GenericNote* note : Children<StemNoteRel>(stem)) {
            Staff* staff = StaffOfNoteInSymbolAtPoint(note);
            FillNotePath(crd, chordSymbol, stem, note);
            // FillNotePath has just set the note. It is taken back so that a note without a staff
            // is skipped with the level empty.
            crd.SetGenericNote(nullptr);
            if (!staff) continue;
            const int32_t half = staff->GetLineSpace() / 2;
            // NoteHeadY reads the note from the coordinate, so it has to be in place for the test
            // and is removed again on a miss.
            crd.SetGenericNote(note);
            const int32_t head = NoteHeadY(crd);
            // Heads one step apart have overlapping ranges: at line space 200, heads at 2200 and
            // 2100 both accept y = 2150, and the first in stem order wins.
            if (head - half < y && y < head + half) return true;
            crd.SetGenericNote(nullptr);
        }
    return false;
}

Claf* FindClefAt(GraphicPort* port, const SystemCrd& crd, ClafCrd& clef, int32_t x, int32_t y) {
    MeasureStaffCrd path(crd.document, nullptr, crd.GetPage(), crd.GetSystem(), nullptr, nullptr, nullptr);
    // Runs first because the staff and measure read below come from the path it fills.
    MeasureStaff* measureStaff = FindMeasureStaffAt(path, x, y);
    // Cleared before the early return, so a miss of any kind leaves no clef from an earlier call.
    clef.SetClaf(nullptr);
    Staff* staff = path.GetStaff();
    Measure* measure = path.GetMeasure();
    System* system = crd.GetSystem();
    if (!measureStaff || !staff || !measure || !system) return nullptr;
    const int32_t lineSpace = staff->GetLineSpace();
    constexpr int32_t kReach = 100; // the box reaches this far above and below the staff's top line
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff)) {
        auto* candidate = dynamic_cast<Claf*>(symbol);
        FontSymbol* glyph = candidate ? candidate->GetGlyph() : nullptr;
        if (!glyph) continue;
        Point offset{0, 0};
        candidate->GetOffset(offset);
        int32_t place = offset.h;
        // A MovingClaf keeps its horizontal offset in thousandths of the usable width, other clefs
        // directly in page units. With width 2300 and header 300, an offset of 500 gives 300 +
        // 1000 = 1300.
        if (dynamic_cast<MovingClaf*>(candidate)) {
            const int32_t header = MeasureHeaderWidth(port, measure, lineSpace);
            // Where the clef is drawn, also in a measure squeezed to its header.
            place = header + int32_t((measure->GetWidth() - header) * 0.001 * offset.h);
        }
        Rect box;
        glyph->GetBounds(box, port, lineSpace, candidate->GetScale());
        // Turns a place within the measure into one relative to the system, the frame in which x
        // and y are given.
        const int32_t shift = place + measure->GetLeft() - system->GetLeft();
        box.left += shift;
        box.right += shift;
        box.top += staff->GetTop() - kReach;
        box.bottom += staff->GetTop() + kReach;
        if (box.left < x && x < box.right && box.top < y && y < box.bottom) {
            // Copies only the measure staff levels of the path; the clef level is set separately.
            // The loop goes on, so a later match replaces this one.
            static_cast<MeasureStaffCrd&>(clef) = path;
            clef.SetClaf(candidate);
        }
    }
    return clef.GetClaf();
}

Rect MeasureTextBlock(GraphicPort* port, int32_t scale, const char* text, ZunaFont* font) {
    constexpr size_t kLongest = 255;
    constexpr char kLineEnd = 13;
    constexpr int32_t kLineGap = 100;
    const std::string measured(text, std::min(std::char_traits<char>::length(text), kLongest));
    // Without a font the text is measured in whatever font the port has selected.
    if (font) font->SelectInPort(port, scale);
    const int32_t lineHeight = port->StringAscent(measured.c_str());
    int32_t width = 0, lines = 1;
    size_t start = 0;
    // A text without a carriage return, even an empty one, counts as one line, and a trailing
    // carriage return adds an empty line.
    for (;;) {
        const size_t end = measured.find(kLineEnd, start);
        const std::string line =
            measured.substr(start, end == std::string::npos ? std::string::npos : end - start);
        width = std::max<int32_t>(width, port->StringWidth(line.c_str()));
        if (end == std::string::npos) break;
        ++lines;
        start = end + 1;
    }
    // The ascent of the whole text serves as the height of each line, with gaps only between
    // lines: two lines at ascent 150 give 300 + 100 = 400.
    return Rect{0, 0, width, lines * lineHeight + (lines - 1) * kLineGap};
}
