// A page before and after deletions, written to the artifacts folder to be
// looked at: a note of a beamed group of eighths (the others get their flags),
// the middle note of a chord, a tied note (the tie goes), a bass-clef change
// on the treble staff (the notes after it go back to their treble places)
// and a hairpin.
#include "DeletionScore.h"

#include "edit/delete/ClefDeletion.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/delete/SpannerDeletion.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/MovingClaf.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "support/PageInk.h"

#include <QDir>

namespace {

class DeletionPageTest : public DeletionScore {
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
};

} // namespace

TEST_F(DeletionPageTest, APageBeforeAndAfterDeletions) {
    constexpr uint8_t kBass = 2;
    for (int docStaff : {1, 2})
        for (int m : {0, 1, 2, 3}) {
            const uint8_t kind = docStaff == 1 ? ClafKinds::kTreble : kBass;
            MeasureStaffMeasStaffSymRel::NewStaticClaf(Cell(m, docStaff), Glyph(ClafKinds::GlyphName(kind)),
                                                       kind, 0, 0, ClafKinds::Y(kind));
        }
    std::vector<BeamSymbol*> beamed;
    int16_t step = 4;
    for (int32_t x : {100, 300, 500, 700})
        beamed.push_back(Chord(0, x, {step++}, 8)->FirstStem());
    score->BeamOver(&port, beamed, {});
    Stem* chord = Chord(1, 150, {3, 5, 7})->FirstStem();
    Note* tiedFrom = Chord(1, 500, {6})->FirstStem()->FirstNote();
    Note* tiedTo = Chord(1, 800, {6})->FirstStem()->FirstNote();
    auto* a = new MarkValue(At(1));
    auto* b = new MarkValue(At(1));
    GenericNoteAttributeRel::Link(tiedFrom, a);
    GenericNoteAttributeRel::Link(tiedTo, b);
    auto* tie = new TieValue(0, 0, 0, 750, 0, 0, 10, TieValue::kAutomatic);
    TieValueMarkValueRel::Link(tie, a);
    TieValueMarkValueRel::Link(tie, b);
    MovingClaf* change = MeasureStaffMeasStaffSymRel::NewMovingClaf(
        Cell(0, 1), Glyph(ClafKinds::GlyphName(kBass)), kBass, 0, 80, 400, ClafKinds::Y(kBass));
    for (int32_t x : {200, 600, 850})
        Chord(0, x, {int16_t(x == 200 ? 5 : 3)}, 4, Stem::kUp, 1);
    Chord(1, 300, {3}, 4, Stem::kUp, 1);
    auto* hairpin = new Hairpin(Hairpin::kCrescendo, 200, 6500, 800, 6000);
    for (int m : {2, 3}) {
        auto* mark = new MarkHairpin();
        MeasureStaffMeasStaffSymRel::Link(Cell(m), mark);
        HairpinMarkHairpinRel::Link(hairpin, mark);
    }
    Save("deletion-before.png");

    InStep([&] {
        DeleteNote(&port, sheet.get(), Doc(), static_cast<Stem*>(beamed[1])->FirstNote(), 1, true);
        DeleteNote(&port, sheet.get(), Doc(), NotesOf(chord).at(1), 1, true);
        DeleteNote(&port, sheet.get(), Doc(), tiedFrom, 1, true);
        DeleteClaf(&port, sheet.get(), Doc(), change);
        DeleteHairpin(sheet.get(), hairpin);
    });
    EXPECT_EQ(Fault(), "");
    Save("deletion-after.png");
}
