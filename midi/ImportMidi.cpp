#include "midi/ImportMidi.h"

#include "display/WindowZuna.h"
#include "edit/notes/BeamOperations.h"
#include "edit/notes/BeatRebeaming.h"
#include "edit/notes/ClefChange.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/notes/ImpliedAccidental.h"
#include "edit/notes/MeasureSpacing.h"
#include "edit/notes/NoteAccidentals.h"
#include "edit/notes/NoteGlyphNames.h"
#include "edit/notes/PlaybackUpkeep.h"
#include "edit/notes/SharedStaffVoices.h"
#include "edit/notes/TieInsertion.h"
#include "edit/notes/TimeSignatureInsertion.h"
#include "edit/notes/VoiceChordJoining.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/BarlineRanges.h"
#include "edit/structure/FirstSystemIndents.h"
#include "edit/structure/MeasureDeletion.h"
#include "edit/structure/MeasureInsertion.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/MeasureReflow.h"
#include "edit/structure/PageInsertion.h"
#include "edit/structure/PageList.h"
#include "edit/structure/StaffAddition.h"
#include "edit/structure/StaffConnectionRuns.h"
#include "edit/structure/SystemDealing.h"
#include "edit/structure/SystemGeometry.h"
#include "edit/structure/SystemStartSymbols.h"
#include "edit/structure/VerseRoom.h"
#include "midi/ImportTranscriber.h"
#include "midi/InstrumentSets.h"
#include "midi/MIDIUtility.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Stem.h"
#include "model/notes/Tempo.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureHeaderWidths.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/PageLayoutSettings.h"
#include "model/structure/preferences/PagePref.h"
#include "model/structure/preferences/TiePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolStemRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/StemNoteRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/Connection.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/KindCast.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "tools/insert/ClefInsertion.h"
#include "tools/insert/DotInsertion.h"
#include "tools/insert/NoteInsertion.h"
#include "tools/insert/RestInsertion.h"
#include "tools/insert/TimeInsertion.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// A note-on's least velocity: 0 would be heard as its note-off.
constexpr int8_t kLowestImportedVelocity = 1;
constexpr uint8_t kTrebleClef = 1;
constexpr uint8_t kBassClef = 2;
constexpr uint8_t kAltoClef = 8;
// The treble clef an octave lower, which tenors read.
constexpr uint8_t kTenorClef = 4;
constexpr char kCapitalEAcute = '\xC9';
constexpr char kSmallEAcute = '\xE9';
constexpr const char* kBassClefDescriptor = "_ChiaveFa_";
constexpr const char* kAltoClefDescriptor = "_ChiaveDoCont_";
constexpr const char* kTenorClefDescriptor = "_ChiaveSolGiu_";
// The bar line that ends the score.
constexpr uint8_t kFinalBarline = 2;
// The General MIDI programs of the brass, reeds and pipes (counted from 0):
// a tenor among them (a tenor saxophone, a tenor trombone) reads the treble
// or bass clef of its instrument, not the tenor voice's.
constexpr int16_t kFirstWindProgram = 56;
constexpr int16_t kLastWindProgram = 79;
// The General MIDI program of the viola (counted from 0), which reads the alto clef.
constexpr int16_t kViolaProgram = 41;

// The General MIDI programs of the keyboards (pianos, counted from 0); a
// track that sets none plays the first of them.
constexpr int16_t kLastKeyboardProgram = 7;

// Whether every channel of the track plays a keyboard.
bool IsKeyboardTrack(const TranscribedTrack& track) {
    for (const TranscribedVoice& voice : track.voices)
        if (track.program[voice.channel] > kLastKeyboardProgram) return false;
    return !track.voices.empty();
}

// The first word of a track's name ("Piano" of "Piano droite").
std::string FirstWordOf(const std::string& name) {
    return name.substr(0, name.find(' '));
}

// Whether the track is a tenor voice: named for it ("Ténor", "Tenor 1",
// "Tenore") and played by no wind instrument.
bool IsTenorVoiceTrack(const TranscribedTrack& track) {
    // The name is in the document's code page (Windows-1252): "\xC9" and
    // "\xE9" are its capital and small e acute.
    std::string word = FirstWordOf(track.name);
    std::transform(word.begin(), word.end(), word.begin(), [](char c) {
        if (c >= 'A' && c <= 'Z') return char(c - 'A' + 'a');
        return c == kCapitalEAcute ? kSmallEAcute : c;
    });
    const bool named = word.rfind("tenor", 0) == 0 || word.rfind("t\xE9nor", 0) == 0;
    if (!named) return false;
    for (const TranscribedVoice& voice : track.voices)
        if (const int16_t program = track.program[voice.channel];
            program >= kFirstWindProgram && program <= kLastWindProgram)
            return false;
    return true;
}

// The clef a track's staves read: the viola's own clef, a tenor's treble
// clef an octave lower, else bass for a track mostly below middle C and
// treble for any other.
uint8_t ClefOfTrack(const TranscribedTrack& track) {
    for (const TranscribedVoice& voice : track.voices)
        if (track.program[voice.channel] == kViolaProgram) return kAltoClef;
    if (IsTenorVoiceTrack(track)) return kTenorClef;
    return track.lowCount > track.highCount ? kBassClef : kTrebleClef;
}
constexpr int kMaxStaves = 128;
constexpr int kImportMidiStaffLines = 5;
constexpr uint8_t kNumericMeterKind = 8;
// The meter of a new score before the file states one: 4/4.
constexpr int16_t kDefaultBeats = 4;
// Where the symbols of a measure stand before the spacing places them:
// thousandths of its usable width, in proportion to their time.
constexpr int32_t kFirstPosition = 50;
constexpr int32_t kPositionSpan = 900;
constexpr int kFirstMidiProgram = 1;
constexpr const char* kImportDotGlyph = "Punto";
// Staff steps of the outer lines of a five-line staff, and the air kept
// between the ledger lines of two staves, in line spaces.
constexpr int32_t kBottomLineStep = 1;
constexpr int32_t kTopLineStep = 9;
constexpr int32_t kLedgerAir = 2;
// The air that sets one system apart from the next beyond what its staves
// keep between them, in line spaces.
constexpr int32_t kSystemAir = 2;
// The most systems a page of an import holds, however small they are: a
// dozen single staves.
constexpr int16_t kMostSystemsPerPage = 12;
// The line space of a new score's staves (page units) when none is found.
constexpr int32_t kNominalLineSpace = 100;
constexpr double kImportQuartersPerWhole = 4.0;

// The transcription writes only the values of the table; anything else is
// written as a double whole, as before.
const char* DescriptorOfImported(int value) {
    const char* descriptor = DescriptorFromValueCode(uint8_t(value));
    return descriptor ? descriptor : "_DoppioIntero_";
}
// The head and flag glyph names of the chords of one value, worked out once
// per voice rather than for every chord.
struct ImportedValueGlyphNames {
    std::string head;
    std::string flag;
};
using ImportedGlyphNamesByValue = std::map<int, ImportedValueGlyphNames>;
const ImportedValueGlyphNames& GlyphNamesOfImported(ImportedGlyphNamesByValue& known, int value) {
    auto found = known.find(value);
    if (found == known.end()) {
        const char* descriptor = DescriptorOfImported(value);
        found = known
                    .emplace(value, ImportedValueGlyphNames{HeadNameFromDescriptor(descriptor),
                                                            FlagNameFromDescriptor(descriptor)})
                    .first;
    }
    return found->second;
}

const char* RestGlyphOfImported(int value) {
    const char* glyph = Pause::GlyphName(uint8_t(value));
    return glyph ? glyph : "PausaDoppioIntero";
}

// The beats a minute that a new tempo mark of the measure shows for a tempo
// of `quarters` quarters a minute: its beat is the note value, dots and
// ratio the mark is made with (an eighth in 6/8; a quarter in 2/1, which has
// no whole-note mark).
double MarkBeatsPerMinute(Measure* measure, int quarters) {
    int16_t dots = 0, ratioLeft = 1, ratioRight = 1;
    TimeInsertion::TempoMarkDotsAndRatio(dots, ratioLeft, ratioRight);
    const double dotFactor = 2.0 - std::pow(0.5, dots);
    const double wholesPerBeat = dotFactor * ratioRight / std::max<int16_t>(ratioLeft, 1) /
                                 Tempo::BeatUnitOfKind(TimeInsertion::TempoMarkNoteValue(measure));
    return quarters / (kImportQuartersPerWhole * wholesPerBeat);
}

// The conductor track with the tempo events of every other track merged in
// by their ticks: a file plays at every tempo it states, whichever track
// holds it, as MIDI players play it. At one tick a later track's tempo holds.
MidiFileTrack TempoMapOf(const MidiFileData& data) {
    constexpr uint8_t kMetaTempoInImportMidi = 0x51;
    MidiFileTrack map = data.tracks.front();
    for (std::size_t i = 1; i < data.tracks.size(); ++i)
        for (const MidiFileEvent& event : data.tracks[i].events)
            if (event.status == 0xFF && event.data1 == kMetaTempoInImportMidi) map.events.push_back(event);
    std::stable_sort(map.events.begin(), map.events.end(),
                     [](const MidiFileEvent& a, const MidiFileEvent& b) { return a.tick < b.tick; });
    return map;
}

int FloorDivInImportMidi(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

StaticClaf* FirstStartClef(MeasureStaff* measureStaff) {
    for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(measureStaff))
        if (auto* clef = dynamic_cast<StaticClaf*>(symbol)) return clef;
    return nullptr;
}

// The symbols written for one voice, parallel to its transcription.
struct WrittenSymbol {
    VoiceSymbol* symbol = nullptr;
    Measure* measure = nullptr;
    MeasureStaff* measureStaff = nullptr;
    Voice* voice = nullptr;
    std::vector<std::pair<int8_t, Note*>> notes;
};

// Whether `second` stands right after `first` in the voice of both.
bool FollowsInItsVoice(VoiceSymbol* first, VoiceSymbol* second) {
    using Member = VoiceVoiceSymbolRel::Member;
    Voice* voice = VoiceVoiceSymbolRel::par(first);
    if (!voice || VoiceVoiceSymbolRel::par(second) != voice) return false;
    if (VoiceVoiceSymbolRel::Owner::PartOf(voice)->Last() == Member::PartOf(first)) return false;
    return Member::ObjectOf(Member::PartOf(first)->Next()) == second;
}

Note* NoteOfKey(const WrittenSymbol& written, int8_t key) {
    for (const auto& [k, note] : written.notes)
        if (k == key) return note;
    return nullptr;
}

} // namespace

ImportMidi::ImportMidi(WindowZuna* window, const ImportSettings& settings, Progress progress)
    : _window(window), _port(window->GetPort()), _settings(settings), _progress(std::move(progress)) {
    // A program change names its voice slot by the General MIDI table, which
    // otherwise only the instrument dialog fills.
    InitGeneralMidiNames();
}

int16_t ImportMidi::StepOfKey(int key, uint8_t clefKind) {
    static const int kLetter[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    const int octave = FloorDivInImportMidi(key - 60, 12);
    const int index = 7 * octave + kLetter[key - 60 - 12 * octave];
    return int16_t(index - ClefPitchOffset(0, clefKind));
}

bool ImportMidi::IsBlackKey(int key) {
    static const bool kBlack[12] = {false, true,  false, true,  false, false,
                                    true,  false, true,  false, true,  false};
    return kBlack[((key % 12) + 12) % 12];
}

void ImportMidi::Stage(const char* text) {
    if (_progress.setStage) _progress.setStage(text);
}

void ImportMidi::Phase(const char* name) {
    if (_progress.enterPhase) _progress.enterPhase(name);
}

bool ImportMidi::Run(const MidiFileData& data, std::string& message) {
    if (data.tracks.empty() || data.division < 1) {
        message = MidiFileReader::Message(MidiFileReader::Error::NoTracks);
        return false;
    }
    Stage("Générer mesures...");
    Phase("quantise");
    int64_t lastTick = 0;
    for (const MidiFileTrack& track : data.tracks)
        lastTick = std::max(lastTick, track.endTick);
    _measures = ImportMeasureMap(TempoMapOf(data), data.division, lastTick);
    if (!Transcribe(data, message)) return false;
    Phase("frame");
    BuildDocument();
    {
        // The notes, their spacing and their beams leave every measure's
        // header as the frame made it.
        const MeasureHeaderWidths::Held headers;
        const DocumentFontSymbolRel::Held symbols;
        Stage("Générer notes...");
        Phase("notes");
        {
            // Writing the notes changes no clef, key, measure or staff, and
            // writes no dynamics mark.
            const ClefsAndKeysHeld clefsAndKeys;
            const DynamicMarkVelocities::CarriedHeld carriedVelocities;
            for (std::size_t i = 0, s = 0; i < _tracks.size(); ++i) {
                if (_progress.setTrack) _progress.setTrack(int(i) + 1);
                const StaffOfTrack& first = _staves[s++];
                const StaffOfTrack* second = nullptr;
                if (s < _staves.size() && _staves[s].track == first.track) second = &_staves[s++];
                WriteTrack(first, second, _tracks[i]);
            }
        }
        // Two voices that share a staff: the higher one's stems up, the lower one's down.
        Phase("stems");
        SharedStaffVoices::TurnStems(_port, _document);
        Phase("spacing");
        SpaceNotes();
        Phase("beams");
        GroupNotes();
        SharedStaffVoices::TurnBeams(_port, _document);
        JoinVoiceChords();
        SharedStaffVoices::ReachSharedStemLines(_document);
    }
    Phase("systems");
    FinishLayout();
    return true;
}

bool ImportMidi::Transcribe(const MidiFileData& data, std::string& message) {
    ImportTranscriber transcriber(_settings, _measures);
    transcriber.SetStageReporter([this](const char* text) { Stage(text); });
    int32_t measures = _measures.LaidOutCount();
    for (std::size_t i = 0; i < data.tracks.size(); ++i) {
        if (_progress.setTrack) _progress.setTrack(int(i) + 1);
        TranscribedTrack track = transcriber.Transcribe(data.tracks[i]);
        if (track.tooLong || track.measuresUsed > ImportMeasureMap::kMaxMeasures) {
            message = "Fichier MIDI non valide!\nLa musique dépasse " +
                      std::to_string(ImportMeasureMap::kMaxMeasures) + " mesures.";
            return false;
        }
        if (track.voices.empty()) continue; // a track without notes has no staff
        measures = std::max(measures, track.measuresUsed);
        const std::size_t index = _tracks.size();
        _staves.push_back(StaffOfTrack{index, 0});
        if (track.secondStaffUsed) _staves.push_back(StaffOfTrack{index, 1});
        const uint8_t clef = ClefOfTrack(track);
        for (StaffOfTrack& staff : _staves)
            if (staff.track == index) staff.clefKind = clef;
        _tracks.push_back(std::move(track));
    }
    if (_staves.empty()) {
        message = "Fichier MIDI non valide!\nLe fichier ne contient aucune note.";
        return false;
    }
    if (int(_staves.size()) > kMaxStaves) {
        message = "Fichier MIDI non valide!\nLe fichier demande plus de " + std::to_string(kMaxStaves) +
                  " portées.";
        return false;
    }
    _measureCount = std::max(measures, 1);
    // Every voice holds rests up to the end of the score.
    for (TranscribedTrack& track : _tracks)
        for (TranscribedVoice& voice : track.voices)
            transcriber.FillVoiceTo(voice, _measureCount);
    return true;
}

// ---- the score's frame ----

void ImportMidi::BuildDocument() {
    MemoryManager::SuspendRecording();
    _document = new Document(1);
    CreateDefaultDocumentFonts(_port, _document);
    Document::_pageHeight = kPageHeight;
    Document::_pageWidth = kPageWidth;
    _window->SetDocument(_document);
    Page* page = InsertPages(_document, 0, 1, _port);
    page->SetLeftMargin(kLeftMargin);
    page->SetRightMargin(kRightMargin);
    page->SetTopMargin(kTopMargin);
    page->SetBottomMargin(kBottomMargin);
    _window->SetPage(page);
    SetSystemsPerPage(_port, nullptr, _document, 1);
    for (std::size_t i = 0; i < _staves.size(); ++i) {
        AddStaves(_port, _document, {SingleStaffRequest()});
        // The first staff of the score: every measure gets 4/4 in common time.
        if (i == 0) SetDefaultMeter();
    }
    std::size_t i = 0;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(_document))
        if (i < _staves.size()) _staves[i++].docStaff = docStaff;
    // The staves stay the page layout's staff distance apart, as added: spread
    // over a page of one system they would keep a page's height between them
    // in every system dealt from it.
    PlaceSystemsOnPage(_document, page);
    BuildMeasures(_measureCount);
    SetMeters();
    SetTempos();
    // The score ends with a final bar line.
    SetEndBarlines(_document, kFinalBarline, int16_t(_measureList.back()->GetNumber()),
                   int16_t(_measureList.back()->GetNumber()));
    NameStaves();
    NameInstrumentsOnce();
    // Low tracks get the bass clef, violas the alto clef, tenors the treble clef an
    // octave lower, before their notes are written.
    for (const StaffOfTrack& staff : _staves) {
        if (staff.clefKind == kTrebleClef) continue;
        MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(_measureList.front(), staff.docStaff);
        StaticClaf* clef = cell ? FirstStartClef(cell) : nullptr;
        if (!clef) continue;
        std::string glyph;
        uint8_t kind = 0;
        int32_t y = 0;
        ClefInsertion::ClefFromDescriptor(staff.clefKind == kAltoClef    ? kAltoClefDescriptor
                                          : staff.clefKind == kTenorClef ? kTenorClefDescriptor
                                                                         : kBassClefDescriptor,
                                          glyph, kind, y);
        ClefInsertion::ReplaceClef(_port, nullptr, _document, clef, glyph, kind, y);
        PropagateClefToStaticClefs(_port, nullptr, _document, clef, y);
    }
}

void ImportMidi::BuildMeasures(int32_t count) {
    const int32_t existing = LastMeasureNumber(_document);
    if (count > existing)
        InsertMeasures(_port, nullptr, _document, int16_t(count - existing), int16_t(existing));
    else if (count < existing)
        DeleteMeasures(_port, nullptr, _document, int16_t(existing - count), int16_t(count + 1));
    _measureList = DocumentMeasures(_document);
}

void ImportMidi::SetDefaultMeter() {
    const std::vector<Measure*> measures = DocumentMeasures(_document);
    if (measures.empty()) return;
    InsertTimeSignature(_port, nullptr, _document, measures.front()->GetNumber(),
                        measures.back()->GetNumber(), kDefaultBeats, kDefaultBeats, kCommonTimeKind,
                        kDefaultBeats, 0, 0, kDefaultBeats, uint8_t(MeterSource::kDefault));
}

void ImportMidi::SetMeters() {
    // Each meter the file states holds from its measure to the next stated
    // one and is shown in figures where it begins; the measures before the
    // first keep the common time of the new score.
    const std::vector<ImportMeasureMap::MeterChange> changes = _measures.StatedMeters();
    const auto count = int32_t(_measureList.size());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const int32_t from = changes[i].measure;
        if (from >= count) break;
        const int32_t to = i + 1 < changes.size() ? std::min(changes[i + 1].measure, count) - 1 : count - 1;
        const ImportMeasureMap::Meter meter = changes[i].meter;
        InsertTimeSignature(_port, nullptr, _document, _measureList[std::size_t(from)]->GetNumber(),
                            _measureList[std::size_t(to)]->GetNumber(), meter.beats, meter.unit,
                            kNumericMeterKind, 1, 1, 1, 1, uint8_t(MeterSource::kPreset));
    }
}

void ImportMidi::SetTempos() {
    const std::vector<ImportMeasureMap::TempoMark>& marks = _measures.Tempos();
    const auto count = int32_t(_measureList.size());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const ImportMeasureMap::TempoMark& mark = marks[i];
        if (mark.measure >= count) continue;
        // Each tempo holds from its beat up to the beat before the next mark,
        // so that no mark restoring an older tempo is put after it.
        int32_t to = count - 1;
        int16_t toBeat = _measures.MeterOf(to).beats;
        if (i + 1 < marks.size() && marks[i + 1].measure < count) {
            const ImportMeasureMap::TempoMark& next = marks[i + 1];
            to = next.beat > 1 ? next.measure : next.measure - 1;
            toBeat = next.beat > 1 ? int16_t(next.beat - 1) : _measures.MeterOf(to).beats;
        }
        // The mark counts in the note value it shows.
        const auto bpm = int16_t(std::clamp<long>(
            std::lround(MarkBeatsPerMinute(_measureList[std::size_t(mark.measure)], mark.quarterPerMin)),
            ImportMeasureMap::kMinTempo, ImportMeasureMap::kMaxTempo));
        TimeInsertion::InsertMeasureTime(_port, nullptr, _document,
                                         _measureList[std::size_t(mark.measure)]->GetNumber(),
                                         _measureList[std::size_t(to)]->GetNumber(), mark.beat, toBeat, bpm,
                                         TimeInsertion::kMetronome, bpm, bpm);
    }
}

void ImportMidi::NameStaves() {
    Page* page = _window->GetPage();
    System* system = page ? Children<PageSystemRel>(page).Next() : nullptr;
    if (!system) return;
    std::size_t i = 0;
    for (MultiStaff* entry : Children<SystemStaffRel>(system)) {
        if (i >= _staves.size()) break;
        const TranscribedTrack& track = _tracks[_staves[i++].track];
        if (AllStaff* group = entry->GetAllStaff(); group && !track.name.empty())
            group->SetName(track.name.c_str());
    }
    for (const StaffOfTrack& staff : _staves) {
        const TranscribedTrack& track = _tracks[staff.track];
        for (const TranscribedVoice& voice : track.voices) {
            if (voice.staff != staff.staff) continue;
            staff.docStaff->SetChannel(int16_t(voice.channel + 1), voice.voice);
            if (const int16_t program = track.program[voice.channel]; program >= 0) {
                staff.docStaff->SetInstrumentSet(int16_t(kGeneralMidiSet), voice.voice);
                staff.docStaff->SetProgram(int16_t(program + kFirstMidiProgram), voice.voice);
                staff.docStaff->SetTimbreName(GeneralMidiNames[program], voice.voice);
            }
            if (const int16_t volume = track.volume[voice.channel]; volume >= 0)
                staff.docStaff->SetVolume(volume, voice.voice);
        }
    }
}

void ImportMidi::NameInstrumentsOnce() {
    // A score names its instruments once, facing the first system of the
    // music; the systems after it carry no names and so keep no room for
    // them, and their measures have the whole width. The instrument-name
    // options bring the names back on every system or page.
    PagePref* layout = DocumentPreferencesRel::Get<PagePref>(_document);
    if (!layout) return;
    layout->SetNamePlacement(PageLayoutSettings::kNamesOnFirstSystem);
    layout->SetNamePages(PageLayoutSettings::kNamesOnFirstPage);
    layout->Apply();
}

void ImportMidi::NameInstrumentsOnEveryPage() {
    PagePref* layout = DocumentPreferencesRel::Get<PagePref>(_document);
    if (!layout) return;
    layout->SetNamePages(PageLayoutSettings::kNamesOnAllPages);
    layout->Apply();
    UpdateFirstSystemIndents(_port, _document);
    // The names take the room of the page's wide left margin, so that the
    // staves start where they would without names and the music keeps its width.
    System* first = PageSystemRel::FirstSystem(_document);
    const int32_t indent = first ? StavesStartAt(first) - first->GetLeft() : 0;
    for (Page* page : Children<DocumentPageRel>(_document))
        page->SetLeftMargin(std::max(kRightMargin, kLeftMargin - indent));
}

// ---- the notes ----

void ImportMidi::WriteTrack(const StaffOfTrack& first, const StaffOfTrack* second,
                            const TranscribedTrack& track) {
    for (const TranscribedVoice& voice : track.voices) {
        const StaffOfTrack& staff = voice.staff == 1 && second ? *second : first;
        WriteVoice(staff.docStaff, staff.clefKind, voice);
    }
}

void ImportMidi::WriteVoice(DocStaff* docStaff, uint8_t clefKind, const TranscribedVoice& voice) {
    // The notation first, values, dots and tuplets as the transcription found
    // them (the voice fills its measures only once all of them are there, so
    // nothing is checked symbol by symbol); then the sound events in the
    // voice's order, then the ties.
    std::vector<WrittenSymbol> written(voice.symbols.size());
    // The chord symbol made last and its measure: the voice's chords come in
    // their order, so the next one of the measure goes after it.
    Measure* lastChordMeasure = nullptr;
    MeasureSymbol* lastChord = nullptr;
    ImportedGlyphNamesByValue glyphNames;
    for (std::size_t i = 0; i < voice.symbols.size(); ++i) {
        const TranscribedSymbol& symbol = voice.symbols[i];
        if (symbol.measure >= int32_t(_measureList.size())) break;
        WrittenSymbol& out = written[i];
        out.measure = _measureList[std::size_t(symbol.measure)];
        // The symbols of a measure come one after another: its staff is
        // looked up once for them.
        if (i == 0 || out.measure != written[i - 1].measure)
            out.measureStaff = DocMeasureStaffRel::FindMeasureStaff(out.measure, docStaff);
        else
            out.measureStaff = written[i - 1].measureStaff;
        if (!out.measureStaff) continue;
        if (_progress.setMeasure && i % 64 == 0) _progress.setMeasure(out.measure->GetNumber());
        out.voice = NoteInsertion::FindOrCreateVoice(out.measureStaff, uint16_t(voice.voice));
        const int32_t position = kFirstPosition + int32_t(int64_t(symbol.offset) * kPositionSpan /
                                                          _measures.TicksOf(symbol.measure));
        if (symbol.rest) {
            Pause* rest = RestInsertion::NewRestAt(_port, _document, out.measureStaff, out.voice, position,
                                                   RestInsertion::MiddleOffset(kImportMidiStaffLines),
                                                   RestGlyphOfImported(symbol.value), symbol.value);
            out.symbol = AsVoiceSymbol(rest);
        } else {
            const ImportedValueGlyphNames& names = GlyphNamesOfImported(glyphNames, symbol.value);
            const std::string& head = names.head;
            Stem* stem = nullptr;
            for (const TranscribedNote& n : symbol.notes) {
                const int16_t step = StepOfKey(n.key, clefKind);
                GenericNote* note = nullptr;
                if (!stem) {
                    stem = NoteInsertion::NewChordAt(_port, _document, out.measureStaff, out.voice,
                                                     symbol.value, position, step, head.c_str(), false,
                                                     lastChordMeasure == out.measure ? lastChord : nullptr);
                    lastChordMeasure = out.measure;
                    lastChord = AsMeasureSymbol(ChordSymbolStemRel::GetChordSymbol(stem));
                    AttachFlag(_port, _document, stem, names.flag);
                    note = stem->FirstNote();
                } else {
                    note = NoteInsertion::AddNoteToChord(_port, _document, out.measureStaff,
                                                         ChordNoteRel::GetChord(stem->FirstNote()), stem,
                                                         step, head.c_str(), false);
                }
                if (auto* plain = KindCast<Note>(note)) {
                    plain->SetAccidentalCode(IsBlackKey(n.key) ? 1 : 0);
                    out.notes.emplace_back(n.key, plain);
                }
            }
            if (!stem) continue;
            out.symbol = AsVoiceSymbol(ChordNoteRel::GetChord(stem->FirstNote()));
            NoteInsertion::SetDefaultStemLength(stem);
            ArrangeChordNoteHeads(stem);
        }
        if (symbol.dots > 0) {
            auto* dot = new Dot(DotInsertion::kDotSpacing, symbol.dots, 0, 0,
                                AcquireFontSymbol(_port, _document, kImportDotGlyph));
            VoiceSymbolAttributeRel::Link(out.symbol, dot);
        }
    }
    // Tuplets: one per group of symbols.
    for (std::size_t i = 0; i < voice.symbols.size();) {
        const TranscribedSymbol& symbol = voice.symbols[i];
        std::size_t end = i + 1;
        if (symbol.tupletGroup < 0) {
            i = end;
            continue;
        }
        while (end < voice.symbols.size() && voice.symbols[end].tupletGroup == symbol.tupletGroup)
            ++end;
        if (Irregular* tuplet = Irregular::Create(symbol.tupletDen, symbol.tupletNum))
            for (std::size_t k = i; k < end; ++k) {
                if (!written[k].symbol) continue;
                auto* mark = new MarkIrreg(written[k].symbol, written[k].measure);
                MarkIrregIrregRel::Link(tuplet, mark);
                VoiceSymbolAttributeRel::Link(written[k].symbol, mark);
            }
        i = end;
    }
    // Sound events, in the voice's order: each symbol's time follows from
    // those before it, dots and tuplets included. The notes stay as they are
    // while their signs are set.
    const NoteAccidentalsHeld accidentals;
    // The start of each symbol in its voice follows from the one before it
    // when that one stands right before it in the voice. The import writes no
    // grace chord, so no grace run needs its times again.
    const WrittenSymbol* before = nullptr;
    double beforeStart = 0.0;
    for (const WrittenSymbol& out : written) {
        if (!out.symbol) continue;
        const double start =
            before && before->voice == out.voice && FollowsInItsVoice(before->symbol, out.symbol)
                ? beforeStart + SymbolThousandthsInVoice(before->symbol)
                : SymbolStartThousandths(out.symbol);
        before = &out;
        beforeStart = start;
        // Making the events gives them the notes' pitches.
        InsertSymbolEventsAt(nullptr, out.symbol, start);
        for (const auto& [key, note] : out.notes)
            NoteInsertion::ApplyInsertedNoteAccidental(_port, nullptr, note);
    }
    // Ties between the written parts of one sounding note.
    const int32_t curvature = [&] {
        auto* pref = DocumentPreferencesRel::Get<TiePref>(_document);
        return pref ? pref->GetCurvature() : 0;
    }();
    for (std::size_t i = 0; i + 1 < voice.symbols.size(); ++i) {
        for (const TranscribedNote& n : voice.symbols[i].notes) {
            if (!n.tieToNext) continue;
            Note* first = NoteOfKey(written[i], n.key);
            Note* second = NoteOfKey(written[i + 1], n.key);
            if (!first || !second || !FollowsInVoice(first, second)) continue;
            MarkValue* firstMark = nullptr;
            MarkValue* secondMark = nullptr;
            CreateTie(first, second, firstMark, secondMark, TieValue::kAutomatic);
            SetTieShape(firstMark, secondMark, curvature);
            PlaybackUpkeep::JoinTiedNoteEvents(first, second);
        }
    }
    // The velocities played: a performance's dynamics are its own, and an
    // imported score has no dynamics marks to give others. A note tied from
    // the one before has no note-on and keeps none.
    for (std::size_t i = 0; i < voice.symbols.size(); ++i)
        for (const TranscribedNote& n : voice.symbols[i].notes)
            if (Note* note = NoteOfKey(written[i], n.key); note && n.velocity >= kLowestImportedVelocity)
                PlaybackUpkeep::SetNoteVelocity(note, n.velocity);
}

// ---- spacing, beams and pages ----

void ImportMidi::SpaceNotes() {
    Stage("Espacer notes...");
    if (_measureList.empty()) return;
    RespaceMeasureRange(_document, _port, nullptr, 1, _measureList.front()->GetNumber(),
                        _measureList.back()->GetNumber());
}

void ImportMidi::GroupNotes() {
    Stage("Grouper notes...");
    // Every voice of every staff is beamed by the beat, through the whole score.
    SetCurrentNotePref(_document, _port);
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(_document)) {
        std::map<uint16_t, std::vector<BeamSymbol*>> sequences;
        for (MeasureStaff* measureStaff : Children<DocMeasureStaffRel>(docStaff))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff)) {
                std::vector<BeamSymbol*> symbols = VoiceBeamSymbols(voice);
                std::vector<BeamSymbol*>& sequence = sequences[voice->GetNumber()];
                sequence.insert(sequence.end(), symbols.begin(), symbols.end());
            }
        for (const auto& [number, sequence] : sequences)
            if (!sequence.empty()) RebeamBeamSymbols(_port, nullptr, sequence);
    }
}

// Channels of one staff that sound a chord together in one rhythm print as
// one chord on one stem; beamed chords keep their own stems, so this follows
// the beaming. The signs of every chord then stand in columns, which the
// note-by-note writing leaves to each note's order of arrival.
void ImportMidi::JoinVoiceChords() {
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(_document))
        for (MeasureStaff* measureStaff : Children<DocMeasureStaffRel>(docStaff)) {
            JoinVoiceChordsOfOneMoment(_port, measureStaff);
            for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                            if (Stem* stem = StemNoteRel::GetStem(note))
                                SetChordAccidentalColumns(_port, stem);
                            break;
                        }
        }
}

void ImportMidi::MeasureLedgerReach() {
    for (StaffOfTrack& staff : _staves)
        for (const TranscribedVoice& voice : _tracks[staff.track].voices) {
            if (voice.staff != staff.staff) continue;
            for (const TranscribedSymbol& symbol : voice.symbols)
                for (const TranscribedNote& note : symbol.notes) {
                    const int32_t step = StepOfKey(note.key, staff.clefKind);
                    staff.above = std::max(staff.above, step - kTopLineStep);
                    staff.below = std::max(staff.below, kBottomLineStep - step);
                }
        }
    // Where voices share a staff, the stems turned apart reach beyond the
    // notes: the lowest voice's below the staff, the others' above it.
    std::size_t index = 0;
    for (DocStaff* docStaff : Children<DocumentDocStaffRel>(_document)) {
        if (index >= _staves.size()) break;
        StaffOfTrack& staff = _staves[index++];
        SharedStaffVoices::TurnedStemReach(docStaff, staff.above, staff.below);
    }
}

int32_t ImportMidi::RoomBetween(const StaffOfTrack& upper, const StaffOfTrack& lower,
                                int32_t lineSpace) const {
    // The ledger lines of both, and a line space of air between them.
    return (upper.below + lower.above) * lineSpace / 2 + kLedgerAir * lineSpace;
}

int16_t ImportMidi::SystemsThatFit(int16_t perPage) const {
    // A system as tall as its staves, the room their notes need between them
    // and beyond the outer ones, and the room between systems.
    System* first = PageSystemRel::FirstSystem(_document);
    MultiStaff* entry = first ? Children<SystemStaffRel>(first).Next() : nullptr;
    const int32_t lineSpace = entry && entry->GetLineSpace() > 0 ? entry->GetLineSpace() : kNominalLineSpace;
    int32_t height = 0;
    for (std::size_t i = 0; i < _staves.size(); ++i) {
        height += (kImportMidiStaffLines - 1) * lineSpace;
        if (i + 1 < _staves.size()) height += RoomBetween(_staves[i], _staves[i + 1], lineSpace);
    }
    height += RoomBelowSystem(lineSpace);
    const int32_t usable = kPageHeight - kTopMargin - kBottomMargin;
    return int16_t(std::clamp<int32_t>(usable / std::max(height, 1), 1, perPage));
}

int32_t ImportMidi::RoomBelowSystem(int32_t lineSpace) const {
    // The ledger lines of the last staff and of the next system's first,
    // the air between them, and the air that sets the systems apart.
    return RoomBetween(_staves.back(), _staves.front(), lineSpace) + kSystemAir * lineSpace;
}

int16_t ImportMidi::SystemsThatFitAsLaidOut() const {
    // The systems stand a page's height shared by their number apart: each
    // share holds the tallest system and the room below it.
    int32_t tallest = 0;
    int32_t lineSpace = kNominalLineSpace;
    for (System* system : DocumentSystems(_document)) {
        tallest = std::max(tallest, system->GetHeight());
        if (MultiStaff* entry = Children<SystemStaffRel>(system).Next(); entry && entry->GetLineSpace() > 0)
            lineSpace = entry->GetLineSpace();
    }
    const int32_t usable = kPageHeight - kTopMargin - kBottomMargin;
    return int16_t(std::clamp<int32_t>(usable / std::max(tallest + RoomBelowSystem(lineSpace), 1), 1,
                                       kMostSystemsPerPage));
}

void ImportMidi::SpaceStavesForLedgerLines() {
    // Staves whose notes reach far beyond their lines (a drum track on a
    // treble staff, a low bass) get the room their ledger lines need between
    // them and towards the next system; the other gaps of the system give it
    // up, evenly, and the system grows only when they cannot. A score of
    // one system a page spreads each system's staves down the page, keeping
    // the room of the last staff's ledger lines below it.
    for (Page* page : Children<DocumentPageRel>(_document)) {
        std::vector<System*> systems;
        for (System* system : Children<PageSystemRel>(page))
            systems.push_back(system);
        for (std::size_t k = 0; k < systems.size(); ++k) {
            std::vector<MultiStaff*> entries;
            for (MultiStaff* entry : Children<SystemStaffRel>(systems[k]))
                entries.push_back(entry);
            if (entries.size() < 2 || entries.size() > _staves.size()) continue;
            const int32_t lineSpace = entries.front()->GetLineSpace();
            int32_t span = entries.back()->GetBottom() - entries.front()->GetTop();
            if (k + 1 < systems.size()) {
                // Room towards the first staff of the next system.
                MultiStaff* next = Children<SystemStaffRel>(systems[k + 1]).Next();
                const int32_t gap = next ? systems[k + 1]->GetTop() + next->GetTop() - systems[k]->GetTop() -
                                               entries.back()->GetBottom()
                                         : 0;
                const int32_t across = RoomBetween(_staves[entries.size() - 1], _staves.front(), lineSpace) -
                                       kLedgerAir * lineSpace;
                if (next && gap < across) span -= across - gap;
            }
            if (_systemAPage && systems.size() == 1) {
                const int32_t pageBottom = kPageHeight - page->GetBottomMargin();
                const int32_t below =
                    _staves[entries.size() - 1].below * lineSpace / 2 + (kLedgerAir + kSystemAir) * lineSpace;
                span = std::max(span, pageBottom - below - systems[k]->GetTop() - entries.front()->GetTop());
            }
            int32_t needed = 0;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                needed += entries[i]->GetBottom() - entries[i]->GetTop();
                if (i > 0) needed += RoomBetween(_staves[i - 1], _staves[i], lineSpace);
            }
            const int32_t spare = std::max(0, span - needed) / int32_t(entries.size() - 1);
            int32_t y = entries.front()->GetBottom();
            for (std::size_t i = 1; i < entries.size(); ++i) {
                entries[i]->SetTop(y + RoomBetween(_staves[i - 1], _staves[i], lineSpace) + spare);
                y = entries[i]->GetBottom();
            }
            systems[k]->SetHeight(entries.back()->GetBottom());
        }
    }
}

void ImportMidi::FinishLayout() {
    MeasureLedgerReach();
    // As many systems to a page as have room on it.
    int16_t perPage = SystemsThatFit(kMostSystemsPerPage);
    // A score of one system a page, an orchestra's, names its instruments on
    // every page, so that each page reads without turning back to the first.
    _systemAPage = perPage == 1;
    if (_systemAPage) NameInstrumentsOnEveryPage();
    SetMeasuresPerSystem(_port, nullptr, _document, _measureList.front()->GetNumber(),
                         _measureList.back()->GetNumber(), kMeasuresPerSystem);
    SetSystemsPerPage(_port, nullptr, _document, perPage);
    // Dealing fills a short first page with new systems; the score keeps only its own measures.
    if (const int32_t last = LastMeasureNumber(_document); last > _measureCount)
        DeleteMeasures(_port, nullptr, _document, int16_t(last - _measureCount), int16_t(_measureCount + 1));
    JoinLoneLastMeasure();
    {
        // Dealing measures to systems and systems to pages moves no note:
        // the room each measure needs is measured again only where it
        // stands otherwise than when it was last measured, or once it has
        // been laid out again.
        const MeasureSpacing::NeedsHeld needs;
        LayOutSystems();
        if (FitMeasuresToSystems()) {
            // The systems split for their music went onto pages of their own:
            // they are dealt out again, as many to a page as have room on it.
            DealSystemsToPages(perPage);
            LayOutSystems();
        }
        if (JoinKeyboardHands()) LayOutSystems();
        // The systems as they now stand, grown for their ledger lines, may need
        // more room apart than the first estimate gave them: the pages take fewer.
        if (const int16_t fitting = SystemsThatFitAsLaidOut(); fitting < perPage) {
            perPage = fitting;
            DealSystemsToPages(perPage);
            LayOutSystems();
        }
        // The systems hold their measures for good: what follows moves
        // measures and notes, and changes no measure's header.
        const MeasureHeaderWidths::Held headers;
        const DocumentFontSymbolRel::Held symbols;
        Phase("respacing");
        // The places the notes took before the measures were dealt to their
        // systems were thousandths of other widths, after other headers: they
        // are found again in the measures as they now stand, each system's
        // width shared by what its measures need.
        RespaceMeasureRange(_document, _port, nullptr, 1, _measureList.front()->GetNumber(),
                            _measureList.back()->GetNumber());
    }
    {
        const MeasureHeaderWidths::Held headers;
        const DocumentFontSymbolRel::Held symbols;
        // Where voices share a staff, their rests make way for each other's
        // notes, standing as they now do in their measures.
        Phase("rests");
        SharedStaffVoices::PlaceRests(_port, _document);
    }
    // The gaps between the staves were guessed from the notes' steps; the
    // drawn signs and verses may need more, by the one rule every door keeps.
    KeepGrownSystemsOnPages(_port, _document);
    _window->SetPage(Children<DocumentPageRel>(_document).Next());
}

bool ImportMidi::JoinKeyboardHands() {
    // The two hands of a keyboard come as two tracks one after the other,
    // named alike ("Piano droite", "Piano gauche"), the right hand on a
    // treble staff over the left hand's bass staff: they are joined by a brace.
    bool joined = false;
    for (std::size_t i = 0; i + 1 < _staves.size(); ++i) {
        const StaffOfTrack& upper = _staves[i];
        const StaffOfTrack& lower = _staves[i + 1];
        if (upper.track == lower.track || upper.clefKind != kTrebleClef || lower.clefKind != kBassClef)
            continue;
        const TranscribedTrack& right = _tracks[upper.track];
        const TranscribedTrack& left = _tracks[lower.track];
        if (!IsKeyboardTrack(right) || !IsKeyboardTrack(left) || right.name.empty() ||
            FirstWordOf(right.name) != FirstWordOf(left.name))
            continue;
        AllStaff* top = StaffGroupOf(upper.docStaff);
        AllStaff* bottom = StaffGroupOf(lower.docStaff);
        if (!top || !bottom) continue;
        SetStaffConnections(_port, _document, {top, bottom}, Connection::kBrace);
        joined = true;
        ++i;
    }
    return joined;
}

AllStaff* ImportMidi::StaffGroupOf(DocStaff* docStaff) const {
    System* system = PageSystemRel::FirstSystem(_document);
    if (!system) return nullptr;
    for (MultiStaff* entry : Children<SystemStaffRel>(system))
        if (DocStaffStaffRel::GetDocStaff(entry->FirstStaff()) == docStaff) return entry->GetAllStaff();
    return nullptr;
}

void ImportMidi::LayOutSystems() {
    ShiftSystemsToLeftMargin(_document);
    RefreshSystemStartSymbols(_document);
    // Each system keeps its staves' distance; only one taller than its share
    // of the page is spread over it. Staves that need room for ledger lines get it next.
    for (Page* page : Children<DocumentPageRel>(_document))
        PlaceSystemsOnPage(_document, page);
    SpaceStavesForLedgerLines();
    FitSystemsToPageWidth(_document);
    ShiftSystemsToLeftMargin(_document);
    UpdateFirstSystemIndents(_port, _document);
}

bool ImportMidi::SystemHoldsItsMeasures(System* system) const {
    const MeasureHeaderWidths::Held headers;
    int64_t needed = 0;
    int64_t given = 0;
    for (Measure* measure : Children<SystemMeasureRel>(system)) {
        needed += MeasureSpacing::WidthNeeded(_port, measure);
        given += measure->GetWidth();
    }
    return needed <= given;
}

ImportMidi::SystemRoom ImportMidi::RoomOfSystems() const {
    SystemRoom room;
    for (System* system : DocumentSystems(_document)) {
        room.most.push_back(std::max(kMeasuresPerSystem, SystemMeasureRel::CountMeasures(system)));
        int64_t width = 0;
        for (Measure* measure : Children<SystemMeasureRel>(system))
            width += measure->GetWidth();
        room.widths.push_back(width);
    }
    return room;
}

std::vector<int16_t> ImportMidi::MeasureCounts() const {
    std::vector<int16_t> counts;
    for (System* system : DocumentSystems(_document))
        counts.push_back(SystemMeasureRel::CountMeasures(system));
    return counts;
}

ImportMidi::MeasureNeeds ImportMidi::NeedsWhereTheyStand() const {
    // Measuring the measures changes no header.
    const MeasureHeaderWidths::Held headers;
    MeasureNeeds needs;
    for (System* system : DocumentSystems(_document))
        for (Measure* measure : Children<SystemMeasureRel>(system)) {
            const int64_t need = MeasureSpacing::WidthNeeded(_port, measure);
            needs.atStart.push_back(need);
            needs.within.push_back(need);
        }
    return needs;
}

ImportMidi::MeasureNeeds ImportMidi::NeedsAtStartAndWithin() {
    // What each measure's music needs beyond its header, measured once where
    // it stands; where it stands gives one of its two needs whole.
    constexpr int64_t kUnknown = -1;
    std::vector<int64_t> music;
    MeasureNeeds needs;
    {
        const MeasureHeaderWidths::Held headers;
        for (System* system : DocumentSystems(_document)) {
            bool first = true;
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                const MeasureSpacing::Widths widths = MeasureSpacing::Needs(_port, measure);
                music.push_back(widths.least - widths.header);
                needs.atStart.push_back(first ? widths.least : kUnknown);
                needs.within.push_back(first ? kUnknown : widths.least);
                first = false;
            }
        }
    }
    const std::size_t count = music.size();
    const auto unknown = [&] {
        for (std::size_t i = 0; i < count; ++i)
            if (needs.atStart[i] == kUnknown || (i > 0 && needs.within[i] == kUnknown)) return true;
        return false;
    };
    // The other header of each measure: the systems are dealt with their
    // starts moved on by one measure, then by two, and each measure's header
    // is read where it then stands.
    for (int16_t lead = 1; lead < kMeasuresPerSystem && unknown(); ++lead) {
        std::vector<int16_t> counts{lead};
        for (std::size_t dealt = std::size_t(lead); dealt < count; dealt += std::size_t(kMeasuresPerSystem))
            counts.push_back(int16_t(std::min<std::size_t>(std::size_t(kMeasuresPerSystem), count - dealt)));
        DealMeasures(counts, 0);
        const MeasureHeaderWidths::Held headers;
        std::size_t i = 0;
        for (System* system : DocumentSystems(_document)) {
            bool first = true;
            for (Measure* measure : Children<SystemMeasureRel>(system)) {
                if (i >= count) break;
                int64_t& need = first ? needs.atStart[i] : needs.within[i];
                if (need == kUnknown) need = music[i] + MeasureSpacing::HeaderNeeded(_port, measure);
                first = false;
                ++i;
            }
        }
    }
    // A measure seen at one place only (the score's first, which always
    // starts a system) needs the same at the other.
    for (std::size_t i = 0; i < count; ++i) {
        if (needs.atStart[i] == kUnknown) needs.atStart[i] = needs.within[i];
        if (needs.within[i] == kUnknown) needs.within[i] = needs.atStart[i];
    }
    return needs;
}

std::vector<int16_t> ImportMidi::MeasuresThatFit(const MeasureNeeds& needs, const SystemRoom& room,
                                                 std::vector<int16_t> counts) const {
    const std::size_t measures = needs.atStart.size();
    std::size_t next = 0;
    for (const int16_t count : counts)
        next += std::size_t(count);
    while (next < measures) {
        // Systems beyond those there are now are as wide as the last one.
        const std::size_t like = std::min(counts.size(), room.widths.size() - 1);
        const int64_t width = room.widths[like];
        const int16_t limit = counts.size() < room.most.size() ? room.most[like] : kMeasuresPerSystem;
        int16_t count = 0;
        for (int64_t used = 0;
             next < measures && count < limit && (count == 0 || used + needs.within[next] <= width);
             ++next, ++count)
            used += count == 0 ? needs.atStart[next] : needs.within[next];
        counts.push_back(count);
    }
    return counts;
}

void ImportMidi::DealMeasures(const std::vector<int16_t>& counts, std::size_t from) {
    // The systems from `from` on are given their counts and their measures
    // are dealt out again: systems left over go, measures left over go onto
    // new ones, made on the model of the last and given their counts in
    // turn. The systems before keep theirs.
    for (std::size_t dealing = 0; dealing <= counts.size(); ++dealing) {
        const std::vector<System*> systems = DocumentSystems(_document);
        for (std::size_t k = from + 1; k < systems.size(); ++k)
            systems[k]->SetMeasureCount(k < counts.size() ? counts[k] : int16_t(0));
        const auto first = int16_t(Children<SystemMeasureRel>(systems[from]).Next()->GetNumber());
        SetMeasuresPerSystem(_port, nullptr, _document, first, first, counts[from]);
        const std::vector<int16_t> dealt = MeasureCounts();
        const auto differ = std::mismatch(counts.begin(), counts.end(), dealt.begin(), dealt.end());
        if (differ.first == counts.end()) break;
        from = std::size_t(differ.first - counts.begin());
    }
    // The next look at the systems sees their new headers and indents.
    ShiftSystemsToLeftMargin(_document);
    RefreshSystemStartSymbols(_document);
    UpdateFirstSystemIndents(_port, _document);
}

bool ImportMidi::FitMeasuresToSystems() {
    // Measures go onto systems by the room their music needs: dense music
    // (short values, accidentals) needs more room than three measures leave
    // on a line. Each system in order takes as many measures as it has room
    // for, one at least and three at most (or the four of a system a lone
    // last measure joined). A measure that begins a system needs more room
    // (its clef and key) than within one: both needs of every measure are
    // known before any is dealt, so that each system is filled once and the
    // measures are dealt once.
    const SystemRoom room = RoomOfSystems();
    // Where every system holds its measures as they stand, none moves.
    if (MeasuresThatFit(NeedsWhereTheyStand(), room, {}) == MeasureCounts()) return false;
    const MeasureNeeds needs = NeedsAtStartAndWithin();
    DealMeasures(MeasuresThatFit(needs, room, {}), 0);
    // Where a measure needs more than foreseen, a system whose measures
    // cannot stand clear of each other gives its last measure to the next
    // system, and the systems after it are filled again from there.
    std::vector<System*> systems = DocumentSystems(_document);
    for (std::size_t k = 0; k < systems.size(); ++k) {
        const int16_t count = SystemMeasureRel::CountMeasures(systems[k]);
        if (count <= 1 || SystemHoldsItsMeasures(systems[k])) continue;
        std::vector<int16_t> kept = MeasureCounts();
        kept.resize(k);
        kept.push_back(int16_t(count - 1));
        DealMeasures(MeasuresThatFit(needs, room, kept), k);
        systems = DocumentSystems(_document);
        --k; // the system is looked at again with a measure less
    }
    return true;
}

void ImportMidi::DealSystemsToPages(int16_t perPage) {
    const std::vector<Page*> pages = DocumentPages(_document);
    if (pages.empty()) return;
    // Pages made for systems that do not fit take as many as the others.
    pages.back()->SetSystemCount(perPage);
    RedealSystemsOnPages(_port, nullptr, _document, perPage, pages.front()->GetNumber(),
                         pages.back()->GetNumber());
}

void ImportMidi::JoinLoneLastMeasure() {
    // A last measure alone on its system would stretch over the whole width:
    // it joins the system before it, which then holds one measure more.
    System* previous = nullptr;
    System* last = nullptr;
    for (Page* page : Children<DocumentPageRel>(_document))
        for (System* system : Children<PageSystemRel>(page)) {
            previous = last;
            last = system;
        }
    if (!previous || SystemMeasureRel::CountMeasures(last) != 1) return;
    Measure* first = Children<SystemMeasureRel>(previous).Next();
    Measure* lone = Children<SystemMeasureRel>(last).Next();
    if (!first || !lone) return;
    SetMeasuresPerSystem(_port, nullptr, _document, int16_t(first->GetNumber()), int16_t(lone->GetNumber()),
                         int16_t(SystemMeasureRel::CountMeasures(previous) + 1));
}
