#include "app/TaskLoad.h"

#include "app/ViewCommands.h"
#include "display/WindowZuna.h"
#include "edit/SpannerAnchorFit.h"
#include "edit/notes/DynamicMarkVelocities.h"
#include "edit/structure/PageList.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/SystemRoom.h"
#include "edit/structure/VerseRoom.h"
#include "midi/MIDIGrace.h"
#include "midi/MIDIUtility.h"
#include "midi/VoiceLeaving.h"
#include "model/marks/PageText.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/SoloMode.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/CollectChildren.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteSoundEventRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/MeasureTimeElementRel.h"
#include "model/structure/relations/PagePageTextRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/StringTable.h"
#include "platform/ui/UserMessage.h"
#include "port/FontList.h"
#include "port/WinPort.h"
#include "resources/StringIds.h"
#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"
#include "store/ObjectFile.h"
#include "tools/insert/DynamicInsertion.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The preference kinds every document has, as the new-document routine makes them.
constexpr const char* kPreferenceKinds[] = {
    "MeasurePreferences", "IrregPref",      "ConnectionPref",  "RipetitionPref", "PagePref",
    "NotePref",           "VoicePref",      "TimeMeasurePref", "StangPref",      "TiePref",
    "GracePref",          "AuxNotePref",    "PowerEditPref",   "TextPref",       "LirichePref",
    "ToolbarPref",        "ExtractionPref", "PalettePref",     "StaffPref",
};

bool HasEveryPreferenceKind(Document* document) {
    bool found[std::size(kPreferenceKinds)] = {};
    for (ClassPreferences* record : Children<DocumentPreferencesRel>(document)) {
        const char* name = record->GetClassName();
        if (!name) return false;
        for (std::size_t i = 0; i < std::size(kPreferenceKinds); ++i)
            if (std::strcmp(name, kPreferenceKinds[i]) == 0) found[i] = true;
    }
    return std::all_of(std::begin(found), std::end(found), [](bool f) { return f; });
}

// Why a file did not open as a document, said after "Fichier non valide":
// no document of this program at all, or what in the document is damaged.
constexpr const char* kEmptyFile = "Le fichier est vide.";
constexpr const char* kNotADocument = "Ce n'est pas un document Zuna.";
constexpr const char* kUnknownClass = "Le document contient des objets que ce programme ne connaît pas.";
constexpr const char* kNoMemory = "La mémoire ne suffit pas pour lire le document.";
constexpr const char* kDamagedDocument = "Le document est endommagé.";
constexpr const char* kRefusedDocument =
    "Le document est endommagé (valeurs hors limites ou réglages manquants).";

// What every document file of this program begins with, whatever its form:
// the word -1, then a magic that starts so. A head that has the magic without
// the word is taken as a damaged document too.
constexpr const char* kDocumentFamily = "ZUNA_";
constexpr char kHeaderWordInTaskLoad[] = {'\xFF', '\xFF'};

// Whether the file begins as a document file of this program does: with a
// whole header, or with the start of one that a damage or a cut left
// unfinished (then it is a damaged document, not some other file).
bool HasDocumentHeader(const QString& path, bool& empty) {
    QFile file(path);
    empty = false;
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray head = file.read(qint64(sizeof kHeaderWordInTaskLoad + ObjectFile::kMagicBytes));
    empty = head.isEmpty();
    if (empty) return false;
    const QByteArray word(kHeaderWordInTaskLoad, sizeof kHeaderWordInTaskLoad);
    if (word.startsWith(head)) return true;
    if (head.startsWith(word)) head.remove(0, word.size());
    const QByteArray family(kDocumentFamily);
    return head.startsWith(family) || family.startsWith(head);
}

QString ReasonOfFailedLoad(const QString& path, LoadResult result) {
    bool empty = false;
    if (!HasDocumentHeader(path, empty)) return QString::fromUtf8(empty ? kEmptyFile : kNotADocument);
    switch (result) {
    case LoadResult::UnknownClass:
        return QString::fromUtf8(kUnknownClass);
    case LoadResult::LoadFailed:
        return QString::fromUtf8(kNoMemory);
    default:
        return QString::fromUtf8(kDamagedDocument);
    }
}

} // namespace

namespace {

// A fixed entry of the zoom list: the percentage it draws at and the number
// its label reads (none for "Normale" and "Aperçu").
struct ZoomEntry {
    int16_t zoom;
    int16_t number;
};
constexpr int16_t kNoNumber = 0;
constexpr ZoomEntry kZoomEntries[] = {
    {GraphicPort::kNewPortZoom, kNoNumber}, // "Normale"
    {30, kNoNumber},                        // "Aperçu"
    {42, 50},
    {63, 75},
    {105, 100},
    {146, 150},
    {208, 200},
    {416, 400},
};

} // namespace

int16_t ZoomOfChoice(int16_t choice) {
    return choice >= 0 && choice < int16_t(std::size(kZoomEntries)) ? kZoomEntries[choice].zoom
                                                                    : GraphicPort::kNewPortZoom;
}

int16_t ZoomOfNumber(int16_t number) {
    for (const ZoomEntry& entry : kZoomEntries)
        if (entry.number != kNoNumber && entry.number == number) return entry.zoom;
    return number;
}

int16_t NumberOfZoom(int16_t zoom) {
    for (const ZoomEntry& entry : kZoomEntries)
        if (entry.number != kNoNumber && entry.zoom == zoom) return entry.number;
    return zoom;
}

void RefreshWindowSettings(WindowZuna* window) {
    // The setting comes from the registry: a value out of the zoom range is brought into it.
    const int16_t number =
        std::clamp<int16_t>(GetPrefDefaultZoom(), WindowZuna::kMinZoom, WindowZuna::kMaxZoom);
    const int16_t zoom = ZoomOfNumber(number);
    window->SetZoomChoice(ViewCommands::ChoiceOfZoom(zoom));
    window->GetPort()->_zoomRatio = zoom;
}

bool TaskLoad::IsAcceptable(Document* document) {
    return document && document->IsLoadable() && HasEveryPreferenceKind(document) &&
           AllPreferencesValid(document);
}

void TaskLoad::ReportFileMessage(int stringId, const QString& path, const QString& reason) {
    QString text = ui::StringTable::Load(stringId);
    if (!reason.isEmpty()) text += QLatin1Char('\n') + reason;
    ui::UserMessage::Show(text + QLatin1Char('\n') + QDir::toNativeSeparators(path));
}

namespace {
// Whether the voice's events can be made by adding each note's own: no grace
// chord (their runs move their neighbours' events), and every chord with
// notes of which none has an event yet.
// One walk over the voice answers both.
bool TakesEventsNoteByNote(Voice* voice) {
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        if (IsLeavingVoice(symbol)) continue;
        if (dynamic_cast<GraceChord*>(symbol)) return false;
        auto* chord = dynamic_cast<Chords*>(symbol);
        if (!chord) continue;
        if (!Children<ChordNoteRel>(chord).Next()) return false;
        for (GenericNote* note : Children<ChordNoteRel>(chord))
            if (Children<GenericNoteSoundEventRel>(note).Next()) return false;
    }
    return true;
}

// The sound events of a document that has none, measure by measure in the
// pages' order and voice by voice, as the timeline's rebuild makes them.
void MakeEveryVoiceEvents(Document* document) {
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : CollectChildren<SystemMeasureRel>(system))
                for (MeasureStaff* cell : CollectChildren<MeasureMeasureStaffRel>(measure))
                    for (Voice* voice : CollectChildren<MeasureStaffVoiceRel>(cell)) {
                        // In a voice without events the rebuild's removals and
                        // moves of later chords find nothing: only the notes' own
                        // events remain, made chord by chord in the same order.
                        if (TakesEventsNoteByNote(voice))
                            AddVoiceChordEvents(nullptr, voice);
                        else
                            UpdateVoiceGraceTiming(nullptr, voice);
                    }
}

// A document written without sound events (an example, an older file) gets
// them from its notation as it opens, so that it plays as it reads: each note
// with the velocity of the dynamics mark that governs it, as placing the
// marks gave. A document that has any keeps its own, velocities included.
void MakeMissingSoundEvents(Document* document) {
    for (Page* page : Children<DocumentPageRel>(document))
        for (System* system : Children<PageSystemRel>(page))
            for (Measure* measure : Children<SystemMeasureRel>(system))
                if (Children<MeasureTimeElementRel>(measure).Next()) return;
    MemoryManager::Instance()->BeginEdit();
    {
        // Each note's velocity is read from the mark that governs it, which
        // may stand many measures before: what each measure carries in is
        // found once for the whole score, not walked back for every note.
        const DynamicMarkVelocities::CarriedHeld carriedVelocities;
        MakeEveryVoiceEvents(document);
        ApplyEveryDynamicVelocity(document);
    }
    MemoryManager::Instance()->EndEdit();
}
// A file written while its solo flag and its staves were out of step (the
// soloed staff removed, the flag left on) opens in the mode its staves give,
// so that it plays, and the mixer shows what the player does.
void FollowSoloStavesOnOpen(Document* document) {
    if (document->GetSoloFlag() == (SoloMode::OfStaves(document) ? 1 : 0)) return;
    MemoryManager::Instance()->BeginEdit();
    SoloMode::FollowStaves(document);
    MemoryManager::Instance()->EndEdit();
}
// A file written before the program laid a spanning symbol's anchors on
// every staff it touches and in every measure it spans (a slur drawn from one
// staff to another, a line over measures added later) gets them as it opens,
// so that its pages draw the symbol, a measure's layout moves its points and
// a part takes it.
void LaySpannerAnchorsOnOpen(Document* document) {
    if (!SpannerAnchorFit::AnyOffRule(document)) return;
    MemoryManager::Instance()->BeginEdit();
    SpannerAnchorFit::FitEvery(document, nullptr);
    MemoryManager::Instance()->EndEdit();
}
// A file written before the verses were given room below their staves (or
// with its staves moved up under them) opens with the staves below its verses
// moved down, so that no syllable prints over the staff under it; and the
// verses of two voices of one staff sung over each other set one under the
// other. A part extracted opens through here as well.
void GiveVersesRoomOnOpen(WindowZuna* window, Document* document) {
    MemoryManager::Instance()->BeginEdit();
    KeepRoomForVerses(window->GetPort(), document, DocumentSystems(document));
    MemoryManager::Instance()->EndEdit();
}
// A file whose systems' ink reaches off the paper (a note written far over
// its staff by a page's top edge, or far under it by the bottom edge, before
// the systems kept their ink on it) opens with those pages' systems moved
// onto the paper, the texts by their music going with them.
void KeepSystemsOnPaperOnOpen(WindowZuna* window, Document* document) {
    MemoryManager::Instance()->BeginEdit();
    PageTextsByTheMusic texts(window->GetPort(), nullptr, document);
    if (KeepSystemsOnThePaper(window->GetPort(), document)) texts.Follow();
    MemoryManager::Instance()->EndEdit();
}
// A file whose page texts reach off the paper (clicked, dragged or pasted
// by its edge before a text was kept on it) opens with them on the paper.
void KeepPageTextsOnPaperOnOpen(WindowZuna* window, Document* document) {
    MemoryManager::Instance()->BeginEdit();
    for (Page* page : Children<DocumentPageRel>(document))
        for (PageText* text : Children<PagePageTextRel>(page))
            text->KeepOnPaper(window->GetPort());
    MemoryManager::Instance()->EndEdit();
}
} // namespace

bool TaskLoad::Load(const QString& path) {
    WindowZuna* window = WindowZuna::instance;
    if (!window) return false;
    MemoryManager* manager = MemoryManager::Instance();
    manager->SetCurrentPool(window->GetPool());
    const QByteArray name = path.toLocal8Bit();
    ObjectFile file(name.constData(), File::kRead);
    if (!file.IsOpen()) {
        ReportFileMessage(kStrFileNotFound, path);
        return false;
    }
    const LoadResult result = manager->Load(file);
    if (result != LoadResult::Loaded) {
        ReportFileMessage(kStrFileNotValid, path, ReasonOfFailedLoad(path, result));
        return false;
    }
    // A document the reader took but the checks refuse is dropped whole: no
    // part of it is drawn, edited or kept.
    if (!IsAcceptable(static_cast<Document*>(window->GetPool()->RootDocument()))) {
        window->GetPool()->ResetToEmpty();
        ReportFileMessage(kStrFileNotValid, path, QString::fromUtf8(kRefusedDocument));
        return false;
    }
    auto* document = static_cast<Document*>(window->GetPool()->RootDocument());
    window->GetPort()->_zoomRatio = GraphicPort::kNewPortZoom;
    window->SetDocument(document);
    window->SetPage(DocumentPageRel::FindPage(document, 1));
    FontList::Instance().CollectDocumentFonts();
    window->EditHook();
    ApplyAllPreferences(document);
    RefreshWindowSettings(window);
    MakeMissingSoundEvents(document);
    FollowSoloStavesOnOpen(document);
    LaySpannerAnchorsOnOpen(document);
    GiveVersesRoomOnOpen(window, document);
    KeepSystemsOnPaperOnOpen(window, document);
    KeepPageTextsOnPaperOnOpen(window, document);
    MemoryManager::ResumeRecording();
    window->ClearUndo();
    window->ClearModified();
    return true;
}
