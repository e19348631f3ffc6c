#include "model/structure/coordinates/CoordinateFakes.h"

namespace crdtest {

namespace {
// Looked up by Level, so the names must keep the order of that enum: index 18 is kChord and gives
// "chord". A name too many fails to compile, but a name too few leaves a null pointer at the end
// without any error.
const char* const kLevelNames[kLevelCount] = {"document",
                                              "page",
                                              "system",
                                              "measure",
                                              "measureSymbol",
                                              "chordSymbol",
                                              "stem",
                                              "markEndings",
                                              "docStaff",
                                              "staff",
                                              "measureStaff",
                                              "connection",
                                              "connStaff",
                                              "voice",
                                              "voiceSymbol",
                                              "voiceSymbolAttribute",
                                              "markIrreg",
                                              "pause",
                                              "chord",
                                              "note",
                                              "noteAttribute",
                                              "markValue",
                                              "staffMeasureSymbol",
                                              "claf",
                                              "staticClaf",
                                              "movingClaf",
                                              "timeSignature",
                                              "clafSignature",
                                              "tieValue",
                                              "irregular"};

// T can't be deduced, since it occurs just in the return type, so callers name it. When filled is
// false, set and level play no part.
template <class T> T* PickInCoordinateFakes(bool filled, Level level, int set) {
    return filled ? Fake<T>(level, set) : nullptr;
}

} // namespace

::testing::AssertionResult SamePath(const Path& actual, const Path& expected) {
    // Stops at the first difference in Level order, so a failure names one level even when several
    // are wrong.
    for (int level = 0; level < kLevelCount; ++level) {
        if (actual[level] != expected[level]) {
            return ::testing::AssertionFailure() << "level " << kLevelNames[level] << " reads "
                                                 << actual[level] << ", expected " << expected[level];
        }
    }
    return ::testing::AssertionSuccess();
}

// Pairs every field with its own Level constant, so Objects(true, 1).measure is Arena(1) + 3. The
// list follows the declaration order of the fields, which is the order C++ initialises them in,
// and not that of Level, where kMeasureSymbol comes before kChordSymbol. Tie values and tuplets
// have no field, since Build passes none.
Objects::Objects(bool filled, int set)
    : document(PickInCoordinateFakes<Document>(filled, kDocument, set)),
      page(PickInCoordinateFakes<Page>(filled, kPage, set)),
      system(PickInCoordinateFakes<System>(filled, kSystem, set)),
      measure(PickInCoordinateFakes<Measure>(filled, kMeasure, set)),
      chordSymbol(PickInCoordinateFakes<ChordSymbol>(filled, kChordSymbol, set)),
      stem(PickInCoordinateFakes<Stem>(filled, kStem, set)),
      markEndings(PickInCoordinateFakes<MarkEndings>(filled, kMarkEndings, set)),
      measureSymbol(PickInCoordinateFakes<MeasureSymbol>(filled, kMeasureSymbol, set)),
      docStaff(PickInCoordinateFakes<DocStaff>(filled, kDocStaff, set)),
      staff(PickInCoordinateFakes<Staff>(filled, kStaff, set)),
      measureStaff(PickInCoordinateFakes<MeasureStaff>(filled, kMeasureStaff, set)),
      connection(PickInCoordinateFakes<Connection>(filled, kConnection, set)),
      connStaff(PickInCoordinateFakes<ConnStaff>(filled, kConnStaff, set)),
      voice(PickInCoordinateFakes<Voice>(filled, kVoice, set)),
      voiceSymbol(PickInCoordinateFakes<VoiceSymbol>(filled, kVoiceSymbol, set)),
      voiceSymbolAttribute(PickInCoordinateFakes<VoiceSymbolAttribute>(filled, kVoiceSymbolAttribute, set)),
      markIrreg(PickInCoordinateFakes<MarkIrreg>(filled, kMarkIrreg, set)),
      pause(PickInCoordinateFakes<Pause>(filled, kPause, set)),
      chord(PickInCoordinateFakes<Chords>(filled, kChord, set)),
      note(PickInCoordinateFakes<GenericNote>(filled, kNote, set)),
      noteAttribute(PickInCoordinateFakes<NoteAttribute>(filled, kNoteAttribute, set)),
      markValue(PickInCoordinateFakes<MarkValue>(filled, kMarkValue, set)),
      staffMeasureSymbol(PickInCoordinateFakes<StaffMeasureSymbol>(filled, kStaffMeasureSymbol, set)),
      claf(PickInCoordinateFakes<Claf>(filled, kClaf, set)),
      staticClaf(PickInCoordinateFakes<StaticClaf>(filled, kStaticClaf, set)),
      movingClaf(PickInCoordinateFakes<MovingClaf>(filled, kMovingClaf, set)),
      timeSignature(PickInCoordinateFakes<TimeSignature>(filled, kTimeSignature, set)),
      clafSignature(PickInCoordinateFakes<ClafSignature>(filled, kClafSignature, set)) {}

} // namespace crdtest
