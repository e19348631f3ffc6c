#pragma once

class Beam;
class BeamSymbol;
class GenericNote;
class GenericNoteCrd;
class MarkIrreg;
class Measure;
class MeasureStaff;
class Staff;
class VoiceSymbol;
struct PasteContext;

// The spanners that join pasted symbols (beams, ties, tuplets) are built anew
// from the members that were pasted: each pasted member is tied to the new
// spanner that stands for its source spanner, found or made through the
// clipboard's rings of source-copy pairs. Members that were not copied, or
// that landed in another measure, are left out.

// Gives the new stem or rest the beam or flag of the source one: a flag is
// cloned; a beam marker joins the new beam of its source beam when that beam
// lies in the target measure and is still open, else an eighth or shorter
// stem gets its flag and the default length; a stem whose source beam has
// no copy yet starts one (a rest never does).
void RebuildBeamForSymbol(PasteContext& context, BeamSymbol* source, BeamSymbol* newSymbol,
                          Measure* targetMeasure);
// Whether the beam's first member stands in the measure ("beam && mis", "mrk", ...).
bool BeamLiesInMeasure(Beam* beam, Measure* measure);
// Remembers that a tie starts at the source note, to be rebuilt from the new note.
void RecordTieToRebuild(GenericNote* sourceNote, GenericNote* newNote);
// Ties every recorded new note to its continuation: the first later note on
// the same staff at the same step that does not already end a tie. A note
// without one stays untied.
void RebuildPastedTies(PasteContext& context);
// The first later note of the document at the note's staff and step, not
// already the end of a tie; null when there is none.
GenericNote* FindTieContinuation(GenericNote* newNote);
// The new symbol gets the attributes of the source one: tuplet marks join the
// new tuplet of their source tuplet, the others are cloned; a lyric stands
// under the target staff as it stood under the source staff.
void CopyVoiceSymbolAttributes(PasteContext& context, VoiceSymbol* source, VoiceSymbol* newSymbol,
                               Measure* targetMeasure, const Staff* sourceStaff, const Staff* targetStaff);
void RebuildTupletMark(PasteContext& context, VoiceSymbol* newSymbol, MarkIrreg* sourceMark,
                       Measure* targetMeasure);
// The coordinate of a note as far as its chord, stem and voice reach.
GenericNoteCrd NoteCrdOf(GenericNote* note);
