#pragma once

struct MovedOn;

// Says in the status bar what a layout command did where a system had not
// the room its measures need: how many measures went on to the next system,
// or that a measure lacks the room even alone on its system. Nothing is
// said when every system held its measures.
void SayHowCrowdedSystemsWereDealt(const MovedOn& moved);
