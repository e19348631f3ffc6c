#pragma once

#include <string>

class ClafSignature;
class DocStaff;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class StaticClaf;
class WindowSheet;

// After a run of measures is deleted, the key in force before the run and the
// key in force at the measure after it meet directly: staff by staff, the
// measure after the run gets a key signature whose naturals cancel the key
// before the run (its own key rebuilt, or the key in force at the end of the
// run). Run before any measure of the run goes, inside the caller's edit step.

// Nothing when no measure follows `last`.
void PatchKeySignaturesAfterDeletion(GraphicPort* port, WindowSheet* sheet, Document* document,
                                     Measure* first, Measure* last);
// A new key signature in the measure staff with the key and mode of `key`,
// named "cs" + the clef's kind + the marks and accidentals of `key` taken
// against `previous` (against no accidentals when null); a clef of null
// counts as kind 1. A null `key` fails with "lastClafSignature".
ClafSignature* RebuildKeySignature(GraphicPort* port, Document* document, MeasureStaff* measureStaff,
                                   ClafSignature* key, ClafSignature* previous, StaticClaf* clef);
// The marker ('$' when the previous key's accidentals are sharps, else '%'),
// one mark per previous accidental ('-' kept, 'b' cancelled) and the new
// accidentals, from two key-signature glyph names. A name without a marker
// counts as one without accidentals, and at most seven accidentals are read
// from either name.
std::string MergeKeySignatureNames(const std::string& previous, const std::string& key);
// The first key signature of the measure staff or of the nearest earlier
// measure staff of its document staff; null when there is none.
ClafSignature* KeySignatureInForceAt(MeasureStaff* measureStaff);
ClafSignature* FindKeySignatureOfMeasureStaff(MeasureStaff* measureStaff);
// The first start clef of the document staff in the measure, or null; null
// arguments fail with "m && ds".
StaticClaf* FindStaticClafOfStaff(Measure* measure, DocStaff* docStaff);
// The same in the measure or the nearest earlier measure that has one; null
// when no measure has one. A null measure fails with "meas".
StaticClaf* FindStaticClafBefore(Measure* measure, DocStaff* docStaff);
