// A tempo mark stands clear of the music under it, whichever door put the
// mark or the music there: the chords with their stems and ledger lines, the
// notes' signs, the tuplet numbers and the lines of the staff it stands over,
// read back on the drawn pages as a musician reads them (support/PageInk).
#include "EngravedScore.h"
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "SweptScores.h"

#include "dialogs/commands/DEstrai.h"
#include "resources/CommandIds.h"
#include "support/AttachedSymbolsScore.h"

#include <QListWidget>

#include <string>
#include <vector>

namespace {

// A door that puts tempo marks over music, or music under them.
enum class Door { kImport, kKeySignature, kExtraction, kStemsUp };

struct DoorCase {
    const char* name;
    Door door;
};

constexpr int kPianoLine = 1;

class TempoMarkRoomTest : public SweptScoresSession {
protected:
    // The window whose pages the door leaves, or null.
    CZunaWinView* Through(Door door) {
        switch (door) {
        case Door::kImport:
            return ImportQuintet();
        case Door::kKeySignature: {
            CZunaWinView* view = ImportQuintet();
            if (view) Step([this] { RunCommand(kCmdKeySignature); });
            return view;
        }
        case Door::kExtraction:
            return ExtractPart(OpenAttachedSymbols(), kPianoLine);
        case Door::kStemsUp: {
            CZunaWinView* part = ExtractPart(OpenAttachedSymbols(), kPianoLine);
            RunOverThePage(part, kCmdStemsUp);
            return part;
        }
        }
        return nullptr;
    }

    // The faults of the window's pages that a tempo mark is in: its ink
    // meeting another's, or reaching into the system above.
    static std::vector<std::string> TempoMarkFaults(CZunaWinView* view, const std::string& label) {
        std::vector<std::string> faults;
        if (!view) return {"no window"};
        for (const std::string& fault : ScoreInkFaults(view->WindowZuna::GetDocument(), label))
            if (fault.find("Time \"") != std::string::npos) faults.push_back(fault);
        return faults;
    }

    // The score of every attached symbol, spaced by "Espacement" as the user
    // lays out what was written; its window, or null.
    CZunaWinView* OpenAttachedSymbols() {
        const QString path = folder.filePath("attached-symbols.zun");
        if (!WriteAttachedSymbolsScore(path)) return nullptr;
        CZunaWinView* view = OpenCopy(path);
        if (view) SpaceEveryMeasure(*app, *view);
        return view;
    }

    // The staff of that line of "Extraction de parties"' list extracted; the
    // part's window, or null.
    CZunaWinView* ExtractPart(CZunaWinView* score, int line) {
        if (!score) return nullptr;
        const std::vector<CZunaWinView*> before = OpenViews();
        DriveModalDialog<DEstrai>([this] { RunCommand(kCmdPartExtraction); },
                                  [line](DEstrai& dialog) {
                                      auto* list = qobject_cast<QListWidget*>(
                                          dialog.Item(DEstrai::kStaffList).Widget());
                                      if (list && list->count() > line) list->item(line)->setSelected(true);
                                      ClickItem(dialog, ui::kIdOk);
                                  });
        Settle();
        for (CZunaWinView* view : OpenViews())
            if (std::find(before.begin(), before.end(), view) == before.end()) return view;
        return nullptr;
    }

    // The command run over the whole page of the window, as the sweep runs it.
    void RunOverThePage(CZunaWinView* view, int command) {
        if (!view) return;
        MarkWholePage(*view);
        Step([this, command] { RunCommand(command); });
    }
};

// The quintet's "= 72" and "= 96" over the trumpet's notes, as the import
// writes them and once "Armure" lays the measures out anew; the piano part
// of the score of attached symbols, whose "= 60" stands over the upper
// staff's stems turned up, as the extraction makes it and once "Hampes > En
// haut" turns every stem of its page up.
TEST_F(TempoMarkRoomTest, ATempoMarkStandsClearOfTheMusicUnderIt) {
    const DoorCase doors[] = {
        {"the import", Door::kImport},
        {"\"Armure\" over the imported quintet", Door::kKeySignature},
        {"the extraction of a part", Door::kExtraction},
        {"\"Hampes > En haut\" over the part", Door::kStemsUp},
    };
    for (const DoorCase& door : doors) {
        SCOPED_TRACE(door.name);
        CZunaWinView* view = Through(door.door);
        ASSERT_NE(view, nullptr);
        const std::vector<std::string> faults = TempoMarkFaults(view, std::string(door.name) + ", ");
        EXPECT_TRUE(faults.empty()) << FaultLines(faults);
    }
}

} // namespace
