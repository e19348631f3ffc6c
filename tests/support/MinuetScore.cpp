#include "support/MinuetScore.h"

#include "edit/notes/VoiceRespacing.h"
#include "model/notes/BeamSymbol.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/ClafKinds.h"
#include "model/notes/Note.h"
#include "model/notes/Stem.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "support/ScoreBuilder.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace {

// The two hands, one string of notes per measure. A note is its letter, '#'
// when sharpened, its octave (middle C is C4) and its value: 'h' half, 'q'
// quarter, 'e' eighth, a '.' after it for a dot. Notes struck together are
// joined by '+'. The F of the key signature is written F# as it sounds; the
// other sharps print their sign, the first time in their measure.
const char* const kRightHand[MinuetScore::kMeasures] = {
    // First half.
    "D5q G4e A4e B4e C5e", "D5q G4q G4q", "E5q C5e D5e E5e F#5e", "G5q G4q G4q",  //
    "C5q D5e C5e B4e A4e", "B4q C5e B4e A4e G4e", "F#4q G4e A4e B4e G4e", "A4h.", //
    "D5q G4e A4e B4e C5e", "D5q G4q G4q", "E5q C5e D5e E5e F#5e", "G5q G4q G4q",  //
    "C5q D5e C5e B4e A4e", "B4q C5e B4e A4e G4e", "A4q B4e A4e G4e F#4e", "G4h.", //
    // Second half.
    "B5q G5e A5e B5e G5e", "A5q D5e E5e F#5e D5e", "G5q E5e F#5e G5e D5e", "C#5q B4e C#5e A4q", //
    "A4e B4e C#5e D5e E5e F#5e", "G5q F#5q E5q", "F#5q A4q C#5q", "D5h.",                       //
    "D5q G4e F#4e G4q", "E5q G4e F#4e G4q", "D5q C5q B4q", "A4e G4e F#4e G4e A4q",              //
    "D4e E4e F#4e G4e A4e B4e", "C5q B4q A4q", "B4e D5e G4q F#4q", "G4h.",                      //
};

const char* const kLeftHand[MinuetScore::kMeasures] = {
    // First half.
    "G3+B3+D4h A3q", "B3h.", "C4h.", "B3h.",                 //
    "A3h.", "G3h.", "D4q B3q G3q", "D4q D3e C4e B3e A3e",    //
    "B3h A3q", "G3q B3q G3q", "C4h.", "B3q C4e B3e A3e G3e", //
    "A3h F#3q", "G3h B3q", "C4q D4q D3q", "G3h G2q",         //
    // Second half.
    "G3h.", "F#3h.", "E3h G3q", "A3h A2q",                 //
    "A3h.", "B3q D4q C#4q", "D4q F#3q A3q", "D4q D3q C4q", //
    "B3h.", "C4h.", "B3q A3q G3q", "D4h F#3q",             //
    "E3h G3q", "C4q D4q D3q", "G3h D3q", "G3h G2q",        //
};

} // namespace

const char* MinuetScore::HandText(int docStaff, int measure) {
    return (docStaff == kTreble ? kRightHand : kLeftHand)[measure];
}

namespace {

// The diatonic number of a note (C0 is 0, each octave 7 more) at the bottom
// line of the treble and of the bass staff (E4, G2), whose staff step is 1.
constexpr int kTrebleBottomLine = 4 * 7 + 2;
constexpr int kBassBottomLine = 2 * 7 + 4;
constexpr int16_t kMiddleLine = 5;
constexpr uint8_t kBassClef = 2;
// Dynamics kinds (DynamicsKinds).
constexpr int kPiano = 4;
constexpr int kMezzoForte = 6;
constexpr int kForte = 7;

struct Event {
    std::vector<int16_t> steps;
    std::vector<int16_t> sharps;   // steps that print a sharp
    std::vector<int16_t> sounding; // steps that sound sharp, by the key or by their sign
    uint8_t value = 4;
    int16_t dots = 0;
    double onset = 0; // in whole notes from the measure's start
};

std::vector<Event> ParseMeasure(const std::string& text, int bottomLine) {
    std::vector<Event> events;
    std::istringstream words(text);
    std::string word;
    double onset = 0;
    std::vector<int> sharpened; // diatonic numbers already given a sign in the measure
    while (words >> word) {
        Event event;
        size_t i = 0;
        for (;;) {
            const int letter = (word[i] - 'C' + 7) % 7;
            ++i;
            const bool sharp = word[i] == '#';
            if (sharp) ++i;
            const int octave = word[i++] - '0';
            const int diatonic = octave * 7 + letter;
            const auto step = static_cast<int16_t>(diatonic - bottomLine + 1);
            event.steps.push_back(step);
            const bool inKey = letter == 3; // F
            if (sharp) event.sounding.push_back(step);
            if (sharp && !inKey &&
                std::find(sharpened.begin(), sharpened.end(), diatonic) == sharpened.end()) {
                event.sharps.push_back(step);
                sharpened.push_back(diatonic);
            }
            if (word[i] != '+') break;
            ++i;
        }
        const char value = word[i++];
        event.value = value == 'h' ? 2 : value == 'q' ? 4 : 8;
        if (i < word.size() && word[i] == '.') event.dots = 1;
        event.onset = onset;
        const double length = (1.0 / event.value) * (event.dots ? 1.5 : 1.0);
        onset += length;
        events.push_back(event);
    }
    return events;
}

// Gives the notes on the steps the sharp they sound with, as note entry
// stores the alteration that the key or the sign gives a note.
void SoundSharp(ChordSymbol* chordSymbol, const std::vector<int16_t>& steps) {
    constexpr uint8_t kSharpCode = 1;
    for (Chords* chord : Children<ChordSymbolChordRel>(chordSymbol))
        for (GenericNote* generic : Children<ChordNoteRel>(chord))
            if (auto* note = dynamic_cast<Note*>(generic);
                note && std::find(steps.begin(), steps.end(), note->GetStep()) != steps.end())
                note->SetAccidentalCode(kSharpCode);
}

// Stems down when the note farthest from the middle line lies above it (or
// as far above as below).
uint8_t DirectionFor(const std::vector<int16_t>& steps) {
    const int16_t high = *std::max_element(steps.begin(), steps.end());
    const int16_t low = *std::min_element(steps.begin(), steps.end());
    return high - kMiddleLine >= kMiddleLine - low ? Stem::kDown : Stem::kUp;
}

// A run of eighths in a measure: its chords, their (single) notes' steps and
// the stem direction they share.
struct RunInMinuetScore {
    Measure* measure;
    int docStaff;
    std::vector<ChordSymbol*> chords;
    std::vector<int16_t> steps;
    uint8_t direction;
};

// The y of a slur point (thousandths of the line space below the top line):
// `gap` page units below (negative: above) the centre of a head on the step.
int32_t NearHead(int16_t step, int32_t gap) {
    constexpr int32_t kBottomLine = 4 * ScoreBuilder::kLineSpace;
    constexpr int32_t kHalfSpace = ScoreBuilder::kLineSpace / 2;
    constexpr int32_t kThousandthsPerUnit = 1000 / ScoreBuilder::kLineSpace;
    return (kBottomLine - (step - 1) * kHalfSpace + gap) * kThousandthsPerUnit;
}

// A slur over the run on the heads' side: under the heads of up stems, over
// those of down stems, its ends a little off the first and last heads and its
// inner points clear of every head between.
void SlurOver(ScoreBuilder& score, const RunInMinuetScore& run) {
    constexpr int32_t kEndGap = 170;
    constexpr int32_t kArch = 330;
    // The inner points stand at least a line space beyond the ends.
    constexpr int32_t kLeastRise = 1000;
    constexpr int32_t kThickness = 10;
    // A chord's place is its heads' left edge; the slur's ends keep to the heads' middles.
    constexpr int32_t kHeadShift = 25;
    const bool below = run.direction == Stem::kUp;
    const int32_t side = below ? 1 : -1;
    const int32_t first = run.chords.front()->FirstStem()->GetPlacement().x + kHeadShift;
    const int32_t last = run.chords.back()->FirstStem()->GetPlacement().x + kHeadShift;
    const int16_t outer = below ? *std::min_element(run.steps.begin(), run.steps.end())
                                : *std::max_element(run.steps.begin(), run.steps.end());
    const int32_t y0 = NearHead(run.steps.front(), side * kEndGap);
    const int32_t y3 = NearHead(run.steps.back(), side * kEndGap);
    const int32_t inner = NearHead(outer, side * kArch);
    auto beyond = [&](int32_t end) {
        return below ? std::max(inner, end + kLeastRise) : std::min(inner, end - kLeastRise);
    };
    const int32_t quarter = (last - first) / 4;
    score.SlurIn(run.measure, run.docStaff,
                 {{first, y0}, {first + quarter, beyond(y0)}, {last - quarter, beyond(y3)}, {last, y3}},
                 kThickness);
}

} // namespace

int MinuetScore::DynamicKindOf(int docStaff, int measure) {
    constexpr int kHalfOfTheMinuet = kMeasures / 2;
    // Written between the hands, the marks govern both.
    static_cast<void>(docStaff);
    return measure < kHalfOfTheMinuet ? kMezzoForte : measure < kHalfOfTheMinuet + 8 ? kForte : kPiano;
}

void MinuetScore::Build(ScoreBuilder& score, GraphicPort* port) {
    score.SystemWidth(kSystemWidth).Pages({}).AllPreferences(port);
    for (int page = 0; page < kPages; ++page)
        score.Pages({kSystemsPerPage});
    score.PianoStaves(port).Measures(kMeasuresPerSystem);
    Document* document = score.GetDocument();
    // The instrument's name on the first system only, as a piano piece prints it.
    constexpr int16_t kFirstSystemOnly = 2;
    constexpr int16_t kFirstPageOnly = 4;
    PagePref* layout = DocumentPreferencesRel::Get<PagePref>(document);
    layout->SetNamePlacement(kFirstSystemOnly);
    layout->SetNamePages(kFirstPageOnly);
    ApplyAllPreferences(document);

    // The systems spread down their pages, the first below the title.
    for (int page = 0; page < kPages; ++page)
        for (int i = 0; i < kSystemsPerPage; ++i)
            score.SystemAt(page, i)->SetTop((page == 0 ? kFirstTop : kSecondTop) + i * kSystemPitch);

    // The first measure of a system is wider by the clef and key signature
    // that open it (and the time signature of the first), so that its notes
    // have the room of the others.
    constexpr int32_t kClefAndKey = 550;
    constexpr int32_t kTimeSignature = 250;
    std::vector<Measure*> measures;
    for (size_t s = 0; s < score.Systems().size(); ++s) {
        const std::vector<Measure*>& row = score.MeasuresOf(static_cast<int>(s));
        if (row.empty()) continue;
        System* system = score.Systems()[s];
        const int32_t header = kClefAndKey + (s == 0 ? kTimeSignature : 0);
        const int32_t each = (system->GetWidth() - header) / kMeasuresPerSystem;
        int32_t left = system->GetLeft();
        for (size_t k = 0; k < row.size(); ++k) {
            const int32_t right =
                k + 1 == row.size() ? system->GetRight() : left + each + (k == 0 ? header : 0);
            row[k]->SetLeft(left);
            row[k]->SetRight(right);
            row[k]->SetNaturalWidth(right - left);
            left = right;
            measures.push_back(row[k]);
        }
        score.Clef(port, row.front(), kTreble, ClafKinds::kTreble);
        score.Clef(port, row.front(), kBass, kBassClef);
        score.Key(port, row.front(), kTreble, ClafKinds::kTreble, 1);
        score.Key(port, row.front(), kBass, kBassClef, 1);
    }
    // The first system's staves and measures start after the piano's name.
    score.IndentFirstSystems(port);
    score.Time(port, measures.front(), kTreble, 3, 4);
    score.Time(port, measures.front(), kBass, 3, 4);

    // Both halves repeated.
    constexpr int kHalf = kMeasures / 2;
    measures[kHalf - 1]->SetRightBarline(Measure::kRepeat);
    measures[kHalf]->SetLeftBarline(Measure::kRepeat);
    measures.back()->SetRightBarline(Measure::kRepeat);

    // The notes, spread by their onsets; the spacing by durations follows.
    _chords.assign(2, {});
    struct Hand {
        int docStaff;
        const char* const* measures;
        int bottomLine;
    } hands[] = {{kTreble, kRightHand, kTrebleBottomLine}, {kBass, kLeftHand, kBassBottomLine}};
    // The beamed groups: the chords of consecutive eighths in one beat.
    std::vector<std::vector<ChordSymbol*>> groups;
    std::vector<RunInMinuetScore> runs;
    constexpr int32_t kFirstX = 60;
    constexpr int32_t kSpread = 840;
    constexpr double kBar = 0.75;
    constexpr double kBeat = 0.25;
    for (const Hand& hand : hands)
        for (int m = 0; m < kMeasures; ++m) {
            const std::vector<Event> events = ParseMeasure(hand.measures[m], hand.bottomLine);
            _chords[hand.docStaff].emplace_back();
            size_t i = 0;
            while (i < events.size()) {
                // A run of eighths (slurred, its stems one way, beamed by the
                // beat), or the one longer note.
                size_t end = i + 1;
                if (events[i].value == 8)
                    while (end < events.size() && events[end].value == 8)
                        ++end;
                std::vector<int16_t> all;
                for (size_t k = i; k < end; ++k)
                    all.insert(all.end(), events[k].steps.begin(), events[k].steps.end());
                RunInMinuetScore run{measures[m], hand.docStaff, {}, {}, DirectionFor(all)};
                int beat = -1;
                for (size_t k = i; k < end; ++k) {
                    const Event& event = events[k];
                    ChordSpec spec;
                    spec.docStaff = hand.docStaff;
                    spec.x = kFirstX + static_cast<int32_t>(kSpread * event.onset / kBar);
                    spec.value = event.value;
                    spec.steps = event.steps;
                    spec.direction = run.direction;
                    ChordSymbol* chord = score.Chord(port, measures[m], spec);
                    if (event.dots) score.Dots(port, ScoreBuilder::ChordOf(chord), event.dots);
                    for (int16_t step : event.sharps)
                        score.Accidental(port, chord, step, "#d");
                    SoundSharp(chord, event.sounding);
                    _chords[hand.docStaff].back().push_back(chord);
                    run.chords.push_back(chord);
                    run.steps.push_back(event.steps.front());
                    const int inBeat = static_cast<int>(event.onset / kBeat);
                    if (event.value == 8 && inBeat == beat)
                        groups.back().push_back(chord);
                    else if (event.value == 8)
                        groups.push_back({chord});
                    beat = inBeat;
                }
                if (run.chords.size() > 1) runs.push_back(run);
                i = end;
            }
        }
    RespaceMeasureRange(document, port, nullptr, 1, 1, kMeasures);
    // A beam over a wide leap rises a line space at most.
    constexpr int32_t kSteepestBeam = ScoreBuilder::kLineSpace;
    for (const std::vector<ChordSymbol*>& group : groups) {
        if (group.size() < 2) continue;
        std::vector<BeamSymbol*> stems;
        for (ChordSymbol* chord : group)
            stems.push_back(chord->FirstStem());
        BeamSpec spec;
        spec.steepest = kSteepestBeam;
        score.BeamOver(port, stems, spec);
    }

    for (const RunInMinuetScore& run : runs)
        SlurOver(score, run);

    // Dynamics under the treble staff, between the hands, which they both
    // follow: mezzo forte at the start, forte at the second half, piano where
    // its opening figure comes back.
    constexpr int32_t kDynamicsY = 6500;
    score.Dynamics(port, measures[0], kTreble, kMezzoForte, 0, kDynamicsY);
    score.Dynamics(port, measures[kHalf], kTreble, kForte, 0, kDynamicsY);
    score.Dynamics(port, measures[kHalf + 8], kTreble, kPiano, 0, kDynamicsY);
    static_assert(kHalf == kMeasures / 2, "DynamicKindOf reads the same places");

    // The title centred over the first system, the source at its left and the composer at its right.
    Page* first = score.PageAt(0);
    constexpr const char* kFace = "Times New Roman";
    constexpr int8_t kBold = 1;
    constexpr int8_t kItalic = 2;
    constexpr int32_t kTitleSize = 400;
    constexpr int32_t kLineSize = 150;
    // Baselines below the page's top margin, the source line above the first system's measure numbers.
    constexpr int32_t kTitleY = 350;
    constexpr int32_t kLineY = 900;
    const char* title = "Menuet";
    score.Text(port, first, title, kFace, kTitleSize, kBold,
               (kSystemWidth - score.TextWidth(port, title, kFace, kTitleSize, kBold)) / 2, kTitleY);
    score.Text(port, first, "Notebook for Anna Magdalena Bach (1725), BWV Anh. 114", kFace, kLineSize,
               kItalic, 0, kLineY);
    const char* composer = "Christian Petzold (1677-1733)";
    score.Text(port, first, composer, kFace, kLineSize, 0,
               kSystemWidth - score.TextWidth(port, composer, kFace, kLineSize, 0), kLineY);
}
