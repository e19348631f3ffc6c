#pragma once

// The scores the command sweep makes as a user makes them, through the
// started program, for the states whose pages hold the most ink:
// - a song: the wizard's voice over a piano ("voix"), notes clicked into
//   both with the note tool, three verses under the voice's first measures
//   typed into the lyrics dialog and clicked under its first note, dynamics
//   clicked over the voice and under the piano's right hand, a hairpin;
// - a brass quintet imported from a Standard MIDI File written here (two
//   trumpets, a horn, a trombone and a tuba): a meter change, triplets, a
//   horn resting for several bars, the tuba low under its staff, and tempo
//   changes at late beats.
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "ShellClicks.h"
#include "SweptSession.h"

#include "app/BorrowedDeviceContext.h"
#include "app/SymbolPalette.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DLiriche.h"
#include "dialogs/commands/DQuantizzazione.h"
#include "dialogs/commands/DQuantizzazione_Sub_B.h"
#include "dialogs/commands/DTesto.h"
#include "dialogs/commands/Testo.h"
#include "dialogs/options/D_Nuovo_Sub_A.h"
#include "dialogs/options/Nuovo.h"
#include "edit/MeasureHeaderWidth.h"
#include "midi/ImportTranscription.h"
#include "model/notes/Note.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "support/GeneratedMidiFile.h"
#include "tools/insert/PaletteToolState.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTabBar>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace swept_scores {

using generated_midi::Bytes;

// A MIDI event at its tick: its bytes after the delta time.
struct RawEvent {
    uint32_t tick;
    std::vector<uint8_t> bytes;
};

inline Bytes RawTrack(std::vector<RawEvent> events) {
    std::stable_sort(events.begin(), events.end(),
                     [](const RawEvent& a, const RawEvent& b) { return a.tick < b.tick; });
    Bytes body;
    uint32_t last = 0;
    for (const RawEvent& event : events) {
        generated_midi::PutVlq(body, event.tick - last);
        last = event.tick;
        body.insert(body.end(), event.bytes.begin(), event.bytes.end());
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    return body;
}

inline RawEvent MetaText(uint32_t tick, uint8_t kind, const std::string& text) {
    RawEvent event{tick, {0xFF, kind, uint8_t(text.size())}};
    event.bytes.insert(event.bytes.end(), text.begin(), text.end());
    return event;
}

inline RawEvent Tempo(uint32_t tick, int beatsPerMinute) {
    const uint32_t micro = 60000000u / uint32_t(beatsPerMinute);
    return {tick, {0xFF, 0x51, 0x03, uint8_t(micro >> 16), uint8_t(micro >> 8), uint8_t(micro)}};
}

inline RawEvent Meter(uint32_t tick, uint8_t beats) {
    return {tick, {0xFF, 0x58, 0x04, beats, 2, 24, 8}};
}

// One player's part: its name, channel, program and notes (tick, length, key).
struct Player {
    std::string name;
    uint8_t channel;
    uint8_t program;
    std::vector<std::array<uint32_t, 3>> notes;
};

inline Bytes PlayerTrack(const Player& player) {
    std::vector<RawEvent> events{MetaText(0, 0x03, player.name),
                                 {0, {uint8_t(0xC0 | player.channel), player.program}}};
    for (const auto& [tick, length, key] : player.notes) {
        events.push_back({tick, {uint8_t(0x90 | player.channel), uint8_t(key), 80}});
        events.push_back({tick + length - 10, {uint8_t(0x80 | player.channel), uint8_t(key), 0}});
    }
    return RawTrack(events);
}

constexpr uint32_t kQuarter = generated_midi::kDivision;
constexpr uint32_t kFourFour = 4 * kQuarter;
constexpr uint32_t kThreeFour = 3 * kQuarter;
// Bars 1-5 in 4/4, 6-8 in 3/4, 9-12 in 4/4.
inline uint32_t BarStart(int bar) {
    const int before = bar - 1;
    if (before <= 5) return uint32_t(before) * kFourFour;
    if (before <= 8) return 5 * kFourFour + uint32_t(before - 5) * kThreeFour;
    return 5 * kFourFour + 3 * kThreeFour + uint32_t(before - 8) * kFourFour;
}
inline uint32_t BeatsIn(int bar) {
    return bar >= 6 && bar <= 8 ? 3 : 4;
}

// Quarters through the bars, from `first` to `last`, on the keys in turn.
inline void Quarters(Player& player, int first, int last, const std::vector<uint32_t>& keys) {
    size_t next = 0;
    for (int bar = first; bar <= last; ++bar)
        for (uint32_t beat = 0; beat < BeatsIn(bar); ++beat)
            player.notes.push_back({BarStart(bar) + beat * kQuarter, kQuarter, keys[next++ % keys.size()]});
}

// The brass quintet: twelve bars, 4/4 then 3/4 (bars 6-8) then 4/4; the
// first trumpet's triplet eighths in bar 3, the horn resting in bars 9 to 11,
// the tuba down to the E an octave and a sixth under the bass staff; tempo
// 84, slower from the last beat of bar 2, faster from the third beat of bar
// 10.
inline Bytes BrassQuintetFile() {
    Player trumpet1{"Trompette 1", 0, 56, {}}, trumpet2{"Trompette 2", 1, 56, {}}, horn{"Cor", 2, 60, {}},
        trombone{"Trombone", 3, 57, {}}, tuba{"Tuba", 4, 58, {}};
    Quarters(trumpet1, 1, 2, {72, 74, 76, 79, 81, 79, 77, 76});
    for (uint32_t third = 0; third < 6; ++third)
        trumpet1.notes.push_back({BarStart(3) + third * kQuarter / 3, kQuarter / 3, 74u + third});
    trumpet1.notes.push_back({BarStart(3) + 2 * kQuarter, 2 * kQuarter, 81});
    Quarters(trumpet1, 4, 12, {76, 77, 79, 81, 84, 81, 79, 77});
    Quarters(trumpet2, 1, 12, {67, 69, 72, 71, 69, 67, 65, 64});
    Quarters(horn, 1, 8, {60, 62, 64, 65});
    Quarters(horn, 12, 12, {64, 62, 60, 59});
    Quarters(trombone, 1, 12, {48, 50, 52, 53, 55, 53, 52, 50});
    for (int bar = 1; bar <= 12; ++bar)
        tuba.notes.push_back({BarStart(bar), BeatsIn(bar) * kQuarter, bar % 2 ? 28u : 31u});
    std::vector<RawEvent> conductor{
        MetaText(0, 0x03, "Quintette"),        Meter(0, 4),           Tempo(0, 84),
        Tempo(BarStart(2) + 3 * kQuarter, 72), Meter(BarStart(6), 3), Meter(BarStart(9), 4),
        Tempo(BarStart(10) + 2 * kQuarter, 96)};
    Bytes file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 6, kQuarter >> 8, kQuarter & 0xFF};
    generated_midi::PutChunk(file, "MTrk", RawTrack(conductor));
    for (const Player* player : {&trumpet1, &trumpet2, &horn, &trombone, &tuba})
        generated_midi::PutChunk(file, "MTrk", PlayerTrack(*player));
    return file;
}

} // namespace swept_scores

// A swept session that also makes the song and imports the quintet.
class SweptScoresSession : public SweptSession {
protected:
    // The song, made through the wizard, the note, lyric and dynamics tools;
    // its window, or null.
    CZunaWinView* MakeSong() {
        QTimer::singleShot(0, [] {
            if (auto* wizard = dynamic_cast<Nuovo*>(QApplication::activeModalWidget())) {
                ClickItem(wizard->StavesPage(), D_Nuovo_Sub_A::kVoice);
                wizard->OnOK();
            }
        });
        Step([this] { RunCommand(kCmdFileNew); });
        CZunaWinView* view = CurrentView();
        if (!view) return nullptr;
        struct Written {
            int measure, staff;
            int32_t x;
            int16_t step;
        };
        // The voice's first two measures, the piano's right hand reaching
        // below its staff and its left hand.
        const Written notes[] = {{0, 0, 100, 7},  {0, 0, 350, 9},  {0, 0, 600, 10}, {0, 0, 850, 8},
                                 {1, 0, 100, 11}, {1, 0, 350, 10}, {1, 0, 600, 9},  {1, 0, 850, 7},
                                 {0, 1, 100, -1}, {0, 1, 600, 0},  {0, 2, 100, 5},  {0, 2, 600, 3}};
        for (const Written& note : notes)
            Step([&] {
                RunCommand(kCmdToolQuarterNote);
                RunCommand(kCmdCursorInsert);
                const Point at = PointOn(*view, note.measure, note.staff, note.x, note.step);
                PressAndRelease(view->viewport(), QPointF(PageToDevice(view, at.h, at.v)));
            });
        // Three verses, each clicked under the voice's first note.
        for (const char* verse :
             {"Sing/now/the/morn-/ing/comes/a/-gain", "Hear/how/the/mea-/dows/wake/and/sing",
              "All/the/green/val-/leys/ring/with/light"}) {
            Step([&] {
                SymbolPalette* palette = TextTool(kLyricItem);
                if (!palette) return;
                QTimer::singleShot(0, [verse] {
                    if (auto* dialog = dynamic_cast<DLiriche*>(QApplication::activeModalWidget())) {
                        dialog->SetItemText(DLiriche::kTextField, verse);
                        dialog->OnOK();
                    }
                });
                palette->OnPaletteDoubleClick();
            });
            Step([&] {
                if (Note* first = FirstNoteOf(*view)) ClickNoteHead(view, first);
            });
        }
        // "mp" over the voice, "mf" and a hairpin under the right hand in the
        // second measure.
        const struct {
            int kind;
            int measure, staff;
            int32_t x;
            int16_t step;
        } marks[] = {{kMezzoPiano, 0, 0, 0, 19}, {kMezzoForte, 1, 1, 0, -4}, {kHairpin, 1, 1, 300, -4}};
        // Clicked where the user put them, they are the user's.
        const MarkBounds before = MarkPlaces(view);
        for (const auto& mark : marks)
            Step([&] {
                RunCommand(kCmdPaletteDynamics);
                auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kDynamics));
                if (!palette || !PressPaletteButton(palette, kCmdToolDynamicsFirst + mark.kind - 1)) return;
                RunCommand(kCmdCursorInsert);
                const Point at = PointOn(*view, mark.measure, mark.staff, mark.x, mark.step);
                PressAndRelease(view->viewport(), QPointF(PageToDevice(view, at.h, at.v)));
            });
        Step([this] { RunCommand(kCmdCursorArrow); });
        NoteMarksPlaced(view, before);
        return view;
    }

    // The quintet imported from its file through "Importer MIDI", tuplets
    // allowed on the dialog's "Réglages avancés" tab, the smallest tried a
    // "Triolet", so that its triplets come in as triplets; its window, or null.
    CZunaWinView* ImportQuintet() {
        const QString path = folder.filePath("quintette.mid");
        const swept_scores::Bytes bytes = swept_scores::BrassQuintetFile();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(reinterpret_cast<const char*>(bytes.data()),
                                                           qint64(bytes.size())) != qint64(bytes.size()))
            return nullptr;
        file.close();
        TaskImport::SetOpenPathChooser([path] { return path; });
        Step([&] {
            DriveModalDialog<DQuantizzazione>([&] { RunCommand(kCmdImportMidi); },
                                              [](DQuantizzazione& dialog) { AllowTriplets(dialog); });
        });
        ChooseNextPerformanceToImport();
        return CurrentView();
    }

private:
    // On the import settings, as a user sets them: the "Réglages avancés"
    // tab, "Autoriser les tuplets" checked, "Triolet" the smallest tuplet
    // and "Croche" the resolution; then OK.
    static void AllowTriplets(DQuantizzazione& dialog) {
        if (auto* tabs = qobject_cast<QTabBar*>(dialog.Item(DQuantizzazione::kTabs).Widget()))
            tabs->setCurrentIndex(1);
        auto* page = dialog.findChild<DQuantizzazione_Sub_B*>();
        if (!page) return;
        ClickItem(*page, DQuantizzazione_Sub_B::kTupletsOn);
        const auto choose = [page](int list, const char* entry) {
            auto* combo = qobject_cast<QComboBox*>(page->Item(list).Widget());
            if (!combo) return;
            const int index = combo->findText(QString::fromUtf8(entry));
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        };
        choose(DQuantizzazione_Sub_B::kTupletSize, "Triolet");
        // The triplets' eighths are the shortest value in them.
        choose(DQuantizzazione_Sub_B::kResolution, "Croche");
        ClickItem(dialog, ui::kIdOk);
    }

    // The dynamics palette's items used: "mp", "mf", and the hairpin.
    static constexpr int kMezzoPiano = 5;
    static constexpr int kMezzoForte = 6;
    static constexpr int kHairpin = 18;
    static constexpr int16_t kLyricItem = 2;

    // The page point of a step on a staff (from 0, top down) of a measure
    // of the first system (from 0), at thousandths of its usable width.
    static Point PointOn(CZunaWinView& view, int measureIndex, int staffIndex, int32_t x, int16_t step) {
        System* system = Children<PageSystemRel>(view.GetPage()).Next();
        Measure* measure = nullptr;
        int index = 0;
        for (Measure* each : Children<SystemMeasureRel>(system))
            if (index++ == measureIndex) measure = each;
        if (!measure) return Point{0, 0};
        MeasureStaff* cell = nullptr;
        index = 0;
        for (MeasureStaff* each : Children<MeasureMeasureStaffRel>(measure))
            if (index++ == staffIndex) cell = each;
        if (!cell || !cell->GetStaff()) return Point{0, 0};
        const Staff* staff = cell->GetStaff();
        BorrowedDeviceContext bracket(view);
        const int32_t header = MeasureHeaderWidth(view.GetPort(), measure, staff->GetLineSpace());
        return Point{view.GetPage()->GetLeftMargin() + measure->GetLeft() - system->GetLeft() + header +
                         (measure->GetWidth() - header) * x / 1000,
                     system->GetTop() + staff->GetBottom() - (step - 1) * staff->GetLineSpace() / 2};
    }

    // The first note of the first chord of the window's first measure's first staff.
    static Note* FirstNoteOf(CZunaWinView& view) {
        System* system = Children<PageSystemRel>(view.GetPage()).Next();
        Measure* measure = system ? Children<SystemMeasureRel>(system).Next() : nullptr;
        MeasureStaff* cell = measure ? Children<MeasureMeasureStaffRel>(measure).Next() : nullptr;
        Voice* voice = cell ? Children<MeasureStaffVoiceRel>(cell).Next() : nullptr;
        if (!voice) return nullptr;
        for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
            if (auto* chord = dynamic_cast<Chords*>(symbol))
                return dynamic_cast<Note*>(Children<ChordNoteRel>(chord).Next());
        return nullptr;
    }

    // The text palette's tool of the item chosen by its button; the palette, or null.
    SymbolPalette* TextTool(int16_t item) {
        RunCommand(kCmdPaletteText);
        auto* palette = static_cast<SymbolPalette*>(frame->Palette(CMainFrame::kText));
        QToolButton* button = palette ? PaletteItemButton(palette, kToolText, item) : nullptr;
        if (!button) return nullptr;
        PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
        return palette;
    }

protected:
    // The text tool of the item chosen, and `words` for one staff typed in
    // its dialog, which the palette's double click opens.
    void TypeOneStaffText(int16_t item, const char* words) {
        SymbolPalette* palette = TextTool(item);
        ASSERT_NE(palette, nullptr);
        QTimer::singleShot(0, [words] {
            if (auto* dialog = dynamic_cast<Testo*>(QApplication::activeModalWidget())) {
                dialog->SetItemText(Testo::kTextField, words);
                static_cast<QAbstractButton*>(dialog->Item(DTesto::kOneStaff).Widget())->click();
                dialog->OnOK();
            }
        });
        palette->OnPaletteDoubleClick();
    }
};
