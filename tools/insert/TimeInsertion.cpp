#include "tools/insert/TimeInsertion.h"

#include "display/WindowSheet.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/StructureDestruction.h"
#include "edit/structure/TempoAndMeterInForce.h"
#include "model/notes/Tempo.h"
#include "model/notes/Time.h"
#include "model/structure/coordinates/MeasureCrd.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ScoreSymbolSettings.h"
#include "model/structure/preferences/TimeMeasurePref.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/MeasureMeasureSymbolRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "platform/AssertFailed.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace TimeInsertion {
namespace {

constexpr const char* kTimeInsertionModule = "TimeInsertion";
constexpr int16_t kOnTheBeat = 0;
// The tempo that a stretch gives back when no mark was in force after it.
constexpr int16_t kUnmarkedTempo = 60;
constexpr int16_t kLastCustomNote = 8;

// The measures from the first to the last in score order; empty when the
// last comes before the first.
std::vector<Measure*> StretchInTimeInsertion(Document* document, Measure* first, Measure* last) {
    std::vector<Measure*> all = DocumentMeasures(document);
    auto from = std::find(all.begin(), all.end(), first);
    auto to = std::find(all.begin(), all.end(), last);
    if (from == all.end() || to == all.end() || to < from) return {};
    return std::vector<Measure*>(from, to + 1);
}

// Runs over every (measure, beat) of the stretch in order.
void ForEachBeat(const std::vector<Measure*>& stretch, int16_t fromBeat, int16_t toBeat,
                 const std::function<void(Measure*, int16_t)>& visit) {
    for (size_t i = 0; i < stretch.size(); ++i) {
        const int16_t begin = i == 0 ? fromBeat : int16_t(1);
        const int16_t end = i + 1 == stretch.size() ? toBeat : stretch[i]->GetBeats();
        for (int16_t beat = std::max<int16_t>(begin, 1); beat <= end; ++beat)
            visit(stretch[i], beat);
    }
}

// Whether a mark of the measure at that beat lies inside the stretch.
bool InStretch(const std::vector<Measure*>& stretch, Measure* measure, int16_t beat, int16_t fromBeat,
               int16_t toBeat) {
    if (measure == stretch.front() && beat < fromBeat) return false;
    if (measure == stretch.back() && beat > toBeat) return false;
    return true;
}

MeasureCrd CoordinateOfInTimeInsertion(Document* document, Measure* measure) {
    System* system = SystemMeasureRel::GetSystem(measure);
    return MeasureCrd(document, PageSystemRel::GetPage(system), system, measure);
}

// Puts the unlinked mark into its measure at its ordered place, attaches it
// to the tempo element of its beat and files it when it shows on the sheet's page.
void PlaceMark(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* measure, Time* mark) {
    const MeasureCrd coordinate = CoordinateOfInTimeInsertion(document, measure);
    MeasureMeasureSymbolRel::Insert(port, coordinate, mark);
    AttachTimeToMeasure(measure, mark);
    if (sheet && coordinate.GetPage() == sheet->GetPage()) sheet->Insert(coordinate.GetPage(), mark, true);
}

// Every tempo element of the stretch is let go once; the mark that held it forgets it.
void ClearTempoElementsInRange(const std::vector<Measure*>& stretch, int16_t fromBeat, int16_t toBeat) {
    ForEachBeat(stretch, fromBeat, toBeat, [](Measure* measure, int16_t beat) {
        Tempo* element = MeasureTimeElementRel::FindTempo(measure, beat, kOnTheBeat);
        if (!element) return;
        if (Time* mark = element->GetTime(); mark && mark->GetTempoElement() == element)
            mark->SetTempoElement(nullptr);
        MeasureTimeElementRel::Release(measure, element);
    });
}

// The marks inside the stretch go; those of its last measure after the end beat stay.
void RemoveTempoMarksInRange(GraphicPort* port, WindowSheet* sheet, Document* document,
                             const std::vector<Measure*>& stretch, int16_t fromBeat, int16_t toBeat) {
    for (Measure* measure : stretch) {
        std::vector<Time*> marks;
        for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
            if (auto* mark = dynamic_cast<Time*>(symbol))
                if (InStretch(stretch, measure, mark->GetBeat(), fromBeat, toBeat)) marks.push_back(mark);
        for (Time* mark : marks)
            DestroyMeasureSymbol(port, sheet, document, mark);
    }
}

// The mark that governs the stretch: the one in force when it already shows
// the tempo, else a new one at the first beat.
Time* PlaceStartTempoMark(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* first,
                          int16_t fromBeat, int16_t tempo, int16_t upperTempo, Time* inForce) {
    int16_t dots = 0, ratioLeft = 1, ratioRight = 1;
    TempoMarkDotsAndRatio(dots, ratioLeft, ratioRight);
    if (inForce &&
        TempoMarkMatches(inForce, tempo, upperTempo, TempoMarkNoteValue(first), dots, ratioLeft, ratioRight))
        return inForce;
    Time* mark = NewTempoMark(first, tempo, upperTempo, fromBeat);
    PlaceMark(port, sheet, document, first, mark);
    return mark;
}

// A copy of the saved tempo stands on the first beat after the stretch,
// unless a mark already stands there or the new mark already plays it.
void RestoreTempoAfterRange(GraphicPort* port, WindowSheet* sheet, Document* document, Measure* last,
                            int16_t toBeat, Time* saved, Time* governing) {
    Measure* measure = last;
    int16_t beat = int16_t(toBeat + 1);
    if (toBeat >= last->GetBeats()) {
        measure = MeasureAfter(document, last);
        beat = 1;
    }
    if (!measure || HasTempoMarkAtBeat(measure, beat)) return;
    if (TempoMarksMatch(saved, governing)) return;
    Time* copy = saved->Clone();
    copy->SetBeat(beat);
    PlaceMark(port, sheet, document, measure, copy);
}

// One tempo element per beat, the tempo moving from the start value by the
// difference over the count of beats at each beat. Each beat's value is
// worked out from its place in the stretch, not by adding a rounded step, so
// that a difference smaller than the count of beats still changes the tempo
// gradually instead of never. An element already there is reused, so that
// the mark holding it keeps a live element.
void BuildAccelerandoElements(const std::vector<Measure*>& stretch, int16_t fromBeat, int16_t toBeat,
                              int16_t startTempo, int16_t endTempo, Time* mark) {
    const int32_t beats = CountBeatsInRange(stretch, fromBeat, toBeat);
    if (beats <= 0) return;
    int32_t index = 0;
    ForEachBeat(stretch, fromBeat, toBeat, [&](Measure* measure, int16_t beat) {
        const int32_t value = startTempo + (endTempo - startTempo) * index++ / beats;
        Tempo* element = MeasureTimeElementRel::FindTempo(measure, beat, kOnTheBeat);
        if (!element) element = MeasureTimeElementRel::AcquireTempo(measure, beat, kOnTheBeat);
        // The mark's own element plays the mark, whose tempo is the start value.
        if (element->GetTime() != mark) {
            element->SetTempo(int16_t(value));
            element->SetTime(mark);
        }
    });
}

// The tempo in force after the stretch before the command, kept apart from
// the marks that the command removes.
Time* SaveTempoAfter(Document* document, Measure* last, int16_t toBeat) {
    if (Time* inForce = FindTimeInForce(document, last, int16_t(toBeat + 1))) return inForce->Clone();
    return NewTempoMark(last, kUnmarkedTempo, kUnmarkedTempo, 1);
}

} // namespace

void InsertMeasureTime(GraphicPort* port, WindowSheet* sheet, Document* document, int16_t fromNumber,
                       int16_t toNumber, int16_t fromBeat, int16_t toBeat, int16_t tempo, int16_t kind,
                       int16_t startTempo, int16_t endTempo) {
    Measure* first = FindMeasureByNumber(document, fromNumber);
    Measure* last = FindMeasureByNumber(document, toNumber);
    Check(first && last, "(Measure*)measFrom && (Measure*)measTo", kTimeInsertionModule, __LINE__);
    Check(SystemMeasureRel::GetSystem(first) && SystemMeasureRel::GetSystem(last),
          "(System*)sysFrom && (System*)sysTo", kTimeInsertionModule, __LINE__);
    const std::vector<Measure*> stretch = StretchInTimeInsertion(document, first, last);
    // A stretch that ends before it starts changes nothing.
    if (stretch.empty() || CountBeatsInRange(stretch, fromBeat, toBeat) <= 0) return;
    const bool change = kind == kTempoChange;
    const int16_t lower = change ? startTempo : tempo;
    const int16_t upper = change ? endTempo : tempo;

    ClearTempoElementsInRange(stretch, fromBeat, toBeat);
    Time* inForce = FindTimeInForce(document, first, fromBeat);
    Time* saved = SaveTempoAfter(document, last, toBeat);
    RemoveTempoMarksInRange(port, sheet, document, stretch, fromBeat, toBeat);
    Time* governing = PlaceStartTempoMark(port, sheet, document, first, fromBeat, lower, upper, inForce);
    RestoreTempoAfterRange(port, sheet, document, last, toBeat, saved, governing);
    if (change && startTempo != endTempo)
        BuildAccelerandoElements(stretch, fromBeat, toBeat, startTempo, endTempo, governing);
    delete saved;
}

Time* FindTimeAtBeat(Measure* measure, int16_t beat) {
    for (MeasureSymbol* symbol : Children<MeasureMeasureSymbolRel>(measure))
        if (auto* mark = dynamic_cast<Time*>(symbol); mark && mark->GetBeat() == beat) return mark;
    return nullptr;
}

bool HasTempoMarkAtBeat(Measure* measure, int16_t beat) {
    return FindTimeAtBeat(measure, beat) != nullptr;
}

uint8_t TempoMarkNoteValue(Measure* measure) {
    if (gScoreSymbols.metronomeReference != kReferenceFromMeter) {
        const int16_t note = gScoreSymbols.metronomeReferenceNote;
        return note >= 1 && note <= kLastCustomNote ? uint8_t(note - 1) : 0;
    }
    switch (measure->GetBeatUnit()) {
    case 2:
        return 2;
    case 8:
        return 4;
    case 16:
        return 5;
    case 32:
        return 6;
    case 64:
        return 7;
    case 128:
        return 8;
    default:
        return Time::kQuarter;
    }
}

void TempoMarkDotsAndRatio(int16_t& dots, int16_t& ratioLeft, int16_t& ratioRight) {
    dots = 0;
    ratioLeft = ratioRight = 1;
    if (gScoreSymbols.metronomeReference == kReferenceFromMeter) return;
    dots = TimeMeasurePref::DotCountOf(gScoreSymbols.metronomeReferenceDots);
    ratioLeft = int16_t(std::max<int32_t>(1, gScoreSymbols.metronomeTupletNumerator));
    ratioRight = int16_t(std::max<int32_t>(1, gScoreSymbols.metronomeTupletDenominator));
}

Time* NewTempoMark(Measure* measure, int16_t tempo, int16_t upperTempo, int16_t beat) {
    int16_t dots = 0, ratioLeft = 1, ratioRight = 1;
    TempoMarkDotsAndRatio(dots, ratioLeft, ratioRight);
    ZunaFont* digits = gScoreSymbols.metronomeDigitFont;
    ZunaFont* notes = gScoreSymbols.metronomeNoteFont;
    if (digits) DocumentFontRel::AddReference(digits);
    if (notes) DocumentFontRel::AddReference(notes);
    return new Time(Time::Values{digits, notes, tempo, upperTempo, beat, TempoMarkNoteValue(measure), dots,
                                 ratioLeft, ratioRight, 0, 0});
}

int32_t CountBeatsInRange(const std::vector<Measure*>& stretch, int16_t fromBeat, int16_t toBeat) {
    if (stretch.empty()) return 0;
    if (stretch.size() == 1) return toBeat - fromBeat + 1;
    int32_t beats = stretch.front()->GetBeats() - fromBeat + 1 + toBeat;
    for (size_t i = 1; i + 1 < stretch.size(); ++i)
        beats += stretch[i]->GetBeats();
    return beats;
}

} // namespace TimeInsertion
