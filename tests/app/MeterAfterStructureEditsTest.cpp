// The measure and page commands leave every measure showing the meter it is
// played in: a score imported in 4/4 at 120 that goes into 3/4 at 60 from
// its fourth measure, and a score of three pages whose meters were set with
// the "Indication de mesure" dialog (4/4, 3/4 from measure 4, 4/4 again from
// measure 10) and a key of two flats from measure 8 with the "Armure"
// dialog. Each command runs from its menu item with its dialog driven
// through its controls; after it every measure's beats agree with the time
// signature in force on each of its staves, every system starts with the
// clef and the key in force, the sound agrees with the page, and one Undo
// gives back the bytes of before. Music cut and pasted back keeps the meters
// of its measures.
#include "MarkedPage.h"
#include "StructureCommandShell.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DAggiungiPentagrammo.h"
#include "dialogs/commands/DQuantizzazione.h"
#include "display/InsertionCaret.h"
#include "display/WindowZuna.h"
#include "edit/notes/KeySignatureNames.h"
#include "edit/structure/MeasureNumbering.h"
#include "edit/structure/SystemStartRefresh.h"
#include "edit/structure/TempoCarryOver.h"
#include "midi/SmfBytes.h"
#include "midi/TimelineCheck.h"
#include "model/marks/FontSymbol.h"
#include "model/notes/ClafSignature.h"
#include "model/notes/StaticClaf.h"
#include "model/notes/Time.h"
#include "model/notes/TimeSignature.h"
#include "model/structure/document/DocumentCheck.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/iterators/FirstSymbolOfKind.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentDocStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "port/WinPort.h"
#include "resources/CommandIds.h"
#include "store/MemoryManager.h"

#include <QFile>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kMeterScorePages = 3;
// The picture buttons of the meter dialog for 4/4 and 3/4.
constexpr int kFourFourButton = 2;
constexpr int kThreeFourButton = 3;
constexpr uint32_t kImportDivision = 480;
constexpr uint32_t kQuarterTicks = kImportDivision;
constexpr uint32_t kAtOneTwenty = 500000; // microseconds a quarter
constexpr uint32_t kAtSixty = 1000000;
constexpr int kFourFourMeasures = 3;
constexpr int kThreeFourMeasures = 6;
constexpr int8_t kTwoFlats = -2;
// A height below a system's top that lies on its first staff.
constexpr int32_t kOnTheFirstStaff = 200;

// The meter a time signature's glyph shows, as "4/4": common time shows 4/4,
// cut time 2/2; a glyph that names no meter shows "?".
std::string MeterOfGlyph(TimeSignature* signature) {
    if (!signature || !signature->GetGlyph()) return "?";
    const std::string name(signature->GetGlyph()->GetName());
    if (name.rfind("tsCs ", 0) == 0) return "2/2";
    if (name.rfind("tsC ", 0) == 0) return "4/4";
    int numerator = 0, denominator = 0;
    if (std::sscanf(name.c_str(), "ts %d su %d", &numerator, &denominator) != 2) return "?";
    return std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::string PlayedMeter(const Measure* measure) {
    return std::to_string(measure->GetBeats()) + "/" + std::to_string(measure->GetBeatUnit());
}

// Each measure as a musician reads it on the first staff: its beats, "T" when
// it shows a time signature, "@" and the tempo of a tempo mark it holds; as
// "4T@120 4 4 3T@60 3".
std::string MeterReading(Document* document) {
    std::string reading;
    for (Measure* measure : DocumentMeasures(document)) {
        if (!reading.empty()) reading += ' ';
        reading += std::to_string(measure->GetBeats());
        MeasureStaff* first = Children<MeasureMeasureStaffRel>(measure).Next();
        if (first && FirstSymbolOfKind<TimeSignature>(first)) reading += 'T';
        if (Time* mark = FindMeasureTime(measure)) reading += '@' + std::to_string(mark->GetTempo());
    }
    return reading;
}

// Every measure of every staff whose beats are not those of the time
// signature in force there (its own, else the last one before it on the
// staff), named with its number and staff.
std::vector<std::string> MeterFaults(Document* document) {
    std::vector<std::string> faults;
    int staffNumber = 0;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(document)) {
        ++staffNumber;
        std::string shown = "none";
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(staff)) {
            Measure* measure = DocMeasureStaffRel::GetMeasure(cell);
            if (auto* signature = FirstSymbolOfKind<TimeSignature>(cell)) shown = MeterOfGlyph(signature);
            if (shown != PlayedMeter(measure))
                faults.push_back("measure " + std::to_string(measure->GetNumber()) + " staff " +
                                 std::to_string(staffNumber) + " plays " + PlayedMeter(measure) + " under " +
                                 shown);
        }
    }
    return faults;
}

// Every system start of every staff that does not show the clef in force
// there (the last clef before it on the staff) or, under a key with
// accidentals, shows no key signature; named with the measure and staff.
std::vector<std::string> SystemStartFaults(Document* document) {
    std::vector<std::string> faults;
    int staffNumber = 0;
    for (DocStaff* staff : Children<DocumentDocStaffRel>(document)) {
        ++staffNumber;
        int clef = -1;
        int key = 0;
        for (MeasureStaff* cell : Children<DocMeasureStaffRel>(staff)) {
            const std::string where = "measure " +
                                      std::to_string(DocMeasureStaffRel::GetMeasure(cell)->GetNumber()) +
                                      " staff " + std::to_string(staffNumber);
            auto* start = FirstSymbolOfKind<StaticClaf>(cell);
            if (StartsSystem(cell)) {
                if (!start)
                    faults.push_back(where + " starts its system without a clef");
                else if (clef >= 0 && start->GetKind() != clef)
                    faults.push_back(where + " starts its system with clef " +
                                     std::to_string(start->GetKind()) + " under clef " +
                                     std::to_string(clef));
                if (key != 0 && !FirstSymbolOfKind<ClafSignature>(cell))
                    faults.push_back(where + " starts its system without the key of " + std::to_string(key));
            }
            for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(cell)) {
                if (auto* each = dynamic_cast<Claf*>(symbol); each && each->GetGlyph())
                    clef = each->GetKind();
                if (auto* signature = dynamic_cast<ClafSignature*>(symbol)) key = signature->GetKey();
            }
        }
    }
    return faults;
}

class MeterAfterStructureEditsTest : public StructureCommandShell {
protected:
    int PageCount() const override { return kMeterScorePages; }

    void TearDown() override {
        TaskImport::SetOpenPathChooser({});
        StructureCommandShell::TearDown();
    }

    // The score of the fixture, its meters set through the dialog.
    void WriteMetersByDialog() {
        const int last = int(DocumentMeasures(score).size());
        SetMeter(1, last, kFourFourButton);
        SetMeter(4, last, kThreeFourButton);
        SetMeter(10, last, kFourFourButton);
        SetKey(8, last, kTwoFlats);
        messages.clear();
    }

    // A melody of quarters in 4/4 at 120, in 3/4 at 60 from its fourth
    // measure, imported with "Importer MIDI" and its settings as they open;
    // the imported score's window becomes the one the commands work on.
    void ImportMeterChange() {
        smf::Bytes conductor = smf::Meter(0, 4, 2);
        smf::Append(conductor, smf::Tempo(0, kAtOneTwenty));
        smf::Append(conductor, smf::Meter(kFourFourMeasures * 4 * kQuarterTicks, 3, 2));
        smf::Append(conductor, smf::Tempo(0, kAtSixty));
        smf::Bytes melody;
        for (int beat = 0; beat < kFourFourMeasures * 4 + kThreeFourMeasures * 3; ++beat)
            smf::Append(melody, smf::Note(0, uint8_t(60 + beat % 8), kQuarterTicks));
        const QString path = folder.filePath("mesures.mid");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const smf::Bytes bytes = smf::File(conductor, {melody});
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        }
        TaskImport::SetOpenPathChooser([path] { return path; });
        ASSERT_TRUE(DriveModalDialog<DQuantizzazione>([&] { ASSERT_TRUE(RunCommand(kCmdImportMidi)); },
                                                      [](DQuantizzazione& dialog) { dialog.OnOK(); }));
        view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
        ASSERT_NE(view, nullptr);
        score = view->WindowZuna::GetDocument();
        messages.clear();
    }

    // The key in force at the measure of that number on the first staff.
    int8_t KeyAt(int number) const {
        return StructureCommandShell::KeyAt(number, Children<DocumentDocStaffRel>(score).Next());
    }

    void ExpectMetersShownAndMusicSound(const std::string& after) {
        EXPECT_EQ(MeterFaults(score), std::vector<std::string>{}) << after;
        EXPECT_EQ(SystemStartFaults(score), std::vector<std::string>{}) << after;
        const char* fault = DocumentCheck::FirstFault(*MemoryManager::Instance()->CurrentPool());
        EXPECT_EQ(fault ? std::string(fault) : std::string(), "") << after;
        EXPECT_EQ(TimelineCheck::Faults(score), std::vector<std::string>{}) << after;
    }

    struct Case {
        const char* name;
        std::function<void(MeterAfterStructureEditsTest&)> run;
        const char* reading; // null: only the meters in force are checked
    };

    // Each case on the score as it stands: the command, what it leaves, and
    // the Undo that gives back the score for the next case.
    void RunCases(const std::vector<Case>& cases, std::optional<int8_t> keyAtEnd = std::nullopt) {
        ExpectMetersShownAndMusicSound("opening");
        for (const Case& c : cases) {
            const std::vector<uint8_t> before = SavedBytes();
            c.run(*this);
            EXPECT_TRUE(messages.empty()) << c.name;
            if (c.reading) {
                EXPECT_EQ(MeterReading(score), c.reading) << c.name;
            }
            if (keyAtEnd) {
                EXPECT_EQ(KeyAt(int(DocumentMeasures(score).size())), *keyAtEnd) << c.name;
            }
            ExpectMetersShownAndMusicSound(c.name);
            ASSERT_TRUE(RunCommand(kCmdEditUndo)) << c.name;
            EXPECT_TRUE(SavedBytes() == before) << "Undo of " << c.name;
            messages.clear();
        }
    }

public:
    // The caret at the start of the first measure, on its first staff.
    void CaretAtTheStart() {
        Measure* first = DocumentMeasures(score).front();
        System* system = SystemMeasureRel::GetSystem(first);
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), score, view->GetPage(),
                                 view->GetPage()->GetLeftMargin() + first->GetLeft() - system->GetLeft() + 1,
                                 system->GetTop() + kOnTheFirstStaff);
        view->GetCaret()->Enable();
        ASSERT_EQ(view->GetCaret()->GetCoordinate()->measure, first);
    }
};

using T = MeterAfterStructureEditsTest;

TEST_F(MeterAfterStructureEditsTest, MeasureCommandsOnAnImportedMeterChange) {
    ImportMeterChange();
    ASSERT_EQ(MeterReading(score), "4T@120 4 4 3T@60 3 3 3 3 3");
    RunCases({
        {"measure 4 removed", [](T& t) { t.RemoveMeasures(4, 4); }, "4T@120 4 4 3T@60 3 3 3 3"},
        {"measures 3 to 4 removed", [](T& t) { t.RemoveMeasures(3, 4); }, "4T@120 4 3T@60 3 3 3 3"},
        {"measures 4 to 5 removed", [](T& t) { t.RemoveMeasures(4, 5); }, "4T@120 4 4 3T@60 3 3 3"},
        {"measures 1 to 4 removed", [](T& t) { t.RemoveMeasures(1, 4); }, "3T@60 3 3 3 3"},
        {"measures 2 to 3 removed", [](T& t) { t.RemoveMeasures(2, 3); }, "4T@120 3T@60 3 3 3 3 3"},
        {"2 measures before 4", [](T& t) { t.AddMeasures(true, 4, 2); }, nullptr},
        {"2 measures after 3", [](T& t) { t.AddMeasures(false, 3, 2); }, "4T@120 4 4 4 4 3T@60 3 3 3 3 3"},
        {"a measure after 4", [](T& t) { t.AddMeasures(false, 4, 1); }, "4T@120 4 4 3T@60 3 3 3 3 3 3"},
        {"a measure after 9", [](T& t) { t.AddMeasures(false, 9, 1); }, "4T@120 4 4 3T@60 3 3 3 3 3 3"},
    });
}

TEST_F(MeterAfterStructureEditsTest, MeasureAndPageCommandsOnMetersSetByDialog) {
    WriteMetersByDialog();
    const std::string opening = "4T 4 4 3T 3 3 3 3 3 4T 4 4 4 4 4 4 4 4";
    ASSERT_EQ(MeterReading(score), opening);
    RunCases(
        {
            {"measure 4 removed", [](T& t) { t.RemoveMeasures(4, 4); },
             "4T 4 4 3T 3 3 3 3 4T 4 4 4 4 4 4 4 4"},
            {"measures 3 to 4 removed", [](T& t) { t.RemoveMeasures(3, 4); },
             "4T 4 3T 3 3 3 3 4T 4 4 4 4 4 4 4 4"},
            {"measures 4 to 5 removed", [](T& t) { t.RemoveMeasures(4, 5); },
             "4T 4 4 3T 3 3 3 4T 4 4 4 4 4 4 4 4"},
            {"measures 9 to 10 removed", [](T& t) { t.RemoveMeasures(9, 10); },
             "4T 4 4 3T 3 3 3 3 4T 4 4 4 4 4 4 4"},
            {"measures 1 to 4 removed", [](T& t) { t.RemoveMeasures(1, 4); },
             "3T 3 3 3 3 4T 4 4 4 4 4 4 4 4"},
            {"measures 5 to 10 removed", [](T& t) { t.RemoveMeasures(5, 10); }, "4T 4 4 3T 4T 4 4 4 4 4 4 4"},
            {"2 measures before 4", [](T& t) { t.AddMeasures(true, 4, 2); }, nullptr},
            {"2 measures before 7", [](T& t) { t.AddMeasures(true, 7, 2); }, nullptr},
            {"a measure after 9", [](T& t) { t.AddMeasures(false, 9, 1); }, nullptr},
            {"page 1 removed", [](T& t) { t.RemovePages(1, 1); }, "3T 3 3 4T 4 4 4 4 4 4 4 4"},
            {"page 2 removed", [](T& t) { t.RemovePages(2, 2); }, "4T 4 4 3T 3 3 4T 4 4 4 4 4"},
            {"a page after 1", [](T& t) { t.AddPages(true, 1, 1); }, nullptr},
            {"a page before 1", [](T& t) { t.AddPages(false, 1, 1); }, nullptr},
            {"a staff added", [](T& t) { t.AddStaff(DAggiungiPentagrammo::kSimple); }, opening.c_str()},
            {"a piano staff added", [](T& t) { t.AddStaff(DAggiungiPentagrammo::kDouble); }, opening.c_str()},
            {"the key change removed", [](T& t) { t.RemoveMeasures(8, 8); }, nullptr},
            {"measures 7 to 9 removed", [](T& t) { t.RemoveMeasures(7, 9); }, nullptr},
        },
        kTwoFlats);
}

// The music of the imported page cut and pasted back at its first measure:
// the measures keep their meters and the music sounds as before.
TEST_F(MeterAfterStructureEditsTest, MeasuresCutAndPastedBackKeepTheirMeters) {
    ImportMeterChange();
    const std::string reading = MeterReading(score);
    const std::vector<std::string> sound = TimelineCheck::Dump(score);
    MarkWholePage(*view);
    ASSERT_TRUE(RunCommand(kCmdEditCut));
    EXPECT_EQ(MeterReading(score), reading);
    ExpectMetersShownAndMusicSound("the page cut");
    CaretAtTheStart();
    ASSERT_TRUE(RunCommand(kCmdEditPaste));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(MeterReading(score), reading);
    ExpectMetersShownAndMusicSound("the page pasted back");
    EXPECT_EQ(TimelineCheck::Dump(score), sound);
    view->GetPort()->DeleteSelection();
}

} // namespace
