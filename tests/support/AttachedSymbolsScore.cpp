#include "support/AttachedSymbolsScore.h"

#include "edit/SymbolAtPoint.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/MarkRoom.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/StemDirection.h"
#include "edit/structure/StaffGroups.h"
#include "edit/structure/TempoAndMeterInForce.h"
#include "edit/structure/VerseRoom.h"
#include "midi/TimelineCheck.h"
#include "model/graphics/Linea.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkOttava.h"
#include "model/marks/MarkPedale.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Ottava.h"
#include "model/marks/Pedale.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/TempoMarks.h"
#include "support/TieLinks.h"
#include "tools/insert/LyricInsertion.h"

#include <vector>

namespace {

using namespace attached_score;

// Four systems on the first page, two on the last, each of two measures.
constexpr int kFirstPageSystems = 4;
constexpr int kLastPageSystems = 2;
constexpr int kAttachedScoreMeasures = 2;
constexpr int kAttachedScoreMeasureCount = (kFirstPageSystems + kLastPageSystems) * kAttachedScoreMeasures;
constexpr int16_t kBeats = 3;
constexpr int16_t kQuarterUnit = 4;
constexpr uint8_t kQuarter = 4;
constexpr uint8_t kEighth = 8;
constexpr uint8_t kHalf = 2;
constexpr uint8_t kBassClef = 2;
constexpr uint8_t kDown = 0;
constexpr uint8_t kUp = 1;
// Dynamics kinds (DynamicsKinds).
constexpr int kPiano = 4;
constexpr int kMezzoForte = 6;
constexpr int kForte = 7;
// Heights, thousandths of the line space below the top line.
constexpr int32_t kBelowTheStaff = 6500;
constexpr int32_t kAboveTheStaff = -2200;
constexpr int32_t kUnderTheVerse = 7500;
// The half opening of the hairpin, thousandths of the line space.
constexpr int32_t kHalfOpening = 500;
// The hairpin starts this far right of the last dynamics mark it follows.
constexpr int32_t kAfterTheMark = 150;
// Page tops: the first page's first system under the title, and the step
// from one system's top to the next one's.
constexpr int32_t kUnderTheTitle = 1200;
constexpr int32_t kSystemStep = 4000;
// The gap between the piano's staves, page units, as "Préférences" sets it:
// room for the dynamics between the lower voice's stems and the lower staff.
constexpr int16_t kPianoGap = 490;
constexpr int32_t kLyricFontSize = 120;
constexpr int32_t kTextFontSize = 189;
constexpr int32_t kSlurThickness = 10;
// Places of quarters and eighths in a measure, thousandths of its usable width.
constexpr int32_t kFirstPlace = 100;
constexpr int32_t kQuarterStep = 300;
constexpr int32_t kEighthStep = 150;
constexpr int32_t kClefChangePlace = 550;

class AttachedScoreWriter {
public:
    AttachedScoreWriter(ScoreBuilder& score, GraphicPort* port) : _score(score), _port(port) {}

    void Write() {
        Signatures();
        Violin();
        Treble();
        Bass();
        Tempi();
        Texts();
        Layout();
        Document* document = _score.GetDocument();
        TimelineCheck::Rebuild(document);
        DynamicMarkVelocities::ForEachChord(document, {},
                                            [](Chords* chord, const DynamicMarkVelocities::InForce& in) {
                                                for (GenericNote* note : Children<ChordNoteRel>(chord))
                                                    PlaybackUpkeep::SetNoteVelocity(note, in.velocity);
                                            });
    }

private:
    Measure* At(int number) const {
        return _score.MeasuresOf((number - 1) / kAttachedScoreMeasures)
            .at((number - 1) % kAttachedScoreMeasures);
    }
    MeasureStaff* Cell(int number, int staff) const { return _score.MeasureStaffAt(At(number), staff); }
    Document* Doc() const { return _score.GetDocument(); }

    ChordSymbol* Chord(int number, int staff, int32_t x, uint8_t value, std::vector<int16_t> steps,
                       uint16_t voice = 1, uint8_t direction = kUp, bool grace = false) {
        ChordSpec spec;
        spec.docStaff = staff;
        spec.x = x;
        spec.value = value;
        spec.steps = std::move(steps);
        spec.voice = voice;
        spec.direction = direction;
        spec.grace = grace;
        return _score.Chord(_port, At(number), spec);
    }
    // Quarters through the measure, one per step, their stems turned as the
    // note tool turns them in a voice alone on its staff.
    std::vector<ChordSymbol*> Quarters(int number, int staff, const std::vector<int16_t>& steps) {
        std::vector<ChordSymbol*> chords;
        Voice* voice = _score.VoiceNumbered(At(number), staff, 1);
        for (size_t i = 0; i < steps.size(); ++i)
            chords.push_back(Chord(number, staff, kFirstPlace + int32_t(i) * kQuarterStep, kQuarter,
                                   {steps[i]}, 1, ChooseStemDirection(voice, kQuarter, steps[i])));
        return chords;
    }
    static Note* FirstNote(ChordSymbol* chord) {
        auto* symbol = static_cast<Chords*>(ScoreBuilder::ChordOf(chord));
        return dynamic_cast<Note*>(Children<ChordNoteRel>(symbol).Next());
    }
    // A syllable under the chord as the lyric tool puts it: two line spaces
    // below the staff's bottom line, in the font of the document's lyric
    // preferences.
    void Lyric(ChordSymbol* chord, const char* words) {
        VoiceSymbol* symbol = ScoreBuilder::ChordOf(chord);
        Voice* voice = VoiceVoiceSymbolRel::par(symbol);
        VoiceSymbolCrd crd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        FillMeasureStaffPath(crd, MeasureStaffVoiceRel::GetMeasureStaff(voice));
        crd.SetVoice(voice);
        crd.SetVoiceSymbol(symbol);
        auto* preferences = DocumentPreferencesRel::Get<LirichePref>(Doc());
        ZunaFont* font =
            preferences && preferences->GetFont()
                ? DocumentFontRel::AcquireLike(_port, Doc(), preferences->GetFont())
                : DocumentFontRel::AcquireFont(_port, Doc(), "Times New Roman", kLyricFontSize, 0);
        Staff* staff = crd.GetStaff();
        AddLyricToSymbol(_port, nullptr, staff->GetLineSpace(), crd, staff->GetBottom(), font, words);
    }
    template <class Mark, class Rel, class Symbol>
    void Span(Symbol* symbol, const std::vector<MeasureStaff*>& cells) {
        for (MeasureStaff* cell : cells) {
            auto* mark = new Mark();
            MeasureStaffMeasStaffSymRel::Link(cell, mark);
            Rel::Link(symbol, mark);
        }
    }

    // The score laid out as the program lays out what a user writes: the
    // piano's staves the double-staff gap of "Préférences" apart, the
    // systems spread down their pages (the first page's under its title), the
    // verses given their room below their staves, the dynamics marks moved
    // clear of their staves' ink, and the hairpin drawn beside the marks
    // under the piano's upper staff.
    void Layout() {
        const int16_t gap = gDoubleStaffSpacing;
        gDoubleStaffSpacing = kPianoGap;
        ResetDoubleStaffGaps(Doc());
        gDoubleStaffSpacing = gap;
        for (Page* page : Children<DocumentPageRel>(Doc())) {
            int32_t top = page == _score.PageAt(0) ? kUnderTheTitle : page->GetTopMargin();
            for (System* system : Children<PageSystemRel>(page)) {
                system->SetTop(top);
                top += kSystemStep;
            }
        }
        KeepGrownSystemsOnPages(_port, Doc());
        MarkRoom::ClearEveryMark(_port, Doc());
        HairpinAfterTheMarks();
    }

    // A crescendo from after the last dynamics mark under the piano's upper
    // staff in measure 1 to the middle of measure 2, at the marks' height,
    // opening by a line space.
    void HairpinAfterTheMarks() {
        Dinamiche* last = nullptr;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Cell(1, kTreble)))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol)) last = mark;
        Point at{kFirstPlace, kBelowTheStaff};
        if (last) last->GetOffset(at);
        Span<MarkHairpin, HairpinMarkHairpinRel>(
            new Hairpin(Hairpin::kCrescendo, at.h + kAfterTheMark, at.v, 500, at.v - kHalfOpening),
            {Cell(1, kTreble), Cell(2, kTreble)});
    }

    void Signatures() {
        for (int staff : {kViolin, kTreble, kBass}) {
            _score.Clef(_port, At(1), staff, staff == kBass ? kBassClef : ClafKinds::kTreble);
            _score.Time(_port, At(1), staff, kBeats, kQuarterUnit);
        }
    }

    void Violin() {
        const std::vector<ChordSymbol*> first = Quarters(1, kViolin, {3, 4, 5});
        Lyric(first[0], "la");
        Lyric(first[1], "li");
        Lyric(first[2], "lo");
        const std::vector<ChordSymbol*> second = Quarters(2, kViolin, {5, 6, 4});
        LinkTie(FirstNote(first[2]), FirstNote(second[0]));
        _score.SlurIn(At(2), kViolin, {{110, -600}, {300, -1400}, {500, -1400}, {700, -600}}, kSlurThickness);
        // "p dolce" under measure 2, which has no syllables to meet.
        _score.Dynamics(_port, At(2), kViolin, kPiano, kFirstPlace, kBelowTheStaff);
        Quarters(3, kViolin, {6, 5, 4});
        _score.Dynamics(_port, At(3), kViolin, kForte, kFirstPlace + kQuarterStep + kEighthStep,
                        kBelowTheStaff);
        auto* text = new MeasureStaffText(
            new GenericText(DocumentFontRel::AcquireFont(_port, Doc(), "Times New Roman", kLyricFontSize, 2),
                            "dolce"),
            kFirstPlace + kQuarterStep, kBelowTheStaff);
        MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(2, kViolin), text);
        // The overfull measure: four quarters in 3/4.
        Quarters(4, kViolin, {3, 4, 5, 6});
        Span<MarkOttava, OttavaMarkOttavaRel>(new Ottava(AcquireFontSymbol(_port, Doc(), "_8vaSu_"),
                                                         Ottava::kOttavaAlta, kFirstPlace, kAboveTheStaff,
                                                         800, kAboveTheStaff),
                                              {Cell(3, kViolin), Cell(4, kViolin)});
        MeasureStaffMeasStaffSymRel::InsertOrdered(
            Cell(4, kViolin), new Linea(kFirstPlace, kAboveTheStaff, 900, kAboveTheStaff,
                                        AcquireFontSymbol(_port, Doc(), Linea::kGlyphName), Linea::kPlain));
        for (int number = 5; number <= kAttachedScoreMeasureCount; ++number)
            Quarters(number, kViolin, {int16_t(2 + number % 5), 5, int16_t(3 + number % 4)});
        DocStaff* violin = _score.DocStaffAt(kViolin);
        violin->SetSolo(1);
        Doc()->SetSoloFlag(1);
    }

    // Two voices in the first measures: voice 1 up over voice 2 down, a
    // grace note before voice 1's second quarter, the dynamics under both.
    void Treble() {
        for (int number : {1, 2}) {
            Chord(number, kTreble, kFirstPlace, kQuarter, {9}, 1, kUp);
            if (number == 1)
                Chord(number, kTreble, kFirstPlace + kQuarterStep - kEighthStep / 2, kEighth, {11}, 1, kUp,
                      true);
            Chord(number, kTreble, kFirstPlace + kQuarterStep, number == 1 ? kQuarter : kHalf, {10}, 1, kUp);
            if (number == 1) Chord(number, kTreble, kFirstPlace + 2 * kQuarterStep, kQuarter, {8}, 1, kUp);
            for (int eighth = 0; eighth < 6; ++eighth)
                Chord(number, kTreble, kFirstPlace + eighth * kEighthStep, kEighth, {int16_t(3 + eighth % 2)},
                      2, kDown);
        }
        _score.Dynamics(_port, At(1), kTreble, kMezzoForte, kFirstPlace, kBelowTheStaff);
        _score.Dynamics(_port, At(1), kTreble, kPiano, kFirstPlace + 2 * kQuarterStep, kBelowTheStaff);
        ChordSpec chord;
        chord.docStaff = kTreble;
        chord.x = kFirstPlace;
        chord.steps = {3, 5, 7};
        _score.Chord(_port, At(3), chord);
        MeasureStaffMeasStaffSymRel::InsertOrdered(Cell(3, kTreble),
                                                   new Arpeggio(AcquireFontSymbol(_port, Doc(), "_Arpeggio_"),
                                                                kFirstPlace - 60, 0, kFirstPlace - 60, 4000));
        for (int number : {4, 5, 10, 11, 12})
            Quarters(number, kTreble, {7, 6, 5});
    }

    void Bass() {
        const std::vector<ChordSymbol*> first = Quarters(1, kBass, {3, 5, 7});
        Lyric(first[0], "do");
        Lyric(first[1], "re");
        Lyric(first[2], "mi");
        Lyric(Quarters(2, kBass, {6, 5, 4})[0], "fa");
        // The pedal line under the syllables.
        Span<MarkPedale, PedaleMarkPedaleRel>(new Pedale(kFirstPlace, kUnderTheVerse, 800, kUnderTheVerse),
                                              {Cell(1, kBass), Cell(2, kBass)});
        for (int number : {3, 11}) {
            Chord(number, kBass, kFirstPlace, kQuarter, {3});
            Chord(number, kBass, kFirstPlace + kQuarterStep, kQuarter, {5});
            MeasureStaffMeasStaffSymRel::NewMovingClaf(
                Cell(number, kBass),
                AcquireFontSymbol(_port, Doc(), ClafKinds::GlyphName(ClafKinds::kTreble)), ClafKinds::kTreble,
                0, 80, kClefChangePlace, ClafKinds::Y(ClafKinds::kTreble));
            Chord(number, kBass, kFirstPlace + 2 * kQuarterStep, kQuarter, {4});
        }
        for (int number : {4, 5, 10, 12})
            Quarters(number, kBass, {2, 4, 3});
    }

    void Tempi() {
        const struct {
            int measure;
            int16_t tempo;
            int16_t beat;
        } marks[] = {{1, 120, 1}, {2, 60, 1}, {3, 90, 3}};
        for (const auto& mark : marks)
            AttachTimeToMeasure(At(mark.measure),
                                AddTempoMark(_port, Doc(), At(mark.measure), mark.tempo, mark.beat));
    }

    void Texts() {
        constexpr int32_t kTitleX = 4000;
        constexpr int32_t kTitleY = -300;
        _score.Text(_port, _score.PageAt(0), "Esquisse", "Times New Roman", kTextFontSize, 1, kTitleX,
                    kTitleY);
        _score.Text(_port, _score.PageAt(1), "D.C. al Fine", "Times New Roman", kTextFontSize, 2, kTitleX,
                    9000);
    }

    ScoreBuilder& _score;
    GraphicPort* _port;
};

} // namespace

bool WriteAttachedSymbolsScore(const QString& path) {
    return WriteBuiltScore(path, [](ScoreBuilder& score, GraphicPort* port) {
        score.Pages({}).AllPreferences(port);
        score.Pages({kFirstPageSystems, kLastPageSystems});
        score.Staves(port).Measures(kAttachedScoreMeasures).IndentFirstSystems(port);
        AttachedScoreWriter(score, port).Write();
    });
}
