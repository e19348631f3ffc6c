#pragma once

class Document;
class Measure;
class System;

// Fills a new system, already on its page with its geometry, on the model of
// an existing one (the prototype): the same staff groups, each new entry in
// the same group and moved onto the new system's part of the strip, paired
// in order with the document staves; as many empty measures as the
// prototype, with its measures' edges (moved) and natural widths, the meter
// and bar connections of `model` (the measure before the new system in the
// music) and one measure staff per staff, placed in each document staff's
// list in score order; the prototype's measure count; a start clef on every
// staff whose reference staff has one (the staff in the system before, or
// after when the new system is the first), the glyph shared with one more
// reference; and the prototype's connections over the corresponding staves.
// No measure numbers are given. Runs inside the caller's edit step.
// The staff groups, their pairing with the document staves and the
// connections of the prototype on a new system already on its page with its
// geometry; no measures (the caller moves measures into it) and no clefs.
// Null arguments fail with "_sys && _prot && _doc", a system outside the
// document with "auxsys".
void BuildSystemFromPrototype(Document* document, System* system, System* prototype);
void ModelSystemOnPrototype(Document* document, System* system, System* prototype, Measure* model);
