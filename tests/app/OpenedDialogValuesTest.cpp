// The dialogs that edit stored settings of the score or its staves open on
// what the document holds, through the started program, over a few states
// and the commands that change those settings: "Configuration des
// dynamiques" shows the twelve stored velocities, "Configuration de portées"
// a line for each staff group of the first page's last system with its name,
// and the mixer ("Table de mixage"), which stays open over the steps, shows
// each row's play, solo and record switches and the shown slot's volume, pan,
// channel and transposition as its staff record holds them. Each dialog is
// cancelled once read. A dialog that shows a value changed behind its back,
// or a mixer switch that its staff does not hold, is a fault.
//
// The measure dialogs that open on the selection, "Tempo" and "Armure", open
// on the measures marked as the document numbers them afresh (its first
// measure number on, a multi-measure rest taking the numbers of the measures
// it stands for), bound by its first and last numbers, "Tempo" up to the last
// beat of the meter of its last measure, over a tempo and a key in force from
// an earlier measure, after measures are deleted and in an extracted part.
// Both open on their own starting values whatever tempo or key is in force
// (metronome 100, start and end 60; no sharps or flats), "Armure" with the
// choices its preference record keeps; cancelled, neither changes the tempo
// any measure starts at.
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "PartExtractingShell.h"
#include "ShellFixture.h"

#include "dialogs/commands/DAlterazioniChiave.h"
#include "dialogs/commands/DRimuoviBattuta.h"
#include "dialogs/commands/DSettaggiPentagramma.h"
#include "dialogs/commands/DTempoMetronomo.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "dialogs/options/DNumeriBattuta.h"
#include "dialogs/options/DValoriDinamiche.h"
#include "edit/notes/KeySignatureNames.h"
#include "midi/DMixer.h"
#include "midi/Mixer.h"
#include "midi/MixerRow.h"
#include "model/notes/ClafKinds.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MultiMeasure.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/AuxNotePref.h"
#include "model/structure/preferences/MeasurePreferences.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/SystemStaffRel.h"
#include "model/structure/staves/AllStaff.h"
#include "model/structure/staves/DocStaff.h"
#include "model/structure/staves/MultiStaff.h"
#include "platform/gdi/Windows1252.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/DialogUpDown.h"
#include "resources/CommandIds.h"
#include "store/CurrentPoolScope.h"
#include "store/MemoryManager.h"
#include "support/AttachedSymbolsScore.h"
#include "support/DerivedState.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "support/TempoMarks.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The name the staff list shows for a group without one.
const char* const kUntitled = "Sans titre";
// The dynamics entry changed by the steps, and by how much.
constexpr int kChangedEntry = 8;
constexpr int kValueShift = 5;
// The mixer row whose solo switch the steps click.
constexpr int kSoloedRow = 1;

// The score of the measure dialogs: two systems of three measures, 4/4 from
// measure 1, two sharps from measure 2 and 3/4 from measure 3.
constexpr int kMeterScoreSystems = 2;
constexpr int kMeterScoreMeasures = 3;
constexpr int16_t kMeterScoreQuarter = 4;
constexpr int16_t kMeterScoreFirstBeats = 4;
constexpr int kMeterScoreKeyMeasure = 2;
constexpr int8_t kMeterScoreSharps = 2;
constexpr int kMeterScoreChangeMeasure = 3;
constexpr int16_t kMeterScoreChangedBeats = 3;
// The tempo the user sets from measure kMeterScoreKeyMeasure to the end.
constexpr int kMeterScoreTempo = 72;
// What "Tempo" opens on, whatever tempo is in force.
const char* const kOpeningMetronome = "100";
const char* const kOpeningTempoChange = "60";
// What "Armure" opens on, whatever key is in force.
const char* const kOpeningKeyNames = "Ut maj./La min.";
// The band marking measures keeps this share of their width clear of their bar lines.
constexpr int32_t kMarkedBandInset = 4;
// The first measure number "Numéros de mesure" gives the score.
constexpr int kRenumberedFirst = 5;
// The violin's line in the list of "Extraction de parties".
constexpr int kExtractedViolinLine = 0;

class OpenedDialogValuesTest : public PartExtractingShell {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override {
        Mixer::Close();
        PartExtractingShell::TearDown();
    }

    CZunaWinView* OpenAttachedSymbolsScore() {
        const QString path = folder.filePath("attached.zun");
        if (!WriteAttachedSymbolsScore(path)) return nullptr;
        CZunaWinView* view = OpenShownScore(path);
        if (view) SpaceEveryMeasure(*app, *view);
        return view;
    }

    Document* TheDocument() const { return view->WindowZuna::GetDocument(); }

    // What every dialog shows that the document does not hold, each fault led
    // by `when`. `behind` runs while the modal dialogs show, before they are read.
    std::vector<std::string> Faults(const std::string& when, const std::function<void()>& behind = {}) {
        std::vector<std::string> faults;
        for (const std::string& fault : DynamicsFaults(behind))
            faults.push_back(when + ", \"Configuration des dynamiques\": " + fault);
        for (const std::string& fault : StaffListFaults(behind))
            faults.push_back(when + ", \"Configuration de portées\": " + fault);
        for (const std::string& fault : MixerFaults())
            faults.push_back(when + ", \"Table de mixage\": " + fault);
        return faults;
    }

    // What `read` finds wrong in the dialog of class D that the command
    // opens, the dialog cancelled once read; "it did not open" when it does not.
    template <typename D>
    std::vector<std::string> DialogFaults(int command,
                                          const std::function<void(D&, std::vector<std::string>&)>& read) {
        std::vector<std::string> faults;
        const bool ran = DriveModalDialog<D>([&] { RunCommand(command); },
                                             [&](D& dialog) {
                                                 read(dialog, faults);
                                                 ClickItem(dialog, ui::kIdCancel);
                                             });
        if (!ran) faults.push_back("it did not open");
        return faults;
    }

    std::vector<std::string> DynamicsFaults(const std::function<void()>& behind) {
        return DialogFaults<DValoriDinamiche>(
            kCmdDynamicsOptions, [&](DValoriDinamiche& dialog, std::vector<std::string>& faults) {
                if (behind) behind();
                CurrentPoolScope scope(view->GetPool());
                const auto* record = DocumentPreferencesRel::Get<AuxNotePref>(TheDocument());
                for (int entry = 1; entry <= DValoriDinamiche::kMarks; ++entry) {
                    const QString shown = dialog.ItemText(DValoriDinamiche::kFields[size_t(entry - 1)]);
                    const int stored = record ? record->GetVelocityEntry(entry) : 0;
                    if (shown != QString::number(stored))
                        faults.push_back("the velocity of entry " + std::to_string(entry) + " shows \"" +
                                         shown.toStdString() + "\", the document holds " +
                                         std::to_string(stored));
                }
            });
    }

    // The names of the staff groups of the first page's last system, as the staff list names them.
    std::vector<std::string> StaffGroupNames() {
        CurrentPoolScope scope(view->GetPool());
        std::vector<std::string> names;
        Page* first = Children<DocumentPageRel>(TheDocument()).Next();
        System* last = first ? Children<PageSystemRel>(first).Previous() : nullptr;
        if (!last) return names;
        for (MultiStaff* entry : Children<SystemStaffRel>(last))
            if (AllStaff* group = entry->GetAllStaff()) {
                const std::string_view name = group->GetName();
                names.push_back(name.empty()
                                    ? kUntitled
                                    : gdi::TextFromWindows1252(name.data(), int(name.size())).toStdString());
            }
        return names;
    }

    std::vector<std::string> StaffListFaults(const std::function<void()>& behind) {
        return DialogFaults<DSettaggiPentagramma>(
            kCmdStaffSetup, [&](DSettaggiPentagramma& dialog, std::vector<std::string>& faults) {
                if (behind) behind();
                std::vector<std::string> shown;
                const ui::DialogControl list = dialog.Item(DSettaggiPentagramma::kStaffList);
                for (int line = 0; line < list.Count(); ++line)
                    shown.push_back(list.ItemText(line).toStdString());
                if (shown != StaffGroupNames())
                    faults.push_back("the staff list shows " + ::testing::PrintToString(shown) +
                                     ", the document holds " + ::testing::PrintToString(StaffGroupNames()));
            });
    }

    // The mixer is opened the first time and left open, so that it must
    // follow the steps after.
    std::vector<std::string> MixerFaults() {
        std::vector<std::string> faults;
        if (!Mixer::IsVisible()) RunCommand(kCmdMixer);
        QCoreApplication::processEvents();
        DMixer* mixer = Mixer::Dialog();
        if (!mixer) return {"it did not open"};
        CurrentPoolScope scope(view->GetPool());
        const bool soloMode = TheDocument()->GetSoloFlag() != 0;
        for (int index = 0; index < mixer->RowCount(); ++index) {
            MixerRow* row = mixer->Row(index);
            const DocStaff* record = row->First();
            const int slot = row->_voice ? row->_voice->value() : 1;
            const std::string where = "row " + std::to_string(index + 1) + " ";
            const auto check = [&](const char* what, int shown, int stored) {
                if (shown != stored)
                    faults.push_back(where + what + " shows " + std::to_string(shown) + ", its staff holds " +
                                     std::to_string(stored));
            };
            check("solo", row->_soloBox->isChecked(), record->GetSolo() != 0);
            check("record", row->_recordBox->isChecked(), record->GetRecordOn() != 0);
            check("play", row->_on->isChecked(),
                  soloMode ? record->GetSolo() != 0 : record->GetPlayOn() != 0);
            check("volume", row->_volume->value(), record->GetVolume(slot));
            check("pan", row->_pan->value(), record->GetPan(slot));
            check("channel", row->_channel->value(), record->GetChannel(slot));
            check("transposition", row->_trans->value(), record->GetTransposition(slot));
        }
        return faults;
    }

    // Gives entry kChangedEntry another value through the dialog, as the user does.
    // The value is stored: the steps after it have something to follow.
    void ChangeDynamicsValue() {
        const int stored = StoredVelocity(kChangedEntry);
        EXPECT_TRUE(DriveModalDialog<DValoriDinamiche>(
            [&] { RunCommand(kCmdDynamicsOptions); },
            [&](DValoriDinamiche& dialog) {
                const int field = DValoriDinamiche::kFields[kChangedEntry - 1];
                const int value = dialog.Item(field).Int();
                dialog.SetItemText(field, QString::number(value - kValueShift));
                ClickItem(dialog, ui::kIdOk);
            }));
        EXPECT_EQ(StoredVelocity(kChangedEntry), stored - kValueShift) << "the dialog stored the value";
    }

    int StoredVelocity(int entry) {
        CurrentPoolScope scope(view->GetPool());
        const auto* record = DocumentPreferencesRel::Get<AuxNotePref>(TheDocument());
        return record ? record->GetVelocityEntry(entry) : 0;
    }

    // Clicks the solo switch of the mixer's row kSoloedRow (its last row when
    // it has fewer), as the user does: the mixer, open from the first
    // reading, shows the row, and the switch turns.
    static void ClickSolo() {
        const auto solo = []() -> QCheckBox* {
            DMixer* mixer = Mixer::Dialog();
            if (!mixer || mixer->RowCount() == 0) return nullptr;
            return mixer->Row(std::min(kSoloedRow, mixer->RowCount() - 1))->_soloBox;
        };
        ASSERT_NE(solo(), nullptr) << "the mixer shows a row";
        const bool was = solo()->isChecked();
        solo()->click();
        QCoreApplication::processEvents();
        ASSERT_NE(solo(), nullptr);
        EXPECT_NE(solo()->isChecked(), was) << "the solo switch turned";
    }

    // Runs `change` in an edit step of its own on the document, as no command does.
    void BehindTheProgram(const std::function<void()>& change) {
        CurrentPoolScope scope(view->GetPool());
        MemoryManager::Instance()->BeginEdit();
        change();
        MemoryManager::Instance()->EndEdit();
    }

    // The score of the measure dialogs (kMeterScoreSystems systems of
    // kMeterScoreMeasures measures, violin and piano), opened, its tempo set
    // to kMeterScoreTempo from measure kMeterScoreKeyMeasure to the end through "Tempo".
    CZunaWinView* OpenMeterAndKeyScore() {
        const QString path = folder.filePath("meters.zun");
        const bool written = WriteBuilderScoreOnPort(
            path, 1, kMeterScoreSystems, kMeterScoreMeasures, [](ScoreBuilder& built, GraphicPort* port) {
                const std::vector<Measure*>& first = built.MeasuresOf(0);
                for (int staff = 0; staff < ScoreBuilder::kStaffCount; ++staff) {
                    for (int system = 0; system < kMeterScoreSystems; ++system) {
                        Measure* opening = built.MeasuresOf(system).front();
                        built.Clef(port, opening, staff, ClafKinds::kTreble);
                        if (system > 0)
                            built.Key(port, opening, staff, ClafKinds::kTreble, kMeterScoreSharps);
                    }
                    built.Time(port, first.front(), staff, kMeterScoreFirstBeats, kMeterScoreQuarter);
                    built.Key(port, first[kMeterScoreKeyMeasure - 1], staff, ClafKinds::kTreble,
                              kMeterScoreSharps);
                    built.Time(port, first[kMeterScoreChangeMeasure - 1], staff, kMeterScoreChangedBeats,
                               kMeterScoreQuarter);
                }
            });
        if (!written) return nullptr;
        view = OpenShownScore(path);
        if (!view) return nullptr;
        Mark({});
        DriveModalDialog<DTempoMetronomo>(
            [&] { RunCommand(kCmdTempo); },
            [&](DTempoMetronomo& dialog) {
                dialog.SetItemInt(MeasureRangeFields::kFromField, kMeterScoreKeyMeasure);
                dialog.SetItemInt(MeasureRangeFields::kToField, NumberedMeasures().back().last);
                dialog.SetItemInt(DTempoMetronomo::kMetronomeField, kMeterScoreTempo);
                ClickItem(dialog, ui::kIdOk);
            });
        return view;
    }

    // A measure as the document numbers it afresh: from its first measure
    // number on, in the order of its pages, a multi-measure rest taking the
    // numbers of the measures it stands for; with the beats of its meter.
    struct NumberedMeasure {
        Measure* measure;
        int first;
        int last;
        int beats;
    };
    std::vector<NumberedMeasure> NumberedMeasures() {
        CurrentPoolScope scope(view->GetPool());
        std::vector<NumberedMeasure> measures;
        int next = FirstMeasureNumber();
        for (Page* page : Children<DocumentPageRel>(TheDocument()))
            for (System* system : Children<PageSystemRel>(page))
                for (Measure* measure : Children<SystemMeasureRel>(system)) {
                    const int count = std::max(1, int(MultiMeasure::MeasuresStoodFor(measure)));
                    measures.push_back({measure, next, next + count - 1, measure->GetBeats()});
                    next += count;
                }
        return measures;
    }

    int FirstMeasureNumber() {
        CurrentPoolScope scope(view->GetPool());
        return DocumentPreferencesRel::Get<MeasurePreferences>(TheDocument())->GetFirstMeasureNumber();
    }

    // The measure that carries the number, or null.
    Measure* MeasureNumbered(int number) {
        for (const NumberedMeasure& numbered : NumberedMeasures())
            if (numbered.first <= number && number <= numbered.last) return numbered.measure;
        return nullptr;
    }

    // What a measure dialog opens on, with a run of measures marked: the
    // bounds of its measure fields, its range (without a mark, from the first
    // measure up to the next change of what the dialog sets) and the beats of the last measure of the range.
    struct Opening {
        int first = 0;
        int last = 0;
        int from = 0;
        int to = 0;
        int toBeats = 1;
    };
    // What a dialog sets that holds until its next change.
    enum class Held { kKey, kTempo };
    // The keys in force at the measure, staff by staff.
    std::vector<int> KeysInForce(Measure* measure) {
        std::vector<int> keys;
        for (DocStaff* staff : Children<DocumentDocStaffRel>(TheDocument())) {
            std::string name;
            int8_t key = 0;
            uint8_t mode = 0;
            FindKeySignatureInForce(name, measure, staff, key, mode);
            keys.push_back(key);
        }
        return keys;
    }
    // Nothing marked, a dialog opens from the first measure up to the measure
    // before the next change of what it sets.
    int UnmarkedEnd(const std::vector<NumberedMeasure>& measures, Held held) {
        CurrentPoolScope scope(view->GetPool());
        for (size_t i = 1; i < measures.size(); ++i) {
            const bool changes =
                held == Held::kKey ? KeysInForce(measures[i].measure) != KeysInForce(measures[i - 1].measure)
                                   : !TempoMarksOf(measures[i].measure).empty();
            if (changes) return measures[i].first - 1;
        }
        return measures.empty() ? FirstMeasureNumber() : measures.back().last;
    }
    Opening ExpectedOpening(const std::vector<Measure*>& marked, Held held) {
        const std::vector<NumberedMeasure> measures = NumberedMeasures();
        Opening opening;
        opening.first = FirstMeasureNumber();
        opening.last = measures.empty() ? opening.first : measures.back().last;
        opening.from = opening.first;
        opening.to = UnmarkedEnd(measures, held);
        if (!marked.empty()) {
            opening.from = INT_MAX;
            opening.to = INT_MIN;
            for (const NumberedMeasure& numbered : measures)
                if (std::find(marked.begin(), marked.end(), numbered.measure) != marked.end()) {
                    opening.from = std::min(opening.from, numbered.first);
                    opening.to = std::max(opening.to, numbered.last);
                }
        }
        for (const NumberedMeasure& numbered : measures)
            if (numbered.first <= opening.to && opening.to <= numbered.last)
                opening.toBeats = std::max(1, numbered.beats);
        return opening;
    }

    // The measures, one run in one system, marked as the arrow's band marks
    // them: inside their columns, over their system; nothing marked when none.
    void Mark(const std::vector<Measure*>& measures) {
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
        }
        if (measures.empty()) {
            view->GetPort()->DeleteSelection();
            return;
        }
        CurrentPoolScope scope(view->GetPool());
        System* system = SystemMeasureRel::GetSystem(measures.front());
        const int32_t left = view->GetPage()->GetLeftMargin() - system->GetLeft();
        const int32_t inset = measures.front()->GetWidth() / kMarkedBandInset;
        MarkPageBand(*view, Point{left + measures.front()->GetLeft() + inset, system->GetTop()},
                     Point{left + measures.back()->GetRight() - inset, system->GetBottom()});
    }

    static void Shows(std::vector<std::string>& faults, const std::string& what, const QString& shown,
                      const QString& wanted) {
        if (shown != wanted)
            faults.push_back(what + " shows \"" + shown.toStdString() + "\", the document gives \"" +
                             wanted.toStdString() + "\"");
    }
    static void Chosen(std::vector<std::string>& faults, ui::Dialog& dialog, int button, const char* name,
                       bool wanted) {
        if (dialog.IsItemChecked(button) != wanted)
            faults.push_back(std::string("\"") + name + (wanted ? "\" is not chosen" : "\" is chosen") +
                             ", its record keeps " + (wanted ? "it" : "the other"));
    }

    // The measure fields and the reach of their arrows.
    static void RangeFaults(ui::Dialog& dialog, const Opening& wanted, std::vector<std::string>& faults) {
        Shows(faults, "\"De la mesure\"", dialog.ItemText(MeasureRangeFields::kFromField),
              QString::number(wanted.from));
        Shows(faults, "\"à la mesure\"", dialog.ItemText(MeasureRangeFields::kToField),
              QString::number(wanted.to));
        for (int spin : {MeasureRangeFields::kFromSpin, MeasureRangeFields::kToSpin}) {
            const auto* arrows = static_cast<ui::DialogUpDown*>(dialog.Item(spin).Widget());
            const std::string which = "the arrows " + std::to_string(spin);
            Shows(faults, which + "' lowest", QString::number(arrows->Lower()),
                  QString::number(wanted.first));
            Shows(faults, which + "' highest", QString::number(arrows->Upper()),
                  QString::number(wanted.last));
        }
    }

    std::vector<std::string> TempoFaults(const Opening& wanted) {
        return DialogFaults<DTempoMetronomo>(
            kCmdTempo, [&](DTempoMetronomo& dialog, std::vector<std::string>& faults) {
                using D = DTempoMetronomo;
                RangeFaults(dialog, wanted, faults);
                Shows(faults, "\"Du battement\"", dialog.ItemText(D::kFromBeatField), "1");
                Shows(faults, "\"au battement\"", dialog.ItemText(D::kToBeatField),
                      QString::number(wanted.toBeats));
                Shows(faults, "the metronome", dialog.ItemText(D::kMetronomeField), kOpeningMetronome);
                Shows(faults, "\"valeur de depart\"", dialog.ItemText(D::kStartField), kOpeningTempoChange);
                Shows(faults, "\"valeur d'arrivée\"", dialog.ItemText(D::kEndField), kOpeningTempoChange);
                Chosen(faults, dialog, D::kMetronome, "Métronome:", true);
            });
    }

    std::vector<std::string> KeyFaults(const Opening& wanted) {
        return DialogFaults<DAlterazioniChiave>(
            kCmdKeySignature, [&](DAlterazioniChiave& dialog, std::vector<std::string>& faults) {
                using D = DAlterazioniChiave;
                RangeFaults(dialog, wanted, faults);
                Shows(faults, "the key", QString::number(dialog.Item(D::kKeyArrows).Pos()), "0");
                Shows(faults, "the key's names", dialog.ItemText(D::kNames), kOpeningKeyNames);
                CurrentPoolScope scope(view->GetPool());
                const auto* record = DocumentPreferencesRel::Get<MeasurePreferences>(TheDocument());
                Chosen(faults, dialog, D::kTranspose, "Transposer les notes", record->GetKeyTranspose() != 0);
                const bool up = record->GetKeyDirection() == D::kDirectionUp;
                Chosen(faults, dialog, D::kUp, "haut", up);
                Chosen(faults, dialog, D::kDown, "bas", !up);
                const bool major = record->GetKeyMode() == D::kModeMajor;
                Chosen(faults, dialog, D::kMajor, "majeur", major);
                Chosen(faults, dialog, D::kMinor, "mineur", !major);
                const bool selected = record->GetKeyStaves() == D::kStavesSelected;
                Chosen(faults, dialog, D::kSelectedStaves, "pour les portées sel.", selected);
                Chosen(faults, dialog, D::kAllStaves, "pour toutes les portées", !selected);
            });
    }

    DerivedState ReadTempi() {
        CurrentPoolScope scope(view->GetPool());
        return DerivedState::Read(TheDocument(), false);
    }

    // What "Tempo" and "Armure" show, opened with the measures marked, that a
    // fresh computation from the document does not give, each fault led by
    // `when`; and a tempo the two change, cancelled.
    std::vector<std::string> MeasureDialogFaults(const std::string& when,
                                                 const std::vector<Measure*>& marked) {
        Mark(marked);
        const DerivedState before = ReadTempi();
        std::vector<std::string> faults;
        for (const std::string& fault : TempoFaults(ExpectedOpening(marked, Held::kTempo)))
            faults.push_back(when + ", \"Tempo\": " + fault);
        for (const std::string& fault : KeyFaults(ExpectedOpening(marked, Held::kKey)))
            faults.push_back(when + ", \"Armure\": " + fault);
        for (const std::string& fault : before.FaultsAfter(ReadTempi(), {}))
            faults.push_back(when + ", both cancelled: " + fault);
        return faults;
    }

    // "Suppression de mesures" of the one measure.
    void RemoveMeasure(int number) {
        DriveModalDialog<DRimuoviBattuta>([&] { RunCommand(kCmdRemoveMeasures); },
                                          [&](DRimuoviBattuta& dialog) {
                                              dialog.SetItemInt(MeasureRangeFields::kFromField, number);
                                              dialog.SetItemInt(MeasureRangeFields::kToField, number);
                                              ClickItem(dialog, ui::kIdOk);
                                          });
    }

    // "Numéros de mesure" with the first measure numbered `first`.
    void NumberFrom(int first) {
        DriveModalDialog<DNumeriBattuta>([&] { RunCommand(kCmdMeasureNumbers); },
                                         [&](DNumeriBattuta& dialog) {
                                             ui::Dialog& numbers = *dialog.Page(DNumeriBattuta::kPageC);
                                             ClickItem(numbers, DNumeriBattuta::kFromFirst);
                                             numbers.SetItemInt(DNumeriBattuta::kFirstNumberField, first);
                                             ClickItem(dialog, ui::kIdOk);
                                         });
    }

    // The window's frame activated, as a click on it does.
    void Activate(CZunaWinView* shown) {
        view = shown;
        if (ui::ChildFrame* child = shown->Frame()) frame->ActivateChild(child);
        QCoreApplication::processEvents();
    }

    // "Armure" confirmed over the measure with each of its four choices
    // turned to the other, which its record keeps for the next opening.
    void TurnKeyChoices(Measure* measure) {
        Mark({measure});
        DriveModalDialog<DAlterazioniChiave>(
            [&] { RunCommand(kCmdKeySignature); },
            [&](DAlterazioniChiave& dialog) {
                using D = DAlterazioniChiave;
                ClickItem(dialog, dialog.IsItemChecked(D::kMajor) ? D::kMinor : D::kMajor);
                ClickItem(dialog, dialog.IsItemChecked(D::kUp) ? D::kDown : D::kUp);
                ClickItem(dialog, dialog.IsItemChecked(D::kAllStaves) ? D::kSelectedStaves : D::kAllStaves);
                ClickItem(dialog, D::kTranspose);
                ClickItem(dialog, ui::kIdOk);
            });
    }

    // The violin extracted through "Extraction de parties": the window of
    // its part, or null when none opened.
    CZunaWinView* ExtractViolin() {
        Extract(kExtractedViolinLine, folder.filePath("violin.zun"));
        QCoreApplication::processEvents();
        for (ui::ChildFrame* child : frame->ChildFrames())
            for (auto* shown : child->findChildren<CZunaWinView*>())
                if (shown != view) return shown;
        return nullptr;
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

TEST_F(OpenedDialogValuesTest, TheSettingsDialogsOpenOnWhatTheDocumentHolds) {
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as opened", [] {}},
        {"after a solo clicked in the mixer", [] { ClickSolo(); }},
        {"after its Undo", [this] { RunCommand(kCmdEditUndo); }},
        {"after its Redo", [this] { RunCommand(kCmdEditRedo); }},
        {"after a dynamics value changed", [this] { ChangeDynamicsValue(); }},
        {"after its Undo", [this] { RunCommand(kCmdEditUndo); }},
        {"after its Redo", [this] { RunCommand(kCmdEditRedo); }},
    };
    for (const char* state : {"minuet-in-g.zun", "attached symbols"}) {
        SCOPED_TRACE(state);
        view = std::string(state) == "attached symbols"
                   ? OpenAttachedSymbolsScore()
                   : OpenShownScore(QStringLiteral(ZUNA_SOURCE_DIR "/examples/") + state);
        ASSERT_NE(view, nullptr);
        for (const auto& [when, step] : steps) {
            step();
            app->OnIdle(0);
            EXPECT_EQ(Faults(when), std::vector<std::string>{});
        }
        Mixer::Close();
        AnswerNoToKeepingChanges();
        RunCommand(kCmdFileClose);
        QCoreApplication::processEvents();
    }
}

TEST_F(OpenedDialogValuesTest, ADialogShowingAValueChangedBehindItsBackIsAFault) {
    view = OpenAttachedSymbolsScore();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Faults("as opened"), std::vector<std::string>{});
    const std::vector<std::string> faults = Faults("changed behind", [this] {
        BehindTheProgram([this] {
            auto* record = DocumentPreferencesRel::Get<AuxNotePref>(TheDocument());
            std::array<int16_t, DValoriDinamiche::kMarks> values{};
            for (int entry = 1; entry <= DValoriDinamiche::kMarks; ++entry)
                values[size_t(entry - 1)] = record->GetVelocityEntry(entry);
            values[kChangedEntry - 1] = int16_t(values[kChangedEntry - 1] - kValueShift);
            record->SetVelocities(values);
        });
    });
    const auto names = [&](const std::string& part) {
        for (const std::string& fault : faults)
            if (fault.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(names("the velocity of entry " + std::to_string(kChangedEntry) + " shows"))
        << ::testing::PrintToString(faults);
    // The mixer, open over the steps, shows a solo switch its staff does not hold.
    DMixer* open = Mixer::Dialog();
    ASSERT_NE(open, nullptr);
    QCheckBox* solo = open->Row(kSoloedRow)->_soloBox;
    {
        const QSignalBlocker quiet(solo);
        solo->setChecked(!solo->isChecked());
    }
    const std::vector<std::string> mixer = MixerFaults();
    const std::string soloed = "row " + std::to_string(kSoloedRow + 1) + " solo shows";
    EXPECT_NE(std::find_if(mixer.begin(), mixer.end(),
                           [&](const std::string& fault) { return fault.find(soloed) == 0; }),
              mixer.end())
        << ::testing::PrintToString(mixer);
}

TEST_F(OpenedDialogValuesTest, TheMeasureDialogsOpenOnTheMarkedMeasuresAsTheDocumentNumbersThem) {
    CZunaWinView* score = OpenMeterAndKeyScore();
    ASSERT_NE(score, nullptr);
    Measure* key = MeasureNumbered(kMeterScoreKeyMeasure);
    Measure* meter = MeasureNumbered(kMeterScoreChangeMeasure);
    ASSERT_TRUE(key && meter);
    {
        CurrentPoolScope scope(view->GetPool());
        ASSERT_EQ(TempoMarksOf(key).size(), 1u) << "the tempo set from measure 2";
    }
    const std::vector<std::tuple<std::string, std::function<void()>, std::vector<Measure*>>> steps = {
        {"measure 3 marked, after the tempo set from measure 2", [] {}, {meter}},
        {"measures 2 and 3 marked", [] {}, {key, meter}},
        {"nothing marked", [] {}, {}},
        {"after measure 1 deleted, the measure that was 3 marked", [this] { RemoveMeasure(1); }, {meter}},
        {"after its Undo", [this] { RunCommand(kCmdEditUndo); }, {meter}},
        {"after other choices kept by \"Armure\"", [&] { TurnKeyChoices(meter); }, {meter}},
        {"after the first measure numbered 5", [this] { NumberFrom(kRenumberedFirst); }, {meter}},
    };
    for (const auto& [when, step, marked] : steps) {
        step();
        app->OnIdle(0);
        EXPECT_EQ(MeasureDialogFaults(when, marked), std::vector<std::string>{});
    }
    EXPECT_EQ(FirstMeasureNumber(), kRenumberedFirst);
    CZunaWinView* part = ExtractViolin();
    ASSERT_NE(part, nullptr);
    Activate(part);
    // The part's third measure, and each multi-measure rest its empty measures make.
    std::vector<std::pair<std::string, Measure*>> marks = {{"its third measure", nullptr}};
    const std::vector<NumberedMeasure> measures = NumberedMeasures();
    ASSERT_GE(measures.size(), size_t(kMeterScoreChangeMeasure));
    marks.front().second = measures[kMeterScoreChangeMeasure - 1].measure;
    for (const NumberedMeasure& numbered : measures)
        if (numbered.last > numbered.first)
            marks.emplace_back("the rest of measures " + std::to_string(numbered.first) + " to " +
                                   std::to_string(numbered.last),
                               numbered.measure);
    EXPECT_GT(marks.size(), 1u) << "the part rests somewhere";
    for (const auto& [what, measure] : marks)
        EXPECT_EQ(MeasureDialogFaults("in the violin's part, " + what + " marked", {measure}),
                  std::vector<std::string>{});
    EXPECT_EQ(MeasureDialogFaults("in the violin's part, nothing marked", {}), std::vector<std::string>{});
    // Each window's dialogs number its own document's measures.
    NumberFrom(1);
    EXPECT_EQ(FirstMeasureNumber(), 1);
    EXPECT_EQ(MeasureDialogFaults("in the violin's part numbered from 1", {marks.front().second}),
              std::vector<std::string>{});
    Activate(score);
    EXPECT_EQ(MeasureDialogFaults("back in the score, its part numbered from 1", {meter}),
              std::vector<std::string>{});
    AnswerNoToKeepingChanges();
}

} // namespace
