// The nineteen preference records of a new document: their stored images byte
// for byte in link order, the byte-order swap of every kind, the fonts they
// hold, Apply into the program-wide variables, setters undone with their step,
// the three font-setter forms, the remembered texts, the toolbar buttons that
// live among the program-wide settings, the load checks, and a document with
// all of them saved, swapped twice and read back.
#include "model/marks/SignatureGlyphs.h"
#include "model/marks/ZunaFont.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/ConnectionPref.h"
#include "model/structure/preferences/ExtractionPref.h"
#include "model/structure/preferences/GracePref.h"
#include "model/structure/preferences/IrregPref.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/NoteLayoutSettings.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/NoteSymbolSettings.h"
#include "model/structure/preferences/PowerEditPref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/RipetitionPref.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/preferences/StaffPref.h"
#include "model/structure/preferences/StangPref.h"
#include "model/structure/preferences/TextPref.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/preferences/ToolbarPref.h"
#include "model/structure/preferences/VoicePref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/RelationObjects.h"
#include "store/ClassRegistration.h"
#include "store/PoolLayout.h"
#include "support/PersistentFrameChecks.h"
#include "support/RecordingPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// A stored field after the base: offset, width in bytes, new-document value.
struct FieldInPreferenceKindsTest {
    // Counted from the start of the object, so the first value after the base stands at 24.
    int offset;
    // Is 1, 2 or 4. ReadField treats whatever is neither 1 nor 2 as four bytes, and the swap test
    // takes a width above 1 as a field to be reversed.
    int width;
    // Compared with what ReadField returns, so a one-byte field is given as 0 to 255 and a
    // two-byte field as a signed number.
    int32_t value;
};
using FieldsInPreferenceKindsTest = std::vector<FieldInPreferenceKindsTest>;
// Lets one table row join single fields and runs in a single expression. The left operand is taken
// by value, so appending to it leaves the caller's list as it was.
FieldsInPreferenceKindsTest operator+(FieldsInPreferenceKindsTest a, const FieldsInPreferenceKindsTest& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// `count` fields of one width from `offset` on, with these values (one value: all alike).
FieldsInPreferenceKindsTest RunInPreferenceKindsTest(int offset, int count, int width,
                                                     std::vector<int32_t> values) {
    // With more than one value there must be at least `count` of them, because the loop indexes
    // them by position. For example (24, 3, 4, {50, 42, 300}) gives 50 at 24, 42 at 28 and 300 at
    // 32.
    FieldsInPreferenceKindsTest fields;
    for (int i = 0; i < count; ++i)
        fields.push_back({offset + i * width, width, values.size() == 1 ? values[0] : values[i]});
    // The run has no gaps. Where a record has a filler byte, the table starts a new run after it,
    // as VoicePref does with 24 and then 26.
    return fields;
}

// A four-byte pointer to a font of the document. The tests look the font up again by face and size
// and compare the pointers, so two fields with the same face and size must hold the same object.
struct FontField {
    int offset;
    const char* face;
    int32_t size;
};

// A kind as it is linked into a new document, in link order.
struct KindInPreferenceKindsTest {
    // Both the record's own class name and the name it is registered under must equal this.
    const char* name;
    // The registered size in bytes, including the 24 bytes of the base. It also bounds the search
    // for bytes that no table row accounts for.
    int size;
    // Offsets of the font pointers. They count as registered pointer fields and as four-byte words
    // for the swap, so they must not be repeated in `fields`.
    std::vector<FontField> fonts;
    std::vector<int> texts; // owned Stringa objects holding " "
    // The remaining values that are not pointers. A byte left out here is expected to be zero in a
    // new document, so a field added to a record needs a row as soon as its value is not zero.
    FieldsInPreferenceKindsTest fields;
};

const char* const kCourier = "Courier New";
const char* const kMusic = "Brunatelo";
const char* const kTimes = "Times New Roman";

// The expected layout that several tests share. Row k describes the k-th record linked to the
// document, and the tests pair the two by position alone, so a row in the wrong place fails
// against its neighbour's record.
const std::vector<KindInPreferenceKindsTest>& NewDocumentKinds() {
    // Built on the first call and kept until the program ends, which is why callers may hold
    // references to single rows.
    static const std::vector<KindInPreferenceKindsTest> kinds = {
        {"MeasurePreferences",
         64,
         {{24, kCourier, 189}},
         {},
         {{28, 1, 4},
          {29, 1, 1},
          {30, 2, 2},
          {32, 2, 35},
          {34, 2, 1},
          {36, 2, 1},
          {38, 2, 1},
          {40, 2, 42},
          {42, 2, 40},
          {44, 4, 0},
          {48, 4, 300},
          {52, 1, 1},
          {54, 2, 1},
          {56, 2, 1},
          {58, 2, 4},
          {60, 2, 5},
          {62, 2, 7}}},
        {"IrregPref",
         46,
         {{24, kCourier, 189}},
         {},
         {{28, 1, 0}, {30, 4, 0}, {34, 4, 0}, {38, 1, 0}, {39, 1, 2}, {40, 2, 3}, {42, 2, 2}, {44, 1, 1}}},
        {"ConnectionPref", 36, {}, {}, {{24, 4, 100}, {28, 4, 100}, {32, 4, 60}}},
        {"RipetitionPref",
         36,
         {{24, kCourier, 189}, {28, kCourier, 189}},
         {},
         {{32, 1, 1}, {33, 1, 1}, {34, 2, 1}}},
        {"PagePref",
         70,
         {{24, kCourier, 189}},
         {},
         RunInPreferenceKindsTest(28, 9, 4, {16791, 11865, 50, 200, 0, 50, 100, 100, 100}) +
             FieldsInPreferenceKindsTest{{64, 2, 1}, {66, 2, 1}, {68, 1, 0}}},
        {"NotePref",
         94,
         {{24, kMusic, 189}},
         {},
         RunInPreferenceKindsTest(28, 4, 2, {1, 64, 10, 127}) + FieldsInPreferenceKindsTest{{36, 1, 1}} +
             RunInPreferenceKindsTest(38, 11, 2, {2, 5, 8, 10, 13, 16, 1, 4, 8, 9, 12}) +
             FieldsInPreferenceKindsTest{{60, 4, 5}} + RunInPreferenceKindsTest(64, 3, 1, {1, 0, 101}) +
             RunInPreferenceKindsTest(68, 5, 4, {100, 300, 110, 100, 100}) +
             FieldsInPreferenceKindsTest{{88, 2, 1}} + RunInPreferenceKindsTest(90, 3, 1, {1, 0, 0})},
        {"VoicePref",
         48,
         {},
         {},
         FieldsInPreferenceKindsTest{{24, 1, 1}} + RunInPreferenceKindsTest(26, 3, 2, {1}) +
             RunInPreferenceKindsTest(32, 16, 1, {1})},
        {"TimeMeasurePref",
         72,
         {{24, kMusic, 189}, {28, kMusic, 294}, {32, kTimes, 189}},
         {},
         {{36, 1, 1},
          {38, 2, 0},
          {40, 1, 5},
          {41, 1, 34},
          {42, 4, 300},
          {46, 4, 300},
          {50, 2, 38},
          {52, 2, 1},
          {54, 2, 106},
          {56, 4, 1},
          {60, 4, 1},
          {64, 4, 0},
          {68, 4, 0}}},
        {"StangPref", 36, {}, {}, RunInPreferenceKindsTest(24, 3, 4, {50, 42, 300})},
        {"TiePref", 36, {}, {}, RunInPreferenceKindsTest(24, 3, 4, {750, 0, 750})},
        {"GracePref",
         44,
         {},
         {},
         RunInPreferenceKindsTest(24, 4, 2, {20, 10, 3, 22}) + RunInPreferenceKindsTest(32, 2, 4, {80, 50}) +
             RunInPreferenceKindsTest(40, 2, 2, {19, 17})},
        {"AuxNotePref",
         88,
         {},
         {},
         RunInPreferenceKindsTest(24, 2, 2, {1, 0}) + RunInPreferenceKindsTest(28, 2, 4, {1, 1}) +
             RunInPreferenceKindsTest(36, 4, 2, {11, 115, 1, 0}) +
             RunInPreferenceKindsTest(44, 2, 4, {1, 1}) + RunInPreferenceKindsTest(52, 2, 2, {15, 17}) +
             FieldsInPreferenceKindsTest{{56, 4, 0}} + RunInPreferenceKindsTest(60, 2, 2, {1, 1}) +
             RunInPreferenceKindsTest(64, 12, 2, {10, 20, 30, 45, 55, 127, 70, 85, 95, 110, 127, 105})},
        {"PowerEditPref",
         38,
         {},
         {},
         RunInPreferenceKindsTest(24, 9, 1, {1}) + FieldsInPreferenceKindsTest{{34, 4, 1}}},
        {"TextPref", 34, {{24, kTimes, 189}}, {28}, {{32, 2, 17}}},
        {"LirichePref", 32, {{24, kTimes, 189}}, {28}, {}},
        {"ToolbarPref",
         40,
         {},
         {},
         RunInPreferenceKindsTest(24, 8, 2, {6002, 6003, 6004, 7024, 8001, 8002, 8004, 9007})},
        {"ExtractionPref",
         36,
         {},
         {},
         RunInPreferenceKindsTest(24, 10, 1, {1}) + FieldsInPreferenceKindsTest{{34, 1, 1}}},
        {"PalettePref", 64, {}, {}, RunInPreferenceKindsTest(24, 20, 2, {287, 48,  238, 48,  140, 48,  532,
                                                                         48,  189, 48,  336, 48,  300, 330,
                                                                         385, 48,  434, 48,  483, 48})},
        {"StaffPref", 28, {}, {}, {{24, 2, 0}, {26, 2, 0}}},
    };
    return kinds;
}

// Reads a value in the byte order of the machine. One byte is taken as unsigned and two bytes as
// signed: FF gives 255, FF FF gives -1. Copying with memcpy matters because four-byte fields may
// lie at offsets such as 30 or 42, which are no multiple of four.
int32_t ReadField(const void* record, int offset, int width) {
    auto* at = static_cast<const uint8_t*>(record) + offset;
    if (width == 1) return *at;
    if (width == 2) {
        int16_t value;
        std::memcpy(&value, at, 2);
        return value;
    }
    int32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

// Turns a pointer into a number, so that fonts and plain values can stand in the same expected
// column of the Apply table.
int64_t Word(const void* pointer) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(pointer));
}

// Gives getter results as text, so that numbers and strings can be compared in one column of the
// undo table. std::to_string promotes a small integer to int, so a byte holding 1 becomes "1" and
// not a control character.
template <class T> std::string TextInPreferenceKindsTest(T value) {
    return std::to_string(value);
}
// Chosen over the template for a string_view argument, for which std::to_string has no overload.
std::string TextInPreferenceKindsTest(std::string_view text) {
    return std::string(text);
}

class PreferenceKindsTest : public ScoreFixture {
protected:
    // The program settings are global and outlive a test, so they are put back before the document
    // is built. The toolbar test depends on this: it expects button 1 to be the program's 6001,
    // and it leaves a changed code for button 3 behind.
    void SetUp() override {
        ScoreFixture::SetUp();
        SetProgramSettingsDefaults();
        doc = ScoreBuilder().Pages({1}).AllPreferences(&port).GetDocument();
    }
    // Looks the record up in `doc` at the time of the call. After a load, `doc` must be set to the
    // new root before this or Font is used.
    template <class K> K* Get() { return DocumentPreferencesRel::Get<K>(doc); }
    // Finds a font without taking a reference, so a test can call it and then check the count. The
    // result is null when the document has no such font.
    ZunaFont* Font(const char* face, int32_t size) { return DocumentFontRel::FindFont(doc, face, size, 0); }
    // Adds a reference, which the caller then owns and usually hands to a setter. The setters add
    // none of their own: a Times font at 3 goes to 4 through this call and stays at 4 when a
    // record takes it over.
    ZunaFont* Acquire(const char* face, int32_t size) {
        return DocumentFontRel::AcquireFont(&port, doc, face, size, 0);
    }

    // Passed along wherever a font may have to be made: while the document is built, in Acquire
    // and in StoreLyricsPreferences.
    RecordingPort port;
    // Set anew for each test by SetUp. The save and load test points it at the root of the loaded
    // pool.
    Document* doc = nullptr;
};

// Checks each record from both sides: the bytes in the table must hold the values given, and the
// bytes missing from the table must be zero. Together the two checks cover the record from 24 to
// its end.
TEST_F(PreferenceKindsTest, ANewDocumentsRecordsLieInLinkOrderByteForByte) {
    std::vector<ClassPreferences*> records = ChildrenOf<DocumentPreferencesRel>(doc);
    const std::vector<KindInPreferenceKindsTest>& kinds = NewDocumentKinds();
    // Stops the test when the numbers differ, because the loop uses one index for both lists.
    ASSERT_EQ(records.size(), kinds.size());
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const KindInPreferenceKindsTest& kind = kinds[k];
        ClassPreferences* record = records[k];
        SCOPED_TRACE(kind.name);
        EXPECT_STREQ(record->GetClassName(), kind.name);
        // The pool finds the class registration from the object itself, so this also shows that
        // the record was created under the right class.
        ClassRegistration* registration = Pool().ClassRecordOf(record);
        ASSERT_NE(registration, nullptr);
        EXPECT_STREQ(registration->Name(), kind.name);
        EXPECT_EQ(registration->Size(), kind.size);

        // The four pointer fields of the base, common to all the kinds. The font and text pointers
        // of the kind are added to them below.
        std::vector<int> pointers = {4, 8, 12, 16};
        // One mark per byte of the record, set when a table row accounts for that byte. The first
        // 24 are left unmarked, since the search for stray bytes starts after them.
        std::vector<bool> listed(kind.size, false);
        for (const FontField& font : kind.fonts) {
            pointers.push_back(font.offset);
            void* held;
            std::memcpy(&held, reinterpret_cast<uint8_t*>(record) + font.offset, 4);
            // The same pointer is required, not merely an equal face and size, so records that use
            // the same font must share one object of the document.
            EXPECT_EQ(held, Font(font.face, font.size)) << font.offset;
            std::fill_n(listed.begin() + font.offset, 4, true);
        }
        // Only the place of a text pointer is checked here. Its value is an address, so what the
        // text says is read through the getters after the loop.
        for (int text : kind.texts) {
            pointers.push_back(text);
            std::fill_n(listed.begin() + text, 4, true);
        }
        // The table may name fonts and texts in any order. The registered list is not sorted, so
        // the class itself has to register its pointer fields by ascending offset.
        std::sort(pointers.begin(), pointers.end());
        std::vector<int> registered;
        for (int i = 0; i < registration->PointerFields()->Size(); ++i)
            registered.push_back(registration->PointerFields()->At(i));
        EXPECT_EQ(registered, pointers);

        for (const FieldInPreferenceKindsTest& field : kind.fields) {
            EXPECT_EQ(ReadField(record, field.offset, field.width), field.value) << field.offset;
            // The whole width is marked, so both bytes of a two-byte field count as covered.
            std::fill_n(listed.begin() + field.offset, field.width, true);
        }
        // Bytes no table lists are written by no operation: still zero.
        for (int i = 24; i < kind.size; ++i)
            if (!listed[i]) {
                // These are mostly filler bytes. In NotePref they are 37, 67 and 93: a one-byte
                // field ends just before each, and the next two-byte or four-byte field, or the
                // end of the record, follows.
                EXPECT_EQ(reinterpret_cast<uint8_t*>(record)[i], 0) << i;
            }
    }
    EXPECT_EQ(Get<TextPref>()->GetDefaultText(), " ");
    EXPECT_EQ(Get<LirichePref>()->GetText(), " ");
}

// Builds the expected image from the table and compares it with what the class's creator makes of
// a raw image. A field missing from the swap, swapped at the wrong width or swapped twice leaves
// bytes out of place.
TEST_F(PreferenceKindsTest, EveryKindSwapsItsTwoAndFourByteFieldsAndNothingElse) {
    std::vector<ClassPreferences*> records = ChildrenOf<DocumentPreferencesRel>(doc);
    ASSERT_EQ(records.size(), NewDocumentKinds().size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        const KindInPreferenceKindsTest& kind = NewDocumentKinds()[k];
        SCOPED_TRACE(kind.name);
        // Byte i holds i. The largest record has 94 bytes, so no value repeats and a misplaced
        // byte can be traced to where it came from.
        std::vector<uint8_t> expected(kind.size);
        for (int i = 0; i < kind.size; ++i)
            expected[i] = static_cast<uint8_t>(i);
        // The pointer words of the base. The word at 0 and the one at 20 are not in the list, so
        // they must come out unchanged.
        std::vector<FieldSwap> swaps = {Word32(4), Word32(8), Word32(12), Word32(16)};
        for (const FontField& font : kind.fonts)
            swaps.push_back(Word32(font.offset));
        for (int text : kind.texts)
            swaps.push_back(Word32(text));
        // One-byte fields have no byte order and are passed over. If one were swapped together
        // with its neighbour, the comparison below would fail.
        for (const FieldInPreferenceKindsTest& field : kind.fields)
            if (field.width > 1) swaps.push_back({static_cast<uint16_t>(field.offset), uint8_t(field.width)});
        // A word at 24 turns from 24 25 26 27 into 27 26 25 24, and TextPref's two-byte field at
        // 32 from 32 33 into 33 32.
        for (const FieldSwap& swap : swaps)
            std::reverse(expected.begin() + swap.offset, expected.begin() + swap.offset + swap.width);

        // The document's record serves only to find the creator of its class. The checks hand over
        // that creator and a size, not the record.
        Administrator& creator = *Pool().ClassRecordOf(records[k])->Creator();
        EXPECT_EQ(SwappedImage(creator, kind.size), expected);
        // Restoring an object may write its first word, at offset 0, and nothing else. A write
        // further on would destroy values just read from a file.
        EXPECT_EQ(BytesWrittenByRestore(creator, kind.size), WordBytes({0}));
    }
}

// The counts can be traced in the tables. Courier at 189 has five holders: one field each in
// MeasurePreferences, IrregPref and PagePref and two in RipetitionPref. Times at 189 has three:
// TimeMeasurePref, TextPref and LirichePref.
TEST_F(PreferenceKindsTest, TheRecordsHoldOneReferencePerFontField) {
    const struct {
        const char* face;
        int32_t size;
        int32_t references;
    } fonts[] = {{kMusic, 189, 3}, {kCourier, 189, 5}, {kMusic, 294, 1}, {kTimes, 189, 3}};
    // The font list has an order of its own. Brunatelo comes first in it, although the first
    // linked record holds Courier.
    std::vector<ZunaFont*> list = ChildrenOf<DocumentFontRel>(doc);
    ASSERT_EQ(list.size(), std::size(fonts));
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i], Font(fonts[i].face, fonts[i].size)) << i;
        EXPECT_EQ(list[i]->GetRefCount(), fonts[i].references) << i;
    }
}

// Changes the records, applies them once and then reads the globals. The new values differ from
// those of a new document, for example a stem height of 321 against 300, so a value that was not
// copied shows up.
TEST_F(PreferenceKindsTest, ApplyCopiesEachRecordIntoItsProgramWideVariables) {
    // One font is given to all the font setters below. Only the pointer that arrives in the
    // globals matters here, so the reference count is not followed.
    ZunaFont* other = Acquire("Arial", 100);
    auto* note = Get<NotePref>();
    auto* irreg = Get<IrregPref>();
    auto* time = Get<TimeMeasurePref>();
    auto* repeats = Get<RipetitionPref>();
    const int64_t otherFont = Word(other);
    // The rows are not independent. Some have an empty setter and check a second effect of an
    // earlier row: the three glyph rows expect the 7, 40 and -40 set for style and offsets. The
    // last three rows work the other way round: they clear the globals and expect Apply to bring
    // the record's ones back, which is why the repeat flags add up to 2 and the extraction flags
    // to 10.
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<int64_t()> applied;
        int64_t value;
    } cases[] = {
        {"head font", [&] { note->SetHeadFont(other); }, [&] { return Word(gNoteLayout.headFont); },
         otherFont},
        {"head character", [&] { note->SetHeadCharacter(77); }, [] { return gNoteLayout.headCharacter; }, 77},
        {"head size", [&] { note->SetHeadSize(123); }, [] { return gNoteLayout.headSize; }, 123},
        {"stem height", [&] { note->SetStemHeight(321); }, [] { return gNoteLayout.stemHeight; }, 321},
        {"accidental-note gap", [&] { note->SetAccidentalNoteGap(111); },
         [] { return gNoteLayout.accidentalNoteGap; }, 111},
        {"dot gap", [&] { note->SetDotNoteGap(112); }, [] { return gNoteLayout.dotNoteGap; }, 112},
        {"accidental gap", [&] { note->SetAccidentalGap(113); }, [] { return gNoteLayout.accidentalGap; },
         113},
        {"accidental scope", [&] { note->SetAccidentalScope(2); }, [] { return gNoteLayout.accidentalScope; },
         2},
        {"auto spacing", [&] { note->SetAutoSpacing(0); }, [] { return gNoteLayout.autoSpacing; }, 0},
        {"auto beam", [&] { note->SetAutoBeam(1); }, [] { return gNoteLayout.autoBeam; }, 1},
        {"spacing guard", [&] { note->SetSpacingGuard(1); }, [] { return gNoteLayout.spacingGuard; }, 1},
        {"tuplet font", [&] { irreg->SetFont(other); }, [] { return Word(gNoteSymbols.tupletFont); },
         otherFont},
        {"bracket shape", [&] { irreg->SetBracketShape(3); }, [] { return gNoteSymbols.tupletBracketShape; },
         3},
        {"number format", [&] { irreg->SetNumberFormat(1); }, [] { return gNoteSymbols.tupletNumberFormat; },
         1},
        {"tuplet v", [&] { irreg->SetVerticalOffset(-20); }, [] { return gNoteSymbols.tupletVerticalOffset; },
         -20},
        {"tuplet h", [&] { irreg->SetHorizontalOffset(30); },
         [] { return gNoteSymbols.tupletHorizontalOffset; }, 30},
        {"bracket end", [&] { irreg->SetBracketEnd(1); }, [] { return gNoteSymbols.tupletBracketEnd; }, 1},
        {"tie v", [&] { Get<TiePref>()->SetVerticalOffset(700); },
         [] { return gNoteSymbols.tieVerticalOffset; }, 700},
        {"tie h", [&] { Get<TiePref>()->SetHorizontalOffset(15); },
         [] { return gNoteSymbols.tieHorizontalOffset; }, 15},
        {"beam thickness", [&] { Get<StangPref>()->SetBeamThickness(55); },
         [] { return gNoteSymbols.beamThickness; }, 55},
        {"beam spacing", [&] { Get<StangPref>()->SetBeamSpacing(44); },
         [] { return gNoteSymbols.beamSpacing; }, 44},
        {"beam distance", [&] { Get<StangPref>()->SetBeamNoteDistance(333); },
         [] { return gNoteSymbols.beamNoteDistance; }, 333},
        {"single voice", [&] { Get<VoicePref>()->SetSingleVoiceOff(0); },
         [] { return gNoteSymbols.singleVoiceOff; }, 0},
        {"signature font", [&] { time->SetFont(other); },
         [] { return Word(gScoreSymbols.timeSignatureFont); }, otherFont},
        {"note font", [&] { time->SetNoteFont(other); }, [] { return Word(gScoreSymbols.metronomeNoteFont); },
         otherFont},
        {"digit font", [&] { time->SetDigitFont(other); },
         [] { return Word(gScoreSymbols.metronomeDigitFont); }, otherFont},
        {"placement", [&] { time->SetPlacement(2); }, [] { return gScoreSymbols.timeSignaturePlacement; }, 2},
        {"hide", [&] { time->SetHide(1); }, [] { return gScoreSymbols.timeSignaturesHidden; }, 1},
        {"style", [&] { time->SetStyle(7); }, [] { return gScoreSymbols.timeSignatureStyle; }, 7},
        {"metronome placement", [&] { time->SetMetronomePlacement(36); },
         [] { return gScoreSymbols.metronomePlacement; }, 36},
        {"metronome distance",
         [&] {
             // One setter writes both numbers. This row checks the 12, and the next one, whose own
             // setter is empty, checks the 34.
             time->SetMetronomePosition({12, 34});
         },
         [] { return gScoreSymbols.metronomeDistance; }, 12},
        {"metronome horizontal", [] {}, [] { return gScoreSymbols.metronomeHorizontal; }, 34},
        {"reference", [&] { time->SetReference(39); }, [] { return gScoreSymbols.metronomeReference; }, 39},
        {"reference note", [&] { time->SetReferenceNote(3); },
         [] { return gScoreSymbols.metronomeReferenceNote; }, 3},
        {"reference dots", [&] { time->SetReferenceDots(107); },
         [] { return gScoreSymbols.metronomeReferenceDots; }, 107},
        {"tuplet numerator", [&] { time->SetTupletNumerator(3); },
         [] { return gScoreSymbols.metronomeTupletNumerator; }, 3},
        {"tuplet denominator", [&] { time->SetTupletDenominator(2); },
         [] { return gScoreSymbols.metronomeTupletDenominator; }, 2},
        {"numerator offset", [&] { time->SetNumeratorOffset(40); },
         [] { return gScoreSymbols.numeratorOffset; }, 40},
        {"denominator offset", [&] { time->SetDenominatorOffset(-40); },
         [] { return gScoreSymbols.denominatorOffset; }, -40},
        {"glyph style", [] {}, [] { return GetTimeSignatureGlyphSettings().style; }, 7},
        {"glyph numerator", [] {}, [] { return GetTimeSignatureGlyphSettings().numeratorOffset; }, 40},
        {"glyph denominator", [] {}, [] { return GetTimeSignatureGlyphSettings().denominatorOffset; }, -40},
        {"ending font", [&] { repeats->SetEndingFont(other); }, [] { return Word(gScoreSymbols.endingFont); },
         otherFont},
        {"coda font", [&] { repeats->SetCodaFont(other); }, [] { return Word(gScoreSymbols.codaFont); },
         otherFont},
        {"repeat flags", [] { gScoreSymbols.repeatFlag32 = gScoreSymbols.repeatFlag33 = 0; },
         [] { return gScoreSymbols.repeatFlag32 + gScoreSymbols.repeatFlag33; }, 2},
        {"extraction flags", [] { std::memset(gScoreSymbols.extractionFlags, 0, 10); },
         [] { return std::count(gScoreSymbols.extractionFlags, gScoreSymbols.extractionFlags + 10, 1); }, 10},
        {"last extraction flag", [] { gScoreSymbols.extractionLastFlag = 0; },
         [] { return gScoreSymbols.extractionLastFlag; }, 1},
    };
    // All the setters run before Apply, because the rows with an empty setter need the changes of
    // others. No edit step is opened, since nothing is undone here.
    for (const auto& c : cases)
        c.set();
    ApplyAllPreferences(doc);
    for (const auto& c : cases)
        EXPECT_EQ(c.applied(), c.value) << c.what;
}

// Spoils some globals, builds another document and never calls ApplyAllPreferences itself, so the
// values can only have arrived while the document was being built.
TEST_F(PreferenceKindsTest, ANewDocumentAppliesItsValues) {
    gNoteLayout = {};
    // Assigning {} would bring back any default member values, so the two members checked below
    // are set to zero explicitly.
    gNoteLayout.stemHeight = gNoteLayout.headSize = 0;
    gNoteSymbols.tieVerticalOffset = 0;
    gScoreSymbols.metronomeNoteFont = nullptr;
    // None of these equals what a new document applies, a style of 5 and a numerator offset of 0,
    // so a setting left alone is noticed.
    SetTimeSignatureGlyphSettings({9, 1, 1});
    // The document built here is not kept. Only its effect on the globals is looked at.
    ScoreBuilder().AllPreferences(&port);
    EXPECT_EQ(gNoteLayout.stemHeight, 300);
    EXPECT_EQ(gNoteLayout.headSize, 100);
    EXPECT_EQ(gNoteSymbols.tieVerticalOffset, 750);
    // The font belongs to the document just built, so there is no earlier pointer to compare with.
    // It is enough that the null was replaced.
    EXPECT_NE(gScoreSymbols.metronomeNoteFont, nullptr);
    EXPECT_EQ(GetTimeSignatureGlyphSettings().style, 5);
    EXPECT_EQ(GetTimeSignatureGlyphSettings().numeratorOffset, 0);
}

// Puts setters of many kinds into one edit step, then checks the values after the step, after Undo
// and after Redo. The `before` column repeats what a new document holds, such as 127 for the end
// velocity.
TEST_F(PreferenceKindsTest, SettersAreUndoneWithTheirStep) {
    // One byte for each of the eight voices, all zero, while a new document has ones. Reading
    // voice 3 or voice 8 afterwards shows that the bytes were taken over.
    const uint8_t down[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* what;
        std::function<void()> set;
        std::function<std::string()> get;
        std::string before;
        std::string after;
    } cases[] = {
        {"velocity end", [&] { Get<NotePref>()->SetVelocityEnd(90); },
         [&] { return TextInPreferenceKindsTest(Get<NotePref>()->GetVelocityEnd()); }, "127", "90"},
        {"binary grouping", [&] { Get<NotePref>()->SetBinaryBeamGrouping(7); },
         [&] { return TextInPreferenceKindsTest(Get<NotePref>()->GetBinaryBeamGrouping()); }, "5", "7"},
        {"reserved 60", [&] { Get<NotePref>()->SetReserved60(-9); },
         [&] { return TextInPreferenceKindsTest(Get<NotePref>()->GetReserved60()); }, "5", "-9"},
        {"auto beam", [&] { Get<NotePref>()->SetAutoBeam(1); },
         [&] { return TextInPreferenceKindsTest(Get<NotePref>()->GetAutoBeam()); }, "0", "1"},
        {"sf velocity", [&] { Get<AuxNotePref>()->SetVelocitySF(100); },
         [&] { return TextInPreferenceKindsTest(Get<AuxNotePref>()->GetVelocitySF()); }, "127", "100"},
        {"octaves", [&] { Get<AuxNotePref>()->SetTransposeOctaves(3); },
         [&] { return TextInPreferenceKindsTest(Get<AuxNotePref>()->GetTransposeOctaves()); }, "0", "3"},
        {"grace percent", [&] { Get<GracePref>()->SetGraceDurationPercent(25); },
         [&] { return TextInPreferenceKindsTest(Get<GracePref>()->GetGraceDurationPercent()); }, "80", "25"},
        {"ratio", [&] { Get<IrregPref>()->SetRatioNotes(5); },
         [&] { return TextInPreferenceKindsTest(Get<IrregPref>()->GetRatioNotes()); }, "3", "5"},
        {"curvature", [&] { Get<TiePref>()->SetCurvature(-1); },
         [&] { return TextInPreferenceKindsTest(Get<TiePref>()->GetCurvature()); }, "750", "-1"},
        {"beam spacing", [&] { Get<StangPref>()->SetBeamSpacing(1); },
         [&] { return TextInPreferenceKindsTest(Get<StangPref>()->GetBeamSpacing()); }, "42", "1"},
        {"stem flags", [&] { Get<VoicePref>()->SetStemFlags(down); },
         [&] { return TextInPreferenceKindsTest(Get<VoicePref>()->GetStemUp(3)); }, "1", "0"},
        {"tie flags", [&] { Get<VoicePref>()->SetTieFlags(down); },
         [&] { return TextInPreferenceKindsTest(Get<VoicePref>()->GetTieUp(8)); }, "1", "0"},
        {"voice", [&] { Get<VoicePref>()->SetVoiceSelection(3); },
         [&] { return TextInPreferenceKindsTest(Get<VoicePref>()->GetVoiceSelection()); }, "1", "3"},
        {"metronome position",
         [&] {
             // The negative distance shows that the sign survives the step as well.
             Get<TimeMeasurePref>()->SetMetronomePosition({-5, 6});
         },
         [&] {
             // Both halves are joined into one string, so the row fails if Undo or Redo brings
             // back only one of them.
             MetronomePosition p = Get<TimeMeasurePref>()->GetMetronomePosition();
             return TextInPreferenceKindsTest(p.distance) + "," + TextInPreferenceKindsTest(p.horizontal);
         },
         "300,300", "-5,6"},
        {"time style", [&] { Get<TimeMeasurePref>()->SetStyle(9); },
         [&] { return TextInPreferenceKindsTest(Get<TimeMeasurePref>()->GetStyle()); }, "5", "9"},
        {"text kind", [&] { Get<TextPref>()->SetTextKind(19); },
         [&] { return TextInPreferenceKindsTest(Get<TextPref>()->GetTextKind()); }, "17", "19"},
        {"default text", [&] { Get<TextPref>()->SetDefaultText("Allegro"); },
         [&] { return TextInPreferenceKindsTest(Get<TextPref>()->GetDefaultText()); }, " ", "Allegro"},
        {"lyrics", [&] { Get<LirichePref>()->SetText("la la"); },
         [&] { return TextInPreferenceKindsTest(Get<LirichePref>()->GetText()); }, " ", "la la"},
        {"same size", [&] { Get<StaffPref>()->SetSameSize(1); },
         [&] { return TextInPreferenceKindsTest(Get<StaffPref>()->GetSameSize()); }, "0", "1"},
        {"brace spacing", [&] { Get<ConnectionPref>()->SetBraceSpacing(77); },
         [&] { return TextInPreferenceKindsTest(Get<ConnectionPref>()->GetBraceSpacing()); }, "100", "77"},
    };
    // What is set between BeginEdit and EndEdit forms one step. That is why a single Undo below
    // must take back all the rows.
    Manager().BeginEdit();
    for (const auto& c : cases)
        c.set();
    Manager().EndEdit();
    for (const auto& c : cases)
        EXPECT_EQ(c.get(), c.after) << c.what;
    // The texts are the harder part: the blank that was replaced must be readable again, although
    // the record has held another text since.
    Manager().Undo();
    for (const auto& c : cases)
        EXPECT_EQ(c.get(), c.before) << c.what;
    // Undo must have kept the new values too, otherwise the step could not be repeated.
    Manager().Redo();
    for (const auto& c : cases)
        EXPECT_EQ(c.get(), c.after) << c.what;
}

// The font setters treat the previous font in three ways, and the test follows the counts step by
// step. At the start Courier stands at 5, Times at 3 and Brunatelo at 3. The blocks build on each
// other, so changing one moves the numbers in those that follow.
TEST_F(PreferenceKindsTest, FontSetterForms) {
    ZunaFont* courier = Font(kCourier, 189);
    ZunaFont* times = Font(kTimes, 189);
    ZunaFont* music = Font(kMusic, 189);

    // Guarded: the font held changes nothing, not even the count.
    Get<IrregPref>()->SetFont(courier);
    // The setter was given the font without a new reference. Had it released the held font
    // regardless, the count would be 4.
    EXPECT_EQ(courier->GetRefCount(), 5);
    // Guarded, another font: the held one is given back.
    Get<RipetitionPref>()->SetCodaFont(Acquire(kTimes, 189));
    // Courier loses the coda field's reference and goes from 5 to 4. Times goes from 3 to 4
    // through Acquire, and the setter adds nothing to that.
    EXPECT_EQ(courier->GetRefCount(), 4);
    EXPECT_EQ(times->GetRefCount(), 4);

    // Releasing, the font held: one reference given back, the caller's new one kept.
    Get<TextPref>()->SetFont(Acquire(kTimes, 189));
    // Acquire raises Times from 4 to 5, and the setter gives the old reference back, which makes 4
    // again. A caller passing the font already held must therefore bring a fresh reference.
    EXPECT_EQ(times->GetRefCount(), 4);
    EXPECT_EQ(Get<TextPref>()->GetFont(), times);
    // Releasing, another font: the last reference of a font takes it out of the document.
    ZunaFont* arial = Acquire("Arial", 189);
    // Taking Arial gives back one Times reference, 4 to 3, and the next line raises Times to 4
    // again while Arial falls from 1 to 0.
    Get<LirichePref>()->SetFont(arial);
    Get<LirichePref>()->SetFont(Acquire(kTimes, 189));
    // Looked up by face and size, because `arial` points to an object that has left the document
    // by now.
    EXPECT_EQ(Font("Arial", 189), nullptr);

    // Storing: the previous font keeps its reference and stays in the document.
    Get<NotePref>()->SetHeadFont(Acquire(kCourier, 189));
    // Brunatelo stays at 3 although the head font field no longer points to it. Courier rises from
    // 4 to 5 through Acquire.
    EXPECT_EQ(music->GetRefCount(), 3);
    EXPECT_EQ(courier->GetRefCount(), 5);
}

TEST_F(PreferenceKindsTest, ReplacedAndDeletedTextsGiveTheirMemoryBack) {
    auto* text = Get<TextPref>();
    // Set before measuring, so that the text replaced next has the same length as the new one.
    // "first" and "other" have five characters each, and the free space can only stay equal if the
    // old text was given back.
    text->SetDefaultText("first");
    uint32_t free = Pool().FreeBytes();
    text->SetDefaultText("other");
    EXPECT_EQ(Pool().FreeBytes(), free);

    ZunaFont* font = Font(kTimes, 189);
    // Measured again, as the starting point for the three records made below.
    free = Pool().FreeBytes();
    // Each maker creates a record that is not linked to the document. Two of the kinds own a text
    // besides the record itself, and the third holds three fonts and no text.
    const std::function<ClassPreferences*()> makers[] = {
        [&] { return new TextPref(font, TextPref::kPage); },
        [&] { return new LirichePref(font); },
        [&] { return new TimeMeasurePref(TimeMeasurePref::NewDocumentValues(font, font, font)); },
    };
    for (const auto& make : makers) {
        ClassPreferences* record = make();
        // Shows that the record really takes its memory from the pool. Without this, the
        // comparison after the delete could succeed for a record allocated elsewhere.
        EXPECT_LT(Pool().FreeBytes(), free);
        // Deleted through a pointer to the base class, so the kind's own destructor has to be
        // reached through the virtual one for its text to be freed as well.
        delete record;
        EXPECT_EQ(Pool().FreeBytes(), free);
    }
}

// The store routines open and close their own edit step, so the test calls neither BeginEdit nor
// EndEdit, and one Undo takes back everything a routine changed.
TEST_F(PreferenceKindsTest, DialogStoreRoutinesChangeTheRecordsInOneUndoableStep) {
    auto* note = Get<NotePref>();
    // The values are checked below in the order given here. The two booleans at the end arrive in
    // the record as 0 and 1.
    StoreSubgroupOptions(doc, {6, 7, 33, 11, -2, false, true});
    EXPECT_EQ(note->GetSubgroupBeamType(), 6);
    EXPECT_EQ(note->GetSubgroupCompletion(), NotePref::kCompleteSubgroups);
    EXPECT_EQ(note->GetReserved56(), 33);
    EXPECT_EQ(note->GetSingleNoteBeam(), 11);
    EXPECT_EQ(note->GetReserved60(), -2);
    EXPECT_EQ(note->GetLengthenBeams(), 0);
    EXPECT_EQ(note->GetSubgroupStemsOnRests(), 1);
    // Two of the fields stand for the whole step: the completion returns to 8 and the beam
    // lengthening to 1.
    Manager().Undo();
    EXPECT_EQ(note->GetSubgroupCompletion(), 8);
    EXPECT_EQ(note->GetLengthenBeams(), 1);

    // The first and the last of the five groupings are read back, which would show a list shifted
    // by one. This step is not undone, and the next Undo concerns only the dynamics.
    StoreAutoBeamOptions(doc, {{7, 9, 12, 15, 18}});
    EXPECT_EQ(note->GetBinaryBeamGrouping(), 7);
    EXPECT_EQ(note->GetSevenEightBeamGrouping(), 18);

    auto* aux = Get<AuxNotePref>();
    // Twelve velocities, from PPPP to RF. SF is the sixth and gets 100, and after Undo it is 127
    // again, the sixth of the twelve values in the AuxNotePref row.
    StoreDynamicsValues(doc, {1, 2, 3, 4, 5, 100, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(aux->GetVelocityPPPP(), 1);
    EXPECT_EQ(aux->GetVelocitySF(), 100);
    EXPECT_EQ(aux->GetVelocityRF(), 12);
    Manager().Undo();
    EXPECT_EQ(aux->GetVelocitySF(), 127);

    auto* lyrics = Get<LirichePref>();
    // Changes font and text together. The font the record held is released, so Times falls from 3
    // to 2.
    StoreLyricsPreferences(&port, doc, "Arial", 210, 1, "do re");
    EXPECT_EQ(lyrics->GetFont(), DocumentFontRel::FindFont(doc, "Arial", 210, 1));
    EXPECT_EQ(lyrics->GetText(), "do re");
    EXPECT_EQ(Font(kTimes, 189)->GetRefCount(), 2);
    // An empty text is stored as a single blank, the same content a new document has. The font is
    // the one already held, and its count must still be 1 afterwards, so the repeated call leaves
    // no extra reference behind.
    StoreLyricsPreferences(&port, doc, "Arial", 210, 1, "");
    EXPECT_EQ(lyrics->GetText(), " ");
    EXPECT_EQ(lyrics->GetFont()->GetRefCount(), 1);
    // Takes back only the second store. The text of the first one, "do re", returns and not the
    // blank of the new document.
    Manager().Undo();
    EXPECT_EQ(lyrics->GetText(), "do re");
}

// The button getters and setters work on the program settings, while the record keeps its stored
// codes. The test tells the two apart by reading the record's bytes directly.
TEST_F(PreferenceKindsTest, ToolbarButtonsAreTheProgramWideCodes) {
    auto* toolbar = Get<ToolbarPref>();
    EXPECT_EQ(toolbar->GetButton1(), 6001); // the program's, not the record's 6002
    EXPECT_EQ(toolbar->GetButton8(), 9007);
    Manager().BeginEdit();
    toolbar->SetButton3(1234);
    Manager().EndEdit();
    // Buttons are numbered from 1 here, as in the names of the getters and setters.
    EXPECT_EQ(GetPrefUserToolbarCode(3), 1234);
    EXPECT_EQ(toolbar->GetButton3(), 1234);
    // Button 3 has its stored code at 24 + 2 * (3 - 1) = 28. It still holds the 6004 of a new
    // document, although the getter now returns 1234.
    EXPECT_EQ(ReadField(toolbar, 28, 2), 6004);
}

// Voices count from 1 and the arrays from 0, so voice n belongs to byte n - 1. Voices 2 and 8 are
// cleared to test a place in the middle and the last one.
TEST_F(PreferenceKindsTest, PerVoiceBytes) {
    uint8_t flags[8] = {1, 0, 1, 1, 1, 1, 1, 0};
    auto* voices = Get<VoicePref>();
    voices->SetStemFlags(flags);
    EXPECT_EQ(voices->GetStemUp(1), 1);
    EXPECT_EQ(voices->GetStemUp(2), 0);
    EXPECT_EQ(voices->GetStemUp(8), 0);
    // The stem flags start at 32, which puts voice 8 at 32 + 7 = 39, the last byte before the tie
    // flags.
    EXPECT_EQ(ReadField(voices, 39, 1), 0);
    // A voice outside 1 to 8 gets the answer 1 and no error, on either side of the range.
    EXPECT_EQ(voices->GetStemUp(0), 1);
    EXPECT_EQ(voices->GetStemUp(9), 1);
    uint8_t out[8] = {};
    voices->GetStemFlags(out);
    EXPECT_EQ(std::memcmp(out, flags, 8), 0);
    // The buffer still holds the two zeros of the stem flags. Eight ones afterwards show that it
    // was filled anew and that setting the stem flags left the tie flags alone.
    voices->GetTieFlags(out);
    EXPECT_EQ(std::count(out, out + 8, 1), 8);
    uint8_t extraction[10] = {};
    // Fills ten bytes, so the buffer must have room for ten. The record's further flag at 34 is
    // not among them.
    Get<ExtractionPref>()->GetFlags(extraction);
    EXPECT_EQ(std::count(extraction, extraction + 10, 1), 10);
}

TEST_F(PreferenceKindsTest, ALoadableDocumentsRecordsHoldValuesTheProgramAccepts) {
    // Many rows probe the edge of a range: a bracket shape of 4 is accepted and 5 is not, a time
    // style of 10 is accepted and 11 is not. The reference dots have two accepted forms, a count
    // from 0 to 4 and codes such as the 106 of a new document, so both 5 and 105 are refused.
    const struct {
        const char* what;
        std::function<void()> set;
        bool loadable;
    } cases[] = {
        {"grouping", [&] { Get<NotePref>()->SetBinaryBeamGrouping(8); }, false},
        {"grouping 7/8", [&] { Get<NotePref>()->SetSevenEightBeamGrouping(18); }, true},
        {"compound", [&] { Get<NotePref>()->SetCompoundBeamGrouping(9); }, false},
        {"accidental scope", [&] { Get<NotePref>()->SetAccidentalScope(3); }, false},
        {"duration code", [&] { Get<AuxNotePref>()->SetNewDuration(3); }, false},
        {"double whole", [&] { Get<AuxNotePref>()->SetNewDuration(11); }, true},
        {"dots", [&] { Get<AuxNotePref>()->SetNewDots(5); }, false},
        {"velocity", [&] { Get<AuxNotePref>()->SetVelocityRF(128); }, false},
        {"grace percent", [&] { Get<GracePref>()->SetCutNoteDurationPercent(0); }, false},
        {"grace 100", [&] { Get<GracePref>()->SetGraceDurationPercent(100); }, true},
        {"bracket shape", [&] { Get<IrregPref>()->SetBracketShape(5); }, false},
        {"bracket shape 4", [&] { Get<IrregPref>()->SetBracketShape(4); }, true},
        {"number format", [&] { Get<IrregPref>()->SetNumberFormat(2); }, false},
        {"bracket end", [&] { Get<IrregPref>()->SetBracketEnd(0); }, false},
        {"ratio time", [&] { Get<IrregPref>()->SetRatioTime(0); }, false},
        {"voice", [&] { Get<VoicePref>()->SetVoiceSelection(9); }, false},
        {"stem choice", [&] { Get<VoicePref>()->SetStemDirection(3); }, false},
        {"placement", [&] { Get<TimeMeasurePref>()->SetPlacement(5); }, false},
        {"style", [&] { Get<TimeMeasurePref>()->SetStyle(11); }, false},
        {"style 10", [&] { Get<TimeMeasurePref>()->SetStyle(10); }, true},
        {"metronome placement", [&] { Get<TimeMeasurePref>()->SetMetronomePlacement(38); }, false},
        {"metronome placement 35", [&] { Get<TimeMeasurePref>()->SetMetronomePlacement(35); }, true},
        {"reference note", [&] { Get<TimeMeasurePref>()->SetReferenceNote(9); }, false},
        {"reference dots", [&] { Get<TimeMeasurePref>()->SetReferenceDots(105); }, false},
        {"no reference dots", [&] { Get<TimeMeasurePref>()->SetReferenceDots(0); }, true},
        {"reference dots as a count", [&] { Get<TimeMeasurePref>()->SetReferenceDots(4); }, true},
        {"reference dots past four", [&] { Get<TimeMeasurePref>()->SetReferenceDots(5); }, false},
        {"tuplet denominator", [&] { Get<TimeMeasurePref>()->SetTupletDenominator(0); }, false},
        {"text kind", [&] { Get<TextPref>()->SetTextKind(20); }, false},
    };
    // The starting point has to be loadable, otherwise a refusal below would say nothing about the
    // value just set.
    EXPECT_TRUE(doc->IsLoadable());
    for (const auto& c : cases) {
        // Each value gets its own step, which is undone after the check. The next row then starts
        // from good records, and a refusal can only come from its own value.
        Manager().BeginEdit();
        c.set();
        Manager().EndEdit();
        EXPECT_EQ(doc->IsLoadable(), c.loadable) << c.what;
        Manager().Undo();
    }
    // Shows that the last Undo, too, brought the records back to an accepted state.
    EXPECT_TRUE(doc->IsLoadable());
}

// The stored fields of every record of the document, from 24 on, with the
// font and text pointers left out: what a record keeps across a save and load.
std::vector<std::vector<uint8_t>> FieldImages(Document* document) {
    std::vector<std::vector<uint8_t>> images;
    std::vector<ClassPreferences*> records = ChildrenOf<DocumentPreferencesRel>(document);
    // Stops at the shorter of the two lists, so a missing record gives fewer images and does not
    // read past the end. The caller sees this as a difference between the lists.
    for (std::size_t k = 0; k < records.size() && k < NewDocumentKinds().size(); ++k) {
        const KindInPreferenceKindsTest& kind = NewDocumentKinds()[k];
        auto* bytes = reinterpret_cast<const uint8_t*>(records[k]);
        // Image byte i is record byte 24 + i, which is why 24 is subtracted from the offsets
        // below.
        std::vector<uint8_t> image(bytes + 24, bytes + kind.size);
        // Addresses change when the objects are created again, so they are set to zero. A font
        // pointer at 24 clears image bytes 0 to 3.
        for (const FontField& font : kind.fonts)
            std::fill_n(image.begin() + font.offset - 24, 4, 0);
        for (int text : kind.texts)
            std::fill_n(image.begin() + text - 24, 4, 0);
        images.push_back(image);
    }
    return images;
}

// Reverses the byte order of every object of the current pool.
void SwapEveryObject() {
    NewMemoryPool& pool = ScoreFixture::Pool();
    // Comes before the walk, which then runs from the first chunk until NextChunk returns null.
    pool.SetIterationEnd();
    for (void* chunk = pool.FirstChunk(); chunk; chunk = pool.NextChunk(chunk)) {
        // The header is read in the machine's own byte order on each walk, so swapping an object
        // must leave its header alone. Otherwise the second walk could not recognise the objects.
        int16_t header = NewMemoryPool::HeaderOf(chunk);
        // Such chunks hold no object: a header that is not positive, a hole or the marker at the
        // end of a block. They have no class whose creator could be asked to swap them.
        if (header <= 0 || header == kHoleHeader || header == kEndOfBlockMarker) continue;
        pool.ClassRecordOf(chunk)->Creator()->SwapBytes(chunk);
    }
}

// Saves the document, swaps all objects twice, saves again and finally loads the first file. The
// double swap must restore every saved byte, and the load must bring back the fields, the texts
// and records that can still be applied.
TEST_F(PreferenceKindsTest, AllRecordsAreSavedSwappedTwiceAndReadBack) {
    Get<TextPref>()->SetDefaultText("Andante");
    auto* time = Get<TimeMeasurePref>();
    // The negative number uses all four bytes, and 70000 does not fit into two, so a field treated
    // as two bytes wide anywhere on the way would be damaged.
    time->SetMetronomePosition({-7, 70000});
    std::vector<uint8_t> saved = SaveBytes();
    SwapEveryObject();
    // Proves that the first pass did something: -7 is FF FF FF F9 and reads as F9 FF FF FF after
    // the swap. Without this check, two passes that do nothing would succeed as well.
    EXPECT_EQ(time->GetMetronomePosition().distance, static_cast<int32_t>(__builtin_bswap32(uint32_t(-7))));
    SwapEveryObject();
    EXPECT_EQ(SaveBytes(), saved);

    // Taken before the load, while `doc` still points to the live records.
    const std::vector<std::vector<uint8_t>> fields = FieldImages(doc);
    // The text fonts make their run-time fonts again when they are read: those
    // words differ from the file's, every stored field is as it was.
    ASSERT_EQ(LoadBytes(saved), LoadResult::Loaded);
    // The load puts other objects in place, so the root is fetched again before the helpers are
    // used. `time` belongs to the earlier document and is not used from here on.
    doc = static_cast<Document*>(Pool().RootDocument());
    EXPECT_EQ(FieldImages(doc), fields);
    EXPECT_TRUE(doc->IsLoadable());
    std::vector<ClassPreferences*> records = ChildrenOf<DocumentPreferencesRel>(doc);
    ASSERT_EQ(records.size(), NewDocumentKinds().size());
    // The load must also keep the link order, because FieldImages and the other comparisons pair
    // records with table rows by position.
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_STREQ(records[i]->GetClassName(), NewDocumentKinds()[i].name);
    EXPECT_EQ(Get<TextPref>()->GetDefaultText(), "Andante");
    EXPECT_EQ(Get<LirichePref>()->GetText(), " ");
    // Cleared so that the values checked below can only come from the loaded records.
    gScoreSymbols.metronomeHorizontal = 0;
    gNoteLayout.headFont = nullptr;
    ApplyAllPreferences(doc); // through the restored virtual tables
    EXPECT_EQ(gScoreSymbols.metronomeHorizontal, 70000);
    // The applied font must be the object of the loaded document, found again by face and size,
    // and not an address kept from before the save.
    EXPECT_EQ(gNoteLayout.headFont, Font(kMusic, 189));
}

} // namespace
