#pragma once

#include "midi/ImportMeasureMap.h"
#include "midi/RecordRange.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DocStaff;
class Document;
class GraphicPort;
class Measure;
class MeasureStaff;
class Page;
class SequencerInput;
class VoiceSymbol;
class WinMidiPort;
class WindowSheet;
struct PortInputEntry;
struct TranscribedSymbol;

// Step-time entry: the musician chooses a value in the note palette, holds
// the keys of a chord and lets them go; when the last held key is released,
// the chord is written at the entry position with that value and the
// position moves on by it (a rest item writes a rest whatever keys were
// pressed). A value longer than what is left of its measure is written whole
// (the measure then holds more than its meter), unless the record range ends
// inside the measure: the value then ends with the range, and the music kept
// after the range keeps its place. A full measure, of the beats it plays
// (PlayedBeats), moves entry to the next one, which is emptied in
// its part of the range only when the first symbol is entered into it;
// nothing more is written past the end of the record range. When entry
// stops, rests fill the measure it stopped in up to the end of its part of
// the range. All of it runs on the main
// thread: the input thread only queues the messages, the idle pass hands one
// per call to Poll.
class StepInput {
public:
    using InputOpener =
        std::function<bool(int device, std::function<void(uint32_t message, int32_t time)> callback)>;
    // The note palette's chosen item; the shell's palette by default.
    using ItemSource = std::function<int16_t()>;
    // Shows the page that entry writes on, once entry has moved to it;
    // pagesAdded when entry has just added it at the end of the score. The
    // program installs the window's page turn.
    using PageFollower = std::function<void(Page* page, bool pagesAdded)>;

    StepInput();
    ~StepInput();
    StepInput(const StepInput&) = delete;
    StepInput& operator=(const StepInput&) = delete;

    static void SetInputOpener(InputOpener opener);
    static void SetItemSource(ItemSource source);
    static void SetPageFollower(PageFollower follower);

    void SetPort(Document* document, WinMidiPort* port);
    // The same refusals as real-time recording (ZunaInput::Refusal values).
    int Start(MeasureStaff* caretCell, GraphicPort* port, WindowSheet* sheet);
    // Handles at most one queued message; true when something was written.
    bool Poll(GraphicPort* port, WindowSheet* sheet);
    bool WrongChannel() const { return _wrongChannel; }
    bool Ended() const { return _ended; }
    // Keys were played and dropped because entry had passed the end of the
    // record range; true once for each such entry (the caller says so).
    bool TakeDroppedAfterEnd();
    // Fills the measure entry stopped in with rests, beams what was entered
    // (automatic beaming on) and closes the input.
    void Finish(GraphicPort* port, WindowSheet* sheet);

    // Clock units of a value code at 480 a quarter (a 128th counts 15).
    static int32_t TicksOfValue(int value);

private:
    struct HeldKey {
        uint8_t key;
        uint8_t velocity;
        bool ended;
    };

    void HandleMessage(const PortInputEntry& entry, GraphicPort* port, WindowSheet* sheet);
    bool EnterPending(GraphicPort* port, WindowSheet* sheet);
    // Every held key let go: the chord they make is written.
    void ReleaseHeldKeys(GraphicPort* port, WindowSheet* sheet);
    // A value that would reach past the end of a record range ending inside
    // its measure is shortened to the longest value, dots allowed, that ends
    // by the range's end.
    void EndWithTheRange(TranscribedSymbol& symbol) const;
    void Advance(int32_t ticks, GraphicPort* port, WindowSheet* sheet);
    // The part of measure `index` that entry writes: from the start beat in
    // the first measure, up to the end of the end beat in the last.
    void SpanOf(int32_t index, int32_t& lo, int32_t& hi) const;
    void PrepareMeasure(int32_t index);
    // Empties the entry's part of the current measure the first time it is
    // asked; returns the rests written to keep the music outside it in place.
    std::vector<VoiceSymbol*> ClearCurrentMeasure(GraphicPort* port, WindowSheet* sheet);
    void FillRestOfMeasure(GraphicPort* port, WindowSheet* sheet);
    // Lays out the current measure, the symbols `unplaced` just written.
    void RespaceEntered(GraphicPort* port, WindowSheet* sheet,
                        const std::vector<VoiceSymbol*>& unplaced) const;
    bool IsEndMeasure(int32_t index) const;
    void BuildMeasureMap();
    // The ticks of one beat of measure `index`.
    int32_t BeatTicks(int32_t index) const;
    bool AddPage(GraphicPort* port, WindowSheet* sheet);
    void FollowPage(bool pagesAdded) const;

    Document* _document = nullptr;
    WinMidiPort* _port = nullptr;
    DocStaff* _docStaff = nullptr;
    RecordRange::Values _range;
    std::vector<Measure*> _measures;
    std::unique_ptr<ImportMeasureMap> _map;
    int32_t _index = 0;
    int32_t _ticksLeft = 0;
    bool _cleared = false; // the current measure has been emptied for entry
    bool _ended = false;
    bool _wrongChannel = false;
    uint8_t _channel = kNoChannel;
    std::vector<HeldKey> _held; // newest first
    std::vector<VoiceSymbol*> _entered;
    std::unique_ptr<SequencerInput> _input;
    bool _written = false;
    bool _droppedAfterEnd = false;
    bool _droppedSaid = false;

    static constexpr uint8_t kNoChannel = 100;
};
