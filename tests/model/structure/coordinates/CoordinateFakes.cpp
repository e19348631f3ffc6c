#include "model/structure/coordinates/CoordinateFakes.h"

namespace crdtest {

namespace {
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

template <class T> T* Pick(bool filled, Level level, int set) {
    return filled ? Fake<T>(level, set) : nullptr;
}

} // namespace

::testing::AssertionResult SamePath(const Path& actual, const Path& expected) {
    for (int level = 0; level < kLevelCount; ++level) {
        if (actual[level] != expected[level]) {
            return ::testing::AssertionFailure() << "level " << kLevelNames[level] << " reads "
                                                 << actual[level] << ", expected " << expected[level];
        }
    }
    return ::testing::AssertionSuccess();
}

Objects::Objects(bool filled, int set)
    : document(Pick<Document>(filled, kDocument, set)), page(Pick<Page>(filled, kPage, set)),
      system(Pick<System>(filled, kSystem, set)), measure(Pick<Measure>(filled, kMeasure, set)),
      chordSymbol(Pick<ChordSymbol>(filled, kChordSymbol, set)), stem(Pick<Stem>(filled, kStem, set)),
      markEndings(Pick<MarkEndings>(filled, kMarkEndings, set)),
      measureSymbol(Pick<MeasureSymbol>(filled, kMeasureSymbol, set)),
      docStaff(Pick<DocStaff>(filled, kDocStaff, set)), staff(Pick<Staff>(filled, kStaff, set)),
      measureStaff(Pick<MeasureStaff>(filled, kMeasureStaff, set)),
      connection(Pick<Connection>(filled, kConnection, set)),
      connStaff(Pick<ConnStaff>(filled, kConnStaff, set)), voice(Pick<Voice>(filled, kVoice, set)),
      voiceSymbol(Pick<VoiceSymbol>(filled, kVoiceSymbol, set)),
      voiceSymbolAttribute(Pick<VoiceSymbolAttribute>(filled, kVoiceSymbolAttribute, set)),
      markIrreg(Pick<MarkIrreg>(filled, kMarkIrreg, set)), pause(Pick<Pause>(filled, kPause, set)),
      chord(Pick<Chords>(filled, kChord, set)), note(Pick<GenericNote>(filled, kNote, set)),
      noteAttribute(Pick<NoteAttribute>(filled, kNoteAttribute, set)),
      markValue(Pick<MarkValue>(filled, kMarkValue, set)),
      staffMeasureSymbol(Pick<StaffMeasureSymbol>(filled, kStaffMeasureSymbol, set)),
      claf(Pick<Claf>(filled, kClaf, set)), staticClaf(Pick<StaticClaf>(filled, kStaticClaf, set)),
      movingClaf(Pick<MovingClaf>(filled, kMovingClaf, set)),
      timeSignature(Pick<TimeSignature>(filled, kTimeSignature, set)),
      clafSignature(Pick<ClafSignature>(filled, kClafSignature, set)) {}

} // namespace crdtest
