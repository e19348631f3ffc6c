// A page of key changes, written to the artifacts folder to be looked at: the
// piano's treble and bass staves (and the violin above them) start in A major;
// the second measure changes to B-flat major (three naturals, then two flats;
// the notes keep their pitches and show the signs the new key asks for), the
// second system starts in A major again (the two flats cancelled), and its
// second measure goes to C major (three naturals).
#include "edit/delete/DeletionScore.h"
#include "edit/notes/KeySignatureInsertion.h"
#include "model/notes/ClafKinds.h"
#include "support/PageInk.h"

#include <QDir>

namespace {

constexpr int kKeySignaturePageTestViolin = 0;
constexpr int kKeySignaturePageTestTreble = 1;
constexpr int kKeySignaturePageTestBass = 2;
constexpr uint8_t kKeySignaturePageTestBassClef = 2;

class KeySignaturePageTest : public DeletionScore {
protected:
    void SetUp() override {
        DeletionScore::SetUp();
        port._zoomRatio = 400;
    }
    void Save(const char* name) {
        Show();
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/" + name));
        // Every clef, key signature, note, rest and attribute on the page shows where it is laid out.
        Page* page = score->PageAt(0);
        for (const std::vector<NamedObject>& objects :
             {GlyphStaffSymbolsOf(page), VoiceSymbolsOf(page), AttributesOf(page)})
            EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, objects), std::vector<std::string>{}) << name;
    }
    struct Pitch {
        int16_t step;
        uint8_t code;
    };
    // Quarters at the four beats of the measure.
    void Quarters(int measure, int staff, std::initializer_list<Pitch> pitches) {
        int32_t x = 100;
        for (const Pitch& pitch : pitches) {
            Chord(measure, x, {pitch.step}, 4, pitch.step > 4 ? Stem::kDown : Stem::kUp, staff)
                ->FirstStem()
                ->FirstNote()
                ->SetAccidentalCode(pitch.code);
            x += 230;
        }
    }
};

} // namespace

TEST_F(KeySignaturePageTest, KeyChangesWithTheirCancellingNaturalsOnTrebleAndBassStaves) {
    constexpr int8_t kAMajor = 3;
    InStep([&] {
        for (int measure : {0, 2})
            for (int staff :
                 {kKeySignaturePageTestViolin, kKeySignaturePageTestTreble, kKeySignaturePageTestBass}) {
                const uint8_t clef =
                    staff == kKeySignaturePageTestBass ? kKeySignaturePageTestBassClef : ClafKinds::kTreble;
                score->Clef(&port, At(measure), staff, clef);
                score->Key(&port, At(measure), staff, clef, kAMajor);
            }
        // Notes of A major, which keep their pitches through the key changes:
        // C#5 A4 F#4 B4 on the treble staff, C#3 E3 G#3 D3 on the bass staff.
        for (int measure = 0; measure < 4; ++measure) {
            Quarters(measure, kKeySignaturePageTestTreble, {{6, 1}, {4, 0}, {2, 1}, {5, 0}});
            Quarters(measure, kKeySignaturePageTestBass, {{4, 1}, {6, 0}, {8, 1}, {5, 0}});
        }
    });
    InStep([&] {
        InsertKeySignature(&port, sheet.get(), Doc(), 2, 2, -2, 0, KeyInsertion::kUp,
                           KeyInsertion::kMajorChoice, 0);
        InsertKeySignature(&port, sheet.get(), Doc(), 4, 4, 0, 0, KeyInsertion::kUp,
                           KeyInsertion::kMajorChoice, 0);
    });
    EXPECT_EQ(Fault(), "");
    Save("key-signatures.png");
}
