#pragma once

#include "midi/ImportMeasureMap.h"
#include "midi/ImportTranscription.h"
#include "midi/MidiFileReader.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class AllStaff;
class DocStaff;
class Document;
class GenericNote;
class GraphicPort;
class Measure;
class System;
class WindowZuna;

// The Standard MIDI File import: from a file already read and checked, a new
// document in the given (hidden) score window. The conductor track gives the
// measures, meters and tempo marks; every track holding notes becomes a
// staff (two where it uses more than eight channels), its channels voices;
// the notes are transcribed as the settings say into chords, rests, ties,
// dots and tuplets, each note keeping the velocity it was played with; the
// score is then spaced, beamed and laid out on pages.
// Everything is decided before the first score object is made, so a file
// that cannot be imported leaves the window's pool without a document.
class ImportMidi {
public:
    // What the progress dialog shows; any of them may be empty.
    struct Progress {
        std::function<void(int)> setTrack;
        std::function<void(int)> setMeasure;
        std::function<void(const char*)> setStage;
        // The work the import enters next, named for measuring it ("notes",
        // "systems" ...); never shown.
        std::function<void(const char*)> enterPhase;
    };

    // The window's port must draw into a device context, and its pool be the current one.
    ImportMidi(WindowZuna* window, const ImportSettings& settings, Progress progress = {});

    // Builds the score; false with a French message when the file cannot be imported.
    bool Run(const MidiFileData& data, std::string& message);

    Document* GetDocument() const { return _document; }
    const ImportMeasureMap& Measures() const { return _measures; }
    const std::vector<TranscribedTrack>& Tracks() const { return _tracks; }

    // The staff step (bottom line 1) of a MIDI key under the clef kind: the
    // natural below a black key, which then takes a sharp.
    static int16_t StepOfKey(int key, uint8_t clefKind);
    static bool IsBlackKey(int key);

    // Page layout of the new score.
    static constexpr int32_t kPageHeight = 16791;
    static constexpr int32_t kPageWidth = 11865;
    static constexpr int32_t kLeftMargin = 2000;
    static constexpr int32_t kRightMargin = 400;
    static constexpr int32_t kTopMargin = 2000;
    static constexpr int32_t kBottomMargin = 400;
    static constexpr int16_t kMeasuresPerSystem = 3;

private:
    struct StaffOfTrack {
        std::size_t track;
        int staff; // 0 or 1
        DocStaff* docStaff = nullptr;
        uint8_t clefKind = 1;
        // How far its notes reach above the top line and below the bottom
        // line, in staff steps (half line spaces).
        int32_t above = 0;
        int32_t below = 0;
    };

    void Stage(const char* text);
    void Phase(const char* name);
    bool Transcribe(const MidiFileData& data, std::string& message);
    void BuildDocument();
    void BuildMeasures(int32_t count);
    void SetDefaultMeter();
    void SetMeters();
    void SetTempos();
    void NameStaves();
    // Names the instruments on the score's first system only.
    void NameInstrumentsOnce();
    // Names the instruments on the first system of every page.
    void NameInstrumentsOnEveryPage();
    void WriteTrack(const StaffOfTrack& first, const StaffOfTrack* second, const TranscribedTrack& track);
    void WriteVoice(DocStaff* docStaff, uint8_t clefKind, const TranscribedVoice& voice);
    void SpaceNotes();
    void GroupNotes();
    void JoinVoiceChords();
    void FinishLayout();
    void JoinLoneLastMeasure();
    // Places the systems on their pages, their clefs and keys at their
    // starts, across the page's width, the first of a page indented.
    void LayOutSystems();
    // Whether the measures of the system have the room to hold their
    // symbols clear of each other.
    bool SystemHoldsItsMeasures(System* system) const;
    // The room each measure needs, in the order of the measures: at a
    // system's start (with the system's clef and key) and within a system.
    struct MeasureNeeds {
        std::vector<int64_t> atStart;
        std::vector<int64_t> within;
    };
    // The systems as they stand: the width each shares out to its measures
    // and the most measures it takes (three, or more where a lone last
    // measure joined it).
    struct SystemRoom {
        std::vector<int64_t> widths;
        std::vector<int16_t> most;
    };
    SystemRoom RoomOfSystems() const;
    // The needs of the measures where they stand, each measure's need at
    // the other place taken as the same (the first guess, exact where the
    // dealing then keeps every measure where it is).
    MeasureNeeds NeedsWhereTheyStand() const;
    // The needs of every measure both at a system's start and within one,
    // foreseen before they are dealt: the music of a measure (its ink,
    // measured once where it stands) needs the same room wherever it stands,
    // but for a few page units where its places, thousandths of its width,
    // round otherwise in another width; only its header differs, which is
    // read with the measures dealt so that each has stood at a start and
    // within a system (that dealing moves no note and lays out no measure).
    MeasureNeeds NeedsAtStartAndWithin();
    // How many measures each system holds, filled in order after the
    // systems whose counts are `counts`: each takes measures while their
    // needs fit its width, one at least.
    std::vector<int16_t> MeasuresThatFit(const MeasureNeeds& needs, const SystemRoom& room,
                                         std::vector<int16_t> counts) const;
    std::vector<int16_t> MeasureCounts() const;
    // Gives the systems those counts, making or removing systems as needed.
    void DealMeasures(const std::vector<int16_t>& counts, std::size_t from);
    // Deals the measures to systems by the room they need; true when any changed.
    bool FitMeasuresToSystems();
    // Braces the two hands of a keyboard; true when any were joined.
    bool JoinKeyboardHands();
    AllStaff* StaffGroupOf(DocStaff* docStaff) const;
    // Deals the systems out again, `perPage` to a page.
    void DealSystemsToPages(int16_t perPage);
    void MeasureLedgerReach();
    // The room between two staves whose notes reach towards each other, in page units.
    int32_t RoomBetween(const StaffOfTrack& upper, const StaffOfTrack& lower, int32_t lineSpace) const;
    int16_t SystemsThatFit(int16_t perPage) const;
    // The room kept between one system and the next, in page units.
    int32_t RoomBelowSystem(int32_t lineSpace) const;
    // How many systems as tall as the tallest now laid out a page holds,
    // each with the room below it.
    int16_t SystemsThatFitAsLaidOut() const;
    void SpaceStavesForLedgerLines();

    WindowZuna* _window;
    GraphicPort* _port;
    ImportSettings _settings;
    Progress _progress;
    Document* _document = nullptr;
    ImportMeasureMap _measures;
    std::vector<TranscribedTrack> _tracks;
    std::vector<StaffOfTrack> _staves;
    std::vector<Measure*> _measureList;
    int32_t _measureCount = 0;
    // Whether the score is laid out one system a page.
    bool _systemAPage = false;
};
