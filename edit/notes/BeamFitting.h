#pragma once

class Beam;
class GraphicPort;
class System;

// Re-aligns the members of a beam with the straight line from the beam's
// start point to its end point: each inner stem's free end (or a rest's beam
// height) is moved onto the line at its horizontal place; the two outer
// members fix the line and keep their ends. A stem whose end now lies past
// its chord turns to the beam's side (a stem at either end too, when a drag
// carried the beam through its head). Then the beam's direction follows the
// majority of its stems and the side-change levels of its markers are set
// anew (VoteBeamDirection, SetSideChangeLevels). Used after a beam or a stem
// of it changed (a beam drag, a stem's direction, its staff, a paste).
void FitStemsToBeam(GraphicPort* port, Beam* beam, System* system);

// Puts a beam's rest ends (a first or last member that is a rest) on the
// line through the ends of its outer stems, extended to the rests: after its
// stems turned, the beam goes over to their side with them instead of the
// rests holding it where it was. A beam without stems is left alone.
void PutRestEndsOnStemLine(GraphicPort* port, Beam* beam);

// The beam goes above the heads ('U') when more of its stems point up than
// down, else below them ('D', also on a tie); rests do not vote.
void VoteBeamDirection(Beam* beam);

// The secondary levels that change side: every marker's level is cleared
// (BeamMarker::kNoFlip), then for the levels 16, 32 and 64 in turn each run
// of markers whose note value and beam value both reach the level is looked
// at; a run whose stems all point against the beam's direction (none with
// it, at least one against) gets that level, where it has no lower one.
void SetSideChangeLevels(Beam* beam);
