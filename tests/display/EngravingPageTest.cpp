// Small pages of engraving details, each drawn by the page passes on a window
// surface and kept as build/artifacts/engraving-*.png for a musician to look
// at, with the positions that make them right checked in numbers: staff names
// on every system, a one-line staff's time signature, a time signature
// between the staves after the opening clefs, marks stacked over one note,
// flags on their stems, and a start repeat after the opening clef.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/notes/TimeSignatureInsertion.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/StaffAddition.h"
#include "model/notes/Articolazione.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Corona.h"
#include "model/notes/Diteggiatura.h"
#include "model/notes/Flag.h"
#include "model/notes/Note.h"
#include "model/notes/StaffMeasureSymbol.h"
#include "model/notes/Stem.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/SystemStaffIterator.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/staves/Staff.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

// The page frame's inset, page units.
constexpr int32_t kFrame = 60;
// The F clef on the fourth line.
constexpr uint8_t kEngravingBassClef = 2;

class EngravingPage : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port._zoomRatio = 200;
        port.SetHDC(&surface.dc);
        score.emplace().AllPreferences(&port);
        ApplyAllPreferences(score->GetDocument());
        score->Pages({2}).Staves(&port).Measures(3);
        ApplyAllPreferences(score->GetDocument());
    }
    Document* Doc() const { return score->GetDocument(); }
    Measure* At(int system, int measure) const { return score->MeasuresOf(system).at(measure); }
    MeasureStaff* Cell(int system, int measure, int docStaff) const {
        return score->MeasureStaffAt(At(system, measure), docStaff);
    }
    FontSymbol* Glyph(const std::string& name) { return AcquireFontSymbol(&port, Doc(), name.c_str()); }
    void Clefs(int system) {
        const uint8_t kinds[] = {ClafKinds::kTreble, ClafKinds::kTreble, kEngravingBassClef};
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
            score->Clef(&port, At(system, 0), staff, kinds[staff]);
    }
    TimeSignature* Time(int system, int measure, int docStaff, uint8_t placement, int32_t y) {
        TimeSignature::NameParts parts;
        parts.meterStyle = 2;
        parts.numerator = 3;
        parts.denominator = 4;
        parts.face = "Brunatelo";
        parts.style = TimeSignature::kFirstStyle;
        return MeasureStaffMeasStaffSymRel::NewTimeSignature(Cell(system, measure, docStaff),
                                                             Glyph(TimeSignature::GlyphName(parts)), 0, y, 0,
                                                             placement, TimeSignature::kFirstStyle);
    }
    Stem* Chord(int system, int measure, int docStaff, int32_t x, int16_t step, uint8_t value,
                uint8_t direction) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = {step};
        spec.value = value;
        spec.direction = direction;
        return score->Chord(&port, At(system, measure), spec)->FirstStem();
    }
    void Draw() {
        sheet.emplace(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet->SetPage(score->PageAt(0));
        SetDrawContext(&port, Doc(), score->PageAt(0), &*sheet);
        surface.Clear();
        DrawPage();
    }
    void Keep(const char* name) {
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/engraving-" + name + ".png"));
    }
    // What the drawing paints alone on the cleared surface.
    template <typename Drawing> gdi::IntRect InkOf(Drawing draw) {
        surface.Clear();
        SetDrawContext(&port, Doc(), score->PageAt(0), nullptr);
        draw();
        return surface.InkBounds();
    }
    // The inked pixels in the rectangle (right and bottom excluded).
    int InkIn(int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += surface.Ink(x, y);
        return count;
    }
    // Page units to surface pixels.
    int32_t Pixels(int32_t units) const {
        int32_t v = units;
        port.ScaleToDevice(v);
        return v;
    }

    Surface surface{700, 1000};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    std::optional<WindowSheet> sheet;
};

// Names on every system: every system of the page is indented by the room of
// its signs and names, so that no ink stands in the page's left margin.
TEST_F(EngravingPage, NamesOnEverySystemStandInsideThePage) {
    PagePref* layout = DocumentPreferencesRel::Get<PagePref>(Doc());
    layout->SetNamePlacement(PageLayoutSettings::kNamesOnEverySystem);
    layout->SetNamePages(PageLayoutSettings::kNamesOnAllPages);
    ApplyAllPreferences(Doc());
    MemoryManager::Instance()->BeginEdit();
    UpdateFirstSystemIndents(&port, Doc());
    MemoryManager::Instance()->EndEdit();
    Draw();
    Keep("names");
    // Right of the page frame and left of the margin, nothing is drawn.
    EXPECT_EQ(InkIn(Pixels(kFrame) + 3, Pixels(kFrame) + 3, Pixels(ScoreBuilder::kLeftMargin) - 1,
                    surface.image.height()),
              0);
    const int32_t secondIndent = score->StaffAt(1, 0)->GetLeft() - score->SystemAt(0, 1)->GetLeft();
    EXPECT_EQ(secondIndent, MeasureSystemIndent(&port, Doc(), score->SystemAt(0, 1)));
}

// A one-line staff's time signature stands on its line as a five-line staff's
// stands on its middle line, whether copied to a new staff or inserted.
TEST_F(EngravingPage, AOneLineStaffsTimeSignatureIsCentredOnItsLine) {
    Clefs(0);
    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
        Time(0, 0, staff, TimeSignature::kOnStaff, TimeSignature::StaffY(5));
    MemoryManager::Instance()->BeginEdit();
    ASSERT_TRUE(AddStaves(&port, Doc(), {CustomStaffRequest(1, 1)}));
    ASSERT_TRUE(InsertTimeSignature(&port, nullptr, Doc(), 2, 2, 2, 4, 0, 0, 0, 0, 0,
                                    static_cast<uint8_t>(MeterSource::kPreset)));
    MemoryManager::Instance()->EndEdit();
    Draw();
    Keep("one-line-staff");
    System* system = score->SystemAt(0, 0);
    std::vector<Staff*> staves;
    for (Staff* staff : SystemStaffIterator(system))
        staves.push_back(staff);
    ASSERT_EQ(staves.size(), 4u);
    ASSERT_EQ(staves.back()->GetLineCount(), 1);
    for (int measure : {0, 1}) {
        // The ink's middle against the line it is centred on, in pixels.
        const auto offCentre = [&](Staff* staff) {
            TimeSignature* signature = nullptr;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(At(0, measure)))
                if (cell->GetStaff() == staff)
                    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                        if (auto* time = dynamic_cast<TimeSignature*>(symbol)) signature = time;
            EXPECT_NE(signature, nullptr);
            if (!signature) return 0;
            const gdi::IntRect ink = InkOf([&] { signature->Draw(&port, score->PageAt(0), false); });
            const int32_t middle = system->GetTop() + (staff->GetTop() + staff->GetBottom()) / 2;
            return (ink.top + ink.bottom) / 2 - Pixels(middle);
        };
        EXPECT_NEAR(offCentre(staves.back()), offCentre(staves.front()), 1) << "measure " << measure + 1;
    }
}

// Between the staves, the time signature stands after the opening clefs (whose
// tails reach into the gap) and before the first note.
TEST_F(EngravingPage, ATimeSignatureBetweenTheStavesStandsAfterTheClefs) {
    Clefs(0);
    TimeSignature* between = Time(0, 0, 0, TimeSignature::kBetweenStaves, TimeSignature::StaffY(5));
    ChordSymbol* first = score->Chord(&port, At(0, 0), ChordSpec{});
    Draw();
    Keep("between-staves");
    Page* page = score->PageAt(0);
    const gdi::IntRect time = InkOf([&] { between->Draw(&port, page, false); });
    const gdi::IntRect note = InkOf([&] { first->Draw(&port, page, false); });
    int clefsRight = 0;
    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell(0, 0, staff)))
            if (!dynamic_cast<TimeSignature*>(symbol))
                clefsRight = std::max(clefsRight, InkOf([&] { symbol->Draw(&port, page, false); }).right);
    ASSERT_GT(clefsRight, 0);
    EXPECT_GT(time.left, clefsRight);
    EXPECT_LT(time.right, note.left);
}

// Two marks over one stem end (an articulation, then a fermata) stand one
// above the other; the first keeps its place.
TEST_F(EngravingPage, TwoMarksOfOneNoteAreStackedNotDrawnOverEachOther) {
    const auto note = [&](int measure) { return Chord(0, measure, 0, 500, 4, 4, Stem::kUp)->FirstNote(); };
    auto* alone = new Articolazione(0, 0, 3, Glyph("staccato"));
    GenericNoteAttributeRel::Link(note(0), alone);
    Note* both = note(1);
    auto* staccato = new Articolazione(0, 0, 3, Glyph("staccato"));
    auto* fermata = new Corona(0, 0, 0, Glyph("lungasup"));
    GenericNoteAttributeRel::Link(both, staccato);
    GenericNoteAttributeRel::Link(both, fermata);
    // Below a down stem: a fingering over an accent.
    Note* down = Chord(0, 2, 0, 500, 8, 4, Stem::kDown)->FirstNote();
    auto* accent = new Articolazione(0, 0, 0, Glyph("accento"));
    auto* finger = new Diteggiatura(0, 0, 3, Glyph("tre"));
    GenericNoteAttributeRel::Link(down, accent);
    GenericNoteAttributeRel::Link(down, finger);
    Draw();
    Keep("stacked-marks");
    const Rect lone = alone->GetPageBounds(&port), low = staccato->GetPageBounds(&port),
               high = fermata->GetPageBounds(&port);
    EXPECT_EQ(low.top, lone.top);
    EXPECT_LE(high.bottom, low.top);
    const Rect under = accent->GetPageBounds(&port), over = finger->GetPageBounds(&port);
    EXPECT_LE(over.bottom, under.top);
    // The fermata's own ink is clear of the staccato's.
    const gdi::IntRect dot = InkOf([&] { staccato->Draw(&port, score->PageAt(0), false); });
    const gdi::IntRect arc = InkOf([&] { fermata->Draw(&port, score->PageAt(0), false); });
    EXPECT_LE(arc.bottom, dot.top);
}

// A flag hangs from its stem's end: it neither rises above an up stem's end
// nor hangs below a down stem's end, and it starts at the stem.
TEST_F(EngravingPage, FlagsStartAtTheStemEnd) {
    const uint8_t values[] = {8, 16, 32, 64, 128};
    Page* page = score->PageAt(0);
    for (bool grace : {false, true})
        for (uint8_t direction : {Stem::kUp, Stem::kDown})
            for (int i = 0; i < 5; ++i) {
                const uint8_t value = values[i];
                ChordSpec spec;
                spec.value = value;
                spec.grace = grace;
                spec.direction = direction;
                spec.steps = {static_cast<int16_t>(direction == Stem::kUp ? 4 : 8)};
                spec.x = 100 + 180 * i;
                ChordSymbol* chord =
                    score->Chord(&port, At(grace ? 1 : 0, direction == Stem::kUp ? 0 : 1), spec);
                Stem* stem = chord->FirstStem();
                Flag* flag = nullptr;
                for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(stem))
                    if (auto* f = dynamic_cast<Flag*>(attribute)) flag = f;
                ASSERT_NE(flag, nullptr);
                surface.Clear();
                SetDrawContext(&port, Doc(), page, nullptr);
                chord->Draw(&port, page, false);
                const QImage with = surface.image.copy();
                const gdi::IntRect withInk = surface.InkBounds();
                MemoryManager::Instance()->BeginEdit();
                BeamSymbolAttributeRel::Unlink(stem, flag);
                const gdi::IntRect without = InkOf([&] { chord->Draw(&port, page, false); });
                BeamSymbolAttributeRel::Link(stem, flag);
                MemoryManager::Instance()->EndEdit();
                // The flag's own pixels: ink with it that is paper without it.
                gdi::IntRect hook{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
                for (int y = withInk.top; y < withInk.bottom; ++y)
                    for (int x = withInk.left; x < withInk.right; ++x)
                        if ((with.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF && !surface.Ink(x, y)) {
                            hook.left = std::min(hook.left, x);
                            hook.top = std::min(hook.top, y);
                            hook.right = std::max(hook.right, x + 1);
                            hook.bottom = std::max(hook.bottom, y + 1);
                        }
                const std::string what = std::string(grace ? "grace " : "") + std::to_string(value) +
                                         (direction == Stem::kUp ? " up" : " down");
                ASSERT_LT(hook.left, hook.right) << what;
                if (direction == Stem::kUp) {
                    EXPECT_GE(hook.top, without.top - 1) << what;
                    EXPECT_LE(hook.left, without.right + 1) << what;
                } else {
                    EXPECT_LE(hook.bottom, without.bottom + 1) << what;
                }
            }
    Draw();
    Keep("flags");
}

// A start repeat at a system's start stands after the opening clefs, its dots
// clear of them, and before the first note.
TEST_F(EngravingPage, AStartRepeatAfterTheOpeningClefsKeepsItsDotsClear) {
    Clefs(1);
    Measure* opening = At(1, 0);
    opening->SetLeftBarline(Measure::kRepeat);
    ChordSymbol* first = score->Chord(&port, opening, ChordSpec{});
    Draw();
    Keep("start-repeat");
    Page* page = score->PageAt(0);
    System* system = score->SystemAt(0, 1);
    const int top = Pixels(system->GetTop() + score->StaffAt(1, 0)->GetTop());
    const int bottom = Pixels(system->GetTop() + score->StaffAt(1, 2)->GetBottom());
    gdi::IntRect clefs{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell(1, 0, staff))) {
            const gdi::IntRect clef = InkOf([&] { symbol->Draw(&port, page, false); });
            clefs.left = std::min(clefs.left, clef.left);
            clefs.right = std::max(clefs.right, clef.right);
        }
    ASSERT_LT(clefs.left, clefs.right);
    const gdi::IntRect note = InkOf([&] { first->Draw(&port, page, false); });
    InkOf([&] { opening->Draw(&port, page, false); });
    // Over the clefs' columns the barlines leave no ink; after them the sign
    // stands, before the first note.
    EXPECT_EQ(InkIn(clefs.left, top, clefs.right, bottom), 0);
    EXPECT_GT(InkIn(clefs.right, top, note.left, bottom), 0);
    EXPECT_EQ(InkIn(note.left, top, note.right, bottom), 0);
}

} // namespace
