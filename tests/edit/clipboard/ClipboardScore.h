#pragma once

// The click window's score (a violin chord of two notes and a rest, a treble
// chord in the first measure, a violin chord of voice 2 in the second) with
// what the clipboard works on besides: the window is the current score window
// with every voice shown, and helpers mark an area, run edit steps, and read
// the document's bytes, its live objects by class, the holders of its glyphs
// and fonts, and what the deletions ask of the playback timeline.
#include "display/SelectionIterator.h"
#include "display/VoiceSymbolElement.h"
#include "display/WindowSheet.h"
#include "edit/ClipboardLists.h"
#include "edit/DrawnObjectCache.h"
#include "edit/EditRange.h"
#include "edit/ToolbarState.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkText.h"
#include "model/marks/MarkValue.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/marks/TieValue.h"
#include "model/marks/ZunaFont.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/relations/AllStaffMarkTextRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffTextMarkTextRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "port/WRegion.h"
#include "port/WinPort.h"
#include "store/ClassRegistration.h"
#include "store/PoolLayout.h"
#include "support/ClickWindow.h"
#include "support/RecordedTimeline.h"
#include "support/TieLinks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

class ClipboardScore : public ClickWindowTest {
protected:
    using Counts = std::map<std::string, int32_t>;

    void SetUp() override {
        ClickWindowTest::SetUp();
        // The note preferences that the beam and accidental upkeep read.
        DocumentPreferencesRel::Link(Doc(), new NotePref(NotePref::NewDocumentValues(nullptr)));
        allVoices = true;
        ToolbarState::Install({nullptr, nullptr, [] { return allVoices; }});
        DrawnObjectCache::Flush();
        // Tied notes are not joined: the joins stay out of the record.
        PlaybackUpkeep::Timeline timeline = RecordingTimeline(calls);
        timeline.joinTiedNoteEvents = nullptr;
        PlaybackUpkeep::Install(timeline);
    }
    void TearDown() override {
        ClipboardLists::Destroy();
        RecordedTimelineEnd();
        ToolbarState::Install({});
        EditRange::Reset();
        DrawnObjectCache::Flush();
        ClickWindowTest::TearDown();
    }

    static ClipboardLists& Lists() { return ClipboardLists::Instance(); }
    WinPort* Port() const { return window->GetPort(); }
    WindowSheet* Sheet() const { return window->GetSheet(); }
    Document* Doc() const { return score->GetDocument(); }
    Measure* At(int m) const { return score->MeasuresOf(m / 2).at(m % 2); }
    MeasureStaff* Cell(int m, int docStaff) const { return score->MeasureStaffAt(At(m), docStaff); }

    // Files what was added in the window's sheet, as the window shows it.
    void Show() { window->Redraw(); }
    // Marks the page rectangle as the selection area and sets the edit range, as the commands do.
    void Mark(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        WRegion* region = Port()->NewRegion();
        Point topLeft{left, top}, bottomRight{right, bottom};
        Port()->RectRegion(region, &topLeft, &bottomRight);
        Port()->DeleteSelection();
        Port()->SetSelection(region);
        DrawnObjectCache::Flush();
        EditRange::SetToCurrentPage(window.get());
    }
    void MarkAll() { Mark(0, 0, Document::_pageWidth, Document::_pageHeight); }
    // A rectangle around the drawing of the object, a little larger.
    void MarkAround(DrawPatch* object) {
        RectList rects;
        object->AddBoundsToRegion(Port(), window->GetPage(), rects, Sheet());
        Rect box = rects.empty() ? Rect{} : rects.front();
        for (const Rect& r : rects)
            box = Rect{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                       std::max(box.bottom, r.bottom)};
        Mark(box.left - 20, box.top - 20, box.right + 20, box.bottom + 20);
    }
    // A rectangle around the drawings of every object.
    void MarkAroundAll(const std::vector<DrawPatch*>& objects) {
        Rect box{};
        bool first = true;
        for (DrawPatch* object : objects) {
            RectList rects;
            object->AddBoundsToRegion(Port(), window->GetPage(), rects, Sheet());
            for (const Rect& r : rects) {
                box = first ? r
                            : Rect{std::min(box.left, r.left), std::min(box.top, r.top),
                                   std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
                first = false;
            }
        }
        Mark(box.left - 20, box.top - 20, box.right + 20, box.bottom + 20);
    }
    void NoArea() {
        Port()->DeleteSelection();
        DrawnObjectCache::Flush();
        EditRange::SetToCurrentPage(window.get());
    }

    // A dynamics mark and a staff text (anchored in the violin's group) in the
    // second measure of the violin staff, a hairpin over both measures and a
    // slur in the first of the treble staff, a page text: all on the page.
    void AddMarks() {
        score->Dynamics(Port(), At(1), 0, 5, 300, 6000);
        staffText = new MeasureStaffText(
            new GenericText(DocumentFontRel::AcquireFont(Port(), Doc(), "Courier New", 120, 0), "dolce"), 600,
            6000);
        MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(1, 0), staffText);
        auto* anchor = new MarkText();
        MeasureStaffTextMarkTextRel::Link(staffText, anchor);
        AllStaffMarkTextRel::Link(score->ViolinGroup(), anchor);
        hairpin = NewHairpin(0, 1, 1);
        slur = score->SlurIn(At(0), 1, {{100, -500}, {300, -1500}, {600, -1500}, {900, -500}}, 10);
        text = score->Text(Port(), score->PageAt(0), "Sonate", "Times New Roman", 240, 0, 3000, 100);
        Show();
    }
    // A hairpin anchored on the document staff's measure staves from measure first to last.
    Hairpin* NewHairpin(int first, int last, int docStaff) {
        auto* hairpin = new Hairpin(Hairpin::kCrescendo, 100, 5000, 900, 4500);
        for (int m = first; m <= last; ++m) {
            auto* mark = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(Cell(m, docStaff), mark);
            HairpinMarkHairpinRel::Link(hairpin, mark);
        }
        return hairpin;
    }
    static TieValue* Tie(Note* first, Note* last) { return LinkTie(first, last); }
    static int Ties(GenericNote* note) { return TieEndCount(note); }
    static Chords* ChordIn(ChordSymbol* chordSymbol) {
        return dynamic_cast<Chords*>(ScoreBuilder::ChordOf(chordSymbol));
    }

    static std::vector<VoiceSymbol*> Symbols(Selection& list) {
        std::vector<VoiceSymbol*> symbols;
        for (ListElem* e : SelectionIterator(list))
            symbols.push_back(static_cast<VoiceSymbolElement*>(e)->GetCrd()->GetVoiceSymbol());
        return symbols;
    }
    static int Size(Selection& list) {
        int count = 0;
        for (ListElem* e : SelectionIterator(list))
            count += e != nullptr;
        return count;
    }

    // The live objects of the current pool, by class.
    static Counts LiveObjects() {
        Counts counts;
        Pool().SetIterationEnd();
        for (void* chunk = Pool().FirstChunk(); chunk; chunk = Pool().NextChunk(chunk)) {
            const int16_t header = NewMemoryPool::HeaderOf(chunk);
            if (header <= 0 || header == kHoleHeader || header == kEndOfBlockMarker) continue;
            if (ClassRegistration* record = Pool().ClassRecordOf(chunk)) ++counts[record->Name()];
        }
        return counts;
    }
    // Every glyph and text font of the document with its count of holders.
    Counts Holders() const { return HolderCounts(Doc()); }

    using Call = TimelineCall;
    std::vector<Call> calls;
    MeasureStaffText* staffText = nullptr;
    Hairpin* hairpin = nullptr;
    Slur* slur = nullptr;
    PageText* text = nullptr;
    static inline bool allVoices = true;
};
