#include "tools/insert/LyricInsertion.h"

#include "display/WindowSheet.h"
#include "display/WindowZuna.h"
#include "edit/SymbolAtPoint.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/VerseRoom.h"
#include "model/marks/GenericText.h"
#include "model/marks/Liriche.h"
#include "model/marks/MarkValue.h"
#include "model/marks/TieValue.h"
#include "model/notes/Chords.h"
#include "model/notes/GraceChord.h"
#include "model/notes/Pause.h"
#include "model/structure/contexts/DrawContextGeometry.h"
#include "model/structure/coordinates/GenericNoteCrd.h"
#include "model/structure/coordinates/PauseCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/coordinates/VoiceSymbolCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/ScoreKinds.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/preferences/LirichePref.h"
#include "model/structure/relations/ChordNoteRel.h"
#include "model/structure/relations/DocMeasureStaffRel.h"
#include "model/structure/relations/DocumentFontRel.h"
#include "model/structure/relations/DocumentPreferencesRel.h"
#include "model/structure/relations/GenericNoteAttributeRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/RelationRoles.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/TieValueMarkValueRel.h"
#include "model/structure/relations/VoiceSymbolAttributeRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "model/structure/staves/Staff.h"
#include "platform/AssertFailed.h"
#include "tools/insert/ClickArguments.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/InsertionRefusal.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kSeparator = '/';
constexpr int32_t kLineSpacesBelow = 2;
constexpr const char* kLyricInsertionFile = "LiricheInsertion";
constexpr int kLyricInsertionDocStaffLine = 175;

VoiceSymbolCrd EmptySymbolCrdInLyricInsertion() {
    return VoiceSymbolCrd(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Points the coordinate at the symbol of the voice with the whole path above it.
void Aim(VoiceSymbolCrd& crd, Voice* voice, VoiceSymbol* symbol) {
    MeasureStaff* measureStaff = voice ? MeasureStaffVoiceRel::GetMeasureStaff(voice) : nullptr;
    if (measureStaff) FillMeasureStaffPath(crd, measureStaff);
    crd.SetVoice(voice);
    crd.SetVoiceSymbol(symbol);
}

// Whether the note is tied to a note of the chord.
bool TiedToChord(GenericNote* note, Chords* chord) {
    for (NoteAttribute* attribute : Children<GenericNoteAttributeRel>(note)) {
        auto* mark = dynamic_cast<MarkValue*>(attribute);
        TieValue* tie = mark ? TieValueMarkValueRel::GetTieValue(mark) : nullptr;
        if (!tie) continue;
        for (MarkValue* end : Children<TieValueMarkValueRel>(tie)) {
            GenericNote* other = end != mark ? GenericNoteAttributeRel::GetGenericNote(end) : nullptr;
            if (other && ChordNoteRel::GetChord(other) == chord) return true;
        }
    }
    return false;
}

// Whether every note of the symbol is held on by a tie from the chord sung
// before it: no new syllable starts there.
bool HeldOnFrom(VoiceSymbol* symbol, VoiceSymbol* before) {
    auto* chord = dynamic_cast<Chords*>(symbol);
    auto* previous = dynamic_cast<Chords*>(before);
    if (!chord || !previous || dynamic_cast<GraceChord*>(symbol)) return false;
    bool held = false;
    for (GenericNote* note : Children<ChordNoteRel>(chord)) {
        if (!TiedToChord(note, previous)) return false;
        held = true;
    }
    return held;
}

// The symbol after the given one in its voice, null at the voice's end.
// Grace chords are passed over: a syllable is sung on the main note, not on
// its ornament.
VoiceSymbol* FollowingSymbol(Voice* voice, VoiceSymbol* current) {
    bool passed = false;
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice)) {
        if (passed && !dynamic_cast<GraceChord*>(symbol)) return symbol;
        passed = passed || symbol == current;
    }
    return nullptr;
}

// The first symbol of the voice that is not a grace chord, null for none.
VoiceSymbol* FirstSyllableSymbol(Voice* voice) {
    for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
        if (!dynamic_cast<GraceChord*>(symbol)) return symbol;
    return nullptr;
}

// Moves the coordinate to the symbol after its own one in its voice,
// continuing in the voice of the same number on the same document staff in
// the following measures; its symbol becomes none at the end.
void StepToFollowingSymbol(VoiceSymbolCrd& crd) {
    Voice* voice = crd.GetVoice();
    VoiceSymbol* current = crd.GetVoiceSymbol();
    if (!voice || !current) {
        crd.SetVoiceSymbol(nullptr);
        return;
    }
    if (VoiceSymbol* next = FollowingSymbol(voice, current)) {
        crd.SetVoiceSymbol(next);
        return;
    }
    const uint16_t number = voice->GetNumber();
    for (MeasureStaff* measureStaff = DocMeasureStaffRel::NextMeasureStaff(crd.GetMeasureStaff());
         measureStaff; measureStaff = DocMeasureStaffRel::NextMeasureStaff(measureStaff)) {
        Voice* later = FindVoice(measureStaff, number);
        VoiceSymbol* first = later ? FirstSyllableSymbol(later) : nullptr;
        if (first) {
            Aim(crd, later, first);
            return;
        }
    }
    crd.SetVoiceSymbol(nullptr);
}

// Whether the text from the position on holds a syllable, not only separators.
bool SyllablesLeftAt(std::string_view text, size_t position) {
    return position < text.size() && text.find_first_not_of(kSeparator, position) != std::string_view::npos;
}

} // namespace

std::optional<std::string> NextSyllable(std::string_view text, size_t& position) {
    if (position >= text.size()) return std::nullopt;
    const size_t end = std::min(text.find(kSeparator, position), text.size());
    std::string syllable(text.substr(position, end - position));
    position = end < text.size() ? end + 1 : end;
    return syllable;
}

Voice* FindVoice(MeasureStaff* measureStaff, uint16_t number) {
    if (!measureStaff) return nullptr;
    for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
        if (voice->GetNumber() == number) return voice;
    return nullptr;
}

void NextVoiceSymbol(VoiceSymbolCrd& crd) {
    if (!crd.docStaff) AssertFailed("ds", kLyricInsertionFile, kLyricInsertionDocStaffLine);
    VoiceSymbol* before = crd.GetVoiceSymbol();
    StepToFollowingSymbol(crd);
    while (crd.GetVoiceSymbol() && HeldOnFrom(crd.GetVoiceSymbol(), before)) {
        before = crd.GetVoiceSymbol();
        StepToFollowingSymbol(crd);
    }
}

void AddLyricToSymbol(GraphicPort*, WindowSheet* sheet, int32_t lineSpace, VoiceSymbolCrd& crd,
                      int32_t bottom, ZunaFont* font, const std::string& syllable) {
    VoiceSymbol* symbol = crd.GetVoiceSymbol();
    int32_t lowest = bottom;
    for (VoiceSymbolAttribute* attribute : Children<VoiceSymbolAttributeRel>(symbol))
        if (auto* lyric = dynamic_cast<Liriche*>(attribute))
            if (lyric->GetOffset().v > lowest) lowest = lyric->GetOffset().v;
    auto* text = new GenericText(font, syllable.c_str());
    auto* lyric = new Liriche(text, 0, lowest + kLineSpacesBelow * lineSpace);
    VoiceSymbolAttributeRel::Link(symbol, lyric);
    if (sheet) sheet->Insert(crd.GetPage(), lyric, false);
}

void InsertLyricAtPoint(const SystemCrd& clicked, WindowSheet* sheet, int16_t, GraphicPort* port, int32_t x,
                        int32_t y) {
    Page* page = clicked.GetPage();
    System* system = clicked.GetSystem();
    Document* document = clicked.document;
    if (!page || !system || !document) return;
    const int32_t pageX = x + DrawContextGeometry::PageLeftMargin(page);
    const int32_t pageY = y + system->GetTop();
    GenericNoteCrd note(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr, nullptr);
    PauseCrd rest(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    FindNoteAt(sheet, pageX, pageY, note);
    FindRestAt(sheet, pageX, pageY, rest);

    VoiceSymbolCrd crd = EmptySymbolCrdInLyricInsertion();
    if (note.GetGenericNote() && note.chord)
        Aim(crd, VoiceVoiceSymbolRel::par(AsVoiceSymbol(note.chord)), AsVoiceSymbol(note.chord));
    else if (rest.GetPause())
        Aim(crd, rest.GetVoice(), rest.GetVoiceSymbol());
    if (!crd.GetVoiceSymbol() || !crd.GetMeasureStaff()) return;
    crd.SetDocStaff(DocMeasureStaffRel::GetDocStaff(crd.GetMeasureStaff()));

    auto* pref = DocumentPreferencesRel::Get<LirichePref>(document);
    ZunaFont* font = pref ? pref->GetFont() : nullptr;
    if (!font) return; // no lyric font: nothing could be drawn
    const std::string_view text = pref->GetText();
    size_t position = 0;
    std::vector<Measure*> sung; // the measures that took a syllable, in order
    while (crd.GetVoiceSymbol() && crd.GetStaff()) {
        const std::optional<std::string> syllable = NextSyllable(text, position);
        if (!syllable) break;
        // An empty syllable (two "/" in a row) leaves its note to the syllable before: a melisma.
        if (!syllable->empty()) {
            Staff* staff = crd.GetStaff();
            ZunaFont* acquired = DocumentFontRel::AcquireLike(port, document, font);
            // A syllable on another page than the clicked one is drawn when that page is shown.
            WindowSheet* filing = crd.GetPage() == page ? sheet : nullptr;
            AddLyricToSymbol(port, filing, staff->GetLineSpace(), crd, staff->GetBottom(), acquired,
                             *syllable);
            if (sung.empty() || sung.back() != crd.measure) sung.push_back(crd.measure);
        }
        NextVoiceSymbol(crd);
    }
    // A syllable takes room under its note: each measure it went into is as
    // wide as its words need, each word apart from the next.
    for (Measure* measure : sung)
        RespaceMeasureForSign(port, document, measure);
    // Every verse keeps its room below its staff: where the syllables' ink
    // would meet the staff below, that staff moves down, and the window is
    // then drawn afresh.
    std::vector<System*> systems;
    for (Measure* measure : sung)
        systems.push_back(SystemMeasureRel::GetSystem(measure));
    if (KeepRoomForVerses(port, document, systems) && WindowZuna::instance) {
        WindowZuna::instance->SetNeedsFullRedraw(true);
        WindowZuna::instance->RequestRedrawAfterStep();
    }
    // The voice ended first: the user is told what found no note, rather
    // than losing it without a word.
    if (SyllablesLeftAt(text, position))
        InsertionRefusal::Set(InsertionRefusal::TextLeftOver, std::string(text.substr(position)));
}

void InstallLyricEntry() {
    if (ClickEntries::Get(ClickEntries::LyricAtPoint)) return;
    ClickEntries::Install(ClickEntries::LyricAtPoint, [](const ClickArguments& a) {
        InsertLyricAtPoint(*a.crd, a.sheet, a.voice, a.port, a.x, a.y);
    });
}
