// The marks written by their place beside or under a chord (an arpeggio, a
// staff text, a slur through the chords) stay with their chords when
// "Espacement" lays the measure out anew, over every staff or over the marked
// staves only: a piano's right hand of four quarters standing where the
// writer put them, not yet by time, over the left hand's two halves. When a
// chord of a right hand of two voices is erased or cut, the marks stay with
// the chords left, which move to their new moments (a mark that stood at a
// chord of each voice stays with the one the edit left at its moment), and
// each chord sounds as the dynamics mark in force at its place; so they do when the edit moves one
// voice past a moment of the other, and a dynamics mark under a grace chord
// stays under it however its measure is laid out anew. The check of attached
// symbols takes a chord an edit wrote in the memory of one it took away for a
// new chord.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "NoteHeadClicks.h"
#include "ShellClicks.h"
#include "ShellFixture.h"
#include "SpacingDialog.h"

#include "app/BorrowedDeviceContext.h"
#include "app/CZunaWinView.h"
#include "dialogs/commands/DCambiaDurate.h"
#include "display/InsertionCaret.h"
#include "edit/clipboard/PasteVoiceSupport.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "model/marks/GenericText.h"
#include "model/marks/Hairpin.h"
#include "model/marks/MarkHairpin.h"
#include "model/marks/MarkSlur.h"
#include "model/marks/MeasureStaffText.h"
#include "model/marks/Slur.h"
#include "model/notes/Arpeggio.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/notes/Dinamiche.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Note.h"
#include "model/notes/NoteOn.h"
#include "model/notes/NoteValue.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentFontSymbolRel.h"
#include "model/structure/relations/HairpinMarkHairpinRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffMeasStaffSymRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SlurMarkSlurRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "port/Point.h"
#include "port/Rect.h"
#include "resources/CommandIds.h"
#include "support/AttachedSymbols.h"
#include "support/ScoreBuilder.h"
#include "support/ScoreFile.h"
#include "tools/insert/DynamicInsertion.h"

#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int32_t kSystemWidth = 8000;
// Where the writer put the right hand's quarters and the left hand's halves.
constexpr int32_t kUpperXs[] = {100, 300, 450, 650};
constexpr int32_t kLowerXs[] = {100, 500};
// The arpeggio stands this far left of the second chord.
constexpr int32_t kArpeggioLead = 40;
// The heights of the marks, thousandths of the line space below the top line.
constexpr int32_t kArpeggioTop = -500, kArpeggioBottom = 4500;
constexpr int32_t kTextY = 7000, kSlurY = -1500, kSlurArchY = -3000;
constexpr int32_t kTextSize = 120;
constexpr int16_t kMeasures = 1;
// A chord's place as its symbol keeps it and as its stem keeps it may differ by this.
constexpr int32_t kPlaceSlack = 2;
// How far the band over the right hand reaches left, right and up.
constexpr int32_t kBandReach = 30000;
// The right hand's second voice: two halves under the quarters.
constexpr int32_t kSecondVoiceXs[] = {100, 500};
constexpr int16_t kSecondVoiceStep = -1;
constexpr uint8_t kStemDown = 0;
// The dynamics kinds "p" and "f", and the heights of the marks under the right hand.
constexpr int kPiano = 4, kForte = 7;
constexpr int32_t kDynamicsY = 6000, kApexY = 9000, kLegY = 8500;
// A second voice that strikes alone between two chords of the first: a
// quarter, two eighths and a half, where the writer put them.
constexpr int32_t kAloneVoiceXs[] = {100, 300, 375, 450};
// The arpeggio there stands this far left of its chord.
constexpr int32_t kCrossingArpeggioLead = 15;
constexpr uint8_t kAloneVoiceValues[] = {NoteValue::kQuarter, NoteValue::kEighth, NoteValue::kEighth,
                                         NoteValue::kHalf};
// A grace chord of the first voice before its third quarter.
constexpr int32_t kGraceX = 400;
// The value buttons of "Changer les durées" for a quarter, an eighth and a sixteenth.
constexpr size_t kQuarterButton = 3, kEighthButton = 4, kSixteenthButton = 5;
// A second voice of eighths under the first voice's quarters, where the
// writer put them: the f under the third quarter stands at the fifth eighth.
constexpr int32_t kEighthsXs[] = {100, 200, 300, 400, 500, 600, 700, 800};
constexpr int32_t kQuartersOverEighthsXs[] = {100, 300, 500, 700};
// A right hand of two quarters that rise, where the writer put them, and
// "dolce" after them.
constexpr int32_t kTwoQuartersXs[] = {100, 300};
constexpr int16_t kTwoQuartersSteps[] = {1, 3};
constexpr int32_t kDolceAfterThemX = 420;

// The right hand's first voice: quarters at `xs`.
template <size_t N>
void WriteUpperQuarters(ScoreBuilder& score, GraphicPort* port, Measure* measure, const int32_t (&xs)[N]) {
    for (int32_t x : xs) {
        ChordSpec chord;
        chord.x = x;
        score.Chord(port, measure, chord);
    }
}

// The left hand's halves.
void WriteLowerHalves(ScoreBuilder& score, GraphicPort* port, Measure* measure) {
    for (int32_t x : kLowerXs) {
        ChordSpec chord;
        chord.docStaff = 1, chord.value = uint8_t(NoteValue::kHalf), chord.x = x;
        score.Chord(port, measure, chord);
    }
}

class MarksFollowTheirChordsTest : public ShellFixture {
protected:
    // Writes and opens a score of piano staves, one measure wide, which
    // `build` fills in through its first measure.
    template <typename Build> void OpenBuilt(const std::string& name, Build build) {
        const QString path = folder.filePath(QString::fromStdString(name) + ".zun");
        ASSERT_TRUE(WriteBuiltScore(path, [&build](ScoreBuilder& score, GraphicPort* port) {
            score.SystemWidth(kSystemWidth).Pages({}).AllPreferences(port);
            score.Pages({1}).PianoStaves(port).Measures(kMeasures);
            build(score, port, score.MeasuresOf(0).at(0));
        }));
        view = OpenShownScore(path);
        ASSERT_NE(view, nullptr);
    }
    // An arpeggio at x of the right hand's measure staff.
    static void AddArpeggio(ScoreBuilder& score, GraphicPort* port, Measure* measure, int32_t x) {
        MeasureStaffMeasStaffSymRel::InsertOrdered(
            score.MeasureStaffAt(measure, 0),
            new Arpeggio(AcquireFontSymbol(port, score.GetDocument(), "_Arpeggio_"), x, kArpeggioTop, x,
                         kArpeggioBottom));
    }
    // "dolce" at x of the right hand's measure staff.
    static void AddDolce(ScoreBuilder& score, GraphicPort* port, Measure* measure, int32_t x) {
        MeasureStaffMeasStaffSymRel::InsertOrdered(
            score.MeasureStaffAt(measure, 0),
            new MeasureStaffText(
                new GenericText(
                    DocumentFontRel::AcquireFont(port, score.GetDocument(), "Times New Roman", kTextSize, 0),
                    "dolce"),
                x, kTextY));
    }

    void Open(const std::string& name) {
        OpenBuilt(name, [](ScoreBuilder& score, GraphicPort* port, Measure* measure) {
            for (const auto& [staff, value, xs] :
                 {std::tuple{0, NoteValue::kQuarter,
                             std::vector<int32_t>(std::begin(kUpperXs), std::end(kUpperXs))},
                  {1, NoteValue::kHalf, std::vector<int32_t>(std::begin(kLowerXs), std::end(kLowerXs))}})
                for (int32_t x : xs) {
                    ChordSpec chord;
                    chord.docStaff = staff, chord.value = uint8_t(value), chord.x = x;
                    score.Chord(port, measure, chord);
                }
            AddArpeggio(score, port, measure, kUpperXs[1] - kArpeggioLead);
            AddDolce(score, port, measure, kUpperXs[2]);
            score.SlurIn(measure, 0,
                         {{kUpperXs[0], kSlurY},
                          {kUpperXs[1], kSlurArchY},
                          {kUpperXs[2], kSlurArchY},
                          {kUpperXs[3], kSlurY}},
                         0);
        });
    }

    // The same right hand's quarters over a second voice of two halves, with
    // p under the first quarter, f and a diminuendo's apex under the last,
    // the diminuendo's leg end at the second and "dolce" at the third.
    void OpenTwoVoices(const std::string& name) {
        OpenBuilt(name, [](ScoreBuilder& score, GraphicPort* port, Measure* measure) {
            for (const auto& [staff, voice, value, xs] :
                 {std::tuple{0, 1, NoteValue::kQuarter,
                             std::vector<int32_t>(std::begin(kUpperXs), std::end(kUpperXs))},
                  {0, 2, NoteValue::kHalf,
                   std::vector<int32_t>(std::begin(kSecondVoiceXs), std::end(kSecondVoiceXs))},
                  {1, 1, NoteValue::kHalf, std::vector<int32_t>(std::begin(kLowerXs), std::end(kLowerXs))}})
                for (int32_t x : xs) {
                    ChordSpec chord;
                    chord.docStaff = staff, chord.voice = uint16_t(voice), chord.value = uint8_t(value),
                    chord.x = x;
                    if (voice == 2) chord.direction = kStemDown, chord.steps = {kSecondVoiceStep};
                    score.Chord(port, measure, chord);
                }
            score.Dynamics(port, measure, 0, kPiano, kUpperXs[0], kDynamicsY);
            score.Dynamics(port, measure, 0, kForte, kUpperXs[3], kDynamicsY);
            AddDolce(score, port, measure, kUpperXs[2]);
            MeasureStaff* upper = score.MeasureStaffAt(measure, 0);
            auto* anchor = new MarkHairpin();
            MeasureStaffMeasStaffSymRel::Link(upper, anchor);
            HairpinMarkHairpinRel::Link(
                new Hairpin(Hairpin::kDiminuendo, kUpperXs[3], kApexY, kUpperXs[1], kLegY), anchor);
        });
    }

    // The right hand's quarters over a second voice that strikes alone
    // between them (kAloneVoiceXs), with p under the first quarter, f under
    // the third and an arpeggio just left of it, "dolce" at the fourth.
    void OpenCrossingVoices(const std::string& name) {
        OpenBuilt(name, [](ScoreBuilder& score, GraphicPort* port, Measure* measure) {
            WriteUpperQuarters(score, port, measure, kUpperXs);
            for (size_t i = 0; i < std::size(kAloneVoiceXs); ++i) {
                ChordSpec chord;
                chord.voice = 2, chord.value = kAloneVoiceValues[i], chord.x = kAloneVoiceXs[i];
                chord.direction = kStemDown, chord.steps = {kSecondVoiceStep};
                score.Chord(port, measure, chord);
            }
            WriteLowerHalves(score, port, measure);
            score.Dynamics(port, measure, 0, kPiano, kUpperXs[0], kDynamicsY);
            score.Dynamics(port, measure, 0, kForte, kUpperXs[2], kDynamicsY);
            AddArpeggio(score, port, measure, kUpperXs[2] - kCrossingArpeggioLead);
            AddDolce(score, port, measure, kUpperXs[3]);
        });
    }

    // The right hand's quarters with a grace chord before the third, p under
    // the first quarter and f under the grace chord, over the left hand's
    // halves.
    void OpenGrace(const std::string& name) {
        OpenBuilt(name, [](ScoreBuilder& score, GraphicPort* port, Measure* measure) {
            WriteUpperQuarters(score, port, measure, kUpperXs);
            ChordSpec grace;
            grace.x = kGraceX, grace.value = uint8_t(NoteValue::kEighth), grace.grace = true;
            score.Chord(port, measure, grace);
            WriteLowerHalves(score, port, measure);
            score.Dynamics(port, measure, 0, kPiano, kUpperXs[0], kDynamicsY);
            score.Dynamics(port, measure, 0, kForte, kGraceX, kDynamicsY);
        });
    }

    // The right hand's measure staff.
    MeasureStaff* Upper() const {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        return Children<MeasureMeasureStaffRel>(measure).Next();
    }
    // The right hand's quarters over a second voice of eighths, p under the
    // first quarter and f under the third, which the fifth eighth strikes with.
    void OpenQuartersOverEighths(const std::string& name) {
        OpenBuilt(name, [](ScoreBuilder& score, GraphicPort* port, Measure* measure) {
            WriteUpperQuarters(score, port, measure, kQuartersOverEighthsXs);
            for (int32_t x : kEighthsXs) {
                ChordSpec chord;
                chord.voice = 2, chord.value = uint8_t(NoteValue::kEighth), chord.x = x;
                chord.direction = kStemDown, chord.steps = {kSecondVoiceStep};
                score.Chord(port, measure, chord);
            }
            WriteLowerHalves(score, port, measure);
            score.Dynamics(port, measure, 0, kPiano, kQuartersOverEighthsXs[0], kDynamicsY);
            score.Dynamics(port, measure, 0, kForte, kQuartersOverEighthsXs[2], kDynamicsY);
        });
    }

    // The right hand's chords' places, in their order.
    std::vector<int32_t> ChordPlaces() const {
        std::vector<int32_t> places;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(Upper()))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    places.push_back(chord->GetChordSymbol()->GetX());
        return places;
    }
    // The page height halfway between the right hand's staff and the left hand's.
    int32_t BetweenTheHands() const {
        System* system = Children<PageSystemRel>(view->GetPage()).Next();
        Measure* measure = Children<SystemMeasureRel>(system).Next();
        auto cells = Children<MeasureMeasureStaffRel>(measure);
        const Staff* right = cells.Next()->GetStaff();
        const Staff* left = cells.Next()->GetStaff();
        return system->GetTop() + (right->GetBottom() + left->GetTop()) / 2;
    }
    template <class Mark> Mark* Find() const {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Upper()))
            if (auto* mark = dynamic_cast<Mark*>(symbol)) return mark;
        return nullptr;
    }
    Slur* FindSlur() const {
        auto* mark = Find<MarkSlur>();
        return mark ? SlurMarkSlurRel::GetSlur(mark) : nullptr;
    }
    Hairpin* FindHairpin() const {
        auto* mark = Find<MarkHairpin>();
        return mark ? HairpinMarkHairpinRel::GetHairpin(mark) : nullptr;
    }
    // The right hand's chords: of its first voice, or of every voice.
    std::vector<Chords*> RightHand(bool firstVoiceOnly) const {
        std::vector<Chords*> chords;
        for (Voice* voice : Children<MeasureStaffVoiceRel>(Upper())) {
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol)) chords.push_back(chord);
            if (firstVoiceOnly) break;
        }
        return chords;
    }
    // The velocity the player gives the chord's notes (-1 when they disagree).
    static int Heard(Chords* chord) {
        int velocity = -2;
        for (GenericNote* note : Children<ChordNoteRel>(chord)) {
            const int each = NoteOnOf(note) ? NoteOnOf(note)->GetVelocity() : -1;
            velocity = velocity == -2 || velocity == each ? each : -1;
        }
        return velocity;
    }
    // Erases the chord with the eraser, clicking its first note's head.
    void Erase(Chords* chord) {
        ASSERT_TRUE(RunCommand(kCmdCursorEraser));
        Note* note = nullptr;
        for (GenericNote* each : Children<ChordNoteRel>(chord))
            if (!note) note = dynamic_cast<Note*>(each);
        ASSERT_NE(note, nullptr);
        const Point at = NoteHeadPoint(view, note);
        PressAndRelease(view->viewport(), QPointF(PageToDevice(view, at.h, at.v)));
        ASSERT_TRUE(RunCommand(kCmdCursorArrow));
    }
    // Marks the band around the chords' ink, from the first to the last.
    void MarkChords(Chords* first, Chords* last) {
        Rect from{}, to{};
        {
            BorrowedDeviceContext bracket(*view);
            view->Redraw();
            first->GetChordSymbol()->GetBounds(from, view->GetPort());
            last->GetChordSymbol()->GetBounds(to, view->GetPort());
        }
        MarkPageBand(*view, Point{from.left, std::min(from.top, to.top)},
                     Point{to.right, std::max(from.bottom, to.bottom)});
    }
    // Marks the band around the chord's ink and runs the command ("Couper", "Effacer").
    void MarkAndRun(Chords* chord, CommandId command) {
        MarkChords(chord, chord);
        ASSERT_TRUE(RunCommand(command));
    }
    // "Changer les durées" on the first voice's chords marked from `first` to `last`.
    void ChangeDurations(Chords* first, Chords* last, size_t button) {
        MarkChords(first, last);
        EXPECT_TRUE(DriveModalDialog<DCambiaDurate>([&] { ASSERT_TRUE(RunCommand(kCmdChangeDurations)); },
                                                    [button](DCambiaDurate& dialog) {
                                                        ClickItem(dialog,
                                                                  DCambiaDurate::kValueButtons[button]);
                                                        ClickItem(dialog, ui::kIdOk);
                                                    }));
        view->GetPort()->DeleteSelection();
    }
    // Sets the caret at a page point, as a click there does.
    void CaretAt(Point at) {
        BorrowedDeviceContext bracket(*view);
        view->GetCaret()->MoveTo(view->GetPort(), view->WindowZuna::GetDocument(), view->GetPage(), at.h,
                                 at.v);
        view->GetCaret()->Enable();
    }
    // The middle of the chord's first head.
    Point HeadOf(Chords* chord) const {
        return NoteHeadPoint(view, dynamic_cast<Note*>(*Children<ChordNoteRel>(chord).begin()));
    }
    // The chord's place, thousandths of its measure's usable width.
    static int32_t PlaceOf(Chords* chord) { return chord->GetChordSymbol()->GetX(); }
    static int32_t PlaceOf(StaffMeasureSymbol* mark) {
        Point at{0, 0};
        mark->GetOffset(at);
        return at.h;
    }
    // The dynamics mark of the kind on the right hand's staff.
    Dinamiche* MarkOfKind(int kind) const {
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Upper()))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol);
                mark && std::string(mark->GetGlyph()->GetName()) == DynamicGlyphName(int16_t(kind)))
                return mark;
        return nullptr;
    }
    // Every chord of the right hand sounds as the mark in force at it says.
    void ExpectEveryChordSoundsItsMark() {
        AuxNotePref* preferences = DynamicMarkVelocities::PreferencesOf(view->WindowZuna::GetDocument());
        for (Chords* chord : RightHand(false))
            EXPECT_EQ(Heard(chord), DynamicMarkVelocities::AtChord(preferences, chord).velocity)
                << "the chord at " << PlaceOf(chord);
    }
    int Forte() const { return DynamicVelocity(view->WindowZuna::GetDocument(), int16_t(kForte)); }
    void Close() {
        view->GetPort()->DeleteSelection();
        view->ScrollView::GetDocument()->CloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QTemporaryDir folder;
    CZunaWinView* view = nullptr;
};

// A mark's places, each written at a chord's place or just left of it.
struct MarkCase {
    const char* name;
    std::function<std::vector<int32_t>()> places;
    std::vector<size_t> chords; // the chord each place belongs to
    bool leftOfChord;           // the places stand left of their chords, nearer them than the chord before
};

} // namespace

TEST_F(MarksFollowTheirChordsTest, MarksStayWithTheirChordsWhenEspacementLaysTheMeasureOut) {
    for (const bool allStaves : {true, false}) {
        const std::string run = allStaves ? "every-staff" : "marked-staves";
        SCOPED_TRACE(run);
        Open(run);
        if (HasFatalFailure()) return;
        const MarkCase cases[] = {
            {"arpeggio",
             [this] {
                 Arpeggio* arpeggio = Find<Arpeggio>();
                 return arpeggio
                            ? std::vector<int32_t>{arpeggio->GetTopPoint().h, arpeggio->GetBottomPoint().h}
                            : std::vector<int32_t>{};
             },
             {1, 1},
             true},
            {"text",
             [this] {
                 MeasureStaffText* text = Find<MeasureStaffText>();
                 Point at{0, 0};
                 if (text) text->GetOffset(at);
                 return text ? std::vector<int32_t>{at.h} : std::vector<int32_t>{};
             },
             {2},
             false},
            {"slur",
             [this] {
                 std::vector<int32_t> xs;
                 if (Slur* slur = FindSlur())
                     for (int k = 0; k < Slur::kPoints; ++k)
                         xs.push_back(slur->GetOffset(k).h);
                 return xs;
             },
             {0, 1, 2, 3},
             false},
        };
        if (allStaves) {
            ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kMeasures));
        } else {
            // The band over the right hand's staff, down to the middle of the gap to the left hand's.
            MarkPageBand(*view, Point{-kBandReach, -kBandReach}, Point{kBandReach, BetweenTheHands()});
            ASSERT_TRUE(SpaceMeasuresOnMarkedStaves(*app, kMeasures));
        }
        const std::vector<int32_t> chords = ChordPlaces();
        ASSERT_EQ(chords.size(), std::size(kUpperXs));
        ASSERT_NE(chords, std::vector<int32_t>(std::begin(kUpperXs), std::end(kUpperXs)))
            << "the measure was not laid out anew";
        for (const MarkCase& c : cases) {
            SCOPED_TRACE(c.name);
            const std::vector<int32_t> places = c.places();
            ASSERT_EQ(places.size(), c.chords.size());
            for (size_t i = 0; i < places.size(); ++i) {
                const int32_t chord = chords.at(c.chords[i]);
                if (!c.leftOfChord) {
                    EXPECT_NEAR(places[i], chord, kPlaceSlack) << i;
                    continue;
                }
                const int32_t before = chords.at(c.chords[i] - 1);
                EXPECT_LT(places[i], chord) << i;
                EXPECT_GT(places[i], (before + chord) / 2) << i;
            }
        }
        Close();
    }
}

TEST_F(MarksFollowTheirChordsTest, MarksOfAStaffOfTwoVoicesStayWithTheirChordsWhenAChordIsErasedOrCut) {
    // The first voice's second quarter taken out with the eraser (no command), "Couper" or "Effacer".
    const struct {
        const char* name;
        CommandId command;
    } runs[] = {{"eraser", 0}, {"couper", kCmdEditCut}, {"effacer", kCmdEditErase}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        OpenTwoVoices(run.name);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kMeasures));
        Chords* gone = RightHand(true).at(1);
        if (run.command)
            MarkAndRun(gone, run.command);
        else
            Erase(gone);
        if (HasFatalFailure()) return;
        // The first voice's third and fourth quarters are now its second and
        // third; the second voice's half, which "dolce" stood at with the
        // first voice's third quarter, kept its moment, and the text with it.
        const std::vector<Chords*> left = RightHand(true);
        ASSERT_EQ(left.size(), std::size(kUpperXs) - 1);
        const std::vector<Chords*> both = RightHand(false);
        ASSERT_EQ(both.size(), left.size() + std::size(kSecondVoiceXs));
        const int32_t fourth = left[2]->GetChordSymbol()->GetX();
        const int32_t half = both.back()->GetChordSymbol()->GetX();
        EXPECT_NE(left[1]->GetChordSymbol()->GetX(), half) << "the third quarter left the half's column";
        Dinamiche* forte = nullptr;
        for (StaffMeasureSymbol* symbol : Children<MeasureStaffMeasStaffSymRel>(Upper()))
            if (auto* mark = dynamic_cast<Dinamiche*>(symbol); mark && mark != Find<Dinamiche>())
                forte = mark;
        MeasureStaffText* text = Find<MeasureStaffText>();
        Hairpin* hairpin = FindHairpin();
        ASSERT_TRUE(forte && text && hairpin);
        Point forteAt{0, 0}, textAt{0, 0};
        forte->GetOffset(forteAt);
        text->GetOffset(textAt);
        EXPECT_NEAR(textAt.h, half, kPlaceSlack);
        EXPECT_NEAR(forteAt.h, fourth, kPlaceSlack);
        EXPECT_NEAR(hairpin->GetOffset().h, fourth, kPlaceSlack);
        AuxNotePref* preferences = DynamicMarkVelocities::PreferencesOf(view->WindowZuna::GetDocument());
        for (Chords* chord : RightHand(false))
            EXPECT_EQ(Heard(chord), DynamicMarkVelocities::AtChord(preferences, chord).velocity)
                << "the chord at " << chord->GetChordSymbol()->GetX();
        Close();
    }
}

// A chord of the first voice taken out with the eraser, or the first three
// quarters made sixteenths with "Changer les durées": the first voice's later
// quarters move to earlier moments, past the second voice's eighth that
// strikes alone. The arpeggio before the third quarter and "dolce" stay with
// the quarters they were written for. The f, written under the third quarter
// and the second voice's half that strikes with it, stays with the half, which
// kept its moment: the second voice, which the edit left alone, keeps the
// marks it stood under and sounds as before (its eighths p, its half f), and
// the quarters that moved sound as the mark in force where they now strike.
// Before, the f went with the quarter, and the second voice's eighths, which
// nobody touched, went from p to f.
TEST_F(MarksFollowTheirChordsTest, MarksStayWithTheirChordsWhenOneVoiceMovesPastAMomentOfTheOther) {
    const struct {
        const char* name;
        bool erase;
        size_t moved;  // the first voice's quarter that stood under the f, after the edit
        size_t dolce;  // the first voice's quarter under "dolce"
        size_t before; // the first voice's chord before the f's quarter
    } runs[] = {{"eraser", true, 1, 2, 0}, {"sixteenths", false, 2, 3, 1}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        OpenCrossingVoices(run.name);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kMeasures));
        std::vector<Chords*> first = RightHand(true);
        ASSERT_EQ(first.size(), std::size(kUpperXs));
        ASSERT_NEAR(PlaceOf(MarkOfKind(kForte)), PlaceOf(first[2]), kPlaceSlack);
        // The second voice: the eighth that strikes alone, and the half under the f.
        const std::vector<Chords*> right = RightHand(false);
        const std::vector<Chords*> second(right.begin() + std::size(kUpperXs), right.end());
        ASSERT_EQ(second.size(), std::size(kAloneVoiceXs));
        Chords* alone = second.at(2);
        Chords* half = second.at(3);
        std::vector<int> secondHeard;
        for (Chords* chord : second)
            secondHeard.push_back(Heard(chord));
        if (run.erase)
            Erase(first[1]);
        else
            ChangeDurations(first[0], first[2], kSixteenthButton);
        if (HasFatalFailure()) return;
        first = RightHand(true);
        const int32_t moved = PlaceOf(first.at(run.moved));
        ASSERT_LT(moved, PlaceOf(alone)) << "the quarter under the f did not move past the eighth";
        Dinamiche* mark = MarkOfKind(kForte);
        MeasureStaffText* text = Find<MeasureStaffText>();
        Arpeggio* arpeggio = Find<Arpeggio>();
        ASSERT_TRUE(mark && text && arpeggio);
        EXPECT_NEAR(PlaceOf(mark), PlaceOf(half), kPlaceSlack);
        EXPECT_NEAR(PlaceOf(text), PlaceOf(first.at(run.dolce)), kPlaceSlack);
        const int32_t before = PlaceOf(first.at(run.before));
        EXPECT_LT(arpeggio->GetTopPoint().h, moved);
        EXPECT_GT(arpeggio->GetTopPoint().h, (before + moved) / 2);
        for (size_t i = 0; i < second.size(); ++i)
            EXPECT_EQ(Heard(second[i]), secondHeard[i]) << "the second voice's chord " << i;
        EXPECT_NE(Heard(first.at(run.moved)), Forte()) << "the quarter now strikes before the f";
        ExpectEveryChordSoundsItsMark();
        Close();
    }
}

// A dynamics mark written under a grace chord stays under it, and the grace
// chord sounds as the mark says, when its measure is laid out anew:
// "Espacement", or the first quarter made an eighth with "Changer les
// durées". Before, the mark was carried between the chords around the grace
// chord by their shares, and stood right of the grace chord, which then
// sounded p.
TEST_F(MarksFollowTheirChordsTest, ADynamicUnderAGraceChordStaysUnderItWhenItsMeasureIsLaidOutAnew) {
    const struct {
        const char* name;
        std::function<void()> edit;
    } runs[] = {
        {"espacement", [this] { ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kMeasures)); }},
        {"eighth",
         [this] {
             const std::vector<Chords*> first = RightHand(true);
             ChangeDurations(first.at(0), first.at(0), kEighthButton);
         }},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        OpenGrace(run.name);
        if (HasFatalFailure()) return;
        Chords* grace = nullptr;
        for (Chords* chord : RightHand(true))
            if (dynamic_cast<GraceChord*>(chord)) grace = chord;
        ASSERT_NE(grace, nullptr);
        ASSERT_EQ(Heard(grace), Forte());
        const std::vector<int32_t> placesBefore = ChordPlaces();
        run.edit();
        if (HasFatalFailure()) return;
        ASSERT_NE(ChordPlaces(), placesBefore) << "the measure was not laid out anew";
        Dinamiche* mark = MarkOfKind(kForte);
        ASSERT_NE(mark, nullptr);
        EXPECT_NEAR(PlaceOf(mark), PlaceOf(grace), kPlaceSlack);
        EXPECT_EQ(Heard(grace), Forte());
        ExpectEveryChordSoundsItsMark();
        Close();
    }
}

// The f written under the third quarter of a voice over a second voice of
// eighths stands exactly at that quarter once "Espacement" lays the measure
// out, and stays there when "Changer les durées" makes the eighths quarters,
// which moves the second voice past the first one's moments: it stands at
// the same chords, the quarter before it still sounds p and the third quarter
// f. Before, a mark standing at a column that followed another was carried
// to one short of it, so that the f stood left of its quarter, after the
// eighth before it; once that eighth moved right past the quarter, the f
// stood before the chord it had stood after.
TEST_F(MarksFollowTheirChordsTest, AMarkAtItsChordStaysAtItWhenTheSecondVoiceMovesPastTheFirst) {
    OpenQuartersOverEighths("eighths");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kMeasures));
    std::vector<Chords*> first = RightHand(true);
    ASSERT_EQ(first.size(), std::size(kQuartersOverEighthsXs));
    ASSERT_NE(MarkOfKind(kForte), nullptr);
    EXPECT_EQ(PlaceOf(MarkOfKind(kForte)), PlaceOf(first[2])) << "laid out by \"Espacement\"";
    const AttachedSymbols before = AttachedSymbols::Read(view->WindowZuna::GetDocument());
    const std::vector<Chords*> right = RightHand(false);
    ChangeDurations(right.front(), right.back(), kQuarterButton);
    if (HasFatalFailure()) return;
    first = RightHand(true);
    ASSERT_EQ(first.size(), std::size(kQuartersOverEighthsXs));
    // The fourth eighth, the chord before the f, now strikes after the third quarter.
    ASSERT_GT(PlaceOf(RightHand(false).at(std::size(kQuartersOverEighthsXs) + 3)), PlaceOf(first[2]))
        << "the second voice did not move past the first";
    EXPECT_EQ(before.FaultsAfter(AttachedSymbols::Read(view->WindowZuna::GetDocument()), {}),
              std::vector<std::string>{});
    EXPECT_EQ(PlaceOf(MarkOfKind(kForte)), PlaceOf(first[2]));
    EXPECT_EQ(Heard(first[1]), DynamicVelocity(view->WindowZuna::GetDocument(), int16_t(kPiano)));
    EXPECT_EQ(Heard(first[2]), Forte());
    ExpectEveryChordSoundsItsMark();
    Close();
}

// The right hand's quarters over a second voice of eighths, laid out by
// "Espacement", "dolce" at the third quarter and the fifth eighth that
// strikes with it, a slur whose second point stands between the second
// eighth and the second quarter. "Changer les durées" makes the first
// quarter an eighth: the first voice's later quarters strike an eighth
// earlier, each at the moment of the second voice's eighth before its own,
// while the second voice keeps its moments. "dolce" stays with the fifth
// eighth, and the slur's point stays after the second eighth and before the
// third, which the second quarter left. Before, the marks of a place whose
// chords went to two moments went to the earliest of them: "dolce" went with
// the quarter, and the slur's point came to stand at the second eighth, with
// the quarter that had come to it.
TEST_F(MarksFollowTheirChordsTest, MarksAtAPlaceWhoseChordsGoToTwoMomentsStayWithTheMusicLeftAlone) {
    constexpr int32_t kPointBeforeSecondQuarter = 250;
    OpenBuilt("two-moments", [](ScoreBuilder& score, GraphicPort* port, Measure* measure) {
        WriteUpperQuarters(score, port, measure, kQuartersOverEighthsXs);
        for (int32_t x : kEighthsXs) {
            ChordSpec chord;
            chord.voice = 2, chord.value = uint8_t(NoteValue::kEighth), chord.x = x;
            chord.direction = kStemDown, chord.steps = {kSecondVoiceStep};
            score.Chord(port, measure, chord);
        }
        WriteLowerHalves(score, port, measure);
        AddDolce(score, port, measure, kQuartersOverEighthsXs[2]);
        score.SlurIn(measure, 0,
                     {{kEighthsXs[0], kSlurY},
                      {kPointBeforeSecondQuarter, kSlurArchY},
                      {kEighthsXs[5], kSlurArchY},
                      {kEighthsXs[7], kSlurY}},
                     0);
    });
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SpaceMeasuresOnEveryStaff(*app, kMeasures));
    const std::vector<Chords*> right = RightHand(false);
    const std::vector<Chords*> eighths(right.begin() + std::size(kQuartersOverEighthsXs), right.end());
    ASSERT_EQ(eighths.size(), std::size(kEighthsXs));
    Slur* slur = FindSlur();
    MeasureStaffText* text = Find<MeasureStaffText>();
    ASSERT_TRUE(slur && text);
    ASSERT_TRUE(PlaceOf(eighths[1]) < slur->GetOffset(1).h && slur->GetOffset(1).h < PlaceOf(eighths[2]))
        << "laid out by \"Espacement\"";
    const AttachedSymbols before = AttachedSymbols::Read(view->WindowZuna::GetDocument());
    ChangeDurations(right.front(), right.front(), kEighthButton);
    if (HasFatalFailure()) return;
    const std::vector<Chords*> first = RightHand(true);
    ASSERT_EQ(first.front()->GetValueCode(), NoteValue::kEighth);
    ASSERT_EQ(eighths.back()->GetValueCode(), NoteValue::kEighth) << "the second voice was left alone";
    ASSERT_EQ(PlaceOf(first[1]), PlaceOf(eighths[1])) << "the second quarter strikes with the second eighth";
    EXPECT_EQ(before.FaultsAfter(AttachedSymbols::Read(view->WindowZuna::GetDocument()), {}),
              std::vector<std::string>{});
    EXPECT_NEAR(PlaceOf(text), PlaceOf(eighths[4]), kPlaceSlack);
    EXPECT_GT(slur->GetOffset(1).h, PlaceOf(eighths[1]));
    EXPECT_LT(slur->GetOffset(1).h, PlaceOf(eighths[2]));
    ExpectEveryChordSoundsItsMark();
    Close();
}

// The check of attached symbols takes a chord written in the memory of one
// taken away for a new chord. A copy of the right hand's first quarter is
// pasted after its second, between which and the pasted quarter "dolce"
// stands, and taken back with Undo; a copy of the second quarter pasted
// between the first two then takes the memory the first paste's quarter had
// (the pool is as it was), at another moment and with another pitch. The
// quarter "dolce" stood before went; the new one is new. Before, the check
// knew chords by their memory alone and took the new quarter, now left of
// "dolce", for the one it stood before.
TEST_F(MarksFollowTheirChordsTest, TheCheckTakesAChordWrittenInAGoneChordsMemoryForANewChord) {
    OpenBuilt("anew", [](ScoreBuilder& score, GraphicPort* port, Measure* measure) {
        for (size_t i = 0; i < std::size(kTwoQuartersXs); ++i) {
            ChordSpec chord;
            chord.x = kTwoQuartersXs[i], chord.steps = {kTwoQuartersSteps[i]};
            score.Chord(port, measure, chord);
        }
        WriteLowerHalves(score, port, measure);
        AddDolce(score, port, measure, kDolceAfterThemX);
    });
    if (HasFatalFailure()) return;
    const std::vector<Chords*> quarters = RightHand(true);
    ASSERT_EQ(quarters.size(), std::size(kTwoQuartersXs));
    const auto pasteCopy = [&](Chords* chord, Point caret) {
        MarkAndRun(chord, kCmdEditCopy);
        view->GetPort()->DeleteSelection();
        CaretAt(caret);
        ASSERT_TRUE(RunCommand(kCmdEditPaste));
    };
    const Point first = HeadOf(quarters[0]), second = HeadOf(quarters[1]);
    pasteCopy(quarters[0], Point{second.h + (second.h - first.h), second.v});
    if (HasFatalFailure()) return;
    const std::vector<Chords*> pasted = RightHand(true);
    ASSERT_EQ(pasted.size(), std::size(kTwoQuartersXs) + 1);
    Chords* gone = pasted.back();
    ASSERT_TRUE(PlaceOf(pasted[1]) < PlaceOf(Find<MeasureStaffText>()) &&
                PlaceOf(Find<MeasureStaffText>()) < PlaceOf(gone))
        << "dolce stands between the second quarter and the pasted one";
    const AttachedSymbols before = AttachedSymbols::Read(view->WindowZuna::GetDocument());
    ASSERT_TRUE(RunCommand(kCmdEditUndo));
    pasteCopy(quarters[1], Point{(first.h + second.h) / 2, first.v});
    if (HasFatalFailure()) return;
    const std::vector<Chords*> now = RightHand(true);
    ASSERT_EQ(now.size(), std::size(kTwoQuartersXs) + 1);
    ASSERT_EQ(now[1], gone) << "the new quarter takes the gone one's memory";
    EXPECT_EQ(before.FaultsAfter(AttachedSymbols::Read(view->WindowZuna::GetDocument()),
                                 AttachedSymbols::Edit{true, false, false}),
              std::vector<std::string>{});
    Close();
}
