// Standard MIDI Files imported into a new score: measures and meters from the
// conductor track, staves from the note tracks, and the chords, rests, dots,
// ties and tuplets found in the score's voices; a page of an imported score
// is kept as an artifact (import-page.png) to be looked at.
#include "SmfBytes.h"

#include "display/PageDrawContext.h"
#include "display/PageDrawing.h"
#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/structure/MeasureNumbering.h"
#include "midi/ImportMidi.h"
#include "midi/MIDIUtility.h"
#include "midi/MidiFileReader.h"
#include "midi/TimelineCheck.h"
#include "midi/TimelineHooks.h"
#include "model/marks/FontSymbol.h"
#include "model/marks/Irregular.h"
#include "model/marks/MarkIrreg.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dot.h"
#include "model/notes/Note.h"
#include "model/notes/Pause.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Time.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocStaffStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MarkIrregIrregRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "port/WinPort.h"
#include "store/MemoryManager.h"
#include "support/PageInk.h"
#include "support/ScoreFixture.h"
#include "support/Surface.h"
#include "support/TestApplication.h"
#include "tools/insert/TimeInsertion.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

using smf::Append;
using smf::At;
using smf::Bytes;
using smf::File;
using smf::Meter;

namespace {

class ImportMidiTest : public ScoreFixture {
protected:
    void SetUp() override {
        ScoreFixture::SetUp();
        TestApplication();
        TimelineHooks::Install();
        window = std::make_unique<WindowZuna>(&Pool());
        window->GetPort()->SetHDC(&surface.dc);
    }
    void TearDown() override {
        MemoryManager::ResumeRecording();
        window->GetPort()->SetHDC(nullptr);
        window.reset();
        ScoreFixture::TearDown();
    }
    Document* Import(const Bytes& file, ImportSettings settings = {}) {
        MidiFileData data;
        EXPECT_EQ(MidiFileReader::Read(file, data), MidiFileReader::Error::None);
        importer = std::make_unique<ImportMidi>(window.get(), settings);
        std::string message;
        EXPECT_TRUE(importer->Run(data, message)) << message;
        return importer->GetDocument();
    }
    std::vector<DocStaff*> DocStaves(Document* document) {
        std::vector<DocStaff*> out;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(document))
            out.push_back(staff);
        return out;
    }
    // Voice 1 of the document staff as "value[.][~][t]" per chord (keys joined by
    // '+'), "r" + value per rest, measures separated by " | ".
    std::string VoiceText(Document* document, DocStaff* docStaff, uint16_t voiceNumber = 1) {
        std::string text;
        for (Measure* measure : DocumentMeasures(document)) {
            if (!text.empty()) text += " |";
            MeasureStaff* cell = DocMeasureStaffRel::FindMeasureStaff(measure, docStaff);
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell)) {
                if (voice->GetNumber() != voiceNumber) continue;
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    text += " " + SymbolText(symbol);
            }
        }
        return text;
    }
    std::string SymbolText(VoiceSymbol* symbol) {
        std::string text;
        bool tie = false;
        if (auto* rest = dynamic_cast<Pause*>(symbol)) {
            text = "r" + std::to_string(rest->GetValueCode());
        } else if (auto* chord = dynamic_cast<Chords*>(symbol)) {
            std::set<int> sorted;
            for (GenericNote* note : Children<ChordNoteRel>(chord)) {
                auto* plain = dynamic_cast<Note*>(note);
                const int key = GetNoteMidiPitch(window->GetPort(), note) +
                                (plain && plain->GetAccidentalCode() == 1 ? 1 : 0);
                sorted.insert(key);
                // The note starts a tie when it holds its tie's first mark.
                for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note))
                    if (auto* mark = dynamic_cast<MarkValue*>(attribute))
                        if (TieValue* tieValue = TieValueMarkValueRel::GetTieValue(mark))
                            tie |= Children<TieValueMarkValueRel>(tieValue).Next() == mark;
            }
            for (int key : sorted)
                text += (text.empty() ? "" : "+") + std::to_string(key);
            text += "/" + std::to_string(ChordSymbolChordRel::GetChordSymbol(chord)->GetValue());
        }
        for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol)) {
            if (auto* dot = dynamic_cast<Dot*>(attribute))
                text += std::string(std::size_t(dot->GetCount()), '.');
            if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                text += "t" + std::to_string(MarkIrregIrregRel::GetIrregular(mark)->GetNumerator());
        }
        return text + (tie ? "~" : "");
    }
    void KeepPage(Document* document, const char* name) {
        Page* page = Children<DocumentPageRel>(document).Next();
        Surface picture(2400, 3400);
        WinPort* port = window->GetPort();
        port->SetHDC(&picture.dc);
        port->_zoomRatio = 200;
        WindowSheet sheet(port, Document::_pageWidth, Document::_pageHeight, 10, 10);
        sheet.SetPage(page);
        SetDrawContext(port, document, page, &sheet);
        DrawPage();
        port->SetHDC(&surface.dc);
        QDir().mkpath(ZUNA_TEST_ARTIFACTS);
        EXPECT_TRUE(picture.image.save(QString(ZUNA_TEST_ARTIFACTS) + "/" + name));
        EXPECT_GT(picture.InkCount(), 1000);
        // Every clef, key and time signature, note, rest and attribute shows where it is laid out.
        for (const std::vector<NamedObject>& objects :
             {GlyphStaffSymbolsOf(page), VoiceSymbolsOf(page), AttributesOf(page)})
            EXPECT_EQ(ObjectsWithoutInk(port, page, picture, objects), std::vector<std::string>{}) << name;
    }

    Surface surface{64, 64};
    std::unique_ptr<WindowZuna> window;
    std::unique_ptr<ImportMidi> importer;
};

Bytes Conductor34() {
    Bytes conductor = Meter(0, 3, 2);
    Append(conductor, smf::Tempo(0, 500000));
    return conductor;
}

} // namespace

TEST_F(ImportMidiTest, MeasuresMetersAndTemposFromTheConductorTrack) {
    Bytes conductor = Conductor34();
    Append(conductor, Meter(2 * 1440, 6, 3));
    Append(conductor, smf::Tempo(0, 1000000));
    Bytes notes = smf::Note(0, 67, 1440 * 2 + 1440 * 2);
    Document* document = Import(File(conductor, {notes}));
    const std::vector<Measure*> measures = DocumentMeasures(document);
    ASSERT_EQ(measures.size(), 4u);
    EXPECT_EQ(measures[1]->GetBeats(), 3);
    EXPECT_EQ(measures[2]->GetBeats(), 6);
    EXPECT_EQ(measures[2]->GetBeatUnit(), 8);
    Time* first = TimeInsertion::FindTimeAtBeat(measures[0], 1);
    Time* third = TimeInsertion::FindTimeAtBeat(measures[2], 1);
    ASSERT_TRUE(first && third);
    EXPECT_EQ(first->GetTempo(), 120); // quarters in 3/4
    EXPECT_EQ(third->GetTempo(), 120); // eighths in 6/8: a quarter a second
    EXPECT_EQ(VoiceText(document, DocStaves(document).at(0)), " 67/2.~ | 67/2.~ | 67/2.~ | 67/2.");
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
}

// Three measures to a system, and a last measure never alone on its system:
// it joins the system before.
TEST_F(ImportMidiTest, ALastMeasureJoinsTheSystemBeforeIt) {
    const struct {
        int32_t measures;
        std::vector<int> perSystem;
    } cases[] = {{3, {3}}, {4, {4}}, {5, {3, 2}}, {7, {3, 4}}};
    for (const auto& c : cases) {
        Document* document = Import(File(Conductor34(), {smf::Note(0, 67, 1440 * c.measures)}));
        std::vector<int> perSystem;
        for (Page* page : Children<DocumentPageRel>(document))
            for (System* system : Children<PageSystemRel>(page))
                perSystem.push_back(SystemMeasureRel::CountMeasures(system));
        EXPECT_EQ(perSystem, c.perSystem) << c.measures;
        EXPECT_EQ(Fault(), "") << c.measures;
    }
}

// The time signatures drawn: a file that states no meter is in 4/4 shown as
// common time from the first measure on; a stated meter is shown in figures
// on every staff of the measure where it takes effect, and nowhere else.
TEST_F(ImportMidiTest, MetersShowOnTheMeasuresWhereTheyBegin) {
    Bytes changing = Conductor34();
    Append(changing, Meter(2 * 1440, 6, 3));
    struct Case {
        const char* what;
        Bytes conductor;
        Bytes notes;
        std::vector<std::string> glyphStarts; // per measure; empty: none shown
        std::vector<int> styles;
    } cases[] = {
        {"no meter stated", smf::Tempo(0, 500000), smf::Note(0, 67, 3 * 1920), {"tsC ", "", ""}, {0, 0, 0}},
        {"3/4 then 6/8",
         changing,
         smf::Note(0, 67, 4 * 1440),
         {"ts 3 su 4 su ", "", "ts 6 su 8 su ", ""},
         {2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        if (importer) { // each score in a pool and window of its own
            window.reset();
            Manager().SetCurrentPool(Manager().NewPool(0));
            window = std::make_unique<WindowZuna>(&Pool());
            window->GetPort()->SetHDC(&surface.dc);
        }
        Document* document = Import(File(c.conductor, {c.notes}));
        const std::vector<Measure*> measures = DocumentMeasures(document);
        ASSERT_EQ(measures.size(), c.glyphStarts.size()) << c.what;
        for (std::size_t i = 0; i < measures.size(); ++i) {
            EXPECT_EQ(measures[i]->GetMeterStyle(), c.styles[i]) << c.what << " measure " << i + 1;
            std::size_t cells = 0;
            std::vector<std::string> shown;
            for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measures[i])) {
                ++cells;
                for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell))
                    if (auto* signature = dynamic_cast<TimeSignature*>(symbol))
                        shown.emplace_back(signature->GetGlyph()->GetName());
            }
            const std::string& start = c.glyphStarts[i];
            EXPECT_EQ(shown.size(), start.empty() ? 0u : cells) << c.what << " measure " << i + 1;
            for (const std::string& name : shown)
                EXPECT_EQ(name.rfind(start, 0), 0u) << c.what << " measure " << i + 1 << ": " << name;
        }
        EXPECT_EQ(Fault(), "") << c.what;
    }
}

TEST_F(ImportMidiTest, NotesChordsRestsDotsTiesAndTripletsInTheScore) {
    Bytes notes = At(0, {0xC0, 40}); // violin
    Append(notes, At(0, {0xFF, 0x03, 0x06, 'V', 'i', 'o', 'l', 'o', 'n'}));
    Append(notes, smf::Note(0, 60, 720)); // dotted quarter
    Append(notes, smf::Note(0, 61, 240)); // C sharp eighth
    for (int i = 0; i < 3; ++i)
        Append(notes, smf::Note(i == 0 ? 480 : 0, uint8_t(72 + i), 160)); // triplet eighths after a rest
    // A chord over the bar line, with running status.
    Append(notes, At(0, {0x90, 67, 90}));
    Append(notes, At(0, {64, 90}));
    Append(notes, At(1440, {64, 0}));
    Append(notes, At(0, {67, 0}));
    ImportSettings settings;
    settings.tupletsOn = true;
    settings.tupletFinest = 16;
    Document* document = Import(File(Conductor34(), {notes}), settings);
    DocStaff* staff = DocStaves(document).at(0);
    EXPECT_EQ(VoiceText(document, staff), " 60/4. 61/8 r4 | 72/8t3 73/8t3 74/8t3 64+67/2~ | 64+67/4 r4 r4");
    EXPECT_EQ(staff->GetProgram(1), 41);
    EXPECT_EQ(staff->GetChannel(1), 1);
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
    KeepPage(document, "import-page.png");
}

TEST_F(ImportMidiTest, LowTracksTakeTheBassClefAndANinthChannelASecondStaff) {
    Bytes low;
    for (int i = 0; i < 4; ++i)
        Append(low, smf::Note(0, uint8_t(43 + i), 480));
    Bytes wide; // nine channels at once
    for (uint8_t ch = 0; ch < 9; ++ch)
        Append(wide, At(0, {uint8_t(0x90 | ch), uint8_t(72 + ch), 90}));
    for (uint8_t ch = 0; ch < 9; ++ch)
        Append(wide, At(ch == 0 ? 1440 : 0, {uint8_t(0x80 | ch), uint8_t(72 + ch), 0}));
    Document* document = Import(File(Conductor34(), {low, wide}));
    const std::vector<DocStaff*> staves = DocStaves(document);
    ASSERT_EQ(staves.size(), 3u);
    Measure* first = DocumentMeasures(document).front();
    auto clefKind = [&](DocStaff* docStaff) {
        for (StaffMeasureSymbol* symbol :
             Children<MeasureStaffMeasStaffSymRel>(DocMeasureStaffRel::FindMeasureStaff(first, docStaff)))
            if (auto* clef = dynamic_cast<StaticClaf*>(symbol)) return int(clef->GetKind());
        return 0;
    };
    EXPECT_EQ(clefKind(staves[0]), 2);
    EXPECT_EQ(clefKind(staves[1]), 1);
    EXPECT_EQ(VoiceText(document, staves[0]), " 43/4 44/4 45/4 | 46/4 r4 r4");
    EXPECT_EQ(VoiceText(document, staves[1], 8), " 79/2. | r1");
    EXPECT_EQ(VoiceText(document, staves[2], 1), " 80/2. | r1");
    EXPECT_EQ(Fault(), "");
}

// Real files that no one on the project wrote, from the folder that
// ZUNA_MIDI_FOLDER names (skipped without one): each imports into a sound
// document or is refused with a message; the first page of the first one is
// kept as an artifact (import-real-page.png).
TEST_F(ImportMidiTest, RealFilesImportOrAreRefused) {
    const QString folder = qEnvironmentVariable("ZUNA_MIDI_FOLDER");
    if (folder.isEmpty()) GTEST_SKIP() << "ZUNA_MIDI_FOLDER names no folder of MIDI files";
    QStringList files;
    for (QDirIterator it(folder, {"*.mid", "*.midi", "*.MID"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    files.sort();
    ASSERT_FALSE(files.isEmpty());
    bool kept = false;
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        MidiFileData data;
        int track = 0;
        const MidiFileReader::Error error = MidiFileReader::ReadFile(path.toStdString(), data, &track);
        if (error != MidiFileReader::Error::None) {
            EXPECT_FALSE(MidiFileReader::Message(error, track).empty());
            continue;
        }
        window.reset();
        NewMemoryPool* pool = Manager().NewPool(0);
        Manager().SetCurrentPool(pool);
        window = std::make_unique<WindowZuna>(pool);
        window->GetPort()->SetHDC(&surface.dc);
        importer = std::make_unique<ImportMidi>(window.get(), ImportSettings{});
        std::string message;
        if (!importer->Run(data, message)) {
            EXPECT_FALSE(message.empty());
            continue;
        }
        EXPECT_EQ(Fault(), "");
        if (!kept) KeepPage(importer->GetDocument(), "import-real-page.png");
        kept = true;
    }
}

// A melody played as a performer plays it: every onset a little early or
// late, notes released early or held into the next (legato), ends and starts
// of neighbours falling on one grid point in either order.
TEST_F(ImportMidiTest, HumanisedPlayingIsWrittenOnTheBeat) {
    const uint32_t starts[] = {0, 480, 960, 1200, 1440, 1920, 2880, 3360};
    const uint32_t lengths[] = {480, 480, 240, 240, 480, 960, 480, 480};
    const uint8_t keys[] = {67, 69, 71, 72, 74, 76, 74, 72};
    const int early[] = {0, -11, 20, -18, 7, -22, 9, -5};     // onsets
    const int held[] = {-40, 25, -30, 18, -60, 22, -35, -45}; // ends past (or short of) their place
    std::vector<smf::TimedNote> notes;
    for (std::size_t i = 0; i < 8; ++i) {
        const uint32_t start = uint32_t(int(starts[i]) + early[i]);
        notes.push_back({start, keys[i], uint32_t(int(starts[i] + lengths[i]) + held[i]) - start});
    }
    Document* document = Import(File(Meter(0, 4, 2), {smf::Performed(notes)}));
    EXPECT_EQ(VoiceText(document, DocStaves(document).at(0)), " 67/4 69/4 71/8 72/8 74/4 | 76/2 74/4 72/4");
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
}

// Chords held under a moving part, and a chord whose notes are struck a few
// ticks apart, on one channel.
TEST_F(ImportMidiTest, OverlappingChordsAreTiedAndRolledChordsJoined) {
    const std::vector<smf::TimedNote> notes = {
        {0, 60, 960},   {0, 64, 955},   {3, 67, 470},   {482, 69, 470}, // C and E held under G and A
        {960, 48, 950}, {968, 55, 940}, {979, 64, 930},                 // a rolled chord
    };
    Document* document = Import(File(Meter(0, 4, 2), {smf::Performed(notes)}));
    EXPECT_EQ(VoiceText(document, DocStaves(document).at(0)), " 60+64+67/4~ 60+64+69/4 48+55+64/2");
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
}

// An upbeat written as a short first measure, and one written as a full
// measure that begins with rests; key signature events (in the conductor and
// in a note track) leave the measures alone and the notes keep their pitch.
TEST_F(ImportMidiTest, PickupMeasuresAndKeySignatureEvents) {
    Bytes short1 = Meter(0, 1, 2);
    Append(short1, Meter(480, 4, 2));
    Bytes upbeat = smf::Note(0, 67, 480);
    for (int i = 0; i < 4; ++i)
        Append(upbeat, smf::Note(0, 72, 480));
    Document* document = Import(File(short1, {upbeat}));
    std::vector<Measure*> measures = DocumentMeasures(document);
    ASSERT_EQ(measures.size(), 2u);
    EXPECT_EQ(measures[0]->GetBeats(), 1);
    EXPECT_EQ(measures[1]->GetBeats(), 4);
    EXPECT_EQ(VoiceText(document, DocStaves(document).at(0)), " 67/4 | 72/4 72/4 72/4 72/4");

    Bytes inG = Meter(0, 3, 2);
    Append(inG, At(0, {0xFF, 0x59, 0x02, 0x01, 0x00}));  // G major
    Bytes rests = At(0, {0xFF, 0x59, 0x02, 0xFE, 0x00}); // B flat major, in the track
    Append(rests, smf::Note(960, 66, 480));
    Append(rests, smf::Note(0, 70, 1440));
    window.reset();
    NewMemoryPool* pool = Manager().NewPool(0);
    Manager().SetCurrentPool(pool);
    window = std::make_unique<WindowZuna>(pool);
    window->GetPort()->SetHDC(&surface.dc);
    document = Import(File(inG, {rests}));
    measures = DocumentMeasures(document);
    ASSERT_EQ(measures.size(), 2u);
    EXPECT_EQ(measures[0]->GetBeats(), 3);
    EXPECT_EQ(VoiceText(document, DocStaves(document).at(0)), " r2 66/4 | 70/2.");
    EXPECT_EQ(Fault(), "");
}

// Triplets played exactly, followed by dotted values, with tuplets allowed
// and triplet eighths the shortest tuplet value: every triplet gets its
// bracket and every dot is written, the measures hold their meter exactly
// and the sound events follow the notation; the import shows its stages.
TEST_F(ImportMidiTest, TripletsAndDotsAreWrittenAsTranscribed) {
    const std::vector<smf::TimedNote> notes = {
        // six triplet eighths, a dotted quarter and an eighth
        {0, 60, 160},
        {160, 62, 160},
        {320, 64, 160},
        {480, 65, 160},
        {640, 67, 160},
        {800, 69, 160},
        {960, 71, 720},
        {1680, 72, 240},
        // three triplet eighths, a dotted eighth, a sixteenth and a quarter
        {1920, 60, 160},
        {2080, 62, 160},
        {2240, 64, 160},
        {2400, 65, 360},
        {2760, 67, 120},
        {2880, 69, 480}};
    ImportSettings settings;
    settings.tupletsOn = true;
    settings.tupletFinest = 8;
    std::vector<std::string> stages;
    MidiFileData data;
    ASSERT_EQ(MidiFileReader::Read(File(Meter(0, 4, 2), {smf::Performed(notes)}), data),
              MidiFileReader::Error::None);
    ImportMidi::Progress progress;
    progress.setStage = [&](const char* text) { stages.emplace_back(text); };
    importer = std::make_unique<ImportMidi>(window.get(), settings, progress);
    std::string message;
    ASSERT_TRUE(importer->Run(data, message)) << message;
    Document* document = importer->GetDocument();
    EXPECT_EQ(VoiceText(document, DocStaves(document).at(0)),
              " 60/8t3 62/8t3 64/8t3 65/8t3 67/8t3 69/8t3 71/4. 72/8 |"
              " 60/8t3 62/8t3 64/8t3 65/8. 67/16 69/4 r4");
    std::set<Irregular*> tuplets;
    for (Measure* measure : DocumentMeasures(document))
        for (MeasureStaff* cell : Children<MeasureMeasureStaffRel>(measure))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
                        if (auto* mark = dynamic_cast<MarkIrreg*>(attribute))
                            tuplets.insert(MarkIrregIrregRel::GetIrregular(mark));
    EXPECT_EQ(tuplets.size(), 3u);
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
    for (const char* stage : {"Quantification...", "Ordonnement...", "Générer notes..."})
        EXPECT_NE(std::find(stages.begin(), stages.end(), std::string(stage)), stages.end()) << stage;
}

// A 6/8 that the conductor track starts an eighth into the file: the first
// measure is the short one (1/8), the 6/8 measures follow it.
TEST_F(ImportMidiTest, AMeterStartingInsideTheFirstMeasureMakesItShort) {
    Bytes conductor = smf::Tempo(0, 500000);
    Append(conductor, Meter(240, 6, 3));
    Bytes notes = smf::Note(0, 67, 240);
    Append(notes, smf::Note(0, 72, 720));
    Append(notes, smf::Note(0, 74, 720));
    Document* document = Import(File(conductor, {notes}));
    const std::vector<Measure*> measures = DocumentMeasures(document);
    ASSERT_EQ(measures.size(), 2u);
    EXPECT_EQ(measures[0]->GetBeats(), 1);
    EXPECT_EQ(measures[0]->GetBeatUnit(), 8);
    EXPECT_EQ(measures[1]->GetBeats(), 6);
    EXPECT_EQ(measures[1]->GetBeatUnit(), 8);
    EXPECT_EQ(VoiceText(document, DocStaves(document).at(0)), " 67/8 | 72/4. 74/4.");
    EXPECT_EQ(Fault(), "");
    EXPECT_EQ(TimelineCheck::Faults(document), std::vector<std::string>{});
}

// A drum track (channel 10) comes in as the notes of its keys; played in a
// track whose melody keeps it on a treble staff, its bass drum lies eight
// line spaces below the staff, over a flute. Staves are set apart, and systems put on
// fewer per page, so that no staff's notes reach into a neighbour's lines.
TEST_F(ImportMidiTest, DrumsKeepTheStavesApart) {
    std::vector<smf::TimedNote> band;
    std::vector<smf::TimedNote> flute;
    for (uint32_t beat = 0; beat < 24; ++beat) {
        band.push_back({beat * 480, uint8_t(72 + beat % 5), 480, 0});
        band.push_back({beat * 480, uint8_t(beat % 2 ? 38 : 36), 10, 9});
        band.push_back({beat * 480 + 240, 42, 10, 9});
        flute.push_back({beat * 480, uint8_t(84 + beat % 3), 480, 1});
    }
    for (uint32_t beat = 0; beat < 24; ++beat) // more melody than drums: a treble staff
        band.push_back({beat * 480 + 240, uint8_t(79 + beat % 3), 240, 0});
    std::vector<smf::TimedNote> oboe = flute;
    for (smf::TimedNote& note : oboe)
        note.key = uint8_t(note.key - 12);
    // Seven staves: two systems a page in the new score's layout.
    Document* document =
        Import(File(Meter(0, 4, 2),
                    {smf::Performed(flute), smf::Performed(band), smf::Performed(flute), smf::Performed(oboe),
                     smf::Performed(flute), smf::Performed(oboe), smf::Performed(flute)}));
    ASSERT_NE(document, nullptr);
    // How far each document staff's notes reach beyond its outer lines, in steps.
    std::map<DocStaff*, std::pair<int, int>> reach; // above the top line, below the bottom line
    for (DocStaff* docStaff : DocStaves(document))
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(docStaff))
            for (Voice* voice : Children<MeasureStaffVoiceRel>(cell))
                for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                    if (auto* chord = dynamic_cast<Chords*>(symbol))
                        for (GenericNote* note : Children<ChordNoteRel>(chord))
                            if (auto* plain = dynamic_cast<Note*>(note)) {
                                auto& [above, below] = reach[docStaff];
                                above = std::max(above, plain->GetStep() - 9);
                                below = std::max(below, 1 - plain->GetStep());
                            }
    ASSERT_GE(reach[DocStaves(document).at(1)].second, 16); // the bass drum, under a treble staff
    for (Page* page : Children<DocumentPageRel>(document)) {
        MultiStaff* previous = nullptr;
        int32_t previousBottom = 0;
        for (System* system : Children<PageSystemRel>(page))
            for (MultiStaff* entry : Children<SystemStaffRel>(system)) {
                DocStaff* docStaff = DocStaffStaffRel::GetDocStaff(entry->FirstStaff());
                const int32_t top = system->GetTop() + entry->GetTop();
                if (previous) {
                    DocStaff* above = DocStaffStaffRel::GetDocStaff(previous->FirstStaff());
                    const int32_t needed =
                        (reach[above].second + reach[docStaff].first) * entry->GetLineSpace() / 2;
                    EXPECT_GE(top - previousBottom, needed);
                }
                previous = entry;
                previousBottom = system->GetTop() + entry->GetBottom();
            }
    }
    EXPECT_EQ(Fault(), "");
    KeepPage(document, "import-drums-page.png");
}
