// A page of the same chords and rest twice, shown in the first measure and
// hidden in the second (notes, stems and the rest), drawn with the grey
// switches on and kept as build/artifacts/hidden-symbols-page.png; with the
// switches off the hidden symbols are not drawn on the screen at all.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "port/WinPort.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Each test gets its own one-page score of two measures and a surface to draw it on; the tests
// differ from a plain drawing only through the program-wide grey switches.
class HiddenSymbolsPage : public ScoreFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the score is built on what it prepares, which is
        // also why the score is an optional filled here and not a plain member.
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 400;
        port.SetHDC(&surface.dc);
        score.emplace().Pages({1}).Preferences(&port).Staves(&port).Measures(2);
        ApplyAllPreferences(score->GetDocument());
    }
    void TearDown() override {
        // The grey switches are program settings that outlive the fixture, so they go back to
        // their defaults here; otherwise a later test would draw with the last value set.
        SetProgramSettingsDefaults();
        ScoreFixture::TearDown();
    }
    void SetGrey(int32_t grey) {
        SetPrefGreyNotes(grey);
        SetPrefGreyStems(grey);
        SetPrefGreyRests(grey);
    }
    QImage Draw() {
        Page* page = score->PageAt(0);
        WindowSheet sheet(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet.SetPage(page);
        SetDrawContext(&port, score->GetDocument(), page, &sheet);
        surface.Clear();
        DrawPage();
        // A deep copy, so that the next call, which clears and redraws the same surface, leaves
        // the earlier picture intact for comparison.
        return surface.image.copy();
    }
    // Counts the pixels whose grey value is below 250 of 255, so pale grey symbols count as well
    // as black ones while white paper does not.
    static int Inked(const QImage& image) {
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qGray(image.pixel(x, y)) < 250;
        return inked;
    }

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
};

TEST_F(HiddenSymbolsPage, HiddenSymbolsAreGreyOnTheScreenOrNotDrawnAsTheSwitchesSay) {
    for (int m = 0; m < 2; ++m) {
        Measure* measure = score->MeasuresOf(0).at(m);
        score->Clef(&port, measure, 0, ClafKinds::kTreble);
        for (int32_t x : {150, 400}) {
            ChordSpec spec;
            spec.x = x, spec.value = 4, spec.steps = {x == 150 ? int16_t(3) : int16_t(7)};
            spec.direction = x == 150 ? Stem::kUp : Stem::kDown;
            ChordSymbol* chordSymbol = score->Chord(&port, measure, spec);
            // The first measure keeps both chords whole; only the second goes on to the hiding
            // below.
            if (m == 0) continue;
            // The first chord loses its stem, the second its head.
            Stem* stem = Children<ChordSymbolStemRel>(chordSymbol).Next();
            // A hidden stem is a direction value of its own, whereas a head is hidden by a flag on
            // the note.
            if (x == 150) stem->SetDirection(Stem::kUpHidden);
            for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
                for (GenericNote* note : Children<ChordNoteRel>(chord))
                    if (x == 400) static_cast<Note*>(note)->SetHidden(1);
        }
        RestSpec rest;
        rest.x = 700, rest.hidden = m == 1;
        score->Rest(&port, measure, rest);
    }
    SetGrey(1);
    const QImage grey = Draw();
    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(grey.save(QString(ZUNA_TEST_ARTIFACTS) + "/hidden-symbols-page.png"));
    SetGrey(0);
    const QImage off = Draw();
    // The score is unchanged between the drawings, so the missing ink is that of the second
    // measure's hidden symbols; equal counts fail.
    EXPECT_LT(Inked(off), Inked(grey));
}

} // namespace
