#include "support/AttachedSymbolsScore.h"

#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/structure/TempoAndMeterInForce.h"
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
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/OttavaMarkOttavaRel.h"
#include "model/structure/relations/PedaleMarkPedaleRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/Staff.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/TempoMarks.h"
#include "support/TieLinks.h"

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
// A lyric's first baseline below the staff's top line, page units.
constexpr int32_t kLyricBelowTheTop = 700;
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
    // Quarters through the measure, one per step.
    std::vector<ChordSymbol*> Quarters(int number, int staff, const std::vector<int16_t>& steps) {
        std::vector<ChordSymbol*> chords;
        for (size_t i = 0; i < steps.size(); ++i)
            chords.push_back(
                Chord(number, staff, kFirstPlace + int32_t(i) * kQuarterStep, kQuarter, {steps[i]}));
        return chords;
    }
    static Note* FirstNote(ChordSymbol* chord) {
        auto* symbol = static_cast<Chords*>(ScoreBuilder::ChordOf(chord));
        return dynamic_cast<Note*>(Children<ChordNoteRel>(symbol).Next());
    }
    void Lyric(ChordSymbol* chord, const char* words) {
        const int32_t top = FirstNote(chord)->FindStaff()->GetTop();
        auto* lyric = new Liriche(
            new GenericText(DocumentFontRel::AcquireFont(_port, Doc(), "Times New Roman", kLyricFontSize, 0),
                            words),
            0, top + kLyricBelowTheTop);
        VoiceSymbolAttributeRel::Link(ScoreBuilder::ChordOf(chord), lyric);
    }
    template <class Mark, class Rel, class Symbol>
    void Span(Symbol* symbol, const std::vector<MeasureStaff*>& cells) {
        for (MeasureStaff* cell : cells) {
            auto* mark = new Mark();
            MeasureStaffMeasStaffSymRel::Link(cell, mark);
            Rel::Link(symbol, mark);
        }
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
        _score.Dynamics(_port, At(1), kViolin, kForte, kFirstPlace, kBelowTheStaff);
        Quarters(3, kViolin, {6, 5, 4});
        _score.Dynamics(_port, At(3), kViolin, kPiano, kFirstPlace + kQuarterStep + kEighthStep,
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
                Chord(number, kTreble, kFirstPlace + eighth * kEighthStep, kEighth, {int16_t(2 + eighth % 3)},
                      2, kDown);
        }
        _score.Dynamics(_port, At(1), kTreble, kMezzoForte, kFirstPlace, kBelowTheStaff);
        _score.Dynamics(_port, At(1), kTreble, kPiano, kFirstPlace + 2 * kQuarterStep, kBelowTheStaff);
        Span<MarkHairpin, HairpinMarkHairpinRel>(
            new Hairpin(Hairpin::kCrescendo, kFirstPlace, kBelowTheStaff, 500, kBelowTheStaff),
            {Cell(1, kTreble), Cell(2, kTreble)});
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
        Span<MarkPedale, PedaleMarkPedaleRel>(new Pedale(kFirstPlace, kBelowTheStaff, 800, kBelowTheStaff),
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
