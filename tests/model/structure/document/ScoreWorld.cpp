/*
 * Builds a small linked score before each test and keeps a directory of its objects. SetUp creates
 * parents before children, and every object passes through Add, which allocates it and enters it
 * in two maps, name to address and address to name. Linked adds the step of tying the new object
 * to its parent. Obj and Name read the maps back, so a test can compare walks as strings of short
 * names.
 */
#include "model/structure/document/ScoreWorld.h"

#include "model/notes/Coda.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"

template <class T> T* ScoreWorld::Add(const std::string& name) {
    T* object = New<T>();
    // Both maps hold untyped addresses. Obj casts such an address straight back, and Name compares
    // it as it is, so a lookup through a base-class pointer works only where the base part starts
    // at the object's own address. Names must be unique, as a repeated one would replace the
    // earlier entry here.
    _objects[name] = object;
    _names[object] = name;
    return object;
}

std::string ScoreWorld::Name(const void* object) const {
    // Null and unknown addresses give text instead of failing, so a null yielded in the middle of
    // a walk shows up in the compared string, as in "n1 -".
    if (!object) return "-";
    auto found = _names.find(object);
    return found == _names.end() ? "?" : found->second;
}

// The link function's type is deduced apart from T, so one relation can take several child
// classes: Chords and Pause both go through VoiceVoiceSymbolRel::Link. It must accept the parent
// first and the child second.
template <class T, class Link, class P> T* ScoreWorld::Linked(const std::string& name, Link link, P* parent) {
    T* object = Add<T>(name);
    link(parent, object);
    return object;
}

void ScoreWorld::SetUp() {
    StoreFixture::SetUp();
    doc = Add<Document>("doc");
    Page* p1 = Linked<Page>("p1", DocumentPageRel::Link, doc);
    Page* p2 = Linked<Page>("p2", DocumentPageRel::Link, doc);
    System* s1 = Linked<System>("s1", PageSystemRel::Link, p1);
    Linked<System>("s2", PageSystemRel::Link, p1);
    System* s3 = Linked<System>("s3", PageSystemRel::Link, p2);
    Measure* m1 = Linked<Measure>("m1", SystemMeasureRel::Link, s1);
    Measure* m2 = Linked<Measure>("m2", SystemMeasureRel::Link, s1);
    Measure* m3 = Linked<Measure>("m3", SystemMeasureRel::Link, s3);
    DocStaff* d1 = Linked<DocStaff>("d1", DocumentDocStaffRel::Link, doc);
    DocStaff* d2 = Linked<DocStaff>("d2", DocumentDocStaffRel::Link, doc);
    // A measure staff hangs under a measure and a document staff at once, so the two-party Linked
    // does not fit. Note that the relation takes the document staff first, while this helper takes
    // the measure first.
    auto measureStaff = [&](const char* name, Measure* measure, DocStaff* docStaff) {
        MeasureStaff* measureStaff = Add<MeasureStaff>(name);
        DocMeasureStaffRel::Link(docStaff, measure, measureStaff);
        return measureStaff;
    };
    MeasureStaff* ms1 = measureStaff("ms1", m1, d1);
    MeasureStaff* ms2 = measureStaff("ms2", m1, d2);
    measureStaff("ms3", m2, d1);
    MeasureStaff* ms4 = measureStaff("ms4", m3, d1);
    measureStaff("ms5", m3, d2);
    Voice* v1 = Linked<Voice>("v1", MeasureStaffVoiceRel::Link, ms1);
    Voice* v2 = Linked<Voice>("v2", MeasureStaffVoiceRel::Link, ms1);
    Voice* v3 = Linked<Voice>("v3", MeasureStaffVoiceRel::Link, ms2);
    Voice* v4 = Linked<Voice>("v4", MeasureStaffVoiceRel::Link, ms4);
    Chords* k1 = Linked<Chords>("k1", VoiceVoiceSymbolRel::Link, v1);
    Pause* r1 = Linked<Pause>("r1", VoiceVoiceSymbolRel::Link, v1);
    Chords* k2 = Linked<Chords>("k2", VoiceVoiceSymbolRel::Link, v1);
    Linked<Pause>("r2", VoiceVoiceSymbolRel::Link, v2);
    Chords* k3 = Linked<Chords>("k3", VoiceVoiceSymbolRel::Link, v3);
    Chords* k4 = Linked<Chords>("k4", VoiceVoiceSymbolRel::Link, v4);
    Linked<VoiceSymbolAttribute>("q1", VoiceSymbolAttributeRel::Link, k1);
    Linked<VoiceSymbolAttribute>("q2", VoiceSymbolAttributeRel::Link, r1);
    Linked<StaffMeasureSymbol>("y1", MeasureStaffMeasStaffSymRel::Link, ms1);
    Linked<StaffMeasureSymbol>("y2", MeasureStaffMeasStaffSymRel::Link, ms1);
    Linked<StaffMeasureSymbol>("y3", MeasureStaffMeasStaffSymRel::Link, ms4);
    ChordSymbol* c1 = Linked<ChordSymbol>("c1", MeasureMeasureSymbolRel::Link, m1);
    // The coda stands between c1 and c2, so a walk over chord symbols alone has to step past it.
    Linked<Coda>("x1", MeasureMeasureSymbolRel::Link, m1);
    ChordSymbol* c2 = Linked<ChordSymbol>("c2", MeasureMeasureSymbolRel::Link, m1);
    ChordSymbol* c3 = Linked<ChordSymbol>("c3", MeasureMeasureSymbolRel::Link, m3);
    // These chords already belong to voices; this gives them a second parent. c1 spans two staves,
    // with k1 under ms1 and k3 under ms2. The first pair is spelled out to fix the list's element
    // type.
    for (auto [chordSymbol, chord] : {std::pair{c1, k1}, {c1, k3}, {c2, k2}, {c3, k4}})
        ChordSymbolChordRel::Append(chordSymbol, chord);
    Stem* t1 = Linked<Stem>("t1", ChordSymbolStemRel::Append, c1);
    Stem* t2 = Linked<Stem>("t2", ChordSymbolStemRel::Append, c1);
    Stem* t3 = Linked<Stem>("t3", ChordSymbolStemRel::Append, c2);
    Stem* t4 = Linked<Stem>("t4", ChordSymbolStemRel::Append, c3);
    Note* n1 = Linked<Note>("n1", ChordNoteRel::Append, k1);
    Note* n2 = Linked<Note>("n2", ChordNoteRel::Append, k1);
    Note* n3 = Linked<Note>("n3", ChordNoteRel::Append, k3);
    Note* n4 = Linked<Note>("n4", ChordNoteRel::Append, k2);
    Note* n5 = Linked<Note>("n5", ChordNoteRel::Append, k4);
    Linked<Note>("n6", ChordNoteRel::Append, k4);
    // Because t1 takes n2 before n1, a walk through stems and one through chords give different
    // strings for the same notes.
    for (auto [stem, note] : {std::pair{t1, n2}, {t1, n1}, {t2, n3}, {t3, n4}, {t4, n5}})
        StemNoteRel::Append(stem, note);
    Linked<NoteAttribute>("a1", GenericNoteAttributeRel::Link, n1);
    Linked<NoteAttribute>("a2", GenericNoteAttributeRel::Link, n4);
    Linked<NoteAttribute>("a3", GenericNoteAttributeRel::Link, n4);
}
