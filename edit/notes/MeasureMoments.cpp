#include "edit/notes/MeasureMoments.h"

#include "edit/notes/VoiceDuration.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/NoteValue.h"
#include "model/notes/Pause.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/LinkedChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/KindCast.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <set>
#include <utility>

namespace {

// Two starts closer than this (whole notes) are one moment: sums of
// triplets and dotted values carry rounding errors.
constexpr double kSameMomentWholes = 1e-7;

} // namespace

MeasureMoments::MeasureMoments(Measure* measure) {
    if (!measure) return;
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
            ReadVoice(measureStaff, voice);
    CentreWholeRestsPlayedAlone();
    FindTimes();
}

bool MeasureMoments::Same(double a, double b) {
    return std::fabs(a - b) <= kSameMomentWholes;
}

bool MeasureMoments::IsGraceChord(VoiceSymbol* symbol) {
    return KindCastUnless<GraceChord, Chords, Pause>(symbol) != nullptr;
}

void MeasureMoments::ReadVoice(MeasureStaff* measureStaff, Voice* voice) {
    const auto first = static_cast<std::ptrdiff_t>(_starts.size());
    double time = 0.0;
    for (VoiceSymbol* symbol : LinkedChildrenOf<VoiceVoiceSymbolRel>(voice)) {
        Start start;
        start.symbol = symbol;
        start.measureStaff = measureStaff;
        start.voice = voice;
        start.time = time;
        start.grace = IsGraceChord(symbol);
        if (auto* rest = KindCastUnless<Pause, Chords>(symbol))
            start.centred = rest->GetValueCode() == NoteValue::kWhole;
        if (!start.grace) time += SymbolDuration(symbol);
        _starts.push_back(start);
    }
    // A whole rest fills its measure only alone in its voice. Among chords
    // and rests of its own voice it stands at its moment, in the order they
    // play: in the middle it would stand left of chords that play before it.
    const auto voiceStarts = _starts.begin() + first;
    if (std::count_if(voiceStarts, _starts.end(), [](const Start& start) { return !start.grace; }) > 1)
        for (auto start = voiceStarts; start != _starts.end(); ++start)
            start->centred = false;
}

// A whole rest stays in the middle only while no other voice of its staff
// plays: in the middle it would stand among the other voice's notes.
void MeasureMoments::CentreWholeRestsPlayedAlone() {
    std::set<std::pair<MeasureStaff*, Voice*>> playing;
    for (const Start& start : _starts)
        if (KindCast<Chords>(start.symbol)) playing.insert({start.measureStaff, start.voice});
    for (Start& start : _starts) {
        if (!start.centred) continue;
        start.centred = std::none_of(playing.begin(), playing.end(), [&](const auto& each) {
            return each.first == start.measureStaff && each.second != start.voice;
        });
    }
}

void MeasureMoments::FindTimes() {
    std::vector<double> times;
    for (const Start& start : _starts)
        if (!start.grace && !start.centred) times.push_back(start.time);
    std::sort(times.begin(), times.end());
    for (double time : times)
        if (_times.empty() || time - _times.back() > kSameMomentWholes) _times.push_back(time);
    for (Start& start : _starts)
        if (!start.grace && !start.centred)
            start.moment =
                size_t(std::lower_bound(_times.begin(), _times.end(), start.time - kSameMomentWholes) -
                       _times.begin());
}
