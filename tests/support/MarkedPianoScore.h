#pragma once

// A score window over a piano score for the tests of the commands on the
// marked area: one page of one system of two measures of 4/4 (MeasureCount), the treble
// (document staff 0) and the bass staff (1), every preference applied, the
// window's pool current and recording undo. Music is added through the
// score builder; Mark redraws the page and marks all of it as the edit range
// does for a command; CheckedStep runs an edit step and checks its Undo
// and Redo byte for byte. Helpers count the glyph references of the document and
// read the beams, tuplets and stems the commands leave.
#include "display/PageDrawContext.h"
#include "display/WindowSheet.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/notes/BeamOperations.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/notes/Beam.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/ClickWindow.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class MarkedPianoScore : public ScoreFixture {
protected:
    static constexpr int kTreble = 0;
    static constexpr int kBass = 1;

    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        Document::_pageWidth = 12180;
        Document::_pageHeight = 17850;
        window = std::make_unique<ClickWindowTest::Window>();
        MemoryManager::ResumeRecording();
        Port()->_zoomRatio = 100;
        Port()->SetHDC(&surface.dc);
        score = std::make_unique<ScoreBuilder>();
        score->SystemWidth(SystemWidth())
            .Pages({1})
            .AllPreferences(Port())
            .PianoStaves(Port())
            .Measures(MeasureCount());
        ApplyAllPreferences(Doc());
        window->SetDocument(Doc());
        window->SetPage(score->PageAt(0));
    }
    void TearDown() override {
        EditRange::Reset();
        DrawnObjectCache::Flush();
        if (window) Port()->DeleteSelection();
        window.reset();
        score.reset();
        ScoreFixture::TearDown();
    }

    // The measures of the system (two unless a test asks for more).
    virtual int MeasureCount() const { return 2; }
    virtual int32_t SystemWidth() const { return ScoreBuilder::kSystemWidth; }
    WinPort* Port() { return window->GetPort(); }
    WindowSheet* Sheet() { return window->GetSheet(); }
    Document* Doc() const { return score->GetDocument(); }
    Measure* At(int measure) const { return score->MeasuresOf(0).at(measure); }
    NotePref* Notes() { return DocumentPreferencesRel::Get<NotePref>(Doc()); }

    // A chord of one note in voice 1 of the staff.
    Chords* Note(int measure, int staff, int32_t x, int16_t step, uint8_t value = 8, bool grace = false) {
        ChordSpec spec;
        spec.docStaff = staff;
        spec.x = x;
        spec.value = value;
        spec.steps = {step};
        spec.grace = grace;
        spec.direction = Stem::kUp;
        return static_cast<Chords*>(ScoreBuilder::ChordOf(score->Chord(Port(), At(measure), spec)));
    }
    // `count` chords of the value spread evenly over the measure.
    std::vector<Chords*> Run(int measure, int staff, int count, uint8_t value = 8, int16_t step = 5) {
        std::vector<Chords*> chords;
        for (int i = 0; i < count; ++i)
            chords.push_back(Note(measure, staff, 60 + i * 900 / count, step, value));
        return chords;
    }
    Pause* Rest(int measure, int staff, int32_t x, uint8_t value = 8) {
        RestSpec spec;
        spec.docStaff = staff;
        spec.x = x;
        spec.value = value;
        return score->Rest(Port(), At(measure), spec);
    }

    // Draws the page into the sheet and marks the spans of page x (the whole
    // page by default) over the page's height, as the arrow's rubber band
    // does; the edit range is set to the page.
    using Span = std::pair<int32_t, int32_t>;
    void Mark(const std::vector<Span>& spans = {{-30000, 30000}}) {
        DrawnObjectCache::Flush();
        window->Redraw();
        SetDrawContext(Port(), Doc(), score->PageAt(0), Sheet());
        WRegion* area = nullptr;
        for (const Span& span : spans) {
            WRegion* part = Port()->NewRegion();
            Point topLeft{span.first, -30000}, bottomRight{span.second, 30000};
            Port()->RectRegion(part, &topLeft, &bottomRight);
            if (!area) {
                area = part;
                continue;
            }
            WRegion* both = Port()->UnionRegions(area, part);
            delete area;
            delete part;
            area = both;
        }
        Port()->DeleteSelection();
        Port()->SetSelection(area);
        EditRange::SetToCurrentPage(window.get());
    }
    // Draws the page and marks the heads of the chords and rests, from the
    // left edge of the first to a little into the last (a flag reaches
    // further right, into the next symbol's place), over their height.
    void MarkAround(const std::vector<VoiceSymbol*>& symbols) {
        window->Redraw();
        Rect all{};
        Rect last{};
        for (VoiceSymbol* symbol : symbols) {
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                last = BoundsOf(chord);
            else if (auto* rest = dynamic_cast<Pause*>(symbol))
                last = rest->GetPageBounds(Port());
            all = all.RectUnion(last);
        }
        constexpr int32_t kMargin = 10;
        constexpr int32_t kIntoLast = ScoreBuilder::kLineSpace / 2;
        DrawnObjectCache::Flush();
        SetDrawContext(Port(), Doc(), score->PageAt(0), Sheet());
        WRegion* area = Port()->NewRegion();
        Point topLeft{all.left - kMargin, all.top - kMargin},
            bottomRight{last.left + kIntoLast, all.bottom + kMargin};
        Port()->RectRegion(area, &topLeft, &bottomRight);
        Port()->DeleteSelection();
        Port()->SetSelection(area);
        EditRange::SetToCurrentPage(window.get());
    }
    // The page bounds of the chord's drawing.
    Rect BoundsOf(Chords* chord) {
        Rect bounds{};
        ChordSymbolChordRel::GetChordSymbol(chord)->GetBounds(bounds, Port());
        return bounds;
    }

    // One edit step, after which the sheet is read afresh.
    template <class Work> void InStep(Work work) {
        ScoreFixture::InStep(work);
        DrawnObjectCache::Flush();
    }

    // The work in one edit step, which one Undo takes back and one Redo gives
    // again byte for byte (the program keeps one step to undo), with the
    // glyph references as they were. Work that changes nothing makes no step
    // (Undo would take back the one before): it is checked to leave the score
    // as it was.
    template <class Work> void CheckedStep(Work work) {
        const std::vector<uint8_t> before = SaveBytes();
        const auto counts = Counts();
        InStep(work);
        const std::vector<uint8_t> after = SaveBytes();
        if (after == before) {
            EXPECT_EQ(Counts(), counts);
            return;
        }
        Manager().Undo();
        EXPECT_TRUE(SaveBytes() == before) << "undone";
        EXPECT_EQ(Counts(), counts);
        Manager().Redo();
        EXPECT_TRUE(SaveBytes() == after) << "redone";
        DrawnObjectCache::Flush();
    }

    static Stem* StemOf(Chords* chord) {
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            return StemNoteRel::GetStem(note);
        return nullptr;
    }
    static Beam* BeamOf(Chords* chord) { return FindBeamOfBeamSymbol(StemOf(chord)); }
    static std::vector<Irregular*> TupletsOf(VoiceSymbol* symbol) {
        std::vector<Irregular*> tuplets;
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                tuplets.push_back(MarkIrregIrregRel::GetIrregular(mark));
        return tuplets;
    }
    // Each beam as a letter by first appearance ('-' for none).
    static std::string BeamLetters(const std::vector<Beam*>& beams) {
        std::vector<Beam*> seen;
        std::string out;
        for (Beam* beam : beams) {
            if (!beam) {
                out += '-';
                continue;
            }
            auto at = std::find(seen.begin(), seen.end(), beam);
            if (at == seen.end()) at = seen.insert(seen.end(), beam);
            out += static_cast<char>('a' + (at - seen.begin()));
        }
        return out;
    }
    // Each chord's beam as a letter by first appearance ('-' for none).
    static std::string Beaming(const std::vector<Chords*>& chords) {
        std::vector<Beam*> beams;
        for (Chords* chord : chords)
            beams.push_back(BeamOf(chord));
        return BeamLetters(beams);
    }
    // Every glyph of the document with its count of holders.
    std::map<std::string, int32_t> Counts() const {
        std::map<std::string, int32_t> counts;
        for (FontSymbol* s = DocumentFontSymbolRel::First(Doc()); s;
             s = DocumentFontSymbolRel::Next(Doc(), s))
            counts[std::string(s->GetName())] = s->GetRefCount();
        return counts;
    }

    Surface surface{700, 900};
    std::unique_ptr<ClickWindowTest::Window> window;
    std::unique_ptr<ScoreBuilder> score;
};
