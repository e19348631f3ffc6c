#pragma once

class Beam;
class GraphicPort;
class System;

// Re-aligns the members of a beam between its first and last one with the
// straight line from the beam's start point to its end point: each inner
// stem's free end (or a rest's beam height) is moved onto the line at its
// horizontal place. The two outer members fix the line and are left as they
// are. Used after a stem of the beam changed (its direction, its staff).
void FitStemsToBeam(GraphicPort* port, Beam* beam, System* system);
