#pragma once

#include "model/structure/coordinates/MarkValueCrd.h"
#include "model/structure/coordinates/PauseCrd.h"

// The parent accessors of coordinates: one name per ancestor level
// (DocumentPar, PagePar, SystemPar, MeasurePar, ...), overloaded on the class
// of the coordinate they take. Each returns the part of the given coordinate
// that is the coordinate of that level: the same object seen as its ancestor,
// never a copy, so that "(Measure*)MeasurePar(nc)" reads the measure and
// "MeasurePar(nc).SetMeasure(m)" changes the coordinate itself.
//
// Most accessors only convert, which costs a pointer adjustment. A few first
// fill in a level that is missing from the coordinate, from the relations, so
// that a coordinate built with only its lower levels can be completed where it
// is needed; the levels they fill stay in the coordinate, which so caches the
// path (a second call costs a test):
//   PagePar (measure): page and system, walking the document's measures;
//   MeasurePar (note): the measure of its measure staff;
//   MeasurePar (voice symbol): system, measure, measure staff and voice,
//     searching the page's voices, when the measure is missing and the page set;
//   DocStaffPar (note): the document staff of its measure staff;
//   MeasureStaffPar (note): chord, voice and measure staff of its note;
//   ChordPar (note): the chord of its note;
//   VoicePar (chord, rest): the voice of its chord or rest;
//   ChordSymbolPar (chord): the chord symbol that holds its chord.
// A chord filled in is written as the voice symbol too, as a chord coordinate
// always holds it. These are the reading forms. The writing forms, in the
// namespace ForSetting, take and return the same and only convert: use them
// where a level of the part is then set, so that nothing is filled (or
// checked) first, for example ForSetting::VoicePar(cc).SetVoice(voice).
//
// The pointer forms take a pointer to a coordinate and give a pointer to its
// part, null for null.

// Converting overloads, shared by the reading and the writing forms.
#define ZUNA_PAR_CONVERTS(Name, Result, Arg)                                                                 \
    inline Result& Name(Arg& crd) {                                                                          \
        return crd;                                                                                          \
    }
#define ZUNA_PAR_CONVERTS_CONST(Name, Result, Arg)                                                           \
    ZUNA_PAR_CONVERTS(Name, Result, Arg)                                                                     \
    inline const Result& Name(const Arg& crd) {                                                              \
        return crd;                                                                                          \
    }
// Scope qualifies the call, which keeps the global reading forms out of the
// writing forms' lookup.
#define ZUNA_PAR_POINTER_FORM(Scope, Name)                                                                   \
    template <class Crd> auto* Name(Crd* crd) {                                                              \
        return crd ? &Scope::Name(*crd) : nullptr;                                                           \
    }

// The accessors that only convert, in both forms.
ZUNA_PAR_CONVERTS_CONST(DocumentPar, DocCrd, DocCrd)
ZUNA_PAR_CONVERTS_CONST(SystemPar, SystemCrd, SystemCrd)
ZUNA_PAR_CONVERTS_CONST(StaffPar, StaffCrd, StaffCrd)
ZUNA_PAR_CONVERTS_CONST(VoiceSymbolPar, VoiceSymbolCrd, VoiceSymbolCrd)
ZUNA_PAR_CONVERTS_CONST(StemPar, StemCrd, GenericNoteCrd)
ZUNA_PAR_CONVERTS_CONST(GenericNotePar, GenericNoteCrd, MarkValueCrd)
ZUNA_PAR_CONVERTS_CONST(NoteAttributePar, NoteAttributeCrd, MarkValueCrd)
// The tie that a tie-mark coordinate carries beside its path.
ZUNA_PAR_CONVERTS_CONST(TieValuePar, TieValueCrd, MarkValueCrd)
ZUNA_PAR_POINTER_FORM(, DocumentPar)
ZUNA_PAR_POINTER_FORM(, SystemPar)
ZUNA_PAR_POINTER_FORM(, StaffPar)
ZUNA_PAR_POINTER_FORM(, VoiceSymbolPar)
ZUNA_PAR_POINTER_FORM(, StemPar)
ZUNA_PAR_POINTER_FORM(, GenericNotePar)
ZUNA_PAR_POINTER_FORM(, NoteAttributePar)
ZUNA_PAR_POINTER_FORM(, TieValuePar)

// The overloads of the filling accessors that only convert, in both forms.
#define ZUNA_PAR_SHARED_CONVERSIONS                                                                          \
    ZUNA_PAR_CONVERTS(PagePar, PageCrd, SystemCrd)                                                           \
    ZUNA_PAR_CONVERTS(PagePar, PageCrd, MeasureStaffCrd)                                                     \
    ZUNA_PAR_CONVERTS(PagePar, PageCrd, GenericNoteCrd)                                                      \
    ZUNA_PAR_CONVERTS(MeasurePar, MeasureCrd, MeasureStaffCrd)                                               \
    ZUNA_PAR_CONVERTS(MeasurePar, MeasureCrd, MeasureSymbolCrd)                                              \
    ZUNA_PAR_CONVERTS(MeasurePar, MeasureCrd, ChordCrd)                                                      \
    ZUNA_PAR_CONVERTS(MeasurePar, MeasureCrd, PauseCrd)                                                      \
    ZUNA_PAR_CONVERTS(MeasurePar, MeasureCrd, StemCrd)                                                       \
    ZUNA_PAR_CONVERTS(DocStaffPar, DocStaffCrd, MeasureStaffCrd)                                             \
    ZUNA_PAR_CONVERTS(MeasureStaffPar, MeasureStaffCrd, MeasureStaffCrd)                                     \
    ZUNA_PAR_CONVERTS(VoicePar, VoiceCrd, VoiceSymbolCrd)                                                    \
    ZUNA_PAR_CONVERTS(ChordSymbolPar, ChordSymbolCrd, StemCrd)                                               \
    ZUNA_PAR_CONVERTS(ChordSymbolPar, ChordSymbolCrd, GenericNoteCrd)
#define ZUNA_PAR_FILLING_POINTER_FORMS(Scope)                                                                \
    ZUNA_PAR_POINTER_FORM(Scope, PagePar)                                                                    \
    ZUNA_PAR_POINTER_FORM(Scope, MeasurePar)                                                                 \
    ZUNA_PAR_POINTER_FORM(Scope, DocStaffPar)                                                                \
    ZUNA_PAR_POINTER_FORM(Scope, MeasureStaffPar)                                                            \
    ZUNA_PAR_POINTER_FORM(Scope, VoicePar)                                                                   \
    ZUNA_PAR_POINTER_FORM(Scope, ChordPar)                                                                   \
    ZUNA_PAR_POINTER_FORM(Scope, ChordSymbolPar)

// The reading forms of the accessors that fill.
ZUNA_PAR_SHARED_CONVERSIONS
PageCrd& PagePar(MeasureCrd& crd);
MeasureCrd& MeasurePar(GenericNoteCrd& crd);
MeasureCrd& MeasurePar(VoiceSymbolCrd& crd);
DocStaffCrd& DocStaffPar(GenericNoteCrd& crd);
MeasureStaffCrd& MeasureStaffPar(GenericNoteCrd& crd);
// A chord or rest whose voice must be filled while the measure is null stops
// the program ("(Measure*)MeasurePar(nc)", "(Measure*)MeasurePar(pa)").
VoiceCrd& VoicePar(ChordCrd& crd);
VoiceCrd& VoicePar(PauseCrd& crd);
ChordCrd& ChordPar(GenericNoteCrd& crd);
// A chord symbol that must be found while the measure is null stops the program ("nc.measure").
ChordSymbolCrd& ChordSymbolPar(ChordCrd& crd);
ZUNA_PAR_FILLING_POINTER_FORMS()

// The writing forms: every accessor, converting only.
namespace ForSetting {
using ::DocumentPar;
using ::GenericNotePar;
using ::NoteAttributePar;
using ::StaffPar;
using ::StemPar;
using ::SystemPar;
using ::TieValuePar;
using ::VoiceSymbolPar;

ZUNA_PAR_SHARED_CONVERSIONS
ZUNA_PAR_CONVERTS(PagePar, PageCrd, MeasureCrd)
ZUNA_PAR_CONVERTS(MeasurePar, MeasureCrd, GenericNoteCrd)
ZUNA_PAR_CONVERTS(MeasurePar, MeasureCrd, VoiceSymbolCrd)
ZUNA_PAR_CONVERTS(DocStaffPar, DocStaffCrd, GenericNoteCrd)
ZUNA_PAR_CONVERTS(MeasureStaffPar, MeasureStaffCrd, GenericNoteCrd)
ZUNA_PAR_CONVERTS(VoicePar, VoiceCrd, ChordCrd)
ZUNA_PAR_CONVERTS(VoicePar, VoiceCrd, PauseCrd)
ZUNA_PAR_CONVERTS(ChordPar, ChordCrd, GenericNoteCrd)
ZUNA_PAR_CONVERTS(ChordSymbolPar, ChordSymbolCrd, ChordCrd)
ZUNA_PAR_FILLING_POINTER_FORMS(ForSetting)
} // namespace ForSetting

#undef ZUNA_PAR_CONVERTS
#undef ZUNA_PAR_CONVERTS_CONST
#undef ZUNA_PAR_POINTER_FORM
#undef ZUNA_PAR_SHARED_CONVERSIONS
#undef ZUNA_PAR_FILLING_POINTER_FORMS
