// Accidentals join the window sheet's accidental class at start-up: their
// window commands are replayed after all others, so that an accidental that a
// chord's upkeep moved is drawn and erased after the notes it stands before.
#include "display/SheetObjectKinds.h"
#include "model/notes/Accident.h"

namespace {
const bool gAccidentJoined = (SheetObjectKinds::AddAccidentalClass<Accident>(), true);
} // namespace
