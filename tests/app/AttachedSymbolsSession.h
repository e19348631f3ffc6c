#pragma once

// A session that opens the score of every attached symbol, spaced as
// "Espacement" spaces it, and extracts its piano's part through "Extraction
// de parties", as the tests of the marks' and the lines' room do.
#include "SweptScores.h"

#include "dialogs/commands/DEstrai.h"
#include "support/AttachedSymbolsScore.h"

#include <QListWidget>

#include <algorithm>
#include <vector>

class AttachedSymbolsSession : public SweptScoresSession {
protected:
    // The piano's line in "Extraction de parties"' list of the score.
    static constexpr int kPianoLine = 1;

    // The score written, opened and every measure spaced; its window, or null.
    CZunaWinView* OpenSpacedAttachedSymbols() {
        const QString path = folder.filePath("attached-symbols.zun");
        if (!WriteAttachedSymbolsScore(path)) return nullptr;
        CZunaWinView* view = OpenCopy(path);
        if (!view) return nullptr;
        SpaceEveryMeasure(*app, *view);
        return view;
    }

    // The piano extracted from the current score; the part's window, or null.
    CZunaWinView* ExtractPiano() {
        const std::vector<CZunaWinView*> before = OpenViews();
        DriveModalDialog<DEstrai>([this] { RunCommand(kCmdPartExtraction); },
                                  [](DEstrai& dialog) {
                                      auto* list = qobject_cast<QListWidget*>(
                                          dialog.Item(DEstrai::kStaffList).Widget());
                                      if (list && list->count() > kPianoLine)
                                          list->item(kPianoLine)->setSelected(true);
                                      ClickItem(dialog, ui::kIdOk);
                                  });
        Settle();
        for (CZunaWinView* view : OpenViews())
            if (std::find(before.begin(), before.end(), view) == before.end()) return view;
        return nullptr;
    }
};
