#pragma once

#include <array>
#include <cstdint>
#include <functional>

class Document;
class QLabel;
class QLineEdit;
class QString;
class QToolButton;
class QWidget;

// The transport palette ("Audio"): the play, stop, record and metronome
// buttons under their labels "lect", "stop", "enr" and "métro", and the
// record range between them: start measure and beat ("début enr."), end
// measure and beat ("fin enr."), each an edit box of digits with its arrows.
// The buttons call their handlers directly (the commands of the main toolbar
// own their ids). Every change of the range is handed to the recording
// (RecordRange), which reads it bounded by the document it writes into.
//
// The range is checked as the user types (the lower bounds, and a start
// beat not after the end beat within one measure), and in full when a box
// loses the focus or an arrow is released: the start measure within the
// document's first and last numbers, the end not before the start (it may lie
// after the last measure: step entry adds pages up to it; real-time recording
// ends with the score), beats within their measure's meter. Every value the
// checks correct or refuse is said in the status bar with the reason; a start
// measure after the document's last is refused (the box gets its former value
// back). It is filled from the first document it meets; a refresh (each
// playback start) holds the start to the document's first measure but never
// moves it back from after the last (kept from a longer score): the record
// command then refuses that start instead of recording over the last measure.
class TransportBar {
public:
    enum Box { kStartMeasure, kStartBeat, kEndMeasure, kEndBeat, kBoxCount };
    // Why a check changed a value.
    enum class Correction {
        None,
        BelowFirstMeasure,      // the start before the document's first measure
        StartPastLastMeasure,   // the start after its last measure: refused
        StartAfterEnd,          // the start measure after the end measure
        EndBeforeStart,         // the end measure before the start measure
        BeatBelowOne,           // a beat below 1
        BeatPastMeter,          // a beat past its measure's meter
        StartBeatAfterEndBeat,  // within one measure
        EndBeatBeforeStartBeat, // within one measure
    };
    struct Range {
        int16_t startMeasure = 1;
        int16_t startBeat = 1;
        int16_t endMeasure = 1;
        int16_t endBeat = 1;
    };
    // What the checks hold the range to.
    struct Bounds {
        int32_t first = 1;                     // the document's first measure number
        int32_t last = 1;                      // its last measure number
        std::function<int32_t(int32_t)> beats; // beats of the measure with a number
    };
    static constexpr int kHighestMeasure = 9999;
    static constexpr int kHighestBeat = 100;

    struct Handlers {
        std::function<void()> play;
        std::function<void()> stop;
        std::function<void()> record; // none: the record button stays disabled
    };
    // Builds the controls on the palette at their places.
    TransportBar(QWidget* palette, Handlers handlers);
    ~TransportBar();
    TransportBar(const TransportBar&) = delete;
    TransportBar& operator=(const TransportBar&) = delete;

    // The main frame's bar, null while none exists.
    static TransportBar* Instance();

    // Fills the range from the document the first time, holds it to the
    // document, shows the metronome setting and writes the four boxes.
    void Refresh(Document* document);
    void PressPlayButton();
    void ReleaseButtons();
    Range GetRange() const { return _range; }

    // Reads the box as a number into the range, corrects it against the
    // current score window's document and writes the correction back; nothing
    // happens without a current score window.
    void Validate(Box box, bool final);
    // One step of a box's arrows (+1 or -1), then the full check.
    void Step(Box box, int direction);

    QLineEdit* Edit(Box box) const { return _edits[size_t(box)]; }
    QToolButton* PlayButton() const { return _play; }
    QToolButton* StopButton() const { return _stop; }
    QToolButton* RecordButton() const { return _record; }
    QToolButton* MetronomeButton() const { return _metronome; }

    // The checks on values alone: corrects the box's value in the range and
    // says why (a refused start measure is left for the caller to undo).
    static Correction Check(Box box, Range& range, const Bounds& bounds, bool final);
    // The status bar's sentence for a correction of a box from `typed` to
    // `kept`; `limit` is the bound that the reason names.
    static QString CorrectionText(Box box, Correction correction, int typed, int kept, int limit);
    static Bounds BoundsOf(Document* document);

private:
    void BuildLabels(QWidget* palette);
    void BuildButtons(QWidget* palette);
    void BuildRangeBoxes(QWidget* palette);
    void BuildSeparators(QWidget* palette);
    void Write(Box box);
    void Publish() const;
    void SayCorrection(const QString& text) const;
    void ShowMetronome();

    Handlers _handlers;
    Range _range;
    // The start measure that the last full check of its box accepted.
    int16_t _acceptedStart = 1;
    bool _filled = false;
    std::array<QLineEdit*, kBoxCount> _edits{};
    QToolButton* _play = nullptr;
    QToolButton* _stop = nullptr;
    QToolButton* _record = nullptr;
    QToolButton* _metronome = nullptr;
};
