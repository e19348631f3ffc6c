#pragma once

// Declarations of the score classes that coordinates, iterators and parent
// accessors name. A coordinate only holds pointers to these objects and never
// reads them, so their declarations are all it needs.

class Document;
class Page;
class System;
class Measure;
class MeasureSymbol;
class ChordSymbol;
class Stem;
class MarkEndings;
class DocStaff;
class Staff;
class MeasureStaff;
class Connection;
class ConnStaff;
class Voice;
class VoiceSymbol;
class VoiceSymbolAttribute;
class MarkIrreg;
class Pause;
class Chords;
class GenericNote;
class Note;
class NoteAttribute;
class MarkValue;
class Accident;
class Dot;
class Mordente;
class Gruppetto;
class StaffMeasureSymbol;
class Claf;
class StaticClaf;
class MovingClaf;
class TimeSignature;
class ClafSignature;
class TieValue;
class Irregular;
class Endings;
class Coda;
