// Pasting the clipboard's music at a caret: chords, rests, beams, ties,
// tuplets, marks and texts are cloned into the target document (the same one
// or another) as one edit step that Undo takes back to the very bytes before
// it and Redo repeats; a refused paste leaves the document byte for byte as it
// was; a clipboard whose objects an edit deleted is never read.
#include "edit/clipboard/PasteClipboard.h"
#include "display/PageTextElement.h"
#include "display/RecordElement.h"
#include "display/VoiceSymbolElement.h"
#include "edit/ClipboardLists.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "edit/delete/NoteDeletion.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MultiMeasureRests.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MarkValue.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/PageText.h"
#include "model/marks/Slur.h"
#include "model/marks/TieValue.h"
#include "model/notes/Beam.h"
#include "model/notes/BeamMarker.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Flag.h"
#include "model/notes/Grace.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/Pause.h"
#include "model/notes/SoundEventUpkeep.h"
#include "model/notes/Stem.h"
#include "model/notes/TimeElement.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/StaffMeasureSymbolCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/BeamBeamMarkerRel.h"
#include "model/structure/relations/BeamSymbolAttributeRel.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MarkUpSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "store/TrackedAllocation.h"
#include "support/ClickWindow.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Names this file, beside __LINE__, in each TrackedCreate call that builds a clipboard element
// below.
constexpr const char* kPasteClipboardTestTest = "PasteClipboardTest";

// One open score: a window with its own pool and a page of one system of
// three (or more) measures of 4/4 on the violin, treble and bass staves.
struct OpenScore {
    // The port is given the address of surface.dc, so the surface is declared before the window:
    // members are destroyed in reverse order, which keeps the device context alive until the
    // window and the score are gone.
    Surface surface{700, 900};
    std::unique_ptr<ClickWindowTest::Window> window;
    std::unique_ptr<ScoreBuilder> score;

    // Builds a score that can be pasted into at once. Three measures are the default; a test that
    // needs a target further to the right asks for more, such as the six of the slur test, because
    // a paste adds no measures.
    explicit OpenScore(int measures = 3) {
        window = std::make_unique<ClickWindowTest::Window>();
        MemoryManager::ResumeRecording();
        window->GetPort()->_zoomRatio = 100;
        window->GetPort()->SetHDC(&surface.dc);
        score = std::make_unique<ScoreBuilder>();
        score->Pages({1}).Preferences(Port()).Staves(Port()).Measures(measures);
        // Staves 0 and 1 get clef kind 1 and staff 2 the kind behind the palette name
        // "_ChiaveFa_", the same lookup the clef test uses for its bass clef. A paste from staff 1
        // to staff 2 therefore changes clef.
        for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff)
            score->Clef(Port(), At(0), staff, staff == 2 ? ClafKinds::KindOfPaletteName("_ChiaveFa_") : 1);
        // The 4/4 sets the room of each measure, and the overflow tests count on it: four quarters
        // or eight eighths fill a measure.
        score->Time(Port(), At(0), 0, 4, 4);
        // The window gets the finished document, then its page, and draws last, so that the clefs
        // and the time signature are already there for the first drawing.
        window->SetDocument(score->GetDocument());
        window->SetPage(score->PageAt(0));
        window->Redraw();
    }
    GraphicPort* Port() const { return window->GetPort(); }
    Document* Doc() const { return score->GetDocument(); }
    // Counts from 0 within the first system and by position, not by measure number: once a
    // multi-measure rest stands in between, At(2) can be the measure numbered 5.
    Measure* At(int index) const { return score->MeasuresOf(0).at(index); }
    // Searches the voices of one measure staff by their number and gives null when that number is
    // not there; Symbols turns this null into an empty list.
    Voice* VoiceOf(int measure, int staff, uint16_t number = 1) const {
        for (Voice* voice : Children<MeasureStaffVoiceRel>(score->MeasureStaffAt(At(measure), staff)))
            if (voice->GetNumber() == number) return voice;
        return nullptr;
    }
    // Lists the symbols in the order of the voice. An absent voice and an empty voice both give an
    // empty vector, so tests can check that nothing was pasted without knowing whether the voice
    // exists.
    std::vector<VoiceSymbol*> Symbols(int measure, int staff, uint16_t number = 1) const {
        std::vector<VoiceSymbol*> symbols;
        if (Voice* voice = VoiceOf(measure, staff, number))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                symbols.push_back(symbol);
        return symbols;
    }
    // Adds a chord of one note and returns the chord itself, not its chord symbol. Despite the
    // name the length is a parameter: value 4 makes a quarter, value 8 the eighths of the beam and
    // tuplet tests. x is the place in the measure and step the height on the staff.
    VoiceSymbol* Quarter(int measure, int32_t x, int16_t step = 5, uint8_t value = 4, int staff = 0) {
        ChordSpec spec;
        spec.docStaff = staff;
        spec.x = x;
        spec.value = value;
        spec.steps = {step};
        return ScoreBuilder::ChordOf(score->Chord(Port(), At(measure), spec));
    }
    // Climbs from the measure to its system and page, so that two indices give a complete
    // coordinate. Paste uses it as the target, while CopyMark and the slur and hairpin elements
    // use it as the place in the source.
    MeasureStaffCrd Caret(int measure, int staff) const {
        Measure* m = At(measure);
        System* system = SystemMeasureRel::GetSystem(m);
        MeasureStaff* ms = score->MeasureStaffAt(m, staff);
        return MeasureStaffCrd(Doc(), score->DocStaffAt(staff), PageSystemRel::GetPage(system), system, m,
                               ms->GetStaff(), ms);
    }
};

// Null for a rest, which is also a voice symbol; the tests use this to tell pasted chords from
// pasted rests.
Chords* AsChord(VoiceSymbol* symbol) {
    return dynamic_cast<Chords*>(symbol);
}

// Returns in the first pass of the loop, so only the first note of the chord is looked at; a chord
// without notes gives null. Pass a chord: for a rest AsChord gives null, and that would go to
// Children unchecked.
Note* FirstNoteInPasteClipboardTest(VoiceSymbol* symbol) {
    for (GenericNote* note : Children<ChordNoteRel>(AsChord(symbol)))
        return dynamic_cast<Note*>(note);
    return nullptr;
}

// Reaches the stem through the first note, so the symbol must be a chord with at least one note.
Stem* StemOfInPasteClipboardTest(VoiceSymbol* symbol) {
    return StemNoteRel::GetStem(FirstNoteInPasteClipboardTest(symbol));
}

// A stem can carry other attributes too, so the list is searched for the first beam marker; null
// means that the holder is under no beam.
BeamMarker* MarkerOf(BeamSymbol* holder) {
    for (BeamSymbolAttribute* attribute : Children<BeamSymbolAttributeRel>(holder))
        if (auto* marker = dynamic_cast<BeamMarker*>(attribute)) return marker;
    return nullptr;
}

// Finds the tie that starts at the note (starting true) or ends at it (starting false). Null means
// no tie on that side, whatever hangs on the other.
TieValue* TieAt(GenericNote* note, bool starting) {
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
        if (auto* mark = dynamic_cast<MarkValue*>(attribute)) {
            // Both ends of a tie are marks of the same class, so the end is told by comparing with
            // the tie's first mark. For a note in the middle of a chain, the mark of the incoming
            // tie gives false == true when a starting tie is sought, and the loop goes on to the
            // outgoing one.
            TieValue* tie = TieValueMarkValueRel::GetTieValue(mark);
            if ((tie->FirstMark() == mark) == starting) return tie;
        }
    return nullptr;
}

// Gives each note a mark of its own and hangs both marks on one tie. The mark of the first note is
// linked before that of the last; keep this order, since TieAt tells the two ends apart by the
// tie's first mark.
void TieInPasteClipboardTest(Note* first, Note* last) {
    auto* tie = new TieValue(0, 0, 0, 750, 0, 0, 10, 0);
    auto* a = new MarkValue(nullptr);
    auto* b = new MarkValue(nullptr);
    GenericNoteAttributeRel::Link(first, a);
    GenericNoteAttributeRel::Link(last, b);
    TieValueMarkValueRel::Link(tie, a);
    TieValueMarkValueRel::Link(tie, b);
}

// The events of a note as (kind, pitch, velocity, beat, clock).
std::vector<std::vector<int>> EventsOf(GenericNote* note) {
    std::vector<std::vector<int>> events;
    for (SoundEvent* event : Children<GenericNoteSoundEventRel>(note)) {
        auto* on = dynamic_cast<NoteOn*>(event);
        auto* mark = dynamic_cast<TimeElement*>(MarkUpSoundEventRel::GetMarkUp(event));
        // Events that are not a NoteOn get velocity 0, and an event without a time mark gets -1
        // for beat and clock, so that a missing mark cannot pass for beat 0 when two lists are
        // compared.
        events.push_back({on ? 1 : 0, event->GetPitch(), on ? on->GetVelocity() : 0,
                          mark ? mark->GetBeat() : -1, mark ? mark->GetClock() : -1});
    }
    return events;
}

} // namespace

// Each test builds music in source, fills the shared ClipboardLists and clip with Copy or CopyMark
// (or by hand), runs Paste, and then checks the target's symbols or its saved bytes. The lists
// hold the copied elements, while clip says which document, measure and staff they are counted
// from; both must describe the same music.
class PasteClipboardTest : public ScoreFixture {
protected:
    // The page size is static and shared by all documents, so it is set before the first OpenScore
    // builds and draws its page.
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        Document::_pageWidth = 12180;
        Document::_pageHeight = 17850;
        source = std::make_unique<OpenScore>();
    }
    // The clipboard goes first, because its elements point to objects inside the two scores; the
    // scores follow, and the base fixture is taken down last.
    void TearDown() override {
        ClearClipboardLists();
        ClipboardLists::Destroy();
        other.reset();
        source.reset();
        ScoreFixture::TearDown();
    }

    // The copy of the symbols of the source score, as copy leaves the clipboard.
    void Copy(OpenScore& from, const std::vector<VoiceSymbol*>& symbols) {
        // Starts from empty lists and a fresh clip, so a second Copy in a test replaces the first.
        // Whatever a test sets in clip itself, such as pendingCut, must be set after this call.
        ClearClipboardLists();
        ClipboardLists& lists = ClipboardLists::Instance();
        clip = PasteSource{};
        clip.document = from.Doc();
        // Both start above any real index, so the first symbol found always sets them; for the
        // staff the same value also means that none was seen yet.
        int firstMeasure = 1 << 20;
        int firstStaff = 1 << 20;
        for (VoiceSymbol* symbol : symbols) {
            // The whole coordinate is found by climbing from the symbol, so a symbol must still
            // stand in a voice when it is copied; the cut test therefore copies first and unlinks
            // the chord afterwards.
            Voice* voice = VoiceVoiceSymbolRel::par(symbol);
            MeasureStaff* ms = MeasureStaffVoiceRel::GetMeasureStaff(voice);
            Measure* measure = DocMeasureStaffRel::GetMeasure(ms);
            System* system = SystemMeasureRel::GetSystem(measure);
            DocStaff* docStaff = DocMeasureStaffRel::GetDocStaff(ms);
            VoiceSymbolCrd crd(from.Doc(), PageSystemRel::GetPage(system), system, measure, docStaff,
                               ms->GetStaff(), ms, voice, symbol);
            lists.voiceSymbols.Add(
                TrackedCreate<VoiceSymbolElement>(kPasteClipboardTestTest, __LINE__, crd, voice));
            // Keeps the leftmost measure whatever the order of the symbols: given measures 2 and
            // then 0, clip.firstMeasure is set twice and ends at measure 0. Only the first three
            // measures are searched, which covers a default OpenScore.
            for (int m = 0; m < 3; ++m)
                if (from.At(m) == measure && m < firstMeasure) firstMeasure = m, clip.firstMeasure = measure;
            for (int s = 0; s < ScoreBuilder::kStaffCount; ++s)
                if (from.score->DocStaffAt(s) == docStaff) {
                    // Must run before the minimum is updated. With symbols on staff 1 and then
                    // staff 0, firstStaff is 1 when s is 0, and the difference is seen; were
                    // firstStaff lowered to 0 first, the two would be equal and severalStaves
                    // would stay false.
                    if (firstStaff != 1 << 20 && s != firstStaff) clip.severalStaves = true;
                    if (s < firstStaff) firstStaff = s, clip.firstDocStaff = docStaff;
                }
        }
        // Ties the lists to the pool that holds the copied objects. The test of an edited source
        // replaces this with null to get a clipboard that does not hear the edit.
        lists.SetSource(from.window->GetPool());
    }
    // A staff-measure symbol of the measure staff, as the copy of marks keeps it.
    void CopyMark(Selection& list, OpenScore& from, int measure, int staff, StaffMeasureSymbol* symbol) {
        // Takes the place from Caret and adds the symbol. Unlike Copy this neither clears the
        // lists nor resets clip, so several marks can be gathered one call after another.
        MeasureStaffCrd at = from.Caret(measure, staff);
        StaffMeasureSymbolCrd crd;
        crd.SetDocument(at.document);
        crd.SetPage(at.page);
        crd.SetSystem(at.system);
        crd.SetMeasure(at.measure);
        crd.SetDocStaff(at.docStaff);
        crd.SetStaff(at.staff);
        crd.SetMeasureStaff(at.measureStaff);
        crd.SetStaffMeasureSymbol(symbol);
        // The same element class carries dynamics and staff texts; what sets them apart for the
        // paste is the list they are added to.
        list.Add(TrackedCreate<DinamicheElement>(kPasteClipboardTestTest, __LINE__, crd));
        // Only the first mark sets the origin that the paste counts from; later calls leave it
        // alone. A test must reset clip beforehand, or the origin of an earlier copy stays, and
        // should add the mark of the first measure and staff first.
        if (!clip.document) {
            clip.document = from.Doc();
            clip.firstMeasure = at.measure;
            clip.firstDocStaff = at.docStaff;
        }
    }

    // The document's bytes once the window has drawn what the test built
    // (drawing files the symbols in the window's sheet).
    std::vector<uint8_t> Snapshot(OpenScore& score) {
        // SaveBytes takes no score, so the wanted window has to be made current first. After a
        // Paste into the same score the tests call SaveBytes directly, because Paste has made that
        // window current.
        score.window->MakeCurrent();
        score.window->Redraw();
        return SaveBytes();
    }

    // Runs the paste on the window of the target score, with clip as it stands. position is the
    // horizontal place of the caret in its measure, in the same units as the x given to Quarter.
    PasteResult Paste(OpenScore& into, int measure, int staff, int32_t position, int16_t voice = 1,
                      bool allVoices = true) {
        into.window->MakeCurrent();
        MeasureStaffCrd caret = into.Caret(measure, staff);
        PasteRequest request;
        request.source = clip;
        // The request holds only the address of the caret, a local that lives until this function
        // returns.
        request.caret = &caret;
        request.caretPosition = position;
        // The point for page texts, which have no measure to hang on: the test of marks and texts
        // finds its pasted text at exactly 300, 200.
        request.x = 300;
        request.y = 200;
        // The voice decides only when allVoices is false; then every symbol goes into it, as the
        // voice filter test shows.
        request.voice = voice;
        request.allVoices = allVoices;
        return PasteAsOneStep(into.Port(), into.window.get(), request);
    }

    // source is opened for each test; other stays null until a test needs a second document.
    std::unique_ptr<OpenScore> source;
    std::unique_ptr<OpenScore> other;
    PasteSource clip;
};

// The base case: a chord and a rest go from measure 0 to the empty measure 1 of the same document.
TEST_F(PasteClipboardTest, ChordsAndRestsArePastedAtTheCaretAndUndoRedoGiveTheBytesBack) {
    OpenScore& s = *source;
    VoiceSymbol* chord = s.Quarter(0, 100, 3);
    RestSpec restSpec;
    restSpec.x = 400;
    VoiceSymbol* rest = AsVoiceSymbol(s.score->Rest(s.Port(), s.At(0), restSpec));
    Copy(s, {chord, rest});
    // Taken after the copy and right before the paste, so the comparison after Undo covers the
    // paste alone.
    const std::vector<uint8_t> before = Snapshot(s);

    ASSERT_EQ(Paste(s, 1, 0, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> pasted = s.Symbols(1, 0);
    ASSERT_EQ(pasted.size(), 2u);
    ASSERT_NE(AsChord(pasted[0]), nullptr);
    EXPECT_NE(pasted[0], chord);
    EXPECT_EQ(FirstNoteInPasteClipboardTest(pasted[0])->GetStep(), 3);
    // The chord's symbol must hang on the target measure as well as the chord in the target voice;
    // a clone still tied to the source measure would fail here.
    EXPECT_EQ(MeasureMeasureSymbolRel::GetMeasure(
                  AsMeasureSymbol(ChordSymbolChordRel::GetChordSymbol(AsChord(pasted[0])))),
              s.At(1));
    ASSERT_NE(dynamic_cast<Pause*>(pasted[1]), nullptr);
    // The rest has to stay to the right of the chord, as at 100 and 400 in the source. Rests and
    // chords keep their place differently, so the rest's offset is compared with the placement of
    // the stem.
    EXPECT_GT(dynamic_cast<Pause*>(pasted[1])->GetOffset().h,
              StemOfInPasteClipboardTest(pasted[0])->GetPlacement().x);
    EXPECT_EQ(s.Symbols(0, 0).size(), 2u) << "the source stays";
    EXPECT_TRUE(ClipboardHoldsContent()) << "the same music can be pasted again";

    // Saved before Undo, as Redo has to bring back these very bytes and not just an equal-looking
    // measure.
    const std::vector<uint8_t> after = SaveBytes();
    s.window->Undo();
    EXPECT_EQ(SaveBytes(), before);
    s.window->Redo();
    EXPECT_EQ(SaveBytes(), after);
}

// Source and target place are alike (measure 0, staff 0, the start of the measure), so the events
// of copy and original can be compared value by value, beats included.
TEST_F(PasteClipboardTest, MusicPastedIntoAnotherDocumentTakesItsGlyphsThereAndPlaysTheSame) {
    OpenScore& s = *source;
    VoiceSymbol* chord = s.Quarter(0, 100, 4);
    Note* note = FirstNoteInPasteClipboardTest(chord);
    DocStaff* staff = s.score->DocStaffAt(0);
    SoundEventUpkeep::AttachNoteEvents(
        note, s.At(0), {1, 0}, {2, 0},
        {staff, staff->GetVoiceSlot(1), SoundingPitch(s.Port(), note), false, false});
    // A velocity of 90 differs from the 64 that notes of unknown velocity get, so a paste that
    // lost the value would show. The cast relies on the first event of the note being its NoteOn.
    static_cast<NoteOn*>(*Children<GenericNoteSoundEventRel>(note).begin())->SetVelocity(90);
    Copy(s, {chord});
    other = std::make_unique<OpenScore>();

    ASSERT_EQ(Paste(*other, 0, 0, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> pasted = other->Symbols(0, 0);
    ASSERT_EQ(pasted.size(), 1u);
    Note* copy = FirstNoteInPasteClipboardTest(pasted[0]);
    FontSymbol* head = copy->GetHead();
    ASSERT_NE(head, nullptr);
    // The head must be the very glyph object that the target document lists under that name; the
    // next check makes sure that it is not the one of the source document.
    EXPECT_EQ(DocumentFontSymbolRel::Find(other->Doc(), std::string(head->GetName()).c_str()), head);
    EXPECT_NE(DocumentFontSymbolRel::Find(s.Doc(), std::string(head->GetName()).c_str()), head);
    // Same place, same pitch, same velocity: the copy sounds as the source does.
    EXPECT_EQ(EventsOf(copy), EventsOf(note));
}

// Pastes the same four eighths into two empty measures, to show that the second paste does not
// hang its stems on the beam made by the first.
TEST_F(PasteClipboardTest, ABeamedGroupKeepsOneBeamAndTwoPastesMakeTwoIndependentBeams) {
    OpenScore& s = *source;
    std::vector<VoiceSymbol*> eighths;
    std::vector<BeamSymbol*> stems;
    for (int i = 0; i < 4; ++i) {
        eighths.push_back(s.Quarter(0, 100 + 200 * i, 5, 8));
        stems.push_back(StemOfInPasteClipboardTest(eighths.back()));
    }
    s.score->BeamOver(s.Port(), stems, {});
    Copy(s, eighths);

    ASSERT_EQ(Paste(s, 1, 0, 0), PasteResult::Pasted);
    ASSERT_EQ(Paste(s, 2, 0, 0), PasteResult::Pasted);
    Beam* beams[2] = {nullptr, nullptr};
    for (int m = 1; m <= 2; ++m) {
        std::vector<VoiceSymbol*> pasted = s.Symbols(m, 0);
        ASSERT_EQ(pasted.size(), 4u);
        // The beam is taken from the first stem; the loop below then compares its markers with all
        // four stems, which proves at once that the stems share one beam and that no marker is
        // missing or out of order.
        Beam* beam = BeamBeamMarkerRel::GetBeam(MarkerOf(StemOfInPasteClipboardTest(pasted[0])));
        ASSERT_NE(beam, nullptr);
        std::vector<BeamMarker*> markers;
        for (BeamMarker* marker : Children<BeamBeamMarkerRel>(beam))
            markers.push_back(marker);
        ASSERT_EQ(markers.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(markers[i], MarkerOf(StemOfInPasteClipboardTest(pasted[i])))
                << "markers in the order of their stems";
        beams[m - 1] = beam;
    }
    // The two pasted beams must differ from each other, and the first also from the beam of the
    // source, which a shallow copy would have shared.
    EXPECT_NE(beams[0], beams[1]);
    EXPECT_NE(beams[0], BeamBeamMarkerRel::GetBeam(MarkerOf(StemOfInPasteClipboardTest(eighths[0]))));
}

// Measure 0 holds four quarters, at 100 to 700, and is full in 4/4. The caret at 900 stands behind
// them all, so neither pasted quarter fits and both move on to measure 1 in their order.
TEST_F(PasteClipboardTest, SymbolsThatOverfillTheLastPlaceGoOnToTheNextMeasure) {
    OpenScore& s = *source;
    std::vector<VoiceSymbol*> copied = {s.Quarter(2, 100, 2), s.Quarter(2, 400, 3)};
    for (int i = 0; i < 4; ++i)
        s.Quarter(0, 100 + 200 * i, 6);
    Copy(s, copied);

    ASSERT_EQ(Paste(s, 0, 0, 900), PasteResult::Pasted);
    EXPECT_EQ(s.Symbols(0, 0).size(), 4u);
    std::vector<VoiceSymbol*> next = s.Symbols(1, 0);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(FirstNoteInPasteClipboardTest(next[0])->GetStep(), 2);
    EXPECT_EQ(FirstNoteInPasteClipboardTest(next[1])->GetStep(), 3);
}

// Three quarters leave one beat free in measure 0, room for two of the four eighths. The paste
// thus gives 3 + 2 = 5 symbols in measure 0 and 2 in measure 1, and the copied beam has to become
// two, since its stems now stand in two measures.
TEST_F(PasteClipboardTest, AnOverflowSplitsABeamedGroupIntoOneBeamPerMeasure) {
    OpenScore& s = *source;
    std::vector<VoiceSymbol*> eighths;
    std::vector<BeamSymbol*> stems;
    for (int i = 0; i < 4; ++i) {
        eighths.push_back(s.Quarter(2, 100 + 200 * i, 5, 8));
        stems.push_back(StemOfInPasteClipboardTest(eighths.back()));
    }
    s.score->BeamOver(s.Port(), stems, {});
    for (int i = 0; i < 3; ++i)
        s.Quarter(0, 100 + 200 * i, 6);
    Copy(s, eighths);

    ASSERT_EQ(Paste(s, 0, 0, 900), PasteResult::Pasted);
    std::vector<VoiceSymbol*> first = s.Symbols(0, 0);
    std::vector<VoiceSymbol*> next = s.Symbols(1, 0);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(next.size(), 2u);
    // In measure 0 the indices 0 to 2 are the old quarters; 3 and 4 are the pasted eighths.
    Beam* before = BeamBeamMarkerRel::GetBeam(MarkerOf(StemOfInPasteClipboardTest(first[3])));
    Beam* after = BeamBeamMarkerRel::GetBeam(MarkerOf(StemOfInPasteClipboardTest(next[0])));
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(before, after);
    EXPECT_EQ(BeamBeamMarkerRel::GetBeam(MarkerOf(StemOfInPasteClipboardTest(first[4]))), before);
    EXPECT_EQ(BeamBeamMarkerRel::GetBeam(MarkerOf(StemOfInPasteClipboardTest(next[1]))), after);
}

// The same full measure as in the overflow test, but with the caret at 300, among the quarters at
// 100 to 700. Here music follows the caret, so the pasted notes cannot simply go on to the next
// measure and the paste is refused.
TEST_F(PasteClipboardTest, ARefusedPasteLeavesTheDocumentByteForByteAndNothingToUndo) {
    OpenScore& s = *source;
    std::vector<VoiceSymbol*> copied = {s.Quarter(2, 100, 2), s.Quarter(2, 400, 3)};
    s.score->Dynamics(s.Port(), s.At(2), 0, 3, 100, 500);
    for (int i = 0; i < 4; ++i)
        s.Quarter(0, 100 + 200 * i, 6);
    Copy(s, copied);
    const std::vector<uint8_t> before = Snapshot(s);

    EXPECT_EQ(Paste(s, 0, 0, 300), PasteResult::MeasureFull);
    EXPECT_EQ(SaveBytes(), before);
    // A refusal must not leave an empty edit step behind, as the user would then undo nothing; the
    // clipboard keeps its content for another try.
    EXPECT_FALSE(s.window->CanUndo());
    EXPECT_FALSE(s.window->CanRedo());
    EXPECT_TRUE(ClipboardHoldsContent());
}

// Four pastes build on each other in one document, so their order matters: the pair in measure 0
// and the notes in measure 1 are used again by the later steps.
TEST_F(PasteClipboardTest, ACopiedTieJoinsTheNewNotesOrTheNextNoteAtItsHeight) {
    OpenScore& s = *source;
    VoiceSymbol* a = s.Quarter(2, 100, 4);
    VoiceSymbol* b = s.Quarter(2, 400, 4);
    TieInPasteClipboardTest(FirstNoteInPasteClipboardTest(a), FirstNoteInPasteClipboardTest(b));
    // Both ends copied: the tie joins the two new notes.
    Copy(s, {a, b});
    ASSERT_EQ(Paste(s, 0, 0, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> whole = s.Symbols(0, 0);
    ASSERT_EQ(whole.size(), 2u);
    TieValue* tie = TieAt(FirstNoteInPasteClipboardTest(whole[0]), true);
    ASSERT_NE(tie, nullptr);
    EXPECT_EQ(tie->LastNote(), FirstNoteInPasteClipboardTest(whole[1]));
    // The new notes must have a tie of their own; the source pair keeps its old one.
    EXPECT_NE(tie, TieAt(FirstNoteInPasteClipboardTest(a), true));

    // Only its first note copied: the tie reaches the next note of that
    // height on the staff.
    VoiceSymbol* later = s.Quarter(1, 700, 4);
    Copy(s, {a});
    ASSERT_EQ(Paste(s, 1, 0, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> part = s.Symbols(1, 0);
    ASSERT_EQ(part.size(), 2u);
    TieValue* reaching = TieAt(FirstNoteInPasteClipboardTest(part[0]), true);
    ASSERT_NE(reaching, nullptr);
    EXPECT_EQ(reaching->LastNote(), FirstNoteInPasteClipboardTest(later));

    // A tie never passes over a note of its height: pasted between the two
    // tied notes, the new note meets the second one, which a tie ends
    // already, and stays untied.
    Copy(s, {a});
    // One unit to the right of the first note's stem puts the caret just behind that note and
    // before the second.
    ASSERT_EQ(Paste(s, 0, 0, StemOfInPasteClipboardTest(whole[0])->GetPlacement().x + 1),
              PasteResult::Pasted);
    std::vector<VoiceSymbol*> three = s.Symbols(0, 0);
    ASSERT_EQ(three.size(), 3u);
    // The old pair is still at both ends, so three[1] is the new note and the pointers in whole
    // are still good for the checks below.
    EXPECT_EQ(three[0], whole[0]);
    EXPECT_EQ(three[2], whole[1]);
    EXPECT_EQ(TieAt(FirstNoteInPasteClipboardTest(three[1]), true), nullptr);
    EXPECT_EQ(TieAt(FirstNoteInPasteClipboardTest(three[1]), false), nullptr);
    EXPECT_EQ(TieAt(FirstNoteInPasteClipboardTest(whole[1]), false), tie);
    EXPECT_EQ(TieAt(FirstNoteInPasteClipboardTest(part[0]), false), nullptr)
        << "no tie over the note between";

    // Only its last note copied: no tie.
    Copy(s, {b});
    // Staff 1 is empty, so the single symbol found there is the pasted one; neither end of a tie
    // may hang on it.
    ASSERT_EQ(Paste(s, 1, 1, 0), PasteResult::Pasted);
    ASSERT_EQ(s.Symbols(1, 1).size(), 1u);
    EXPECT_EQ(TieAt(FirstNoteInPasteClipboardTest(s.Symbols(1, 1)[0]), true), nullptr);
    EXPECT_EQ(TieAt(FirstNoteInPasteClipboardTest(s.Symbols(1, 1)[0]), false), nullptr);
}

// A rebuilt tie joins the playback events of its two notes, so that they
// sound as one note: the pasted pair, or the pasted note and the note it reaches.
TEST_F(PasteClipboardTest, ARebuiltTieJoinsTheEventsOfItsTwoNotes) {
    // Static because the timeline entry is a lambda without captures, which can only reach static
    // data. It outlives the test body, so it is emptied before use.
    static std::vector<std::pair<GenericNote*, GenericNote*>> joined;
    joined.clear();
    // The other entries stay empty; only the joining of tied notes is recorded.
    PlaybackUpkeep::Timeline timeline{};
    timeline.joinTiedNoteEvents = [](GenericNote* first, GenericNote* last) {
        joined.emplace_back(first, last);
    };
    PlaybackUpkeep::Install(timeline);
    OpenScore& s = *source;
    VoiceSymbol* a = s.Quarter(2, 100, 4);
    VoiceSymbol* b = s.Quarter(2, 400, 4);
    TieInPasteClipboardTest(FirstNoteInPasteClipboardTest(a), FirstNoteInPasteClipboardTest(b));
    Copy(s, {a, b});
    ASSERT_EQ(Paste(s, 0, 0, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> whole = s.Symbols(0, 0);
    ASSERT_EQ(whole.size(), 2u);
    using Pair = std::pair<GenericNote*, GenericNote*>;
    // Exactly one call is expected, with the earlier note first; a second call for the same tie
    // would fail as well.
    EXPECT_EQ(joined, (std::vector<Pair>{{FirstNoteInPasteClipboardTest(whole[0]),
                                          FirstNoteInPasteClipboardTest(whole[1])}}));
    // Drops the pair of the first paste, so that the next comparison sees only what the second
    // paste joins.
    joined.clear();
    VoiceSymbol* later = s.Quarter(1, 700, 4);
    Copy(s, {a});
    ASSERT_EQ(Paste(s, 1, 0, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> part = s.Symbols(1, 0);
    ASSERT_EQ(part.size(), 2u);
    EXPECT_EQ(joined, (std::vector<Pair>{
                          {FirstNoteInPasteClipboardTest(part[0]), FirstNoteInPasteClipboardTest(later)}}));
    // Takes the recording function out of the shared timeline again, so that later tests do not
    // run into it.
    PlaybackUpkeep::Install({});
}

// Two of the three symbols under a tuplet are copied. The paste needs a new tuplet with two marks,
// each pointing to its own new symbol and to the new measure.
TEST_F(PasteClipboardTest, ATupletCopiedInPartHasOneMarkPerPastedSymbolWithItsSymbolAndMeasure) {
    OpenScore& s = *source;
    Irregular* tuplet = Irregular::Create(3, 2);
    std::vector<VoiceSymbol*> three;
    for (int i = 0; i < 3; ++i) {
        three.push_back(s.Quarter(2, 100 + 200 * i, 5, 8));
        // A mark knows its symbol and measure by pointer, besides being linked to the symbol and
        // the tuplet. All of these have to be renewed in a clone, or it would still point into the
        // source.
        auto* mark = new MarkIrreg(three.back(), s.At(2));
        VoiceSymbolAttributeRel::Link(three.back(), AsVoiceSymbolAttribute(mark));
        MarkIrregIrregRel::Link(tuplet, mark);
    }
    Copy(s, {three[0], three[1]});

    ASSERT_EQ(Paste(s, 0, 0, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> pasted = s.Symbols(0, 0);
    ASSERT_EQ(pasted.size(), 2u);
    Irregular* copy = nullptr;
    int marks = 0;
    for (VoiceSymbol* symbol : pasted)
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute)) {
                ++marks;
                EXPECT_EQ(mark->GetVoiceSymbol(), symbol);
                EXPECT_EQ(mark->GetMeasure(), s.At(0));
                // The first mark found gives the tuplet that the following marks are compared
                // with, so both pasted symbols have to share one.
                if (!copy) copy = MarkIrregIrregRel::GetIrregular(mark);
                EXPECT_EQ(MarkIrregIrregRel::GetIrregular(mark), copy);
            }
    // Two and not three: the symbol that was left out of the copy must not leave a mark without a
    // symbol.
    EXPECT_EQ(marks, 2);
    EXPECT_NE(copy, tuplet);
}

// The chord stands on staff 1 at step 4 and is pasted on staff 2, where the same step would sound
// differently.
TEST_F(PasteClipboardTest, ANoteCopiedUnderTheTrebleClefKeepsItsPitchUnderTheBassClef) {
    OpenScore& s = *source;
    VoiceSymbol* chord = s.Quarter(0, 100, 4, 4, 1);
    Copy(s, {chord});
    ASSERT_EQ(Paste(s, 1, 2, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> pasted = s.Symbols(1, 2);
    ASSERT_EQ(pasted.size(), 1u);
    const uint8_t bass = ClafKinds::KindOfPaletteName("_ChiaveFa_");
    // The step itself has to change. What stays equal is step plus clef offset, so the new step is
    // 4 plus the treble offset minus the bass offset.
    EXPECT_NE(FirstNoteInPasteClipboardTest(pasted[0])->GetStep(), 4);
    EXPECT_EQ(FirstNoteInPasteClipboardTest(pasted[0])->GetStep() + ClafKinds::StepOffset(bass),
              4 + ClafKinds::StepOffset(ClafKinds::kTreble));
}

// A cut keeps velocities in a list of their own. Only the first of the two notes is entered there,
// with 101, so the second shows what the paste does without an entry.
TEST_F(PasteClipboardTest, CutNotesGiveTheirKeptVelocitiesAndUnknownOnesSixtyFour) {
    OpenScore& s = *source;
    ChordSpec spec;
    spec.x = 100;
    spec.steps = {2, 4};
    VoiceSymbol* chord = ScoreBuilder::ChordOf(s.score->Chord(s.Port(), s.At(0), spec));
    Copy(s, {chord});
    // Set after Copy, which starts clip afresh; it marks the music as cut and not copied.
    clip.pendingCut = true;
    std::vector<GenericNote*> notes;
    for (GenericNote* note : Children<ChordNoteRel>(AsChord(chord)))
        notes.push_back(note);
    ClipboardLists::Instance().velocities.Add(
        TrackedCreate<VelocityElem>(kPasteClipboardTestTest, __LINE__, notes[0], int16_t(101)));
    // The cut took the chord out of its voice.
    Manager().BeginEdit();
    // The chord leaves its voice but is not deleted, so the clipboard element still points to a
    // living object that the paste can clone.
    VoiceVoiceSymbolRel::Unlink(chord);
    // Ending an edit step is what the clipboard listens to, and an edit of the source would make
    // the paste answer Invalid. The switch is on only around EndEdit, so that later edits are
    // heard again.
    ClipboardLists::Instance().KeepDuringPaste(true);
    Manager().EndEdit();
    ClipboardLists::Instance().KeepDuringPaste(false);

    ASSERT_EQ(Paste(s, 1, 0, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> pasted = s.Symbols(1, 0);
    ASSERT_EQ(pasted.size(), 1u);
    std::vector<int16_t> velocities;
    for (GenericNote* note : Children<ChordNoteRel>(AsChord(pasted[0]))) {
        NoteOn* on = NoteOnOf(note);
        ASSERT_NE(on, nullptr);
        velocities.push_back(on->GetVelocity());
    }
    // The order is that of the notes in the chord: 101 from the list for the first, 64 for the one
    // without an entry.
    EXPECT_EQ(velocities, (std::vector<int16_t>{101, 64}));
}

// One of each kind is copied from measure 0, staff 0, and pasted at measure 1, staff 1 of another
// document: one measure on and one staff down.
TEST_F(PasteClipboardTest, MarksAndTextsArePastedOnTheMappedStavesAndPages) {
    OpenScore& s = *source;
    ClipboardLists& lists = ClipboardLists::Instance();
    // Copy is not used here, so clip is reset by hand; the first CopyMark then finds no document
    // in it and sets the origin.
    clip = PasteSource{};
    // Over the staff, clear of its lines: the paste keeps its height.
    s.score->Dynamics(s.Port(), s.At(0), 0, 3, 100, -2500);
    // Starts with the first symbol of the measure staff and then moves to the dynamics mark among
    // them, as other symbols may stand there too.
    StaffMeasureSymbol* dynamic =
        *Children<MeasureStaffMeasStaffSymRel>(s.score->MeasureStaffAt(s.At(0), 0)).begin();
    for (StaffMeasureSymbol* symbol :
         Children<MeasureStaffMeasStaffSymRel>(s.score->MeasureStaffAt(s.At(0), 0)))
        if (dynamic_cast<Dinamiche*>(symbol)) dynamic = symbol;
    CopyMark(lists.dynamics, s, 0, 0, dynamic);
    auto* staffText = new MeasureStaffText(
        new GenericText(DocumentFontRel::AcquireFont(s.Port(), s.Doc(), "Courier New", 240, 0), "dolce"), 600,
        900);
    MeasureStaffMeasStaffSymRel::InsertOrdered(s.score->MeasureStaffAt(s.At(0), 0), staffText);
    CopyMark(lists.staffTexts, s, 0, 0, staffText);
    PageText* text =
        s.score->Text(s.Port(), s.score->PageAt(0), "Allegro", "Times New Roman", 120, 0, 100, 100);
    lists.pageTexts.Add(TrackedCreate<PageTextElement>(kPasteClipboardTestTest, __LINE__, text));
    // All four control points hang on one measure staff, so the pasted slur must have all four
    // anchors on the target measure staff.
    Slur* slur = s.score->SlurIn(s.At(0), 0, {{100, 0}, {300, -500}, {600, -500}, {900, 0}}, 20);
    lists.slurs.Add(TrackedCreate<SlurElement>(kPasteClipboardTestTest, __LINE__,
                                               SpannerRecord<Slur>{slur, s.Caret(0, 0)}));
    auto* hairpin = new Hairpin(0, 100, 0, 800, 100);
    auto* hairpinMark = new MarkHairpin();
    MeasureStaffMeasStaffSymRel::Link(s.score->MeasureStaffAt(s.At(0), 0), hairpinMark);
    HairpinMarkHairpinRel::Link(hairpin, hairpinMark);
    lists.hairpins.Add(TrackedCreate<HairpinElement>(kPasteClipboardTestTest, __LINE__,
                                                     SpannerRecord<Hairpin>{hairpin, s.Caret(0, 0)}));
    other = std::make_unique<OpenScore>();
    // Also makes the second window current, though the copied objects belong to the first.
    const std::vector<uint8_t> before = Snapshot(*other);

    // Every mark is found again on a single measure staff of the target, so the counts below also
    // show that nothing was pasted twice.
    ASSERT_EQ(Paste(*other, 1, 1, 250), PasteResult::Pasted);
    int dynamics = 0, slurMarks = 0, hairpinMarks = 0, staffTexts = 0;
    for (StaffMeasureSymbol* symbol :
         Children<MeasureStaffMeasStaffSymRel>(other->score->MeasureStaffAt(other->At(1), 1))) {
        if (auto* pasted = dynamic_cast<Dinamiche*>(symbol)) {
            ++dynamics;
            Point offset{0, 0};
            pasted->GetOffset(offset);
            EXPECT_EQ(offset.h, 250) << "a single dynamic stands at the caret";
            EXPECT_EQ(offset.v, -2500);
        }
        if (auto* pasted = dynamic_cast<MeasureStaffText*>(symbol)) {
            ++staffTexts;
            EXPECT_EQ(pasted->GetText(), "dolce");
            EXPECT_NE(pasted->GetFont(), staffText->GetFont()) << "the font of the target document";
            Point offset{0, 0};
            pasted->GetOffset(offset);
            // As with the dynamic, the horizontal place comes from the caret (600 becomes 250)
            // while the height stays at 900.
            EXPECT_EQ(offset.h, 250);
            EXPECT_EQ(offset.v, 900);
        }
        if (auto* mark = dynamic_cast<MarkSlur*>(symbol)) {
            ++slurMarks;
            Slur* copy = SlurMarkSlurRel::GetSlur(mark);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(copy->GetAnchor(k), other->score->MeasureStaffAt(other->At(1), 1));
        }
        if (auto* mark = dynamic_cast<MarkHairpin*>(symbol)) {
            ++hairpinMarks;
            // The mark must lead to a new hairpin, not to the one of the source document.
            EXPECT_NE(HairpinMarkHairpinRel::GetHairpin(mark), hairpin);
        }
    }
    EXPECT_EQ(dynamics, 1);
    EXPECT_EQ(slurMarks, 1);
    EXPECT_EQ(hairpinMarks, 1);
    EXPECT_EQ(staffTexts, 1);
    int texts = 0;
    for (PageText* pasted : Children<PagePageTextRel>(other->score->PageAt(0))) {
        ++texts;
        EXPECT_EQ(pasted->GetText(), "Allegro");
        Point at{0, 0};
        pasted->GetPosition(at);
        // The source text stood at 100, 100; the copy stands at the x and y of the request.
        EXPECT_EQ(at.h, 300);
        EXPECT_EQ(at.v, 200);
    }
    EXPECT_EQ(texts, 1);
    other->window->Undo();
    // One Undo removes all five kinds together, so they were pasted in one edit step.
    EXPECT_EQ(SaveBytes(), before);
}

// The paste has to measure distances in measure numbers, because a multi-measure rest is one
// measure object that stands for several.
TEST_F(PasteClipboardTest, ASlursAnchorsAfterAMultiMeasureRestKeepTheirDistanceInMeasureNumbers) {
    OpenScore& s = *source;
    // Source: measure 1, a multi-measure rest for measures 2 to 4, measure 5.
    Measure* first = s.At(0);
    // Both measures are fetched before the rest replaces the one between them, while the indices
    // still follow the plain three-measure layout.
    Measure* fifth = s.At(2);
    ReplaceWithMultiMeasure(s.Port(), nullptr, s.Doc(), s.At(1), 3);
    // The numbers are only right after this: the rest for three measures at number 2 makes the
    // following measure number 5, which the next line checks before the test relies on it.
    RenumberMeasures(s.Doc());
    ASSERT_EQ(fifth->GetNumber(), 5);
    // A slur from measure 1 whose last two control points hang on measure 5.
    Slur* slur = s.score->SlurIn(first, 0, {{100, 0}, {300, -500}, {600, -500}, {900, 0}}, 20);
    MeasureStaff* end = s.score->MeasureStaffAt(fifth, 0);
    slur->SetAnchor(2, end);
    slur->SetAnchor(3, end);
    ClipboardLists& lists = ClipboardLists::Instance();
    // Only the slur is on the clipboard, so clip is filled by hand with the measure and staff that
    // its anchors are counted from.
    lists.slurs.Add(TrackedCreate<SlurElement>(kPasteClipboardTestTest, __LINE__,
                                               SpannerRecord<Slur>{slur, s.Caret(0, 0)}));
    clip = PasteSource{};
    clip.document = s.Doc();
    clip.firstMeasure = first;
    clip.firstDocStaff = s.score->DocStaffAt(0);
    // The far anchors land on measure 5, which the default three measures would not reach.
    other = std::make_unique<OpenScore>(6);

    ASSERT_EQ(Paste(*other, 0, 0, 0), PasteResult::Pasted);
    Slur* copy = nullptr;
    for (StaffMeasureSymbol* symbol :
         Children<MeasureStaffMeasStaffSymRel>(other->score->MeasureStaffAt(other->At(0), 0)))
        if (auto* mark = dynamic_cast<MarkSlur*>(symbol)) copy = SlurMarkSlurRel::GetSlur(mark);
    ASSERT_NE(copy, nullptr);
    // Four measures on, as in the source: measure 5 of the target.
    const std::vector<MeasureStaff*> expected = {
        other->score->MeasureStaffAt(other->At(0), 0), other->score->MeasureStaffAt(other->At(0), 0),
        other->score->MeasureStaffAt(other->At(4), 0), other->score->MeasureStaffAt(other->At(4), 0)};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(copy->GetAnchor(k), expected[size_t(k)]) << k;
}

// Runs the same edit twice, once with the lists tied to the source's pool and once without. The
// answer must be Invalid both times, so it may not depend on the clipboard having been told.
TEST_F(PasteClipboardTest, AfterTheSourceWasEditedThePasteSaysItCannotAndChangesNothing) {
    OpenScore& s = *source;
    VoiceSymbol* chord = s.Quarter(0, 100, 3);
    VoiceSymbol* kept = s.Quarter(0, 500, 4);
    struct Case {
        const char* name;
        bool listsHeard; // the clipboard heard the edit's step (the program's way)
    };
    for (const Case& c : {Case{"edit step heard", true}, Case{"edit unheard", false}}) {
        Copy(s, {chord, kept});
        // Undoes the tie that Copy has just made to the pool, so the deletion below passes the
        // lists by.
        if (!c.listsHeard) ClipboardLists::Instance().SetSource(nullptr);
        Manager().BeginEdit();
        DeleteNote(s.Port(), s.window->GetSheet(), s.Doc(), FirstNoteInPasteClipboardTest(chord), 1, true);
        Manager().EndEdit();
        // The deleted chord may not be touched again. The second round starts with the chord at
        // 500 in its place, and the new quarter at 700, added at the end of the loop, becomes
        // kept.
        chord = kept;
        // Taken after the deletion, so that only a change made by the paste can show.
        const std::vector<uint8_t> before = Snapshot(s);
        EXPECT_EQ(Paste(s, 1, 0, 0), PasteResult::Invalid) << c.name;
        EXPECT_EQ(SaveBytes(), before) << c.name;
        EXPECT_TRUE(s.Symbols(1, 0).empty()) << c.name;
        kept = s.Quarter(0, 700, 5);
    }
}

// The source notes stand in voice 1. With the filter on, the request names voice 2, and voice 1 of
// the target measure has to stay empty.
TEST_F(PasteClipboardTest, WithTheVoiceFilterEverySymbolGoesIntoTheChosenVoice) {
    OpenScore& s = *source;
    Copy(s, {s.Quarter(0, 100, 3), s.Quarter(0, 300, 4)});
    ASSERT_EQ(Paste(s, 1, 0, 0, 2, false), PasteResult::Pasted);
    EXPECT_TRUE(s.Symbols(1, 0, 1).empty());
    EXPECT_EQ(s.Symbols(1, 0, 2).size(), 2u);
}

// Measures 0, 1 and 2 pasted from measure 1 would land on 1, 2 and 3, but 2 is the last. The third
// note is dropped, and the paste still counts as Pasted.
TEST_F(PasteClipboardTest, CopiedMeasuresBeyondTheEndOfTheDocumentAreDropped) {
    OpenScore& s = *source;
    Copy(s, {s.Quarter(0, 100, 3), s.Quarter(1, 100, 4), s.Quarter(2, 100, 5)});
    ASSERT_EQ(Paste(s, 1, 1, 0), PasteResult::Pasted);
    EXPECT_EQ(s.Symbols(1, 1).size(), 1u);
    EXPECT_EQ(s.Symbols(2, 1).size(), 1u);
}

// The lists do hold a symbol here; the missing document in clip alone makes the answer Nothing,
// which differs from the Invalid of an edited source.
TEST_F(PasteClipboardTest, NothingIsPastedWithoutASourceDocument) {
    Copy(*source, {source->Quarter(0, 100, 3)});
    clip.document = nullptr;
    const std::vector<uint8_t> before = Snapshot(*source);
    EXPECT_EQ(Paste(*source, 1, 0, 0), PasteResult::Nothing);
    EXPECT_EQ(SaveBytes(), before);
}

TEST_F(PasteClipboardTest, AGraceChordIsPastedAsAGraceChordWithoutCountingAgainstTheMeter) {
    OpenScore& s = *source;
    ChordSpec grace;
    grace.x = 50;
    grace.value = 8;
    grace.grace = true;
    VoiceSymbol* small = ScoreBuilder::ChordOf(s.score->Chord(s.Port(), s.At(0), grace));
    // Fills measure 1 to its four beats, so a chord that counted would be refused with
    // MeasureFull, as in the test of the refused paste.
    for (int i = 0; i < 4; ++i)
        s.Quarter(1, 100 + 200 * i, 6);
    Copy(s, {small});

    ASSERT_EQ(Paste(s, 1, 0, 0), PasteResult::Pasted);
    std::vector<VoiceSymbol*> pasted = s.Symbols(1, 0);
    // The four quarters and the grace chord, which stands first because the caret at 0 is to the
    // left of the quarter at 100.
    ASSERT_EQ(pasted.size(), 5u);
    EXPECT_NE(dynamic_cast<GraceChord*>(pasted[0]), nullptr);
    // The note has to be of the grace class as well, not only the chord around it.
    EXPECT_NE(dynamic_cast<Grace*>(FirstNoteInPasteClipboardTest(pasted[0])), nullptr);
    EXPECT_FALSE(ClipboardLists::Instance().graceVoices.IsNotEmpty());
}
