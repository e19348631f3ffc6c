// The instrument dialog, the two MIDI port dialogs and the recording and
// metronome settings, each driven as the user does while it runs modally.
#include "midi/DPort.h"
#include "midi/DProgramChange.h"
#include "midi/DSettaggiMidi.h"
#include "midi/DSetupPort.h"
#include "midi/InstrumentSets.h"
#include "midi/MidiDevices.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "store/PersonalPatchNames.h"
#include "support/TestApplication.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs the dialog modally; the action works on it while it runs and ends it
// (a dialog it leaves open is cancelled). The dialog's end code.
int RunDialog(ui::Dialog& dialog, const std::function<void()>& action) {
    // The timer is queued before DoModal starts its event loop and fires inside it, so the action
    // finds the dialog open. Capturing by reference is sound because DoModal returns only after
    // the dialog has ended, while the locals still exist. Without the cancel at the end, an action
    // that forgets to close the dialog would leave the test waiting forever.
    QTimer::singleShot(0, [&] {
        action();
        if (dialog.isVisible()) dialog.OnCancel();
    });
    return dialog.DoModal();
}

// Setting the index in code does not emit activated, which Qt keeps for a choice made by the user.
// The signal is therefore emitted by hand, or a dialog listening to it would not react. The cast
// is unchecked: the id must be that of a combo box.
void ChooseCombo(ui::Dialog& dialog, int id, int row) {
    auto* combo = static_cast<QComboBox*>(dialog.Item(id).Widget());
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

void ChooseListEntryInMidiSetupDialogsTest(ui::Dialog& dialog, int id, int row) {
    // The cast is unchecked, so the id must belong to a list widget.
    static_cast<QListWidget*>(dialog.Item(id).Widget())->setCurrentRow(row);
}

// The texts come back as UTF-8, which lets accented names be compared with the plain literals in
// the tests.
std::vector<std::string> ListEntries(ui::Dialog& dialog, int id) {
    std::vector<std::string> entries;
    for (int i = 0; i < dialog.Item(id).Count(); ++i)
        entries.push_back(dialog.Item(id).ItemText(i).toStdString());
    return entries;
}

// The settings, the personal names and the device names are shared by the whole program, so each
// test starts from the defaults and puts them back afterwards. A value stored by OK in one test
// would otherwise show up in the next.
class MidiSetupDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        SetProgramSettingsDefaults();
        SetPersonalPatchNamesDefaults();
        // Two outputs and one input with fixed names, so the lists do not depend on the devices of
        // the machine. Device numbers are positions in these lists: Sortie B is output 1.
        MidiDevices::SetSequencerNames({"Sortie A: port 0", "Sortie B: port 0"}, {"Clavier: entrée"});
    }
    void TearDown() override {
        MidiDevices::ResetSequencerNames();
        SetProgramSettingsDefaults();
        SetPersonalPatchNamesDefaults();
    }
};

} // namespace

TEST_F(MidiSetupDialogsTest, TheInstrumentDialogShowsTheNamesOfTheChosenSet) {
    using P = DProgramChange;
    {
        // Program 0 means that none is chosen: the name is a dash and no cell is selected. OK
        // hands both back unchanged rather than settling on the first program.
        P dialog(4, 0);
        EXPECT_EQ(RunDialog(dialog,
                            [&] {
                                // The list and the label are checked apart because they need not
                                // agree on opening: with set 4 the list reads Roland MT-32 and the
                                // label General MIDI.
                                EXPECT_EQ(
                                    dialog.Item(P::kSetList).Widget()->property("currentText").toString(),
                                    QStringLiteral("Roland MT-32"));
                                EXPECT_EQ(dialog.ItemText(P::kSetLabel), QStringLiteral("General MIDI"));
                                EXPECT_EQ(dialog.ItemText(P::kProgramNumber), QStringLiteral("0"));
                                EXPECT_EQ(dialog.ItemText(P::kName), QStringLiteral("-"));
                                EXPECT_EQ(dialog.Cell(0)->text(), QStringLiteral("Acou Piano"));
                                EXPECT_EQ(dialog.Cell(4)->text(), QStringLiteral("5"));
                                for (int i = 0; i < P::kCells; ++i)
                                    EXPECT_FALSE(dialog.Cell(i)->IsSelected()) << i;
                                dialog.OnOK();
                            }),
                  ui::kIdOk);
        EXPECT_EQ(dialog.GetName(), "-");
        EXPECT_EQ(dialog.GetProgram(), 0);
        EXPECT_EQ(dialog.GetInstrumentSet(), 4);
    }
    {
        P dialog(1, 17);
        RunDialog(dialog, [&] {
            // Cells count from 0 and programs from 1, so program 17 is cell 16.
            EXPECT_TRUE(dialog.Cell(16)->IsSelected()) << "program 17 heads the second column";
            EXPECT_EQ(dialog.ItemText(P::kName), QStringLiteral("Drawbar Organ"));
            // Rows count from 0 and sets from 1: row 5 is set 6, as read back after OK. Changing
            // the set renames the cells but leaves the program number at 17.
            ChooseCombo(dialog, P::kSetList, 5);
            EXPECT_EQ(dialog.ItemText(P::kSetLabel), QStringLiteral("Roland D-110"));
            EXPECT_EQ(dialog.Cell(0)->text(), QStringLiteral("AcouPiano1"));
            EXPECT_EQ(dialog.ItemText(P::kProgramNumber), QStringLiteral("17"));
            // Cell 40 stands for program 41.
            dialog.CellClicked(40);
            dialog.OnOK();
        });
        EXPECT_EQ(dialog.GetInstrumentSet(), 6);
        EXPECT_EQ(dialog.GetProgram(), 41);
    }
    {
        // Neither number is brought to the nearest valid one: the set falls back to 1 and the
        // program to 0, that is, to none.
        P dialog(99, 500); // values from a damaged record
        RunDialog(dialog, [&] { dialog.OnOK(); });
        EXPECT_EQ(dialog.GetInstrumentSet(), 1);
        EXPECT_EQ(dialog.GetProgram(), 0);
    }
}

TEST_F(MidiSetupDialogsTest, APersonalNameIsKeptByTheNextClickAndStoredByOK) {
    using P = DProgramChange;
    struct Case {
        const char* typed;
        bool ok;
        const char* kept; // the name as the cell and the entry keep it
    };
    const Case cases[] = {
        {"Strings", true, "Strings"},
        {"Strings", false, "Strings"}, // Cancel keeps the lists
        {"A very long instrument name indeed", true, "A very long instrum"},
    };
    for (const Case& c : cases) {
        // The reset comes before the dialog is built. Without it the name stored by the first case
        // would still be there in the second, where Cancel has to leave the default, 5.
        SetPersonalPatchNamesDefaults();
        // Set 10 is the first personal list, index 0 for GetPersonalPatchName, and program 5 is
        // entry 4 in it.
        P dialog(10, 5);
        RunDialog(dialog, [&] {
            dialog.SetItemText(P::kName, QString::fromUtf8(c.typed));
            // The click on cell 5 does two things: it commits the typed text to the program
            // selected until then, cell 4, and then selects program 6. That is why the next line
            // looks at cell 4 and not at the cell clicked.
            dialog.CellClicked(5);
            EXPECT_EQ(dialog.Cell(4)->text().toStdString(), c.kept) << c.typed;
            c.ok ? dialog.OnOK() : dialog.OnCancel();
        });
        // The cell shows the new name in both cases, but only OK carries it to the stored list.
        // The long name is cut to its first 19 characters.
        EXPECT_EQ(GetPersonalPatchName(0, 4), c.ok ? c.kept : "5") << c.typed;
        if (c.ok) {
            EXPECT_EQ(dialog.GetProgram(), 6);
        }
    }
    // Typing followed directly by OK commits nothing and hands the old name over.
    SetPersonalPatchNamesDefaults();
    // The same set and program as above, this time with no click between typing and OK. As the
    // click is what commits the text, both the stored entry and the returned name stay at 5.
    P dialog(10, 5);
    RunDialog(dialog, [&] {
        dialog.SetItemText(P::kName, QStringLiteral("Brass"));
        dialog.OnOK();
    });
    EXPECT_EQ(GetPersonalPatchName(0, 4), "5");
    EXPECT_EQ(dialog.GetName(), "5");
}

TEST_F(MidiSetupDialogsTest, ThePortDialogsListTheSynthesiserFirstAndKeepDeviceNumbers) {
    {
        DPort dialog(1, false);
        RunDialog(dialog, [&] {
            EXPECT_EQ(ListEntries(dialog, DPort::kList),
                      (std::vector<std::string>{"Synthé intégré", "Sortie A: port 0", "Sortie B: port 0"}));
            // The synthesiser takes row 0 as device -1, so an output stands one row below its
            // number: device 1 is row 2.
            EXPECT_EQ(dialog.Item(DPort::kList).CurSel(), 2);
            EXPECT_FALSE(dialog.Item(DPort::kMissing).IsVisible());
            static_cast<QAbstractButton*>(dialog.Item(DPort::kAllPorts).Widget())->click();
            ChooseListEntryInMidiSetupDialogsTest(dialog, DPort::kList, 0);
            dialog.OnOK();
        });
        // Row 0 goes back through the same shift and gives -1.
        EXPECT_EQ(dialog.GetDevice(), -1);
        EXPECT_TRUE(dialog.GetAllPorts());
    }
    {
        // With two outputs, 7 is no valid device. The dialog names the missing number and has -1
        // ready, so OK without a choice still returns something usable.
        DPort dialog(7, true); // a port that was unplugged
        RunDialog(dialog, [&] {
            EXPECT_TRUE(dialog.IsItemChecked(DPort::kAllPorts));
            EXPECT_TRUE(dialog.Item(DPort::kMissing).IsVisible());
            EXPECT_TRUE(dialog.ItemText(DPort::kMissing).contains(QStringLiteral("7")));
            dialog.OnOK();
        });
        EXPECT_EQ(dialog.GetDevice(), -1) << "the synthesiser stands in";
    }
    {
        // With true the dialog lists the inputs, where there is no synthesiser and hence no shift:
        // row 0 is device 0. Opened with no device, it returns the first input on OK.
        DSetupPort dialog(true, MidiDevices::kNone);
        RunDialog(dialog, [&] {
            EXPECT_EQ(ListEntries(dialog, DSetupPort::kList), (std::vector<std::string>{"Clavier: entrée"}));
            EXPECT_FALSE(dialog.Item(DSetupPort::kMissing).IsVisible());
            dialog.OnOK();
        });
        EXPECT_EQ(dialog.GetDevice(), 0);
    }
    {
        // With false it lists the outputs with the synthesiser ahead of them, so device 1 is row 2
        // again.
        DSetupPort dialog(false, 1);
        RunDialog(dialog, [&] {
            EXPECT_EQ(dialog.Item(DSetupPort::kList).Count(), 3);
            EXPECT_EQ(dialog.Item(DSetupPort::kList).CurSel(), 2);
            dialog.OnCancel();
        });
    }
    // The limit is 18 characters, dots included: the 15 of "Un synthétiseur" and three dots.
    EXPECT_EQ(MidiDevices::Shortened("Un synthétiseur au nom bien trop long"),
              QStringLiteral("Un synthétiseur..."));
    // Exactly 18 characters, so it stays whole. The è takes two bytes in UTF-8, which shows that
    // characters are counted and not bytes.
    EXPECT_EQ(MidiDevices::Shortened("Dix-huit caractère"), QStringLiteral("Dix-huit caractère"));
}

TEST_F(MidiSetupDialogsTest, TheRecordingSettingsShowTheFirstRunValuesAndBoundTheEdits) {
    using A = DSettaggiMidi_Sub_A;
    using B = DSettaggiMidi_Sub_B;
    DSettaggiMidi dialog;
    EXPECT_EQ(RunDialog(dialog,
                        [&] {
                            // The two pages are dialogs of their own inside the one that runs, so
                            // items are looked up on the page and OK is given to the outer dialog.
                            A& a = dialog.RecordingPage();
                            B& b = dialog.MetronomePage();
                            EXPECT_EQ(a.ItemText(A::kPortLabel), QStringLiteral("? ? ?"));
                            EXPECT_EQ(a.Item(A::kChannel).CurSel(), 0);
                            EXPECT_EQ(a.Item(A::kQuantize).ItemText(a.Item(A::kQuantize).CurSel()),
                                      QStringLiteral("Triple-croche"));
                            EXPECT_TRUE(a.IsItemChecked(A::kRealTime));
                            EXPECT_FALSE(b.IsItemChecked(B::kSwitch));
                            EXPECT_EQ(b.ItemText(B::kPortLabel), QStringLiteral("? ? ?"));
                            EXPECT_EQ(b.Item(B::kChannel).ItemText(b.Item(B::kChannel).CurSel()),
                                      QStringLiteral("10"));
                            // Only the first pair is spelt out; the type of the list is deduced
                            // from it and the bare braces after it are converted to that type.
                            for (auto [id, text] : {std::pair{B::kBeatNote, "60"},
                                                    {B::kBeatVelocity, "64"},
                                                    {B::kBeatLength, "2"},
                                                    {B::kMeasureNote, "61"},
                                                    {B::kMeasureVelocity, "64"},
                                                    {B::kMeasureLength, "2"},
                                                    {B::kCountIn, "1"}})
                                EXPECT_EQ(b.ItemText(id), QString::fromUtf8(text)) << id;
                            // Keys and velocities are MIDI data bytes; a velocity is at least 1.
                            b.SetItemText(B::kBeatNote, QStringLiteral("300"));
                            // The bound acts on the edit itself, so the field already shows 127
                            // before OK is pressed.
                            EXPECT_EQ(b.ItemText(B::kBeatNote), QStringLiteral("127"));
                            b.SetItemText(B::kMeasureVelocity, QStringLiteral("0"));
                            EXPECT_EQ(b.ItemText(B::kMeasureVelocity), QStringLiteral("1"));
                            // No check follows here; the bound on the count-in shows in the stored
                            // value, which is 9 at the end.
                            b.SetItemText(B::kCountIn, QStringLiteral("40"));
                            ChooseCombo(a, A::kChannel, 2);
                            ChooseCombo(a, A::kQuantize, 3);
                            static_cast<QAbstractButton*>(a.Item(A::kStepByStep).Widget())->click();
                            static_cast<QAbstractButton*>(b.Item(B::kSwitch).Widget())->click();
                            // The two labels number different devices: -1 is the built-in
                            // synthesiser among the outputs, for the metronome, and 0 the first
                            // input, for recording.
                            b.PortLabel().SetPort(-1);
                            a.PortLabel().SetPort(0);
                            EXPECT_EQ(b.ItemText(B::kPortLabel), QStringLiteral("Synthé intégré"));
                            EXPECT_EQ(a.ItemText(A::kPortLabel), QStringLiteral("Clavier: entrée"));
                            dialog.OnOK();
                        }),
              ui::kIdOk);
    EXPECT_EQ(GetPrefBeatNote(), 127);
    EXPECT_EQ(GetPrefBarVelocity(), 1);
    EXPECT_EQ(GetPrefCountInMeasures(), 9);
    // Stored channels count from 1, so row 2 becomes 3. The quantisation is shifted in the same
    // way, from row 3 to 4.
    EXPECT_EQ(GetPrefMidiInChannel(), 3);
    EXPECT_EQ(GetPrefRecordQuantize(), 4);
    EXPECT_EQ(GetPrefStepRecording(), 1);
    EXPECT_EQ(GetPrefMetronomeOn(), 1);
    EXPECT_EQ(GetPrefMetronomePort(), -1);
    EXPECT_EQ(GetPrefMidiInDevice(), 0);
    EXPECT_EQ(GetPrefTupletMinDivision(), 3) << "carried through unchanged";

    // Cancel keeps everything, a chosen device included.
    DSettaggiMidi cancelled;
    RunDialog(cancelled, [&] {
        cancelled.MetronomePage().PortLabel().SetPort(1);
        cancelled.OnCancel();
    });
    // Still the -1 stored by the first dialog; the 1 set on the label went with the cancelled one.
    EXPECT_EQ(GetPrefMetronomePort(), -1);
}

TEST_F(MidiSetupDialogsTest, StoredRecordingValuesOutOfRangeAreBoundWhenRead) {
    // The setters take these values as given, which stands in for a settings record holding
    // numbers that the dialog would not have let through.
    SetPrefMetronomeChannel(0);
    SetPrefMidiInChannel(40);
    SetPrefBeatNote(300);
    SetPrefBarVelocity(-4);
    SetPrefRecordQuantize(12);
    SetPrefMetronomePort(-7);
    DSettaggiMidi::BoundPreferences();
    // Not each value goes to its nearest limit. The channels fall back to fixed ones, 0 to 10 for
    // the metronome and 40 to 1 for recording, while the beat note is clamped from 300 to 127 and
    // the quantisation from 12 to 6.
    EXPECT_EQ(GetPrefMetronomeChannel(), 10);
    EXPECT_EQ(GetPrefMidiInChannel(), 1);
    EXPECT_EQ(GetPrefBeatNote(), 127);
    // The lower limit for a stored velocity is 0, whereas the edit field in the dialog goes no
    // lower than 1.
    EXPECT_EQ(GetPrefBarVelocity(), 0);
    EXPECT_EQ(GetPrefRecordQuantize(), 6);
    // A port of -7 becomes -10 and not the synthesiser's -1, so a bad stored value does not
    // quietly pick an output.
    EXPECT_EQ(GetPrefMetronomePort(), -10);
}
