// A page of note attributes and accidentals, drawn by the page passes on a
// window surface and kept as build/artifacts/note-attribute-page.png for a
// musician to look at: every articulation, bowing, ornament, fermata,
// fingering and breath mark on up-stem and down-stem notes, and accidentals of
// every kind before single notes, grace notes and chords.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/SheetObjectKinds.h"
#include "display/WindowSheet.h"
#include "model/notes/Accident.h"
#include "model/notes/AccidentalKinds.h"
#include "model/notes/ArcoGiu.h"
#include "model/notes/ArcoSu.h"
#include "model/notes/Armonico.h"
#include "model/notes/Articolazione.h"
#include "model/notes/BartokInf.h"
#include "model/notes/BartokSup.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Circonflesso.h"
#include "model/notes/Corona.h"
#include "model/notes/Diteggiatura.h"
#include "model/notes/Gruppetto.h"
#include "model/notes/Mordente.h"
#include "model/notes/Note.h"
#include "model/notes/Ornamenti.h"
#include "model/notes/Pizzicato.h"
#include "model/notes/Respiro.h"
#include "model/notes/Stem.h"
#include "model/notes/SuonoAperto.h"
#include "model/notes/SuonoChiuso.h"
#include "model/notes/Tilde.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "port/WinPort.h"
#include "support/PageInk.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Stem directions held as uint8_t, the type in which Chord takes them and copies them into the
// spec.
constexpr uint8_t kNoteAttributePageTestUp = Stem::kUp;
constexpr uint8_t kNoteAttributePageTestDown = Stem::kDown;
// The accidental insertion's column step between the accidentals of a chord.
constexpr int32_t kAccidentalColumn = -1100;

using MakeInNoteAttributePageTest = std::function<NoteAttribute*(FontSymbol*)>;

// Holds one score and a port that draws into an image. The helpers build on each other: Chord adds
// a stem to a measure, while Marks and Accidentals hang attributes made from Glyph symbols on that
// stem's notes. All helpers need the score, so none may be called before SetUp has run.
class NoteAttributePage : public ScoreFixture {
protected:
    // The port is bound to the surface's device context and given its zoom before the builder uses
    // it. Pages({2}) asks for one page with two systems, and the preferences are applied last,
    // once the document exists.
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).Preferences(&port).Staves(&port).Measures(4);
        ApplyAllPreferences(score->GetDocument());
    }
    // Both indexes count from 0, so system 1 here is the second system of the page.
    Measure* At(int system, int measure) const { return score->MeasuresOf(system).at(measure); }
    // Looks the symbol up in this score's document, so the result belongs with attributes of this
    // score.
    FontSymbol* Glyph(const std::string& name) {
        return AcquireFontSymbol(&port, score->GetDocument(), name.c_str());
    }
    // Adds one chord and returns its first stem, through which callers reach the notes. docStaff
    // is 0 for the violin, 1 for the piano treble and 2 for the piano bass; steps holds one entry
    // per note.
    Stem* Chord(int system, int measure, int docStaff, int32_t x, std::vector<int16_t> steps,
                uint8_t direction, bool grace = false) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = std::move(steps);
        spec.direction = direction;
        spec.grace = grace;
        return score->Chord(&port, At(system, measure), spec)->FirstStem();
    }
    // Up-stem and down-stem notes each carrying one of the marks, spread over two measures.
    void Marks(int system, int firstMeasure, int docStaff,
               const std::vector<std::pair<const char*, MakeInNoteAttributePageTest>>& marks) {
        const int count = static_cast<int>(marks.size());
        for (int i = 0; i < count; ++i) {
            // Integer division puts the first half of the marks in firstMeasure and the rest in
            // the next one. With 10 marks, i = 4 gives 8 / 10 = 0 and i = 5 gives 10 / 10 = 1.
            // With 9 marks the first measure takes five and the second four, which agrees with the
            // rounding up in inMeasure.
            const int measure = firstMeasure + i * 2 / count;
            const int inMeasure = i % ((count + 1) / 2);
            // Spreads the marks of a measure evenly from 60 to 960: ten marks give 60, 285, 510,
            // 735 and 960 in each measure. The max keeps the divisor at 1 when there are only one
            // or two marks, where the count per measure less one would be zero.
            const int32_t x = 60 + 900 * inMeasure / std::max(1, (count + 1) / 2 - 1);
            // The violin has up stems in system 0 and down stems in system 1, and any other staff
            // the reverse. Over both systems every mark is therefore seen on both stem directions,
            // with a lower step for up stems (4) than for down stems (7).
            const bool up = docStaff == 0 ? system == 0 : system == 1;
            Note* note = Chord(system, measure, docStaff, x, {static_cast<int16_t>(up ? 4 : 7)},
                               up ? kNoteAttributePageTestUp : kNoteAttributePageTestDown)
                             ->FirstNote();
            // The factory is called once for each note, so no two notes share an attribute object,
            // though they may share a glyph.
            GenericNoteAttributeRel::Link(note, marks[i].second(Glyph(marks[i].first)));
        }
    }
    // One accidental per note of the stem, in the stem's order, each a column further left.
    void Accidentals(Stem* stem, std::vector<std::string> names) {
        int32_t x = 0;
        size_t i = 0;
        for (GenericNote* note : Children<StemNoteRel>(stem)) {
            // Notes beyond the last name stay without an accidental, and names beyond the last
            // note are ignored.
            if (i == names.size()) break;
            GenericNoteAttributeRel::Link(note, new Accident(x, 0, Glyph(names[i++])));
            // The offset is relative and grows leftwards: three names get 0, -1100 and -2200,
            // which keeps stacked signs from covering one another.
            x += kAccidentalColumn;
        }
    }

    // The declaration order matters: members are destroyed in reverse, so the score goes before
    // the port, and the port before the surface whose device context it points to.
    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

// Each entry pairs a glyph name with a factory that receives the symbol found for that name. The
// number before the glyph in Articolazione is passed separately, so a change of the name does not
// change it. Each lambda returns its own class, which std::function converts to NoteAttribute*.
std::vector<std::pair<const char*, MakeInNoteAttributePageTest>> Articulations() {
    return {
        {"accento", [](FontSymbol* g) { return new Articolazione(0, 0, 0, g); }},
        {"doppioaccento", [](FontSymbol* g) { return new Articolazione(0, 0, 1, g); }},
        {"portato", [](FontSymbol* g) { return new Articolazione(0, 0, 2, g); }},
        {"staccato", [](FontSymbol* g) { return new Articolazione(0, 0, 3, g); }},
        {"scampanatosu", [](FontSymbol* g) { return new Articolazione(0, 0, 4, g); }},
        {"accentoportato", [](FontSymbol* g) { return new Articolazione(0, 0, 8, g); }},
        {"accentostaccato", [](FontSymbol* g) { return new Articolazione(0, 0, 10, g); }},
        {"circonflesso", [](FontSymbol* g) { return new Circonflesso(0, 0, g); }},
        {"arcoGiu", [](FontSymbol* g) { return new ArcoGiu(0, 0, g); }},
        {"arcoSu", [](FontSymbol* g) { return new ArcoSu(0, 0, g); }},
    };
}

// Ten entries again, so Marks fills two measures with five notes each. The harmonic is the one
// mark here built with an offset other than zero, -1000 as its second argument.
std::vector<std::pair<const char*, MakeInNoteAttributePageTest>> Ornaments() {
    return {
        {"MordenteSup", [](FontSymbol* g) { return new Mordente(0, 0, g); }},
        {"MordenteDoppioInf", [](FontSymbol* g) { return new Mordente(0, 0, g); }},
        {"gruppettoSup", [](FontSymbol* g) { return new Gruppetto(0, 0, g); }},
        {"tilde", [](FontSymbol* g) { return new Tilde(0, 0, g); }},
        {"#Od", [](FontSymbol* g) { return new Ornamenti(0, 0, g); }},
        {"#Ob", [](FontSymbol* g) { return new Ornamenti(0, 0, g); }},
        {"armonico", [](FontSymbol* g) { return new Armonico(0, -1000, g); }},
        {"pizzicato", [](FontSymbol* g) { return new Pizzicato(0, 0, g); }},
        {"bartokSup", [](FontSymbol* g) { return new BartokSup(0, 0, g); }},
        {"bartokInf", [](FontSymbol* g) { return new BartokInf(0, 0, g); }},
    };
}

// These go on the piano treble, whose stems run opposite to the violin's. The fingerings pass the
// number that their glyph name spells in Italian: 1 for uno, 3 for tre, 5 for cinque.
std::vector<std::pair<const char*, MakeInNoteAttributePageTest>> Fermatas() {
    return {
        {"lungasup", [](FontSymbol* g) { return new Corona(0, 0, 0, g); }},
        {"lungainf", [](FontSymbol* g) { return new Corona(0, 0, 1, g); }},
        {"mediasup", [](FontSymbol* g) { return new Corona(0, 0, 2, g); }},
        {"breveinf", [](FontSymbol* g) { return new Corona(0, 0, 5, g); }},
        {"uno", [](FontSymbol* g) { return new Diteggiatura(0, 0, 1, g); }},
        {"tre", [](FontSymbol* g) { return new Diteggiatura(0, 0, 3, g); }},
        {"cinque", [](FontSymbol* g) { return new Diteggiatura(0, 0, 5, g); }},
        {"respiro", [](FontSymbol* g) { return new Respiro(0, 0, g); }},
        {"suonoAperto", [](FontSymbol* g) { return new SuonoAperto(0, 0, g); }},
        {"suonoChiuso", [](FontSymbol* g) { return new SuonoChiuso(0, 0, g); }},
    };
}

// Fills the score first, then draws the whole page once, saves the image and examines the same
// pixels. The picture is for the eye, while the ink checks are what fails if something is not
// drawn.
TEST_F(NoteAttributePage, AttributesAndAccidentalsAreKeptAsAnArtifact) {
    // Both systems: the marks on up stems (violin, system 1) and down stems (violin, system 2).
    for (int system : {0, 1}) {
        Marks(system, 0, 0, Articulations());
        Marks(system, 2, 0, Ornaments());
        // Uses only measures 0 and 1 of the piano treble, which leaves measures 2 and 3 free for
        // the chords added below.
        Marks(system, 0, 1, Fermatas());
    }
    // Piano bass, system 1: every accidental kind before a quarter (the double sharp in parentheses).
    for (uint8_t code = 0; code < AccidentalKinds::kCount; ++code) {
        // Three kinds go in each measure, at x 200, 500 and 800. Code 7, for example, lands in
        // measure 2 at x 500, on step 3 + 3 = 6 with a down stem. With four measures there is room
        // for codes 0 to 11.
        const int measure = code / 3;
        const int32_t x = 200 + 300 * (code % 3);
        Stem* stem = Chord(0, measure, 2, x, {static_cast<int16_t>(3 + code % 4)},
                           code % 2 ? kNoteAttributePageTestDown : kNoteAttributePageTestUp);
        Accidentals(stem, {AccidentalKinds::NameOf(code, false, false, code == 3)});
    }
    // Piano treble and bass, system 2: chords with stacked accidentals, a grace note's accidental.
    Accidentals(Chord(1, 2, 1, 200, {3, 5, 7}, kNoteAttributePageTestUp), {"#d", "#b", "#A"});
    Accidentals(Chord(1, 2, 1, 700, {4, 6}, kNoteAttributePageTestDown), {"#D", "#B"});
    // The final true makes this a grace note, so its accidental is laid out on a grace chord as
    // well as on full-size ones.
    Accidentals(Chord(1, 3, 1, 300, {6}, kNoteAttributePageTestUp, true), {"#Gd"});
    Accidentals(Chord(1, 3, 1, 700, {5}, kNoteAttributePageTestUp), {"#b("});
    Accidentals(Chord(1, 2, 2, 300, {2, 5}, kNoteAttributePageTestUp), {"#d", "#d"});
    Accidentals(Chord(1, 3, 2, 500, {4}, kNoteAttributePageTestDown), {"#A("});

    Page* page = score->PageAt(0);
    WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
    sheet.SetPage(page);
    // DrawPage takes no arguments and works from this context, so the page and sheet must be set
    // before it is called.
    SetDrawContext(&port, score->GetDocument(), page, &sheet);
    surface.Clear();
    DrawPage();
    // QImage does not create missing folders when saving, so the folder has to exist first.
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/note-attribute-page.png"));
    // Every note, articulation, ornament, fermata and accidental shows where it is laid out.
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, VoiceSymbolsOf(page)), std::vector<std::string>{});
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // objects that left no ink.
    EXPECT_EQ(ObjectsWithoutInk(&port, page, surface, AttributesOf(page)), std::vector<std::string>{});
}

// Both marks are built with a null font symbol and linked to no note, so they are told apart
// without a glyph or a score.
TEST_F(NoteAttributePage, TheSheetTreatsAccidentalsApartAndNoOtherAttribute) {
    Accident accidental(0, 0, nullptr);
    Ornamenti ornament(0, 0, nullptr);
    EXPECT_TRUE(SheetObjectKinds::IsAccidental(&accidental));
    EXPECT_FALSE(SheetObjectKinds::IsAccidental(&ornament));
}

} // namespace
