#include "midi/StepInput.h"

#include "edit/notes/BeamOperations.h"
#include "edit/notes/BeatRebeaming.h"
#include "edit/notes/CarriedMarks.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/PageInsertion.h"
#include "edit/structure/SystemGeometry.h"
#include "midi/KeyMessages.h"
#include "midi/PlayedBeats.h"
#include "midi/RecordEntry.h"
#include "midi/RecordedVoiceWriter.h"
#include "midi/WinMidiPort.h"
#include "midi/ZunaInput.h"
#include "model/notes/VoiceSymbol.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/preferences/NotePref.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "platform/mm/SequencerInput.h"
#include "tools/insert/NoteInsertion.h"
#include "tools/insert/PaletteToolState.h"

#include <algorithm>

namespace {
// Fine enough that every value entered, down to a 128th, is a whole number of
// ticks: values that fill a measure leave nothing of it.
constexpr int32_t kStepTicksPerQuarter = 480;
constexpr int32_t kStepQuartersPerWhole = 4;
constexpr uint8_t kStepChannelMask = 0x0F;
constexpr int16_t kStepInputFirstNoteItem = 3;
constexpr int16_t kStepInputLastNoteItem = 17;
constexpr int16_t kFirstRestItem = 4;
constexpr int16_t kLastRestItem = 18;
constexpr int kStepFirstChannel = 1;
constexpr int kStepLastChannel = 16;

StepInput::InputOpener gStepInputOpener;
StepInput::ItemSource gStepItemSource;
StepInput::PageFollower gStepPageFollower;

int StepSetChannel() {
    return std::clamp<int>(GetPrefMidiInChannel(), kStepFirstChannel, kStepLastChannel) - 1;
}

int16_t PaletteItem() {
    return gStepItemSource ? gStepItemSource() : GetPaletteToolItem(kToolNotes);
}
} // namespace

StepInput::StepInput() = default;

StepInput::~StepInput() {
    if (_input) _input->Close();
    WinMidiPort::SetThruPort(WinMidiPort::kNoPort);
    WinMidiPort::SetThruChannel(WinMidiPort::kNoPort);
}

void StepInput::SetInputOpener(InputOpener opener) {
    gStepInputOpener = std::move(opener);
}

void StepInput::SetItemSource(ItemSource source) {
    gStepItemSource = std::move(source);
}

void StepInput::SetPageFollower(PageFollower follower) {
    gStepPageFollower = std::move(follower);
}

bool StepInput::TakeDroppedAfterEnd() {
    if (!_droppedAfterEnd || _droppedSaid) return false;
    _droppedSaid = true;
    return true;
}

int32_t StepInput::TicksOfValue(int value) {
    return value >= 1 ? kStepTicksPerQuarter * kStepQuartersPerWhole / value : 0;
}

void StepInput::SetPort(Document* document, WinMidiPort* port) {
    _document = document;
    _port = port;
    if (_port) _port->ClearInput();
}

int StepInput::Start(MeasureStaff* caretCell, GraphicPort* port, WindowSheet* sheet) {
    using Refusal = ZunaInput::Refusal;
    if (!gStepInputOpener && !SequencerInput::Available()) return int(Refusal::NoSequencer);
    DocStaff* armed = RecordEntry::ArmedStaff(_document);
    if (!armed) return int(Refusal::NoArmedStaff);
    if (!RecordRange::Bounded(_document, _range, true)) return int(Refusal::NoStartMeasure);
    if (RecordRange::MeetsMultiMeasureRest(_document, _range)) return int(Refusal::MultiMeasureRest);
    auto callback = [](uint32_t message, int32_t) {
        WinMidiPort::MidiInputCallback(message, false, true, 0);
    };
    bool open = false;
    if (gStepInputOpener) {
        open = gStepInputOpener(GetPrefMidiInDevice(), callback);
    } else {
        _input = std::make_unique<SequencerInput>();
        open = _input->Open(GetPrefMidiInDevice(), callback);
    }
    if (!open) return int(Refusal::BadInputPort);
    _docStaff = RecordEntry::ChooseRecordStaff(armed, caretCell);
    // When the recorded staff plays, the thru sounds the armed staff's active
    // voice, also when the caret chose its neighbour.
    if (_docStaff->GetPlayOn() != 0) {
        const int16_t voice = armed->GetActiveVoice();
        WinMidiPort::SetThruPort(armed->GetPort(voice));
        WinMidiPort::SetThruChannel(armed->GetChannel(voice));
    }
    const std::vector<Measure*> all = DocumentMeasures(_document);
    for (Measure* m : all)
        if (m->GetNumber() >= _range.startMeasure && m->GetNumber() <= _range.endMeasure)
            _measures.push_back(m);
    BuildMeasureMap();
    _index = 0;
    PrepareMeasure(0);
    FollowPage(false);
    return int(Refusal::None);
}

void StepInput::BuildMeasureMap() {
    // A measure takes the beats it plays: one holding more than its meter is
    // full once its every beat is.
    _map = std::make_unique<ImportMeasureMap>(PlayedBeats::Meters(_measures), kStepTicksPerQuarter);
}

int32_t StepInput::BeatTicks(int32_t index) const {
    return _map->TicksOf(index) / std::max<int16_t>(1, _map->MeterOf(index).beats);
}

bool StepInput::IsEndMeasure(int32_t index) const {
    return _measures[size_t(index)]->GetNumber() >= _range.endMeasure;
}

// The staff has no measure after the current one: a page is added after the
// page of the current measure, modelled on it, and its measures up to the
// range end join the entry.
bool StepInput::AddPage(GraphicPort* port, WindowSheet* sheet) {
    Measure* current = _measures.back();
    System* system = SystemMeasureRel::GetSystem(current);
    Page* page = system ? PageSystemRel::GetPage(system) : nullptr;
    if (!page) return false;
    const int16_t after = page->GetNumber();
    if (!InsertPages(_document, after, 1, port)) return false;
    CarryKeySignaturesOntoNewPages(_document, after, 1, port, sheet);
    ShiftSystemsToLeftMargin(_document);
    UpdateFirstSystemIndents(port, _document);
    for (Measure* m : DocumentMeasures(_document))
        if (m->GetNumber() > current->GetNumber() && m->GetNumber() <= _range.endMeasure)
            _measures.push_back(m);
    BuildMeasureMap();
    return _measures.back() != current;
}

void StepInput::FollowPage(bool pagesAdded) const {
    if (!gStepPageFollower) return;
    System* system = SystemMeasureRel::GetSystem(_measures[size_t(_index)]);
    if (Page* page = system ? PageSystemRel::GetPage(system) : nullptr) gStepPageFollower(page, pagesAdded);
}

void StepInput::SpanOf(int32_t index, int32_t& lo, int32_t& hi) const {
    const int32_t ticks = _map->TicksOf(index);
    const int32_t beat = BeatTicks(index);
    lo = index == 0 ? beat * (_range.startBeat - 1) : 0;
    hi = IsEndMeasure(index) ? std::min(ticks, beat * _range.endBeat) : ticks;
}

void StepInput::PrepareMeasure(int32_t index) {
    int32_t lo = 0;
    int32_t hi = 0;
    SpanOf(index, lo, hi);
    _ticksLeft = _map->TicksOf(index) - lo;
    // The measure is emptied when the first symbol is entered into it: a
    // measure that entry only reached keeps its music.
    _cleared = false;
}

std::vector<VoiceSymbol*> StepInput::ClearCurrentMeasure(GraphicPort* port, WindowSheet* sheet) {
    if (_cleared) return {};
    _cleared = true;
    int32_t lo = 0;
    int32_t hi = 0;
    SpanOf(_index, lo, hi);
    MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(_measures[size_t(_index)], _docStaff);
    if (!cell) return {};
    return RecordEntry::ClearSpan(port, sheet, _document, cell, lo, hi, kStepTicksPerQuarter);
}

bool StepInput::Poll(GraphicPort* port, WindowSheet* sheet) {
    _written = false;
    if (!_docStaff || !_port) return false;
    PortInputEntry entry;
    if (_port->getNextElement(entry)) {
        if (_port->TakeDropsAfterLast()) ReleaseHeldKeys(port, sheet);
        return _written;
    }
    // A key-up may have been lost with the dropped messages: no key stays held by it.
    if (entry.afterDrop) ReleaseHeldKeys(port, sheet);
    if (KeyMessages::IsKeyMessage(entry.status)) HandleMessage(entry, port, sheet);
    return _written;
}

void StepInput::HandleMessage(const PortInputEntry& entry, GraphicPort* port, WindowSheet* sheet) {
    if (_channel == kNoChannel) {
        _channel = entry.status & kStepChannelMask;
        _wrongChannel = _channel != StepSetChannel();
    }
    if (_wrongChannel || (entry.status & kStepChannelMask) != _channel) return;
    const uint8_t key = entry.data1 & 0x7F;
    const uint8_t velocity = entry.data2 & 0x7F;
    if (KeyMessages::IsKeyStrike(entry.status, velocity)) {
        _held.insert(_held.begin(), HeldKey{key, velocity, false});
        return;
    }
    // A key up ends the newest held press of its key; one that matches none ends them all.
    auto it =
        std::find_if(_held.begin(), _held.end(), [&](const HeldKey& h) { return h.key == key && !h.ended; });
    if (it != _held.end())
        it->ended = true;
    else
        for (HeldKey& h : _held)
            h.ended = true;
    if (std::all_of(_held.begin(), _held.end(), [](const HeldKey& h) { return h.ended; }))
        ReleaseHeldKeys(port, sheet);
}

void StepInput::ReleaseHeldKeys(GraphicPort* port, WindowSheet* sheet) {
    if (_held.empty()) return;
    _written |= EnterPending(port, sheet);
    _held.clear();
}

bool StepInput::EnterPending(GraphicPort* port, WindowSheet* sheet) {
    if (_held.empty()) return false;
    if (_ended) {
        _droppedAfterEnd = true;
        return false;
    }
    const int16_t item = PaletteItem();
    const bool note = item >= kStepInputFirstNoteItem && item <= kStepInputLastNoteItem && item % 2 == 1;
    const bool rest = item >= kFirstRestItem && item <= kLastRestItem && item % 2 == 0;
    if (!note && !rest) return false;
    const int value = 1 << ((item - (note ? kStepInputFirstNoteItem : kFirstRestItem)) / 2);
    TranscribedSymbol symbol;
    symbol.rest = rest;
    symbol.measure = _index;
    symbol.offset = _map->TicksOf(_index) - _ticksLeft;
    symbol.value = uint8_t(value);
    symbol.ticks = TicksOfValue(value);
    EndWithTheRange(symbol);
    if (note) {
        // The last key pressed first, as the chord was built; each key once.
        for (const HeldKey& h : _held)
            if (std::none_of(symbol.notes.begin(), symbol.notes.end(),
                             [&](const TranscribedNote& n) { return n.key == int8_t(h.key); }))
                symbol.notes.push_back(TranscribedNote{int8_t(h.key), int8_t(h.velocity), false});
    }
    std::vector<VoiceSymbol*> unplaced = ClearCurrentMeasure(port, sheet);
    TranscribedVoice voice;
    voice.symbols.push_back(symbol);
    const std::vector<VoiceSymbol*> written =
        RecordedVoiceWriter::Write(port, sheet, _document, _docStaff, _measures, *_map, voice);
    _entered.insert(_entered.end(), written.begin(), written.end());
    unplaced.insert(unplaced.end(), written.begin(), written.end());
    RespaceEntered(port, sheet, unplaced);
    Advance(symbol.ticks, port, sheet);
    return !written.empty();
}

void StepInput::EndWithTheRange(TranscribedSymbol& symbol) const {
    int32_t lo = 0;
    int32_t hi = 0;
    SpanOf(_index, lo, hi);
    // A range that ends at its measure's end lets the value be written whole
    // (the measure then holds more than its meter); one that ends inside the
    // measure keeps the music after it in its place.
    if (hi >= _map->TicksOf(_index) || symbol.offset + symbol.ticks <= hi) return;
    int16_t value = 0;
    int16_t dots = 0;
    const int32_t ticks =
        RecordEntry::LongestValueWithin(hi - symbol.offset, kStepTicksPerQuarter, value, dots);
    if (ticks == 0) return;
    symbol.value = uint8_t(value);
    symbol.dots = dots;
    symbol.ticks = ticks;
}

void StepInput::Advance(int32_t ticks, GraphicPort* port, WindowSheet* sheet) {
    _ticksLeft -= ticks;
    if (IsEndMeasure(_index) && _map->TicksOf(_index) - _ticksLeft >= BeatTicks(_index) * _range.endBeat) {
        _ended = true;
        return;
    }
    if (_ticksLeft > 0) return;
    bool added = false;
    if (_index + 1 == int32_t(_measures.size())) {
        added = !IsEndMeasure(_index) && AddPage(port, sheet);
        if (!added) {
            _ended = true;
            return;
        }
    }
    ++_index;
    PrepareMeasure(_index);
    FollowPage(added);
}

void StepInput::FillRestOfMeasure(GraphicPort* port, WindowSheet* sheet) {
    if (!_cleared || _ended || !_map || _index >= int32_t(_measures.size())) return;
    int32_t lo = 0;
    int32_t hi = 0;
    SpanOf(_index, lo, hi);
    const int32_t at = _map->TicksOf(_index) - _ticksLeft;
    MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(_measures[size_t(_index)], _docStaff);
    if (!cell || at >= hi) return;
    Voice* voice = NoteInsertion::FindOrCreateVoice(cell, uint16_t(RecordEntry::EntryVoiceNumber()));
    VoiceSymbol* after = RecordEntry::SymbolStartingBefore(voice, at, kStepTicksPerQuarter);
    const std::vector<VoiceSymbol*> rests =
        RecordedVoiceWriter::FillWithRests(port, _document, cell, after, at, hi, kStepTicksPerQuarter);
    _entered.insert(_entered.end(), rests.begin(), rests.end());
    RespaceEntered(port, sheet, rests);
}

void StepInput::RespaceEntered(GraphicPort* port, WindowSheet* sheet,
                               const std::vector<VoiceSymbol*>& unplaced) const {
    // What was just written stands where nothing stood: the marks stay with
    // the chords they stood at, and the notes keep the velocities played.
    const CarriedMarks::Unplaced written(unplaced);
    const int16_t number = _measures[size_t(_index)]->GetNumber();
    RespaceMeasureRange(_document, port, sheet, 1, number, number);
}

void StepInput::Finish(GraphicPort* port, WindowSheet* sheet) {
    if (_input) _input->Close();
    _input.reset();
    // The measure entry stopped in is filled up to the end of its part of the range.
    FillRestOfMeasure(port, sheet);
    _ended = true;
    auto* notePref = _document ? DocumentPreferencesRel::Get<NotePref>(_document) : nullptr;
    if (!notePref || notePref->GetAutoBeam() == 0 || _entered.empty()) return;
    SetCurrentNotePref(_document, port);
    // Only what was entered is beamed, in the order of entry: the music kept
    // around it keeps its beams.
    const std::vector<BeamSymbol*> sequence = BeamSymbolsOf(_entered);
    if (!sequence.empty()) RebeamBeamSymbols(port, sheet, sequence);
}
