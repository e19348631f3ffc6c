#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Measure;
class MeasureStaff;
class Voice;
class VoiceSymbol;

// The moments of a measure, as a musician reads them: the times at which a
// voice of any of its staves starts a chord or rest, in time order, one
// moment however many staves and voices start something then. Times are
// whole notes from the measure's start, each symbol starting where the
// durations of the symbols before it in its voice end (tuplets and dots
// counted). Grace chords take no time and start no moment: they lead to the
// symbol after them. A whole rest alone in its voice stands in the middle of
// its measure and starts no moment, unless another voice of its staff plays
// in the measure: then it stands at the measure's first moment, as any rest
// of that moment does, clear of the other voice's notes. A whole rest among
// other chords or rests of its voice starts its moment as they do. Two
// starts closer than the rounding that sums of triplets and dotted values
// carry are one moment.
//
// The layout (MeasureSpacing) places the measure's symbols by these moments,
// and the marks laid out with them (VoiceRespacing) are carried among them:
// both read the measure through this one reading.
class MeasureMoments {
public:
    static constexpr size_t kNoMoment = SIZE_MAX;

    // A chord, grace chord or rest of a voice of the measure.
    struct Start {
        VoiceSymbol* symbol = nullptr;
        MeasureStaff* measureStaff = nullptr;
        Voice* voice = nullptr;
        double time = 0.0; // whole notes from the measure's start
        bool grace = false;
        bool centred = false; // a whole rest standing in the middle of the measure
        size_t moment = kNoMoment;

        // Whether the symbol stands at its moment's place.
        bool AtMoment() const { return moment != kNoMoment; }
    };

    explicit MeasureMoments(Measure* measure);

    // The moments' times, in order.
    const std::vector<double>& Times() const { return _times; }
    // Every chord, grace chord and rest: staff by staff, voice by voice, each
    // voice's in its order.
    const std::vector<Start>& Starts() const { return _starts; }

    // Whether two times are one moment.
    static bool Same(double a, double b);
    static bool IsGraceChord(VoiceSymbol* symbol);

private:
    void ReadVoice(MeasureStaff* measureStaff, Voice* voice);
    void CentreWholeRestsPlayedAlone();
    void FindTimes();

    std::vector<double> _times;
    std::vector<Start> _starts;
};
