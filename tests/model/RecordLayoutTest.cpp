// The records of the score classes: constructing one in zeroed memory writes its
// virtual-table words at the offsets its record gives, and nothing else. Sizes
// and field offsets are stated by static_assert in each class header.
#include "model/marks/CompositeSymbol.h"
#include "model/marks/Endings.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkEndings.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkText.h"
#include "model/marks/MarkTrillo.h"
#include "model/marks/MarkValue.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/PageText.h"
#include "model/marks/Pedale.h"
#include "model/marks/SimpleFont.h"
#include "model/marks/Slur.h"
#include "model/marks/TieValue.h"
#include "model/marks/Trillo.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/Coda.h"
#include "model/notes/Flag.h"
#include "model/notes/MovingClaf.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOff.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/notes/Tempo.h"
#include "model/notes/TimeOff.h"
#include "model/notes/TimeOn.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/preferences/ClassPreferences.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/ConnStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/SimpleStaff.h"
#include "model/structure/staves/StaffBot.h"
#include "model/structure/staves/StaffCustom.h"
#include "store/PersistentCreator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <set>
#include <type_traits>
#include <vector>

namespace {

struct RecordInRecordLayoutTest {
    const char* name;
    std::vector<unsigned char> (*construct)();
    std::set<size_t> virtualTableWords;
};

// The bytes of a T constructed in zeroed memory. A class with the persistent
// frame is constructed as a loaded object is restored; it holds nothing to
// release and lies outside any pool, so it is not destroyed.
template <class T> std::vector<unsigned char> Constructed() {
    alignas(8) unsigned char buffer[sizeof(T)];
    std::memset(buffer, 0, sizeof buffer);
    if constexpr (std::is_constructible_v<T, RestoreTag>) {
        ::new (buffer) T(kRestoreTag);
        return std::vector<unsigned char>(buffer, buffer + sizeof buffer);
    } else {
        T* object = ::new (buffer) T;
        std::vector<unsigned char> bytes(buffer, buffer + sizeof buffer);
        object->~T();
        return bytes;
    }
}

#define RECORD(T, ...)                                                                                       \
    {                                                                                                        \
#T, &Constructed < T>, {                                                                             \
            __VA_ARGS__                                                                                      \
        }                                                                                                    \
    }
const RecordInRecordLayoutTest kRecords[] = {
    RECORD(Document, 0),
    RECORD(Page, 0),
    RECORD(System, 0),
    RECORD(Measure, 0),
    RECORD(MultiMeasure, 0),
    RECORD(MeasureStaff, 0),
    RECORD(Voice, 0),
    RECORD(DocStaff, 0),
    RECORD(SimpleStaff, 0, 38),
    RECORD(StaffBot, 0),
    RECORD(StaffCustom, 0),
    RECORD(AllStaff, 0),
    RECORD(Connection, 0),
    RECORD(ConnStaff, 0),
    RECORD(ClassPreferences, 0),
    RECORD(Note, 0),
    RECORD(Chords, 0),
    RECORD(ChordSymbol, 0, 12),
    RECORD(Stem, 0),
    RECORD(Pause, 0, 16, 26),
    RECORD(Flag, 0),
    RECORD(Beam, 0),
    RECORD(BeamMarker, 0, 12),
    RECORD(StaticClaf, 0),
    RECORD(MovingClaf, 0),
    RECORD(ClafSignature, 0),
    RECORD(TimeSignature, 0),
    RECORD(Coda, 0, 12),
    RECORD(TimeOn, 0),
    RECORD(TimeOff, 0),
    RECORD(Tempo, 0),
    RECORD(NoteOn, 0),
    RECORD(NoteOff, 0),
    RECORD(ZunaFont, 0),
    RECORD(SimpleFont, 0),
    RECORD(CompositeSymbol, 0),
    RECORD(PageText, 0),
    RECORD(MeasureStaffText, 0),
    RECORD(MarkText, 0),
    RECORD(Hairpin, 0),
    RECORD(Endings, 0),
    RECORD(Ottava, 0),
    RECORD(Pedale, 0),
    RECORD(Trillo, 0),
    RECORD(Slur, 0),
    RECORD(TieValue, 0),
    RECORD(Irregular, 0),
    RECORD(MarkHairpin, 0),
    RECORD(MarkEndings, 0, 12),
    RECORD(MarkOttava, 0),
    RECORD(MarkPedale, 0),
    RECORD(MarkTrillo, 0),
    RECORD(MarkSlur, 0),
    RECORD(MarkValue, 0),
    RECORD(MarkIrreg, 0),
};

TEST(RecordLayoutTest, ConstructionWritesTheVirtualTableWordsAtTheirOffsetsAndNoField) {
    for (const RecordInRecordLayoutTest& record : kRecords) {
        std::vector<unsigned char> bytes = record.construct();
        for (size_t offset = 0; offset < bytes.size(); ++offset) {
            if (record.virtualTableWords.count(offset)) {
                uint32_t word;
                std::memcpy(&word, &bytes[offset], 4);
                EXPECT_NE(word, 0u) << record.name << " " << offset;
                offset += 3;
            } else {
                EXPECT_EQ(bytes[offset], 0) << record.name << " " << offset;
            }
        }
    }
}

} // namespace
