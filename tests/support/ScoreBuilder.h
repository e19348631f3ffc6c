#pragma once

#include "port/Point.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class AllStaff;
class Beam;
class BeamSymbol;
class ChordSymbol;
class Connection;
class DocStaff;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class MultiStaff;
class Page;
class PageText;
class Pause;
class Slur;
class SimpleStaff;
class Staff;
class System;
class Voice;
class VoiceSymbol;

// A chord to put into a voice of a measure (ScoreBuilder::Chord).
struct ChordSpec {
    int docStaff = 0;                 // the document staff whose voice holds the chord
    int32_t x = 500;                  // thousandths of the measure's usable width
    uint8_t value = 4;                // note-value code
    std::vector<int16_t> steps = {5}; // the notes' staff steps, in any order
    uint8_t direction = 1;            // stem code: 0 down, 1 up, 2 and 3 hidden
    bool grace = false;               // grace notes in a grace chord
    bool slash = false;               // the grace chord's stroke
    int crossStaff = -1;              // a document staff holding further notes on the same stem
    std::vector<int16_t> crossSteps;  // their steps
    // Stem length, hundredths of the line space; by default the length at which
    // the value's flags fit (ScoreBuilder::StemLengthFor).
    std::optional<int32_t> length;
    uint16_t voice = 1; // the voice's number; a voice the measure staff lacks is made
};

// A rest to put into a voice of a measure (ScoreBuilder::Rest).
struct RestSpec {
    int docStaff = 0;    // the document staff whose voice holds the rest
    int32_t x = 500;     // thousandths of the measure's usable width
    uint8_t value = 4;   // note-value code
    int32_t y = 2000;    // thousandths of the line space below the top line
    bool hidden = false; // hidden by the show/hide command
    int32_t beamY = 0;   // where a beam meets it, page units below the top line
    uint16_t voice = 1;  // the voice's number; a voice the measure staff lacks is made
};

// A beam over stems and rests (ScoreBuilder::BeamOver).
struct BeamSpec {
    // 'U' or 'D'; by default the first stem's direction ('U' over rests only).
    std::optional<uint8_t> direction;
    std::vector<uint8_t> flips;  // the flip value of each marker; none by default
    std::vector<uint8_t> sides;  // the side of each marker; 'R', the last 'L', by default
    std::vector<uint8_t> breaks; // a beam value to use instead of the value the next marker shares
    bool stemsOnRests = false;   // rests get a stem stroke
    // The greatest height between the beam's ends, page units (0: any): the
    // outer stem whose end lies nearer its notes is lengthened until the beam
    // is no steeper, as engravers flatten the beam of a wide leap.
    int32_t steepest = 0;
};

// Builds a score in the current pool through the model's own operations: a new
// Document, pages from DocumentPageRel::NewPage, systems linked with
// PageSystemRel, staff groups from AllMultiStaffRel::NewAllStaff, measure
// staves from DocMeasureStaffRel::NewMeasureStaff and voices from
// MeasureStaffVoiceRel::NewVoice. Systems of a page stack down the page; all
// systems lie end to end on the document's horizontal axis. Call Pages first,
// then Staves, then Measures: each works on the systems made before it.
// The builder changes the score only: it files nothing in a window sheet, so a
// test that adds music after a window has drawn the page redraws it before any
// region selection or hit test reads the sheet.
class ScoreBuilder {
public:
    static constexpr int32_t kMargin = 500;
    // The left margin is an ordinary margin: the staff names get their room
    // from the first-system indent (IndentFirstSystems).
    static constexpr int32_t kLeftMargin = kMargin;
    static constexpr int32_t kSystemWidth = 6000;
    static constexpr int32_t kSystemHeight = 2000;
    static constexpr int32_t kSystemGap = 500;

    // The staves of every system, top down (system-relative tops, line space
    // kLineSpace, five lines, 400 high): "Violon" a single staff at 0 with a
    // bracket; "Piano" a treble staff at 800 and a bass staff at 1600, the two
    // sub-staves of one custom staff, joined by a brace.
    static constexpr int32_t kLineSpace = 100;
    static constexpr int32_t kViolinTop = 0;
    static constexpr int32_t kTrebleTop = 800;
    static constexpr int32_t kBassTop = 1600;
    static constexpr int32_t kStaffDistance = 500;
    static constexpr int kStaffCount = 3; // document staves: violin, treble, bass
    // The piano alone (PianoStaves): its treble staff at the system's top and
    // its bass staff kPianoBassTop below, the gap between them room for ledger
    // notes of both hands.
    static constexpr int32_t kPianoBassTop = 1000;

    ScoreBuilder();

    // The width of the systems that Pages makes from now on (kSystemWidth by default).
    ScoreBuilder& SystemWidth(int32_t width);

    // Appends one page per entry, holding that many systems.
    ScoreBuilder& Pages(std::initializer_list<int> systemsPerPage);
    // Links the page and measure preference records with a new document's
    // values. With a port, the records hold the new document's text font
    // ("Courier New", 189) for the instrument names and the bar numbers,
    // acquired in the document; without one they hold none.
    ScoreBuilder& Preferences(GraphicPort* port = nullptr);
    // Makes a new document's fonts and all its preference records on the port,
    // as the new-document routine does (CreateDefaultDocumentFonts).
    ScoreBuilder& AllPreferences(GraphicPort* port);
    // Gives the system five-line staves at the given tops (relative to the
    // system) with the line space, each drawing a new document staff of the
    // document, and measures between consecutive bar lines (on the document's
    // axis), each with a measure staff per staff.
    ScoreBuilder& Grid(System* system, std::initializer_list<int32_t> staffTops, int32_t lineSpace,
                       std::initializer_list<int32_t> barlines);
    // Of the last grid.
    SimpleStaff* GridStaff(int row) const { return _gridStaves.at(row); }
    Measure* GridMeasure(int column) const { return _gridMeasures.at(column); }
    MeasureStaff* GridCell(int row, int column) const { return _gridCells.at(row).at(column); }
    // The staves above in every system, with their document staves, their two
    // staff groups and the connection signs, whose music-font symbols
    // ("Bracket", "Brace") the document acquires on the port. The signs are
    // placed as the connection layout places them: over their staves, at the
    // staves' left edge.
    ScoreBuilder& Staves(GraphicPort* port);
    // The piano alone in every system instead: a treble staff at the system's
    // top and a bass staff at kPianoBassTop, the two sub-staves of one custom
    // staff "Piano" joined by a brace; document staves 0 (treble) and 1
    // (bass). ViolinGroup is null; the brace is connection 0, the piano entry 0.
    ScoreBuilder& PianoStaves(GraphicPort* port);
    // A string quartet in every system instead: "Violon I", "Violon II",
    // "Alto" and "Violoncelle", single staves kQuartetStaffStep apart from
    // the system's top, each a group of its own, all four joined by one
    // bracket; every system as tall as its staves. Document staves 0 to 3.
    ScoreBuilder& QuartetStaves(GraphicPort* port);
    static constexpr int kQuartetStaffCount = 4;
    static constexpr int32_t kQuartetStaffStep = 800;
    // `perSystem` measures in every system sharing its width evenly, numbered
    // from 1 through the score, each with one measure staff per document staff
    // (drawn on that staff of the system) holding voice 1.
    ScoreBuilder& Measures(int perSystem);

    // The names on the first system of every page, whose staves and measures
    // start after the room the connection signs and the names take
    // (UpdateFirstSystemIndents, measured on the port). Call after Measures.
    ScoreBuilder& IndentFirstSystems(GraphicPort* port);
    Document* GetDocument() const { return _document; }
    Page* PageAt(int index) const { return _pages.at(index); }
    System* SystemAt(int page, int index) const { return _systems.at(page).at(index); }
    // Every system of the score in order.
    const std::vector<System*>& Systems() const { return _allSystems; }

    DocStaff* DocStaffAt(int index) const { return _docStaves.at(index); }
    AllStaff* ViolinGroup() const { return _violinGroup; }
    AllStaff* PianoGroup() const { return _pianoGroup; }
    // The staff of document staff `index` in the score's system `system`.
    Staff* StaffAt(int system, int index) const { return _staves.at(system).at(index); }
    // The staff entries of the score's system `system`: the violin's, the piano's.
    MultiStaff* EntryAt(int system, int index) const { return _entries.at(system).at(index); }
    // The bracket (0) and the brace (1) of the score's system `system`.
    Connection* ConnectionAt(int system, int index) const { return _connections.at(system).at(index); }
    // The measures of the score's system `system`, left to right.
    const std::vector<Measure*>& MeasuresOf(int system) const { return _measures.at(system); }
    MeasureStaff* MeasureStaffAt(Measure* measure, int docStaff) const;
    // The first voice of the document staff's measure staff in the measure.
    Voice* VoiceAt(Measure* measure, int docStaff) const;
    // The voice of that number of the document staff's measure staff, made when it lacks one.
    Voice* VoiceNumbered(Measure* measure, int docStaff, uint16_t number) const;

    // Puts a chord into a voice of the staff as note insertion does: a chord
    // symbol in the measure (ordered by x) with its stem, a chord (or grace
    // chord) in the voice, one note (or grace note) per step with the head
    // glyph of the value, linked into chord and stem in their orders, the stem
    // direction set (which sides the heads), and the flag of a flagged value.
    // With a cross staff, a second chord in that staff's voice shares the
    // chord symbol and the stem. Glyphs are acquired on the port.
    ChordSymbol* Chord(GraphicPort* port, Measure* measure, const ChordSpec& spec);
    // Puts a rest into voice 1 of the staff as rest insertion does, its glyph acquired on the port.
    Pause* Rest(GraphicPort* port, Measure* measure, const RestSpec& spec);
    // Hangs a dot of the given count (spacing 50) on a chord or rest.
    void Dots(GraphicPort* port, VoiceSymbol* symbol, int16_t count);
    // The chord of a chord symbol, as a voice symbol.
    static VoiceSymbol* ChordOf(ChordSymbol* chordSymbol);
    // Beams the chords' stems and the rests as beam insertion does: one
    // marker per holder in x order, each with its note value, the flip value,
    // side and beam value of the spec (the beam value by default the shorter
    // of its own and the next marker's note value), the flags taken off, the
    // outer stems as long as the longest stem, and the ends between the first
    // and the last put on the straight line between them (the slope limited by
    // the spec's steepest). A chord is given by its chord symbol's first stem.
    Beam* BeamOver(GraphicPort* port, const std::vector<BeamSymbol*>& holders, const BeamSpec& spec);
    // Hangs an accidental with the glyph of the "#" name (AccidentalKinds:
    // "#d" a sharp, "#b" a flat, "#A" a natural) on the chord's note on the step.
    void Accidental(GraphicPort* port, ChordSymbol* chordSymbol, int16_t step, const char* name);

    // The opening clef of the kind (ClafKinds) on the document staff's measure staff in the measure.
    void Clef(GraphicPort* port, Measure* measure, int docStaff, uint8_t kind);
    // A key signature of `key` sharps (negative: flats) after the clef of the kind.
    void Key(GraphicPort* port, Measure* measure, int docStaff, uint8_t clef, int8_t key);
    // A time signature of numbers on the staff; the measures from this one on are given its meter.
    void Time(GraphicPort* port, Measure* measure, int docStaff, int16_t beats, int16_t unit);
    // A dynamics mark of the kind (DynamicsKinds) at x (thousandths of the
    // measure's usable width) and y (thousandths of the line space below the top line).
    void Dynamics(GraphicPort* port, Measure* measure, int docStaff, int kind, int32_t x, int32_t y);
    // A text of the page in the face, size and style (1 bold, 2 italic), its
    // first baseline's left end at x and y (page units from the page's margins).
    PageText* Text(GraphicPort* port, Page* page, const char* words, const char* face, int32_t size,
                   int8_t style, int32_t x, int32_t y);
    // The width of the words in that font, page units.
    int32_t TextWidth(GraphicPort* port, const char* words, const char* face, int32_t size, int8_t style);

    // A slur through four points of the document staff's measure staff in the
    // measure (x thousandths of its usable width, y thousandths of the line
    // space below the top line), anchored there by one slur mark.
    Slur* SlurIn(Measure* measure, int docStaff, const std::vector<Point>& points, int32_t thickness);

    // The engraved stem length of a value: three and a half spaces, longer for
    // 32nd notes and shorter values so that their flags stay clear of the
    // head; a space less for grace notes, whose flags are smaller.
    static int32_t StemLengthFor(uint8_t value, bool grace);

private:
    std::vector<SimpleStaff*> _gridStaves;
    std::vector<Measure*> _gridMeasures;
    std::vector<std::vector<MeasureStaff*>> _gridCells;
    Connection* Connect(GraphicPort* port, System* system, uint8_t kind, Staff* first, Staff* last);

    Document* _document;
    std::vector<Page*> _pages;
    std::vector<std::vector<System*>> _systems;
    std::vector<System*> _allSystems;
    int32_t _nextLeft = 0;
    int32_t _systemWidth = kSystemWidth;

    std::vector<DocStaff*> _docStaves;
    AllStaff* _violinGroup = nullptr;
    AllStaff* _pianoGroup = nullptr;
    std::vector<std::vector<Staff*>> _staves;
    std::vector<std::vector<MultiStaff*>> _entries;
    std::vector<std::vector<Connection*>> _connections;
    std::vector<std::vector<Measure*>> _measures;
};
