#pragma once

#include <cstdint>
#include <optional>

class AuxNotePref;
class Dinamiche;
class Document;
class MeasureStaff;

// The velocities that the dynamics marks of a staff give its notes. A mark of
// the first twelve kinds governs the notes of the staff's chords after it, up
// to the staff's next dynamics mark: they sound at the velocity that the
// document's note-symbol preferences keep for the dynamic it shows. Positions
// are x in thousandths of a measure's usable width; a chord is placed by its
// stem's x. Rests and notes without a NoteOn are passed over. Main thread,
// inside an edit step.
class DynamicMarkVelocities {
public:
    // The answer for a mark of a kind without a velocity.
    static constexpr int16_t kNoVelocity = -1;

    // The document's note-symbol preferences, which keep the dynamics
    // velocities; null for no document or a document without them.
    static AuxNotePref* PreferencesOf(Document* document);
    // The velocity of the dynamic the mark shows; kNoVelocity for a kind without one.
    static int16_t OfMark(AuxNotePref* preferences, Dinamiche* mark);
    // The velocity of the nearest mark with one before x of the measure staff,
    // looking back over the earlier measure staves of its staff; none when the
    // staff has no such mark before x.
    static std::optional<int16_t> GoverningBefore(AuxNotePref* preferences, MeasureStaff* from, int32_t x);
    // Sets the velocity of the notes of the chords after x of the measure
    // staff, up to the next dynamics mark of its staff or the end of the
    // staff; the chords at x or at the next mark's x keep theirs.
    static void ApplyAfter(MeasureStaff* from, int32_t x, int16_t velocity);
    // A mark that stood at x of the measure staff has gone from there: the
    // notes it governed take the velocity of the nearest earlier mark of their
    // staff that has one, the score's own velocity (NoteOn::kScoreVelocity)
    // when none has. Nothing happens in a document without dynamics velocities.
    static void RestoreAfterRemoval(Document* document, MeasureStaff* from, int32_t x);
};
