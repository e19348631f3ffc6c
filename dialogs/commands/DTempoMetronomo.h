#pragma once

#include "dialogs/commands/MeasureRangeFields.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Tempo": the tempo of a stretch of the score from a beat of one measure to
// a beat of another, either one metronome value (typed, or set with the
// upright track bar that shows 300 at its top and 0 at its bottom) or a
// gradual change from a start value to an end value. Typing in, or entering,
// the metronome field chooses "Métronome:", the two other values choose
// "Accelerando-rallentando:". Values outside 1 .. 300 and beats outside
// their own measure's beats are corrected with a beep; choosing the last
// measure puts the end beat on its last beat. Each opening starts from
// metronome 100, start and end 60, the first beat of the first measure of the
// selection and the last beat of its last measure; without a selection, from
// the first measure up to the measure before the next tempo mark.
class DTempoMetronomo : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 173;
    static constexpr int kFromBeatField = 1018;
    static constexpr int kToBeatField = 1021;
    static constexpr int kMetronomeField = 1015;
    static constexpr int kStartField = 1016;
    static constexpr int kEndField = 1017;
    static constexpr int kSlider = 1032;
    static constexpr int kMetronome = 1019;
    static constexpr int kTempoChange = 1020;
    static constexpr int16_t kFormMetronome = 1;
    static constexpr int16_t kFormChange = 2;
    static constexpr int kMinTempo = 1;
    static constexpr int kMaxTempo = 300;
    // The track bar's ticks stand this many positions apart.
    static constexpr int kTickSpacing = 20;

    explicit DTempoMetronomo(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    Document* _document;
    MeasureRangeFields _range;
    int16_t _fromBeat = 1;
    int16_t _toBeat = 1;
    int16_t _metronome = 100;
    int16_t _startValue = 60;
    int16_t _endValue = 60;
    int16_t _form = kFormMetronome;

private:
    void ChooseForm(int16_t form);
    // The beats of the measure of that number (at least 1).
    int BeatsOf(int16_t number) const;
    void OnMeasuresChanged();
    void OnMetronomeChanged();
    void OnSliderMoved();
    int16_t _shownToMeasure = 0;
};
