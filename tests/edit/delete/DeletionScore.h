#pragma once

// A score for the deletion tests: the test-support score (a violin staff and
// a piano pair) on one page of two systems of two measures each, every
// preference applied, shown in a window sheet over a white surface, so that
// every deletion erases for real. Helpers count the document's references to
// its glyphs and text fonts, check the whole document, and record what the
// deletions ask of the playback timeline.
#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/StemNoteRel.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/RecordedTimeline.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DeletionScore : public ScoreFixture {
protected:
    using References = std::map<std::string, int32_t>;

    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        port.SetHDC(&surface.dc);
        score.emplace().Pages({2}).AllPreferences(&port).Staves(&port).Measures(2);
        ApplyAllPreferences(Doc());
        sheet = std::make_unique<WindowSheet>(&port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet->SetPage(score->PageAt(0));
        SetDrawContext(&port, Doc(), score->PageAt(0), sheet.get());
        calls.clear();
        PlaybackUpkeep::Install(RecordingTimeline(calls));
    }
    void TearDown() override {
        RecordedTimelineEnd();
        sheet.reset();
        ScoreFixture::TearDown();
    }

    // The window shows the page: everything on it is drawn and filed in the sheet.
    void Show() {
        surface.Clear();
        DrawPage();
    }

    Document* Doc() const { return score->GetDocument(); }
    // Measures 0 and 1 lie in the first system, 2 and 3 in the second.
    Measure* At(int measure) const { return score->MeasuresOf(measure / 2).at(measure % 2); }
    MeasureStaff* Cell(int measure, int docStaff = 0) const {
        return score->MeasureStaffAt(At(measure), docStaff);
    }
    FontSymbol* Glyph(const char* name) { return AcquireFontSymbol(&port, Doc(), name); }
    ZunaFont* Font() { return DocumentFontRel::AcquireFont(&port, Doc(), "Courier New", 120, 0); }

    ChordSymbol* Chord(int measure, int32_t x, std::vector<int16_t> steps, uint8_t value = 4,
                       uint8_t direction = Stem::kUp, int docStaff = 0) {
        ChordSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.steps = std::move(steps);
        spec.value = value;
        spec.direction = direction;
        return score->Chord(&port, At(measure), spec);
    }
    Pause* Rest(int measure, int32_t x, uint8_t value = 4, int docStaff = 0) {
        RestSpec spec;
        spec.docStaff = docStaff;
        spec.x = x;
        spec.value = value;
        return score->Rest(&port, At(measure), spec);
    }
    static Chords* ChordIn(ChordSymbol* chordSymbol) {
        return dynamic_cast<Chords*>(ScoreBuilder::ChordOf(chordSymbol));
    }
    static std::vector<Note*> NotesOf(Stem* stem) {
        std::vector<Note*> notes;
        for (GenericNote* note : Children<StemNoteRel>(stem))
            notes.push_back(static_cast<Note*>(note));
        return notes;
    }

    // Every glyph and text font of the document with its count of holders.
    References Counts() const { return HolderCounts(Doc()); }

    using Call = TimelineCall;
    std::vector<Call> calls;

    Surface surface{1700, 1400};
    WinPort port{nullptr, 1500, 1500, 72, 72};
    std::optional<ScoreBuilder> score;
    std::unique_ptr<WindowSheet> sheet;
};
