/*
 * Gives the tests a round trip through a coordinate class: Objects picks the pointers, Build hands
 * them to the class, Read collects them again as a Path, and Expected says what that Path should
 * be. A Level constant is at once the index into a Path and the offset into the Arena, so an
 * address tells which level and set it came from. Read and Expected both walk ForEachLevel, which
 * ties a Level to its coordinate class and pointee type. A new level therefore needs an entry in
 * Level, in ForEachLevel and in the name table of CoordinateFakes.cpp, and a field in Objects if
 * Build is to fill it.
 */
#pragma once

#include "model/structure/coordinates/ChordCrd.h"
#include "model/structure/coordinates/ClafCrd.h"
#include "model/structure/coordinates/ClafSignatureCrd.h"
#include "model/structure/coordinates/ConnStaffCrd.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/MarkEndingsCrd.h"
#include "model/structure/coordinates/MarkIrregCrd.h"
#include "model/structure/coordinates/MarkValueCrd.h"
#include "model/structure/coordinates/MovingClafCrd.h"
#include "model/structure/coordinates/PauseCrd.h"
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"
#include "model/structure/coordinates/StaticClafCrd.h"
#include "model/structure/coordinates/TimeSignatureCrd.h"

#include <gtest/gtest.h>

#include <array>
#include <type_traits>

// Test support for coordinates: stand-ins for the score objects (distinct
// addresses that are never dereferenced), every coordinate class built from
// one set of such objects, and the levels of a coordinate read back through
// its conversion operators into one comparable path.
namespace crdtest {

// The values serve as array indices and as arena offsets, so they must run from 0 without gaps.
// The name table in CoordinateFakes.cpp repeats this order by hand.
enum Level {
    kDocument,
    kPage,
    kSystem,
    kMeasure,
    kMeasureSymbol,
    kChordSymbol,
    kStem,
    kMarkEndings,
    kDocStaff,
    kStaff,
    kMeasureStaff,
    kConnection,
    kConnStaff,
    kVoice,
    kVoiceSymbol,
    kVoiceSymbolAttribute,
    kMarkIrreg,
    kPause,
    kChord,
    kNote,
    kNoteAttribute,
    kMarkValue,
    kStaffMeasureSymbol,
    kClaf,
    kStaticClaf,
    kMovingClaf,
    kTimeSignature,
    kClafSignature,
    // This level and the next have no field in Objects. Tests that need such a pointer make it
    // with Fake.
    kTieValue,
    kIrregular,
    // Must stay last: its value, 30, is the number of levels and sizes the Path, the arena rows
    // and the name table.
    kLevelCount
};

using Path = std::array<const void*, kLevelCount>;

// The stand-in object of a level (a second set gives other objects of the same levels).
inline char* Arena(int set) {
    // One byte per level and set is enough to give 60 distinct addresses that are not null. A
    // static inside an inline function is a single object for the whole program, so test files and
    // CoordinateFakes.cpp get equal addresses for the same level. The set must be 0 or 1.
    static char arena[2][kLevelCount];
    return arena[set];
}
// The address depends on level and set alone, not on T: Fake<Chords>(kChord) is Arena(0) + 18, and
// so is Fake<VoiceSymbol>(kChord). No T lives there and the address may be misaligned for one, so
// the result is good for storing and comparing but must not be dereferenced.
template <class T> T* Fake(Level level, int set = 0) {
    return reinterpret_cast<T*>(Arena(set) + level);
}

// Calls f.operator()<LevelCrd, T>(level) for every level: the class that adds
// the level and the class it points to.
template <class F> void ForEachLevel(F&& f) {
    // The template arguments have to be spelled out, because a callable that takes just a Level
    // gives nothing to deduce them from. The word template is needed since the type of f is itself
    // a template parameter.
    f.template operator()<DocCrd, Document>(kDocument);
    f.template operator()<PageCrd, Page>(kPage);
    f.template operator()<SystemCrd, System>(kSystem);
    f.template operator()<MeasureCrd, Measure>(kMeasure);
    f.template operator()<MeasureSymbolCrd, MeasureSymbol>(kMeasureSymbol);
    f.template operator()<ChordSymbolCrd, ChordSymbol>(kChordSymbol);
    f.template operator()<StemCrd, Stem>(kStem);
    f.template operator()<MarkEndingsCrd, MarkEndings>(kMarkEndings);
    f.template operator()<DocStaffCrd, DocStaff>(kDocStaff);
    f.template operator()<StaffCrd, Staff>(kStaff);
    f.template operator()<MeasureStaffCrd, MeasureStaff>(kMeasureStaff);
    f.template operator()<ConnectionCrd, Connection>(kConnection);
    f.template operator()<ConnStaffCrd, ConnStaff>(kConnStaff);
    f.template operator()<VoiceCrd, Voice>(kVoice);
    f.template operator()<VoiceSymbolCrd, VoiceSymbol>(kVoiceSymbol);
    f.template operator()<VoiceSymbolAttributeCrd, VoiceSymbolAttribute>(kVoiceSymbolAttribute);
    f.template operator()<MarkIrregCrd, MarkIrreg>(kMarkIrreg);
    f.template operator()<PauseCrd, Pause>(kPause);
    // The chord level points to Chords, not to a type named after ChordCrd; the matching setter is
    // SetChords.
    f.template operator()<ChordCrd, Chords>(kChord);
    f.template operator()<GenericNoteCrd, GenericNote>(kNote);
    f.template operator()<NoteAttributeCrd, NoteAttribute>(kNoteAttribute);
    f.template operator()<MarkValueCrd, MarkValue>(kMarkValue);
    f.template operator()<StaffMeasureSymbolCrd, StaffMeasureSymbol>(kStaffMeasureSymbol);
    f.template operator()<ClafCrd, Claf>(kClaf);
    f.template operator()<StaticClafCrd, StaticClaf>(kStaticClaf);
    f.template operator()<MovingClafCrd, MovingClaf>(kMovingClaf);
    f.template operator()<TimeSignatureCrd, TimeSignature>(kTimeSignature);
    f.template operator()<ClafSignatureCrd, ClafSignature>(kClafSignature);
    // The two holders below stand outside the ZunaCrd tree. They count as levels for classes that
    // derive from them, such as MarkValueCrd with TieValueCrd and MarkIrregCrd with IrregularCrd.
    f.template operator()<TieValueCrd, TieValue>(kTieValue);
    f.template operator()<IrregularCrd, Irregular>(kIrregular);
}

// Every level of c, read with the casts the program reads levels with; null
// for the levels that c's class does not have.
template <class C> Path Read(const C& c) {
    // Starts with null everywhere, which is what the levels missing from C keep.
    Path path{};
    ForEachLevel([&]<class LevelCrd, class T>(Level level) {
        // The cast must sit behind if constexpr, because a class without the level need not have a
        // conversion to T* and the line would then not compile. For DocStaffCrd it fills entries 0
        // and 8, the document and the document staff, and leaves the other 28 null.
        if constexpr (std::is_base_of_v<LevelCrd, C>) path[level] = static_cast<T*>(c);
    });
    return path;
}

::testing::AssertionResult SamePath(const Path& actual, const Path& expected);

// One object per level, all from one set of stand-ins or all null.
struct Objects {
    // Being explicit, it keeps a bare bool from turning into Objects in a call such as
    // Build<PageCrd>(true). The default set is the one Expected uses, so a coordinate built from
    // set 1 won't match Expected.
    explicit Objects(bool filled, int set = 0);

    // The fields are public and not const so that a test can clear single levels through member
    // pointers before it calls Build.
    Document* document;
    Page* page;
    System* system;
    Measure* measure;
    ChordSymbol* chordSymbol;
    Stem* stem;
    MarkEndings* markEndings;
    // Read by Build<MeasureSymbolCrd> alone; chord symbols and endings pass their own object
    // instead.
    MeasureSymbol* measureSymbol;
    DocStaff* docStaff;
    Staff* staff;
    MeasureStaff* measureStaff;
    Connection* connection;
    ConnStaff* connStaff;
    Voice* voice;
    // Not passed for rests, chords or notes, whose constructors take the pause or the chord.
    VoiceSymbol* voiceSymbol;
    VoiceSymbolAttribute* voiceSymbolAttribute;
    MarkIrreg* markIrreg;
    Pause* pause;
    Chords* chord;
    GenericNote* note;
    NoteAttribute* noteAttribute;
    MarkValue* markValue;
    StaffMeasureSymbol* staffMeasureSymbol;
    Claf* claf;
    StaticClaf* staticClaf;
    MovingClaf* movingClaf;
    TimeSignature* timeSignature;
    ClafSignature* clafSignature;
};

// A coordinate of class C built from the objects: with its path constructor,
// or, for the staff-measure symbols, built empty and filled through setters.
template <class C> C Build(const Objects& o);

// Build has no general body, so asking for a class without a specialisation compiles but fails to
// link. The specialisations are ordinary functions to the linker, and inline lets several test
// files include them.
template <> inline DocCrd Build<DocCrd>(const Objects& o) {
    return DocCrd(o.document);
}
template <> inline PageCrd Build<PageCrd>(const Objects& o) {
    return PageCrd(o.document, o.page);
}
template <> inline SystemCrd Build<SystemCrd>(const Objects& o) {
    return SystemCrd(o.document, o.page, o.system);
}
template <> inline MeasureCrd Build<MeasureCrd>(const Objects& o) {
    return MeasureCrd(o.document, o.page, o.system, o.measure);
}
template <> inline MeasureSymbolCrd Build<MeasureSymbolCrd>(const Objects& o) {
    return MeasureSymbolCrd(o.document, o.page, o.system, o.measure, o.measureSymbol);
}
// Derives from MeasureSymbolCrd but takes no measure symbol: the chord symbol fills both levels,
// as Expected records.
template <> inline ChordSymbolCrd Build<ChordSymbolCrd>(const Objects& o) {
    return ChordSymbolCrd(o.document, o.page, o.system, o.measure, o.chordSymbol);
}
template <> inline StemCrd Build<StemCrd>(const Objects& o) {
    return StemCrd(o.document, o.page, o.system, o.measure, o.chordSymbol, o.stem);
}
// Has the same shape as the chord symbol constructor but a different result, since the measure
// symbol level stays null here.
template <> inline MarkEndingsCrd Build<MarkEndingsCrd>(const Objects& o) {
    return MarkEndingsCrd(o.document, o.page, o.system, o.measure, o.markEndings);
}
template <> inline DocStaffCrd Build<DocStaffCrd>(const Objects& o) {
    return DocStaffCrd(o.document, o.docStaff);
}
template <> inline StaffCrd Build<StaffCrd>(const Objects& o) {
    return StaffCrd(o.document, o.page, o.system, o.docStaff, o.staff);
}
// Takes the document staff second, right after the document, whereas StaffCrd, VoiceCrd and the
// classes below VoiceCrd take it just before the staff. Don't copy an argument list from one to
// the other.
template <> inline MeasureStaffCrd Build<MeasureStaffCrd>(const Objects& o) {
    return MeasureStaffCrd(o.document, o.docStaff, o.page, o.system, o.measure, o.staff, o.measureStaff);
}
template <> inline ConnectionCrd Build<ConnectionCrd>(const Objects& o) {
    return ConnectionCrd(o.document, o.page, o.system, o.connection);
}
template <> inline ConnStaffCrd Build<ConnStaffCrd>(const Objects& o) {
    return ConnStaffCrd(o.document, o.page, o.system, o.docStaff, o.staff, o.connection, o.connStaff);
}
template <> inline VoiceCrd Build<VoiceCrd>(const Objects& o) {
    return VoiceCrd(o.document, o.page, o.system, o.measure, o.docStaff, o.staff, o.measureStaff, o.voice);
}
template <> inline VoiceSymbolCrd Build<VoiceSymbolCrd>(const Objects& o) {
    return VoiceSymbolCrd(o.document, o.page, o.system, o.measure, o.docStaff, o.staff, o.measureStaff,
                          o.voice, o.voiceSymbol);
}
template <> inline VoiceSymbolAttributeCrd Build<VoiceSymbolAttributeCrd>(const Objects& o) {
    return VoiceSymbolAttributeCrd(o.document, o.page, o.system, o.measure, o.docStaff, o.staff,
                                   o.measureStaff, o.voice, o.voiceSymbol, o.voiceSymbolAttribute);
}
template <> inline MarkIrregCrd Build<MarkIrregCrd>(const Objects& o) {
    return MarkIrregCrd(o.document, o.page, o.system, o.measure, o.docStaff, o.staff, o.measureStaff, o.voice,
                        o.voiceSymbol, o.voiceSymbolAttribute, o.markIrreg);
}
// No voice symbol is passed: the pause also fills that level.
template <> inline PauseCrd Build<PauseCrd>(const Objects& o) {
    return PauseCrd(o.document, o.page, o.system, o.measure, o.docStaff, o.staff, o.measureStaff, o.voice,
                    o.pause);
}
// The chord symbol comes between measure and document staff, and the chord comes last and also
// fills the voice symbol level.
template <> inline ChordCrd Build<ChordCrd>(const Objects& o) {
    return ChordCrd(o.document, o.page, o.system, o.measure, o.chordSymbol, o.docStaff, o.staff,
                    o.measureStaff, o.voice, o.chord);
}
// The chord moves up before the measure staff here, while in ChordCrd it ends the list, and the
// stem follows the voice.
template <> inline GenericNoteCrd Build<GenericNoteCrd>(const Objects& o) {
    return GenericNoteCrd(o.document, o.page, o.system, o.measure, o.chordSymbol, o.docStaff, o.staff,
                          o.chord, o.measureStaff, o.voice, o.stem, o.note);
}
template <> inline NoteAttributeCrd Build<NoteAttributeCrd>(const Objects& o) {
    return NoteAttributeCrd(o.document, o.page, o.system, o.measure, o.chordSymbol, o.docStaff, o.staff,
                            o.chord, o.measureStaff, o.voice, o.stem, o.note, o.noteAttribute);
}
// There is no argument for the tie value that MarkValueCrd inherits from TieValueCrd, so that
// level starts null.
template <> inline MarkValueCrd Build<MarkValueCrd>(const Objects& o) {
    return MarkValueCrd(o.document, o.page, o.system, o.measure, o.chordSymbol, o.docStaff, o.staff, o.chord,
                        o.measureStaff, o.voice, o.stem, o.note, o.noteAttribute, o.markValue);
}
// Staff-measure symbols have no path constructor: built empty, then filled.
template <class C, class T> C BuildOnMeasureStaff(const Objects& o, T* (C::*setSymbol)(T*), T* symbol) {
    // C needs a default constructor. T is deduced from the setter and from the symbol, so pairing
    // a setter with the object of another level doesn't compile.
    C c;
    // Goes from the document downwards, with the class's own symbol last.
    c.SetDocument(o.document);
    c.SetPage(o.page);
    c.SetSystem(o.system);
    c.SetMeasure(o.measure);
    c.SetDocStaff(o.docStaff);
    c.SetStaff(o.staff);
    c.SetMeasureStaff(o.measureStaff);
    (c.*setSymbol)(symbol);
    return c;
}
template <> inline StaffMeasureSymbolCrd Build<StaffMeasureSymbolCrd>(const Objects& o) {
    return BuildOnMeasureStaff(o, &StaffMeasureSymbolCrd::SetStaffMeasureSymbol, o.staffMeasureSymbol);
}
template <> inline ClafCrd Build<ClafCrd>(const Objects& o) {
    return BuildOnMeasureStaff(o, &ClafCrd::SetClaf, o.claf);
}
// C is taken from the class inside the member pointer, so the setter must be declared in
// StaticClafCrd itself. One inherited from a base would make the helper build that base. The same
// holds for the other specialisations here.
template <> inline StaticClafCrd Build<StaticClafCrd>(const Objects& o) {
    return BuildOnMeasureStaff(o, &StaticClafCrd::SetStaticClaf, o.staticClaf);
}
template <> inline MovingClafCrd Build<MovingClafCrd>(const Objects& o) {
    return BuildOnMeasureStaff(o, &MovingClafCrd::SetMovingClaf, o.movingClaf);
}
template <> inline TimeSignatureCrd Build<TimeSignatureCrd>(const Objects& o) {
    return BuildOnMeasureStaff(o, &TimeSignatureCrd::SetTimeSignature, o.timeSignature);
}
template <> inline ClafSignatureCrd Build<ClafSignatureCrd>(const Objects& o) {
    return BuildOnMeasureStaff(o, &ClafSignatureCrd::SetClafSignature, o.clafSignature);
}

// The path that Build gives from filled objects: every level of the class
// reads its own object, but one object fills two levels where the class says
// so, and the holders of ties and tuplets start empty.
template <class C> Path Expected() {
    Path path{};
    ForEachLevel([&]<class LevelCrd, class T>(Level level) {
        // Uses set 0, so the result fits Objects(true) and no other set.
        if constexpr (std::is_base_of_v<LevelCrd, C>) path[level] = Fake<T>(level);
    });
    // These corrections must follow the loop, because they copy or replace entries it has written.
    // For a note the measure symbol entry becomes Arena(0) + 5, the chord symbol, and the voice
    // symbol entry becomes Arena(0) + 18, the chord.
    if constexpr (std::is_base_of_v<ChordSymbolCrd, C>) path[kMeasureSymbol] = path[kChordSymbol];
    if constexpr (std::is_base_of_v<ChordCrd, C>) path[kVoiceSymbol] = path[kChord];
    if constexpr (std::is_base_of_v<PauseCrd, C>) path[kVoiceSymbol] = path[kPause];
    if constexpr (std::is_base_of_v<MarkEndingsCrd, C>) path[kMeasureSymbol] = nullptr;
    path[kTieValue] = nullptr;
    path[kIrregular] = nullptr;
    return path;
}

} // namespace crdtest
