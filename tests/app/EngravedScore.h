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
#include "display/WindowSheet.h"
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
#include "support/PageInk.h"
#include "support/PageReading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The faults of every page of the document, each line led by `label` and the
// page; `placedByHand` the chords and rests the user moved sideways.
inline std::vector<std::string> ScoreEngravingFaults(Document* document, const std::string& label,
                                                     const SymbolPlaces& placedByHand = {}) {
    std::vector<std::string> faults;
    int number = 0;
    for (Page* page : Children<DocumentPageRel>(document)) {
        ++number;
        for (const std::string& fault : EngravingFaults(page, placedByHand))
            faults.push_back(label + "page " + std::to_string(number) + ": " + fault);
    }
    return faults;
}

// The faults of every page's ink (PageInk), each line led by `label`;
// `marksByHand` the marks and `symbolsByHand` the chords and rests the user
// placed where they stand.
inline std::vector<std::string> ScoreInkFaults(Document* document, const std::string& label,
                                               const ObjectsPlacedByHand& marksByHand = {},
                                               const SymbolPlaces& symbolsByHand = {}) {
    std::vector<std::string> faults;
    for (Page* page : Children<DocumentPageRel>(document))
        for (const std::string& fault : InkFaults(page, marksByHand, symbolsByHand))
            faults.push_back(label + fault);
    return faults;
}

// The ink faults of the document where a beam meets a staff's lines.
inline std::vector<std::string> BeamsOnStaffLines(Document* document) {
    std::vector<std::string> found;
    for (const std::string& fault : ScoreInkFaults(document, ""))
        if (fault.find("BeamMarker") != std::string::npos &&
            (fault.find("SimpleStaff") != std::string::npos || fault.find("StaffBot") != std::string::npos))
            found.push_back(fault);
    return found;
}

// The faults as an assertion's message, one a line.
inline std::string FaultLines(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    return text;
}

// What each page's drawing files in the view's sheet, page by page: each
// page shown in turn as the user turns to it, then the page shown before.
inline std::vector<page_reading::DrawnObjects> DrawnPages(CZunaWinView& view) {
    std::vector<page_reading::DrawnObjects> pages;
    const Page* shown = view.GetPage();
    const int16_t before = shown ? shown->GetNumber() : 1;
    for (Page* page : Children<DocumentPageRel>(view.WindowZuna::GetDocument())) {
        view.ShowPage(page->GetNumber());
        page_reading::DrawnObjects drawn;
        const WindowSheet* sheet = view.GetSheet();
        for (int32_t cell = 0; cell < sheet->CellCount(); ++cell)
            for (const SheetEntry& entry : sheet->Cell(cell).entries)
                if (drawn.objects.insert(entry.object).second) {
                    RectList rects;
                    entry.object->AddBoundsToRegion(view.GetPort(), page, rects, nullptr);
                    drawn.bounds.insert(drawn.bounds.end(), rects.begin(), rects.end());
                }
        pages.push_back(std::move(drawn));
    }
    view.ShowPage(before);
    return pages;
}

// The faults of the score's pages read back, each line led by `label`;
// `placedByHand` the chords and rests the user moved sideways, `stemsByHand`
// whether the user turned stems.
inline std::vector<std::string>
ScoreReadingFaults(CZunaWinView& view, const std::string& label,
                   page_reading::PageLayout layout = page_reading::PageLayout::kProgramChosen,
                   const SymbolPlaces& placedByHand = {}, bool stemsByHand = false) {
    std::vector<std::string> faults = page_reading::ReadBackFaults(
        view.GetPort(), view.WindowZuna::GetDocument(), DrawnPages(view), layout, placedByHand, stemsByHand);
    for (std::string& fault : faults)
        fault = label + fault;
    return faults;
}

// The list of the faults the pages read back show that are known and still open.
inline constexpr const char* kReadingOpenFaults = "reading-open-faults.txt";

// The faults not among the open ones the project knows of, listed one a line
// in the file of tests/data without the numbers in parentheses that close a
// fault ending in `closing` (any parenthesis, or only a count such as " pixels)").
// A fault mended leaves its line unused; a new one is kept.
inline std::vector<std::string> NotListedOpen(const std::vector<std::string>& faults, const char* listName,
                                              std::string_view closing = ")") {
    QFile file(QStringLiteral(ZUNA_TEST_DATA "/") + QString::fromLatin1(listName));
    std::vector<std::string> known;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                known.push_back(line.trimmed().toStdString());
    std::vector<std::string> left;
    for (const std::string& fault : faults) {
        const size_t open = fault.rfind(" (");
        const bool counted = fault.size() > closing.size() &&
                             fault.compare(fault.size() - closing.size(), closing.size(), closing) == 0;
        const std::string bare = counted && open != std::string::npos ? fault.substr(0, open) : fault;
        if (std::find(known.begin(), known.end(), bare) == known.end()) left.push_back(fault);
    }
    return left;
}

// The MIDI files the imports are tried on: the fixtures of tests/data/midi's
// "import-corpus" and "performed", in that order, each by name.
inline QStringList ImportedMidiFixtures() {
    QStringList files;
    for (const char* folderName : {"import-corpus", "performed"}) {
        const QDir fixtures(QStringLiteral(ZUNA_TEST_DATA "/midi/") + folderName);
        for (const QString& name : fixtures.entryList({QStringLiteral("*.mid")}, QDir::Files, QDir::Name))
            files.push_back(fixtures.filePath(name));
    }
    return files;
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
