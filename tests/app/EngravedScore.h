#pragma once

// What the shell tests of engraved pages share: "Espacement" over every
// measure of a score as a user asks for it, and the page check's faults of
// every page of a score, each line naming its page.
#include "MarkedPage.h"
#include "ModalDialog.h"
#include "app/CZunaWinApp.h"
#include "app/CZunaWinView.h"
#include "app/TaskImport.h"
#include "dialogs/commands/DSpazia.h"
#include "midi/ImportTranscription.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "resources/CommandIds.h"
#include "support/EngravingCheck.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// The faults of every page of the document, each line led by `label` and the page.
inline std::vector<std::string> ScoreEngravingFaults(Document* document, const std::string& label) {
    std::vector<std::string> faults;
    int number = 0;
    for (Page* page : Children<DocumentPageRel>(document)) {
        ++number;
        for (const std::string& fault : EngravingFaults(page))
            faults.push_back(label + "page " + std::to_string(number) + ": " + fault);
    }
    return faults;
}

// The faults as an assertion's message, one a line.
inline std::string FaultLines(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    return text;
}

inline int ScoreMeasureCount(Document* document) {
    int count = 0;
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            count += SystemMeasureRel::CountMeasures(system);
    return count;
}

// "Espacement" over every measure of the score, all staves, as the user asks
// for it after an import: the page marked, the dialog filled in, OK.
inline void SpaceEveryMeasure(CZunaWinApp& app, CZunaWinView& view) {
    const int last = ScoreMeasureCount(view.WindowZuna::GetDocument());
    MarkWholePage(view);
    ASSERT_TRUE(DriveModalDialog<DSpazia>([&] { app.ExecuteCommand(kCmdSpacing); },
                                          [last](DSpazia& dialog) {
                                              dialog.SetItemText(DSpazia::kFromField, "1");
                                              dialog.SetItemText(DSpazia::kToField, QString::number(last));
                                              dialog.OnOK();
                                          }));
    view.UpdateNow();
    QCoreApplication::processEvents();
}

// The bytes written as the file; false when it cannot be written.
inline bool WriteFileBytes(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    return file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
           qint64(bytes.size());
}

// The MIDI file imported with the default settings, its window shown at a
// working size, and "Espacement" over every measure, as a user prints an
// import; `view` is the import's window (null when it failed).
inline void ImportSpaced(CZunaWinApp& app, const QString& path, CZunaWinView*& view) {
    view = nullptr;
    ASSERT_TRUE(TaskImport::ImportPath(path, ImportSettings{}));
    view = dynamic_cast<CZunaWinView*>(WindowZuna::instance);
    ASSERT_NE(view, nullptr);
    view->resize(700, 900);
    view->UpdateNow();
    QCoreApplication::processEvents();
    SpaceEveryMeasure(app, *view);
}
