// A page with the edit handles of bar lines, staves and stems shown, drawn by
// the score window on its surface and kept as build/artifacts/handles-page.png:
// an outlined square centred on every bar line above the top staff (and on
// the last measure's right edge), one left of and above every staff, one just
// beyond the free end of every stem, one on the middle of each tie's curve,
// one on each of a slur's four points, and on a tuplet's bracket ends, hook
// ends and number; the selected ones are filled, and one that was selected and deselected
// again is an outline once more.
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "display/handles/IrregularCP.h"
#include "display/handles/MeasureCP.h"
#include "display/handles/SlurAllCP.h"
#include "display/handles/StaffCP.h"
#include "display/handles/StemCP.h"
#include "display/handles/TieValueCP.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkValue.h"
#include "model/marks/Slur.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/StemCrd.h"
#include "model/structure/coordinates/VoiceCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "port/WinPort.h"
#include "store/TrackedAllocation.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class HandlesPage : public ScoreFixture {
protected:
    class TestWindow : public WindowZuna {
    protected:
        gdi::IntRect ClientRect() const override { return {0, 0, 1700, 1400}; }
    };

    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        Document::_pageWidth = 12180;
        Document::_pageHeight = 17850;
        window = std::make_unique<TestWindow>();
        MemoryManager::ResumeRecording();
        window->GetPort()->_zoomRatio = 200;
        window->GetPort()->SetHDC(&surface.dc);
        score = std::make_unique<ScoreBuilder>();
        score->Pages({2}).Preferences(window->GetPort()).Staves(window->GetPort()).Measures(3);
        window->SetDocument(score->GetDocument());
        window->SetPage(score->PageAt(0));
    }
    void TearDown() override {
        window.reset();
        score.reset();
        ScoreFixture::TearDown();
    }

    template <class Handle, class... Args> Handle* Show(Args&&... args) {
        auto* handle = TrackedCreate<Handle>("HandlesPageTest", __LINE__, args...);
        window->AddControlPoint(handle);
        return handle;
    }
    void Chords(int system, int measure, int docStaff, std::vector<std::vector<int16_t>> steps,
                std::vector<uint8_t> directions) {
        for (size_t i = 0; i < steps.size(); ++i) {
            ChordSpec spec;
            spec.docStaff = docStaff;
            spec.x = int32_t(150 + 700 * i / std::max<size_t>(1, steps.size() - 1));
            spec.steps = steps[i];
            spec.direction = directions[i];
            chords.push_back(
                {system, measure, score->Chord(window->GetPort(), Measure(system, measure), spec)});
        }
    }
    // A tie from the first note of one chord to that of the other, as the tie tool makes it.
    static TieValue* Tie(ChordSymbol* from, ChordSymbol* to) {
        Note* first = from->FirstStem()->FirstNote();
        Note* last = to->FirstStem()->FirstNote();
        auto* firstMark = new MarkValue(from->FirstStem()->GetMeasure());
        auto* lastMark = new MarkValue(to->FirstStem()->GetMeasure());
        GenericNoteAttributeRel::Link(first, firstMark);
        GenericNoteAttributeRel::Link(last, lastMark);
        auto* tie = new TieValue(0, 0, 0, 750, 0, 0, 10, TieValue::kAutomatic);
        TieValueMarkValueRel::Link(tie, firstMark);
        TieValueMarkValueRel::Link(tie, lastMark);
        return tie;
    }
    // A triplet of eighths in the violin's voice of the measure.
    Irregular* Triplet(int system, int measure) {
        Irregular* tuplet = Irregular::Create(3, 2);
        for (int32_t x : {150, 450, 750}) {
            ChordSpec spec;
            spec.x = x;
            spec.value = 8;
            spec.steps = {8};
            spec.direction = 1;
            VoiceSymbol* symbol =
                ScoreBuilder::ChordOf(score->Chord(window->GetPort(), Measure(system, measure), spec));
            auto* mark = new MarkIrreg(symbol, Measure(system, measure));
            VoiceSymbolAttributeRel::Link(symbol, mark);
            MarkIrregIrregRel::Link(tuplet, mark);
        }
        return tuplet;
    }
    ::Measure* Measure(int system, int measure) const { return score->MeasuresOf(system).at(measure); }

    struct Placed {
        int system;
        int measure;
        ChordSymbol* chordSymbol;
    };
    std::unique_ptr<TestWindow> window;
    Surface surface{1700, 1400};
    std::unique_ptr<ScoreBuilder> score;
    std::vector<Placed> chords;
};

TEST_F(HandlesPage, BarLineStaffAndStemHandlesAreKeptAsAnArtifact) {
    Chords(0, 0, 0, {{5}, {7}, {9}, {11}}, {1, 1, 0, 0});
    Chords(0, 1, 0, {{3, 5, 7}, {9, 11}}, {1, 0});
    Chords(0, 2, 1, {{2}, {6}, {10}}, {1, 1, 0});
    Chords(1, 0, 2, {{4}, {8}}, {1, 0});
    Chords(1, 1, 0, {{6}, {6}}, {1, 1});
    Chords(1, 2, 1, {{6}, {6}}, {0, 0});
    TieValue* below = Tie(chords.at(chords.size() - 4).chordSymbol, chords.at(chords.size() - 3).chordSymbol);
    TieValue* above = Tie(chords.at(chords.size() - 2).chordSymbol, chords.at(chords.size() - 1).chordSymbol);
    Irregular* tuplet = Triplet(1, 0);
    MeasureStaff* slurred = score->MeasureStaffAt(Measure(0, 2), 0);
    auto* slur =
        new Slur(100, -500, 350, -1600, 650, -1600, 900, -500, slurred, slurred, slurred, slurred, 10);
    auto* anchor = new MarkSlur();
    MeasureStaffMeasStaffSymRel::Link(slurred, anchor);
    SlurMarkSlurRel::Link(slur, anchor);
    window->Redraw();

    Document* doc = score->GetDocument();
    std::vector<ControlPoint*> selected;
    for (int s = 0; s < 2; ++s) {
        Page* page = score->PageAt(0);
        System* system = score->SystemAt(0, s);
        const auto& measures = score->MeasuresOf(s);
        for (size_t m = 0; m <= measures.size(); ++m) {
            const bool right = m == measures.size();
            ::Measure* measure = measures.at(right ? m - 1 : m);
            const MeasureStaffCrd crd(doc, score->DocStaffAt(0), page, system, measure, score->StaffAt(s, 0),
                                      score->MeasureStaffAt(measure, 0));
            const Point at = MeasureCP::PlaceFor(crd, right);
            MeasureCP* handle = Show<MeasureCP>(at.h, at.v, crd, uint8_t(right));
            if (s == 0 && m == 1) selected.push_back(handle);
        }
        for (int i = 0; i < ScoreBuilder::kStaffCount; ++i) {
            const StaffCrd crd(doc, page, system, score->DocStaffAt(i), score->StaffAt(s, i));
            const Point at = StaffCP::PlaceFor(crd);
            StaffCP* handle = Show<StaffCP>(at.h, at.v, crd);
            if (s == 1 && i == 1) selected.push_back(handle);
        }
    }
    std::vector<StemCP*> stems;
    for (const Placed& placed : chords) {
        Stem* stem = nullptr;
        for (Stem* s : Children<ChordSymbolStemRel>(placed.chordSymbol))
            stem = s;
        const StemCrd crd(doc, score->PageAt(0), score->SystemAt(0, placed.system),
                          Measure(placed.system, placed.measure), placed.chordSymbol, stem);
        const Point at = StemCP::PlaceFor(window->GetPort(), crd);
        stems.push_back(Show<StemCP>(at.h, at.v, crd));
    }
    selected.push_back(stems.at(2));
    for (TieValue* tie : {below, above}) {
        const Point at = TieValueCP::PlaceFor(window->GetPort(), tie);
        TieValueCP* handle = Show<TieValueCP>(at.h, at.v, TieValueCrd(tie),
                                              SystemCrd(doc, score->PageAt(0), score->SystemAt(0, 1)));
        if (tie == above) selected.push_back(handle);
    }
    ::Measure* tupletMeasure = Measure(1, 0);
    const VoiceCrd voice(doc, score->PageAt(0), score->SystemAt(0, 1), tupletMeasure, score->DocStaffAt(0),
                         score->StaffAt(1, 0), score->MeasureStaffAt(tupletMeasure, 0),
                         score->VoiceAt(tupletMeasure, 0));
    IrregularCP* tupletHandles = IrregularCP::Make(window->GetPort(), tuplet, voice);
    ASSERT_NE(tupletHandles, nullptr);
    window->AddControlPoint(tupletHandles);
    selected.push_back(tupletHandles->Points().back());
    SlurAllCP* slurHandles =
        SlurAllCP::Make(window->GetPort(), slur, SystemCrd(doc, score->PageAt(0), score->SystemAt(0, 0)));
    ASSERT_NE(slurHandles, nullptr);
    window->AddControlPoint(slurHandles);
    selected.push_back(slurHandles->Points().at(1));
    window->Update();
    for (ControlPoint* handle : selected)
        handle->SetSelected(true, window.get());
    // Selected, then deselected: an outline again.
    stems.at(5)->SetSelected(true, window.get());
    stems.at(5)->SetSelected(false, window.get());
    window->Update();

    QDir().mkpath(ZUNA_TEST_ARTIFACTS);
    EXPECT_TRUE(surface.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/handles-page.png"));
}

} // namespace
