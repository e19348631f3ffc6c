/*
 * Builds small scores directly in the document model, by making pages, systems, staves, measures
 * and symbols and linking them through the relation classes. The order of calls matters: Pages
 * makes the systems, one of the staff methods then fills the systems that exist by that time, and
 * Measures divides them and makes the cells, one per measure and document staff. Chord, Rest and
 * the other symbol methods find their cell by measure and zero-based staff index. BeamOver comes
 * after them, since it works on stems and rests already placed. Fonts and glyphs are acquired from
 * the document by reference and handed to the objects that show them.
 */
#include "support/ScoreBuilder.h"

#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/StaffConnectionRuns.h"

#include "model/structure/document/Measure.h"

#include "model/marks/GenericText.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Accident.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Dot.h"
#include "model/notes/DynamicsKinds.h"
#include "model/notes/Flag.h"
#include "model/notes/Grace.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/AllMultiStaffRel.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/ConnConnStaffRel.h"
#include "model/structure/relations/ConnSystemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StaffConnStaffRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"

#include <cstdlib>

ScoreBuilder::ScoreBuilder() : _document(new Document(0)) {}

// Takes effect on systems made by later calls of Pages; those already made keep their width.
ScoreBuilder& ScoreBuilder::SystemWidth(int32_t width) {
    _systemWidth = width;
    return *this;
}

// Systems stack downwards on a page but also move right by one system width each time, across
// pages too, because _nextLeft is not reset. No two systems therefore share a horizontal range, as
// long as the width is positive. The top does restart on each page: the first system lies at
// kMargin, the second at kMargin + kSystemHeight + kSystemGap. A second call adds further pages
// after the first ones.
ScoreBuilder& ScoreBuilder::Pages(std::initializer_list<int> systemsPerPage) {
    for (int count : systemsPerPage) {
        Page* page = DocumentPageRel::NewPage(_document);
        page->SetLeftMargin(kLeftMargin);
        page->SetRightMargin(kMargin);
        page->SetTopMargin(kMargin);
        page->SetBottomMargin(kMargin);
        _pages.push_back(page);
        _systems.emplace_back();
        for (int i = 0; i < count; ++i) {
            int32_t top = kMargin + i * (kSystemHeight + kSystemGap);
            auto* system = new System(_nextLeft, top, _nextLeft + _systemWidth, kSystemHeight);
            _nextLeft += _systemWidth;
            PageSystemRel::Link(page, system);
            _systems.back().push_back(system);
            _allSystems.push_back(system);
        }
        // The count is read back from the relation, so it has to follow the loop that links the
        // systems.
        page->SetSystemCount(PageSystemRel::CountSystems(page));
    }
    return *this;
}

// With a null port the preferences are made without a font.
ScoreBuilder& ScoreBuilder::Preferences(GraphicPort* port) {
    ZunaFont* font = port ? DocumentFontRel::AcquireFont(port, _document, "Courier New", 189, 0) : nullptr;
    DocumentPreferencesRel::Link(_document,
                                 new MeasurePreferences(MeasurePreferences::NewDocumentValues(font)));
    // Two preference objects hold the same font. The reference from AcquireFont covers the first,
    // and this one covers the second.
    if (font) DocumentFontRel::AddReference(font);
    DocumentPreferencesRel::Link(_document, new PagePref(PagePref::NewDocumentValues(font)));
    return *this;
}

ScoreBuilder& ScoreBuilder::AllPreferences(GraphicPort* port) {
    CreateDefaultDocumentFonts(port, _document);
    return *this;
}

// A sign over the staves from `first` to `last` of the system (in the system's
// staff order), with one end on each of them, placed over those staves. The
// connections share one reference to their symbol, as the editor's do.
Connection* ScoreBuilder::Connect(GraphicPort* port, System* system, uint8_t kind, Staff* first,
                                  Staff* last) {
    return MakeConnection(system, kind, 0, AcquireConnectionSymbol(port, _document, kind), first, last);
}

// Makes three document staves and, in each system, one plain staff and one two-staff piano.
// _entries gets the two linked objects per system, while _staves gets the three single staves, so
// the two lists must not be indexed alike. Pages must come first, as a system added later gets no
// staves here. Use one staff method, once per builder: _docStaves is indexed from 0 and linked as
// a whole at the end, so a second call would meet the earlier document staves again.
ScoreBuilder& ScoreBuilder::Staves(GraphicPort* port) {
    for (int i = 0; i < kStaffCount; ++i)
        _docStaves.push_back(new DocStaff(0));
    _violinGroup = AllMultiStaffRel::NewAllStaff("Violon", kStaffDistance);
    _pianoGroup = AllMultiStaffRel::NewAllStaff("Piano", kStaffDistance);
    for (System* system : _allSystems) {
        auto* violin = new SimpleStaff(kViolinTop, system->GetLeft(), system->GetRight(), 5, kLineSpace, 1);
        // The space between the two piano staves runs from the bottom line of the upper to the top
        // line of the lower. Five lines span four spaces, hence the subtraction: with tops 300
        // apart and a line space of 25 the gap is 300 - 100 = 200.
        int32_t gap = kBassTop - kTrebleTop - 4 * kLineSpace;
        auto* piano =
            new StaffCustom(kTrebleTop, system->GetLeft(), system->GetRight(), kLineSpace, 2, 5, gap, 1);
        SystemStaffRel::Link(system, violin);
        AllMultiStaffRel::Link(_violinGroup, violin);
        SystemStaffRel::Link(system, piano);
        AllMultiStaffRel::Link(_pianoGroup, piano);
        _entries.push_back({violin, piano});

        std::vector<Staff*> staves = {violin, piano->FirstSubStaff(), piano->LastSubStaff()};
        // The same document staff is linked to the staff at its position in every system, which
        // makes it one staff running through the score. Staff numbers start at 1, indices at 0.
        for (int i = 0; i < kStaffCount; ++i) {
            DocStaffStaffRel::Link(_docStaves[i], staves[i]);
            staves[i]->SetNumber(static_cast<int16_t>(i + 1));
        }
        _staves.push_back(staves);
        _connections.push_back({Connect(port, system, Connection::kBracket, violin, violin),
                                Connect(port, system, Connection::kBrace, staves[1], staves[2])});
    }
    for (DocStaff* docStaff : _docStaves)
        DocumentDocStaffRel::Link(_document, docStaff);
    return *this;
}

// The piano alone, under the same rules as Staves. It sets no _violinGroup, and staff indices 0
// and 1 are the upper and lower piano staves.
ScoreBuilder& ScoreBuilder::PianoStaves(GraphicPort* port) {
    for (int i = 0; i < 2; ++i)
        _docStaves.push_back(new DocStaff(0));
    _pianoGroup = AllMultiStaffRel::NewAllStaff("Piano", kStaffDistance);
    for (System* system : _allSystems) {
        // The upper staff starts at 0, so the lower staff's top is already the distance between
        // the two tops.
        const int32_t gap = kPianoBassTop - 4 * kLineSpace;
        auto* piano = new StaffCustom(0, system->GetLeft(), system->GetRight(), kLineSpace, 2, 5, gap, 1);
        SystemStaffRel::Link(system, piano);
        AllMultiStaffRel::Link(_pianoGroup, piano);
        _entries.push_back({piano});
        std::vector<Staff*> staves = {piano->FirstSubStaff(), piano->LastSubStaff()};
        for (size_t i = 0; i < staves.size(); ++i) {
            DocStaffStaffRel::Link(_docStaves[i], staves[i]);
            staves[i]->SetNumber(static_cast<int16_t>(i + 1));
        }
        _staves.push_back(staves);
        _connections.push_back({Connect(port, system, Connection::kBrace, staves[0], staves[1])});
    }
    for (DocStaff* docStaff : _docStaves)
        DocumentDocStaffRel::Link(_document, docStaff);
    return *this;
}

// Four independent plain staves, each with a group of its own, under one bracket from first to
// last. Here _entries and _staves hold the same objects in the same order, unlike with the piano.
ScoreBuilder& ScoreBuilder::QuartetStaves(GraphicPort* port) {
    static const char* const kNames[kQuartetStaffCount] = {"Violon I", "Violon II", "Alto", "Violoncelle"};
    std::vector<AllStaff*> groups;
    for (const char* name : kNames) {
        _docStaves.push_back(new DocStaff(0));
        groups.push_back(AllMultiStaffRel::NewAllStaff(name, kStaffDistance));
    }
    for (System* system : _allSystems) {
        std::vector<Staff*> staves;
        std::vector<MultiStaff*> entries;
        for (int i = 0; i < kQuartetStaffCount; ++i) {
            auto* staff = new SimpleStaff(i * kQuartetStaffStep, system->GetLeft(), system->GetRight(), 5,
                                          kLineSpace, 1);
            SystemStaffRel::Link(system, staff);
            AllMultiStaffRel::Link(groups[size_t(i)], staff);
            DocStaffStaffRel::Link(_docStaves[size_t(i)], staff);
            staff->SetNumber(static_cast<int16_t>(i + 1));
            staves.push_back(staff);
            entries.push_back(staff);
        }
        // Replaces the height that Pages gave the system, so that it ends at the bottom of the
        // last staff. The tops of the systems stay where Pages put them.
        system->SetHeight(staves.back()->GetBottom());
        _staves.push_back(staves);
        _entries.push_back(entries);
        _connections.push_back({Connect(port, system, Connection::kBracket, staves.front(), staves.back())});
    }
    for (DocStaff* docStaff : _docStaves)
        DocumentDocStaffRel::Link(_document, docStaff);
    return *this;
}

// Needs Pages and a staff method before it: cells are made for the document staves known now, and
// a system without matching staves makes the checked lookup throw. Measure numbers run on from
// system to system, so with three per system the second system starts at 4. Each cell begins with
// voice 1, which VoiceAt and VoiceNumbered rely on.
ScoreBuilder& ScoreBuilder::Measures(int perSystem) {
    int16_t number = 0;
    for (size_t s = 0; s < _allSystems.size(); ++s) {
        System* system = _allSystems[s];
        _measures.emplace_back();
        const int32_t left = system->GetLeft();
        const int32_t width = system->GetWidth();
        for (int k = 0; k < perSystem; ++k) {
            auto* measure = new Measure(0);
            SystemMeasureRel::Link(system, measure);
            // Multiplying before dividing keeps the rounding from adding up. A width of 1000 in
            // three measures gives edges at 0, 333, 666 and 1000: each right edge equals the next
            // left edge, and the last one meets the system's end.
            measure->SetLeft(left + width * k / perSystem);
            measure->SetRight(left + width * (k + 1) / perSystem);
            // Taken from the measure's own width, so both edges must be set first.
            measure->SetNaturalWidth(measure->GetWidth());
            measure->SetNumber(++number);
            for (size_t d = 0; d < _docStaves.size(); ++d) {
                MeasureStaff* measureStaff =
                    DocMeasureStaffRel::NewMeasureStaff(_docStaves[d], measure, _staves.at(s).at(d));
                MeasureStaffVoiceRel::NewVoice(measureStaff, 1);
            }
            _measures.back().push_back(measure);
        }
        system->SetMeasureCount(static_cast<int16_t>(perSystem));
    }
    return *this;
}

// The index counts from 0 and is checked, so a wrong one throws std::out_of_range. Document staves
// made by Grid are not in _docStaves; their cells are reached through _gridCells.
MeasureStaff* ScoreBuilder::MeasureStaffAt(Measure* measure, int docStaff) const {
    return DocMeasureStaffRel::FindMeasureStaff(measure, _docStaves.at(docStaff));
}

// A separate layout with free staff positions, which leaves _docStaves and _measures alone. Its
// cells are stored by row, then by measure, and get no voices. A new call empties the three lists,
// but what the earlier grid linked into the document stays there.
ScoreBuilder& ScoreBuilder::Grid(System* system, std::initializer_list<int32_t> staffTops, int32_t lineSpace,
                                 std::initializer_list<int32_t> barlines) {
    _gridStaves.clear();
    _gridMeasures.clear();
    _gridCells.clear();
    std::vector<DocStaff*> docStaves;
    for (int32_t top : staffTops) {
        auto* docStaff = new DocStaff(0);
        DocumentDocStaffRel::Link(_document, docStaff);
        auto* staff = new SimpleStaff(top, system->GetLeft(), system->GetRight(), 5, lineSpace, 1);
        SystemStaffRel::Link(system, staff);
        DocStaffStaffRel::Link(docStaff, staff);
        docStaves.push_back(docStaff);
        _gridStaves.push_back(staff);
        _gridCells.emplace_back();
    }
    const std::vector<int32_t> bars(barlines);
    // Neighbouring barlines bound one measure, so the loop starts at the second: 0, 500 and 1200
    // give measures 0 to 500 and 500 to 1200. Fewer than two barlines give none.
    for (size_t i = 1; i < bars.size(); ++i) {
        auto* measure = new Measure(0);
        measure->SetLeft(bars[i - 1]);
        measure->SetRight(bars[i]);
        SystemMeasureRel::Link(system, measure);
        _gridMeasures.push_back(measure);
        for (size_t row = 0; row < _gridStaves.size(); ++row)
            _gridCells[row].push_back(
                DocMeasureStaffRel::NewMeasureStaff(docStaves[row], measure, _gridStaves[row]));
    }
    return *this;
}

Voice* ScoreBuilder::VoiceAt(Measure* measure, int docStaff) const {
    TypedCursor<RelationWalk<MeasureStaffVoiceRel>> voices(MeasureStaffAt(measure, docStaff));
    return voices.Next();
}

// Finds the voice or makes it on first use. Asking for voice 2 in a fresh cell adds it, and asking
// again returns the same one. The cell must already have at least one voice, because the first is
// read without a check.
Voice* ScoreBuilder::VoiceNumbered(Measure* measure, int docStaff, uint16_t number) const {
    Voice* voice = VoiceAt(measure, docStaff);
    if (voice->GetNumber() == number) return voice;
    MeasureStaff* cell = MeasureStaffAt(measure, docStaff);
    for (Voice* each : Children<MeasureStaffVoiceRel>(cell))
        if (each->GetNumber() == number) return each;
    return MeasureStaffVoiceRel::NewVoice(cell, number);
}

namespace {
// A chord of the spec's kind in the staff's voice, in the chord symbol, with
// its notes linked into it and onto the stem.
Chords* AddChord(GraphicPort* port, Document* document, Measure* measure, MeasureStaff* measureStaff,
                 Voice* voice, ChordSymbol* chordSymbol, Stem* stem, const ChordSpec& spec,
                 const std::vector<int16_t>& steps) {
    Chords* chord = spec.grace ? new GraceChord(spec.slash ? 1 : 0) : new Chords();
    // The chord joins its voice and its chord symbol before Reorder is called, which is given the
    // voice and the chord to place in it.
    VoiceVoiceSymbolRel::Link(voice, AsVoiceSymbol(chord));
    ChordSymbolChordRel::Append(chordSymbol, chord);
    Staff* staff = measureStaff->GetStaff();
    VoiceVoiceSymbolRel::Reorder(port, staff, voice, AsVoiceSymbol(chord), measure, document);
    const std::string head = std::string(spec.grace ? "Grace" : "") + NoteValue::HeadWord(spec.value);
    for (int16_t step : steps) {
        // Acquired inside the loop so that each note has a glyph reference of its own.
        FontSymbol* glyph = AcquireFontSymbol(port, document, head.c_str());
        Note* note = spec.grace ? new Grace(glyph, 0, step, 0, 0) : new Note(glyph, 0, step, 0, 0, 0);
        ChordNoteRel::Link(document, measure, staff, chord, note);
        StemNoteRel::Link(document, measure, staff, stem, note);
    }
    return chord;
}
} // namespace

// Values other than 32, 64 and 128 keep the normal length. A grace stem is shortened after the
// value is applied: 64 gives 500, as a grace 400.
int32_t ScoreBuilder::StemLengthFor(uint8_t value, bool grace) {
    constexpr int32_t kGraceShortening = 100;
    int32_t length = Stem::kNormalLength;
    if (value == 32) length = 425;
    if (value == 64) length = 500;
    if (value == 128) length = 600;
    return grace ? length - kGraceShortening : length;
}

// One chord symbol carries one stem and one or two chords. The measure must already be linked to a
// system on a page, since its coordinates are gathered by walking up those relations. The stem,
// which holds the x position, is attached before the symbol is inserted into the measure.
ChordSymbol* ScoreBuilder::Chord(GraphicPort* port, Measure* measure, const ChordSpec& spec) {
    auto* chordSymbol = new ChordSymbol(spec.value);
    auto* stem =
        new Stem(spec.x, spec.length.value_or(StemLengthFor(spec.value, spec.grace)), spec.direction, 0);
    ChordSymbolStemRel::Append(chordSymbol, stem);
    System* system = SystemMeasureRel::GetSystem(measure);
    MeasureMeasureSymbolRel::Insert(
        port, MeasureCrd(_document, PageSystemRel::GetPage(system), system, measure), chordSymbol);
    AddChord(port, _document, measure, MeasureStaffAt(measure, spec.docStaff),
             VoiceNumbered(measure, spec.docStaff, spec.voice), chordSymbol, stem, spec, spec.steps);
    // A negative crossStaff means no second chord. Otherwise the second chord shares the symbol
    // and the stem, but goes into the first voice of the other staff, whatever spec.voice says.
    if (spec.crossStaff >= 0)
        AddChord(port, _document, measure, MeasureStaffAt(measure, spec.crossStaff),
                 VoiceAt(measure, spec.crossStaff), chordSymbol, stem, spec, spec.crossSteps);
    const bool up = spec.direction == Stem::kUp || spec.direction == Stem::kUpHidden;
    const std::string flag = Flag::GlyphName(spec.value, up, spec.grace);
    // An empty name means that the value has no flag. BeamOver removes a flag added here when it
    // beams the stem.
    if (!flag.empty())
        BeamSymbolAttributeRel::Link(stem, new Flag(AcquireFontSymbol(port, _document, flag.c_str())));
    // Set once more through the port now that the notes and the flag hang on the stem, as the
    // constructor ran before either was linked.
    stem->SetDirection(spec.direction, port);
    return chordSymbol;
}

// A rest has no chord symbol and sits directly in its voice. A value without a glyph name gives a
// rest with a null glyph. BeamOver replaces beamY if the rest stands inside a beam.
Pause* ScoreBuilder::Rest(GraphicPort* port, Measure* measure, const RestSpec& spec) {
    const char* name = Pause::GlyphName(spec.value);
    auto* rest =
        new Pause(name ? AcquireFontSymbol(port, _document, name) : nullptr, spec.x, spec.y, spec.value);
    if (spec.hidden) rest->SetHidden(1);
    rest->SetStaffY(spec.beamY);
    Voice* voice = VoiceNumbered(measure, spec.docStaff, spec.voice);
    VoiceVoiceSymbolRel::Link(voice, AsVoiceSymbol(rest));
    VoiceVoiceSymbolRel::Reorder(port, MeasureStaffAt(measure, spec.docStaff)->GetStaff(), voice,
                                 AsVoiceSymbol(rest), measure, _document);
    return rest;
}

// Makes one attribute that carries the count, not one per dot. For a chord, pass the result of
// ChordOf.
void ScoreBuilder::Dots(GraphicPort* port, VoiceSymbol* symbol, int16_t count) {
    constexpr int32_t kDotSpacing = 50;
    VoiceSymbolAttributeRel::Link(
        symbol, new Dot(kDotSpacing, count, 0, 0, AcquireFontSymbol(port, _document, "Punto")));
}

// For a chord across two staves this is the one on spec.docStaff, which Chord appends first.
VoiceSymbol* ScoreBuilder::ChordOf(ChordSymbol* chordSymbol) {
    return AsVoiceSymbol(TypedCursor<RelationWalk<ChordSymbolChordRel>>(chordSymbol).Next());
}

namespace {
// A holder must be a rest or a stem: whatever is not a Pause is cast to Stem unchecked. A stem
// takes its value from its chord symbol.
uint8_t ValueOf(BeamSymbol* holder) {
    if (auto* rest = dynamic_cast<Pause*>(holder)) return rest->GetValueCode();
    return ChordSymbolStemRel::GetChordSymbol(static_cast<Stem*>(holder))->GetValue();
}

// The flags are collected first, because unlinking while walking would change the relation under
// the walk.
void TakeFlagsOff(Document* document, Stem* stem) {
    std::vector<Flag*> flags;
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
        if (auto* flag = dynamic_cast<Flag*>(attribute)) flags.push_back(flag);
    for (Flag* flag : flags) {
        BeamSymbolAttributeRel::Unlink(stem, flag);
        FontSymbol* glyph = flag->GetGlyph();
        // The flag lets go of its glyph before the reference is given back, so it is not deleted
        // while pointing at a released symbol.
        flag->SetGlyph(nullptr);
        if (glyph) ReleaseFontSymbol(document, glyph);
        delete flag;
    }
}
} // namespace

// Expects at least one holder, in order from left to right. Markers are made first, then the
// direction is chosen, then the outer stems are set, and the inner ends come last because they are
// computed from the outer two.
Beam* ScoreBuilder::BeamOver(GraphicPort* port, const std::vector<BeamSymbol*>& holders,
                             const BeamSpec& spec) {
    auto* beam = new Beam();
    std::vector<BeamMarker*> markers;
    const size_t count = holders.size();
    for (size_t i = 0; i < count; ++i) {
        BeamSymbol* holder = holders[i];
        const bool rest = dynamic_cast<Pause*>(holder) != nullptr;
        if (!rest) TakeFlagsOff(_document, static_cast<Stem*>(holder));
        auto* marker = new BeamMarker(rest && spec.stemsOnRests ? 1 : 0);
        BeamSymbolAttributeRel::Link(holder, marker);
        marker->SetNoteValue(ValueOf(holder));
        marker->SetFlipValue(i < spec.flips.size() ? spec.flips[i] : BeamMarker::kNoFlip);
        // Without an entry in spec.sides the last marker faces left, back to its neighbour, and
        // the others face right.
        uint8_t side = i + 1 == count ? BeamMarker::kLeft : BeamMarker::kRight;
        if (i < spec.sides.size()) side = spec.sides[i];
        marker->SetSide(side);
        // Two neighbours share the beams of the longer note, which has the smaller number: values
        // 8, 16, 16 give 8, 16 and, for the last marker, 8. A non-zero entry in spec.breaks
        // overrides this, so breaks of 0, 8 turn the middle 16 into 8.
        uint8_t shared = i + 1 < count ? std::min(ValueOf(holder), ValueOf(holders[i + 1])) : 8;
        if (i < spec.breaks.size() && spec.breaks[i] != 0) shared = spec.breaks[i];
        marker->SetBeamValue(shared);
        BeamBeamMarkerRel::InsertByPosition(beam, marker);
        markers.push_back(marker);
    }
    uint8_t direction = Beam::kUp;
    // The first stem decides for the whole beam. A beam over rests alone keeps kUp, and
    // spec.direction overrides both.
    for (BeamSymbol* holder : holders)
        if (auto* stem = dynamic_cast<Stem*>(holder)) {
            direction = stem->IsUp() ? Beam::kUp : Beam::kDown;
            break;
        }
    beam->SetDirection(spec.direction.value_or(direction));
    // The outer stems as long as the longest, the inner ends on the line between them.
    int32_t longest = 0;
    for (BeamSymbol* holder : holders)
        if (auto* stem = dynamic_cast<Stem*>(holder)) longest = std::max(longest, stem->GetLength());
    for (BeamSymbol* holder : {holders.front(), holders.back()})
        if (auto* stem = dynamic_cast<Stem*>(holder)) stem->SetLength(longest);
    // Read after the lengths are set, since the end points follow from them.
    Point first = markers.front()->GetPoint(port);
    Point last = markers.back()->GetPoint(port);
    // A limit of zero or less leaves the slope alone. The end nearer its notes is moved, so its
    // stem grows and the other stays. With ends at 100 and 400 and a limit of 120, up stems move
    // the last end to 100 + 120 = 220, down stems the first to 400 - 120 = 280.
    if (spec.steepest > 0 && std::abs(last.v - first.v) > spec.steepest) {
        // Up stems end nearer their notes the lower they end, down stems the higher.
        const bool up = beam->GetDirection() == Beam::kUp;
        const bool firstNearer = up ? first.v > last.v : first.v < last.v;
        Point& nearer = firstNearer ? first : last;
        const Point& farther = firstNearer ? last : first;
        BeamSymbol* holder = firstNearer ? holders.front() : holders.back();
        // A rest at this end has no stem to lengthen, so the slope then stays as it is.
        if (auto* stem = dynamic_cast<Stem*>(holder)) {
            stem->SetLengthToY(port, nearer.h, farther.v + (up ? spec.steepest : -spec.steepest));
            // Refreshes first or last through the reference, because the line for the inner ends
            // is drawn from both.
            nearer = (firstNearer ? markers.front() : markers.back())->GetPoint(port);
        }
    }
    for (size_t i = 1; i + 1 < count; ++i) {
        const Point at = markers[i]->GetPoint(port);
        // Straight line between the outer ends: from (0, 100) to (300, 160), a marker at 100 gets
        // 100 + 60 * 100 / 300 = 120. Ends at the same h would divide by zero, so they use the
        // first end's v.
        const int32_t y = last.h == first.h
                              ? first.v
                              : first.v + (last.v - first.v) * (at.h - first.h) / (last.h - first.h);
        if (auto* rest = dynamic_cast<Pause*>(holders[i]))
            rest->SetStaffY(y);
        else
            static_cast<Stem*>(holders[i])->SetLengthToY(port, at.h, y);
    }
    return beam;
}

// Marks each matching note in all chords of the symbol, so a step found on both staves of a
// cross-staff chord gets two accidentals. If nothing matches, no glyph is acquired.
void ScoreBuilder::Accidental(GraphicPort* port, ChordSymbol* chordSymbol, int16_t step, const char* name) {
    for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
        for (GenericNote* generic : Children<ChordNoteRel>(chord))
            if (auto* note = dynamic_cast<Note*>(generic); note && note->GetStep() == step)
                GenericNoteAttributeRel::Link(note,
                                              new Accident(0, 0, AcquireFontSymbol(port, _document, name)));
}

void ScoreBuilder::Clef(GraphicPort* port, Measure* measure, int docStaff, uint8_t kind) {
    MeasureStaffMeasStaffSymRel::NewStaticClaf(MeasureStaffAt(measure, docStaff),
                                               AcquireFontSymbol(port, _document, ClafKinds::GlyphName(kind)),
                                               kind, 0, 0, ClafKinds::Y(kind));
}

// The clef serves to choose the glyph and is not looked up in the measure, so the caller must pass
// the one in force. A name that shows nothing gives a signature with a null glyph, which still
// stores the key.
void ScoreBuilder::Key(GraphicPort* port, Measure* measure, int docStaff, uint8_t clef, int8_t key) {
    constexpr int32_t kKeyX = 100;
    const std::string name = ClafSignature::GlyphName(clef, 0, key);
    FontSymbol* glyph =
        ClafSignature::NameShowsSomething(name) ? AcquireFontSymbol(port, _document, name.c_str()) : nullptr;
    MeasureStaffMeasStaffSymRel::NewClafSignature(MeasureStaffAt(measure, docStaff), glyph, kKeyX, 0, key, 0);
}

// The sign goes on one staff only, so call this once per staff that should show it. The meter
// itself is set on the measures.
void ScoreBuilder::Time(GraphicPort* port, Measure* measure, int docStaff, int16_t beats, int16_t unit) {
    constexpr uint8_t kNumbers = 2;
    TimeSignature::NameParts parts;
    parts.meterStyle = kNumbers;
    parts.numerator = beats;
    parts.denominator = unit;
    parts.face = "Brunatelo";
    MeasureStaffMeasStaffSymRel::NewTimeSignature(
        MeasureStaffAt(measure, docStaff),
        AcquireFontSymbol(port, _document, TimeSignature::GlyphName(parts).c_str()), 0,
        TimeSignature::StaffY(5), 0, TimeSignature::kOnStaff, TimeSignature::kFirstStyle);
    bool from = false;
    for (const std::vector<Measure*>& measures : _measures)
        for (Measure* later : measures) {
            // Turns true at the given measure and stays so, which carries the meter to the end of
            // the score. Called for the third of six measures, it sets the third to the sixth.
            // Several changes must therefore be made in score order, or an earlier one overwrites
            // a later one. A measure from Grid is not in _measures and sets nothing.
            from = from || later == measure;
            if (!from) continue;
            later->SetBeats(beats);
            later->SetBeatUnit(unit);
            later->SetMeterStyle(kNumbers);
        }
}

void ScoreBuilder::Dynamics(GraphicPort* port, Measure* measure, int docStaff, int kind, int32_t x,
                            int32_t y) {
    MeasureStaffMeasStaffSymRel::InsertOrdered(
        MeasureStaffAt(measure, docStaff),
        new Dinamiche(AcquireFontSymbol(port, _document, DynamicsKinds::GlyphName(kind)), x, y));
}

// The font reference acquired here stays with the text object.
PageText* ScoreBuilder::Text(GraphicPort* port, Page* page, const char* words, const char* face, int32_t size,
                             int8_t style, int32_t x, int32_t y) {
    auto* text = new PageText(
        new GenericText(DocumentFontRel::AcquireFont(port, _document, face, size, style), words), x, y);
    PagePageTextRel::Link(page, text);
    return text;
}

// Measures with the same font that Text would use. The reference is given back after measuring,
// but the port's selected font is not restored.
int32_t ScoreBuilder::TextWidth(GraphicPort* port, const char* words, const char* face, int32_t size,
                                int8_t style) {
    ZunaFont* font = DocumentFontRel::AcquireFont(port, _document, face, size, style);
    font->SelectInPort(port, 100);
    const int32_t width = port->StringWidth(words);
    DocumentFontRel::ReleaseFont(font);
    return width;
}

// Needs four points, and fewer make the checked access throw; further ones are ignored. All four
// are tied to the same cell, so the slur cannot span measures or staves. The cell reaches the slur
// through the mark linked to both.
Slur* ScoreBuilder::SlurIn(Measure* measure, int docStaff, const std::vector<Point>& points,
                           int32_t thickness) {
    MeasureStaff* cell = MeasureStaffAt(measure, docStaff);
    auto* slur = new Slur(points.at(0).h, points.at(0).v, points.at(1).h, points.at(1).v, points.at(2).h,
                          points.at(2).v, points.at(3).h, points.at(3).v, cell, cell, cell, cell, thickness);
    auto* mark = new MarkSlur();
    MeasureStaffMeasStaffSymRel::Link(cell, mark);
    SlurMarkSlurRel::Link(slur, mark);
    return slur;
}

// Without a PagePref, which Preferences adds, the placement step is skipped and the indents are
// still updated. The placement is applied first so that the update finds it in force.
ScoreBuilder& ScoreBuilder::IndentFirstSystems(GraphicPort* port) {
    constexpr int16_t kFirstSystemOnly = 2;
    if (PagePref* layout = DocumentPreferencesRel::Get<PagePref>(_document)) {
        layout->SetNamePlacement(kFirstSystemOnly);
        layout->Apply();
    }
    UpdateFirstSystemIndents(port, _document);
    return *this;
}
