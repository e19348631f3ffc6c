#include "tools/insert/ClickDispatcher.h"

#include "display/InsertionCaret.h"
#include "display/WindowZuna.h"
#include "display/ZunaClick.h"
#include "edit/ArrowSelection.h"
#include "edit/EditRange.h"
#include "edit/Eraser.h"
#include "edit/ToolbarState.h"
#include "edit/notes/VoiceRespacing.h"
#include "edit/structure/PageTextsByTheMusic.h"
#include "edit/structure/PartPages.h"
#include "edit/structure/SystemRoom.h"
#include "model/structure/coordinates/MeasureStaffCrd.h"
#include "model/structure/coordinates/SystemCrd.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "store/MemoryManager.h"
#include "tools/insert/AccidentalInsertion.h"
#include "tools/insert/AttributeInsertion.h"
#include "tools/insert/ClefInsertion.h"
#include "tools/insert/ClickEntries.h"
#include "tools/insert/DotInsertion.h"
#include "tools/insert/DynamicInsertion.h"
#include "tools/insert/InsertionRefusal.h"
#include "tools/insert/LineMarkInsertion.h"
#include "tools/insert/LyricInsertion.h"
#include "tools/insert/NoteInsertion.h"
#include "tools/insert/PaletteToolState.h"
#include "tools/insert/RestInsertion.h"
#include "tools/insert/SlurInsertion.h"
#include "tools/insert/SymbolTextInsertion.h"
#include "tools/insert/TremoloInsertion.h"

#include <initializer_list>
#include <vector>

ClickDispatcher* ClickDispatcher::_instance = nullptr;

namespace {

constexpr const char* kGraceSuffix = "_Grace_";
constexpr const char* kBracketSuffix = "(";

// What a row does around its operation.
enum RowFlag : uint16_t {
    kHighlight = 1,   // remove the pointer's staff-position highlight first
    kStep = 2,        // run the operation as one edit step
    kFullRedraw = 4,  // ask the window for a full redraw on its next update
    kRedraw = 8,      // redraw the whole window at once
    kGrace = 16,      // "_Grace_" follows the descriptor in grace mode
    kBracket = 32,    // "(" follows while the bracket button of the note palette is down
    kOrnBracket = 64, // "(" follows while the bracket button of the symbol palette 1 is down
    kDotCount = 128,  // count := item − 19
    kItemCount = 256, // count := item
    kFilled = 512,    // count := 1
    // The operation asks the rule of multi-measure rests itself (a drawing
    // may lie over a rest, a text on the page or the score's opening clef may
    // stand there); every other operation writes into the clicked measure,
    // which the dispatcher refuses when it is a rest.
    kAsksRestRule = 2048,
    // A free drawing: each point lies where its click lands, over a rest too.
    kDrawing = kAsksRestRule,
};

// One row of the dispatch table: items first, first + step, ... last of a
// kind; the descriptor of item i is descriptors[(i − first) / step] (none
// when the row has no list, and one shared entry when the list has one).
struct RowInClickDispatcher {
    uint8_t kind;
    int16_t first;
    int16_t last;
    int16_t step;
    std::vector<const char*> descriptors;
    ClickEntries::Entry entry;
    uint16_t flags;
};

using EInClickDispatcher = ClickEntries;

const std::vector<RowInClickDispatcher>& RowsInClickDispatcher() {
    static const std::vector<RowInClickDispatcher> rows{
        // The note palette.
        {kToolNotes,
         1,
         17,
         2,
         {"_DoppioIntero_", "_Intero_", "_Meta_", "_Quarto_", "_Ottavo_", "_Sedicesimo_", "_Trentaduesimo_",
          "_Sessantaquattresimo_", "_Centoventottesimo_"},
         EInClickDispatcher::NoteAtPoint,
         kHighlight | kStep | kGrace},
        {kToolNotes,
         2,
         18,
         2,
         {"_PausaDoppioIntero_", "_PausaIntero_", "_PausaMeta_", "_Pausa4_", "_Pausa8_", "_Pausa16_",
          "_Pausa32_", "_Pausa64_", "_Pausa128_"},
         EInClickDispatcher::RestAtPoint,
         kStep},
        {kToolNotes, 20, 22, 1, {}, EInClickDispatcher::DotsAtPoint, kStep | kFullRedraw | kDotCount},
        {kToolNotes,
         23,
         27,
         1,
         {"_Diesis_", "_Bemolle_", "_DDiesis_", "_Bequadro_", "_DBemolle_"},
         EInClickDispatcher::AccidentalAtPoint,
         kHighlight | kStep | kBracket},
        {kToolNotes,
         29,
         34,
         1,
         {"_Monesis_", "_MonoBemolle_", "_Triesis_", "_TriBemolle_", "_BequadroSu_", "_BequadroGiu_"},
         EInClickDispatcher::AccidentalAtPoint,
         kHighlight | kStep | kBracket},
        // Clefs.
        {kToolClefs,
         1,
         14,
         1,
         {"_ChiaveSol_", "_ChiaveFa_", "_ChiaveSolSu_", "_ChiaveSolGiu_", "_ChiaveFaGiu_", "_ChiaveDoCont_",
          "_ChiaveDoCont1_", "_ChiaveScatola_", "_ChiaveLinee_", "_ChiaveRastrello_", "_ChiaveDoBar_",
          "_ChiaveDoTen_", "_ChiaveDoMezzSop_", "_ChiaveDoSop_"},
         EInClickDispatcher::ClefAtPoint,
         kStep | kRedraw | kAsksRestRule},
        // Dynamics: the item is the dynamic's kind; no descriptor.
        {kToolDynamics, 1, 17, 1, {}, EInClickDispatcher::Dynamic, kStep | kItemCount},
        {kToolDynamics, 18, 18, 1, {}, EInClickDispatcher::Hairpin, kStep | kFullRedraw},
        // Articulations.
        {kToolArticulations,
         1,
         14,
         1,
         {"_Accento_", "_DoppioAccento_", "_Portato_", "_Staccato_", "_ScampanatoSu_", "_ScampanatoGiu_",
          "_ScampanatoPiccoloSu_", "_ScampanatoPiccoloGiu_", "_AccentoPortato_", "_PortatoAccentato_",
          "_AccentoStaccato_", "_StaccatoAccentato_", "_PortatoStaccato_", "_StaccatoPortato_"},
         EInClickDispatcher::Articolazione,
         kStep},
        // Symbols 1.
        {kToolSymbols1, 1, 1, 1, {"_Trillo_"}, EInClickDispatcher::SimboloVario, kStep},
        {kToolSymbols1, 2, 2, 1, {"_Trillo_"}, EInClickDispatcher::Trillo, kStep | kFullRedraw},
        {kToolSymbols1,
         3,
         6,
         1,
         {"_MordenteSup_", "_MordenteInf_", "_MordenteDoppioSup_", "_MordenteDoppioInf_"},
         EInClickDispatcher::Mordente,
         kStep},
        {kToolSymbols1, 7, 8, 1, {"_GruppettoSup_", "_GruppettoInf_"}, EInClickDispatcher::Gruppetto, kStep},
        {kToolSymbols1,
         9,
         11,
         1,
         {"_Diesis_", "_Bemolle_", "_Bequadro_"},
         EInClickDispatcher::Ornamenti,
         kStep | kOrnBracket},
        {kToolSymbols1,
         13,
         22,
         1,
         {"_Zero_", "_Uno_", "_Due_", "_Tre_", "_Quattro_", "_Cinque_", "_Sei_", "_Sette_", "_Otto_",
          "_Nove_"},
         EInClickDispatcher::Diteggiatura,
         kStep},
        // Symbols 2.
        {kToolSymbols2, 1, 1, 1, {}, EInClickDispatcher::Arpeggio, kStep | kFullRedraw},
        {kToolSymbols2, 2, 2, 1, {}, EInClickDispatcher::SlurClick, kStep},
        {kToolSymbols2,
         3,
         6,
         1,
         {"_8vaSu_", "_8vaGiu_", "_15maSu_", "_15maGiu_"},
         EInClickDispatcher::Ottava,
         kStep | kFullRedraw},
        {kToolSymbols2,
         7,
         10,
         1,
         {"_TremoloUno_", "_TremoloDue_", "_TremoloTre_", "_TremoloQuattro_"},
         EInClickDispatcher::Tremolo,
         kStep},
        {kToolSymbols2, 11, 11, 1, {"_SimboloCoda_"}, EInClickDispatcher::SimboloVario, kStep},
        {kToolSymbols2, 12, 12, 1, {"_Pedale_"}, EInClickDispatcher::SimboloVario, kStep},
        {kToolSymbols2, 13, 13, 1, {}, EInClickDispatcher::Pedale, kStep | kFullRedraw},
        {kToolSymbols2, 14, 14, 1, {"_FinePedale_"}, EInClickDispatcher::SimboloVario, kStep},
        {kToolSymbols2, 15, 15, 1, {"_Tilde_"}, EInClickDispatcher::Tilde, kStep},
        {kToolSymbols2,
         16,
         22,
         1,
         {"_Ripetizione1_", "_Ripetizione2_", "_FreccaSu_", "_FrecciaGiu_", "_FrecciaDestra_",
          "_FrecciaSinistra_", "_SmorzaCorde_"},
         EInClickDispatcher::SimboloVario,
         kStep},
        // Symbols 3.
        {kToolSymbols3, 1, 1, 1, {"_ArcoGiu_"}, EInClickDispatcher::ArcoGiu, kStep},
        {kToolSymbols3, 2, 2, 1, {"_ArcoSu_"}, EInClickDispatcher::ArcoSu, kStep},
        {kToolSymbols3, 3, 3, 1, {"_SuonoAperto_"}, EInClickDispatcher::SuonoAperto, kStep},
        {kToolSymbols3, 4, 4, 1, {"_SuonoChiuso_"}, EInClickDispatcher::SuonoChiuso, kStep},
        {kToolSymbols3, 5, 5, 1, {"_Pizzicato_"}, EInClickDispatcher::Pizzicato, kStep},
        {kToolSymbols3, 6, 6, 1, {"_Armonico_"}, EInClickDispatcher::Armonico, kStep},
        {kToolSymbols3, 7, 7, 1, {"_Circonflesso_"}, EInClickDispatcher::Circonflesso, kStep},
        {kToolSymbols3, 8, 8, 1, {"_Respiro_"}, EInClickDispatcher::Respiro, kStep},
        {kToolSymbols3,
         9,
         14,
         1,
         {"_LungaSuperiore_", "_LungaInferiore_", "_BreveSuperiore_", "_BreveInferiore_", "_MediaSuperiore_",
          "_MediaInferiore_"},
         EInClickDispatcher::Corona,
         kStep},
        {kToolSymbols3, 15, 15, 1, {"_Glissando_"}, EInClickDispatcher::SimboloVario, kStep},
        {kToolSymbols3,
         16,
         19,
         1,
         {"_Mazza1_", "_Mazza2_", "_Mazza3_", "_Mazza4_"},
         EInClickDispatcher::SimboloVario,
         kStep},
        {kToolSymbols3,
         20,
         22,
         1,
         {"_NotaTrillo1_", "_NotaTrillo2_", "_NotaTrillo3_"},
         EInClickDispatcher::SimboloVario,
         kStep},
        {kToolSymbols3, 23, 23, 1, {"_BartokSup_"}, EInClickDispatcher::BartokSup, kStep},
        {kToolSymbols3, 24, 24, 1, {"_BartokInf_"}, EInClickDispatcher::BartokInf, kStep},
        // Texts and lyrics.
        {kToolText, 1, 1, 1, {}, EInClickDispatcher::Text, kStep | kAsksRestRule},
        {kToolText, 2, 2, 1, {}, EInClickDispatcher::LyricAtPoint, kStep},
        {kToolText, 3, 3, 1, {}, EInClickDispatcher::Text, kStep | kAsksRestRule},
        // Free graphic objects: only the line runs in a step of the dispatcher's.
        // The line tool opens its step on the end click only: a start click changes nothing.
        // Each point lies where its click lands: a click off the page is no
        // point, and a pending first point waits for one on the page.
        {kToolGraphics, 1, 1, 1, {}, EInClickDispatcher::LineToolClick, kDrawing},
        {kToolGraphics, 2, 2, 1, {}, EInClickDispatcher::RectangleToolClick, kDrawing},
        {kToolGraphics, 3, 3, 1, {}, EInClickDispatcher::EllipseToolClick, kDrawing},
        {kToolGraphics, 4, 4, 1, {}, EInClickDispatcher::RectangleToolClick, kFilled | kDrawing},
    };
    return rows;
}

const RowInClickDispatcher* FindRow(uint8_t kind, int16_t item) {
    for (const RowInClickDispatcher& row : RowsInClickDispatcher())
        if (row.kind == kind && item >= row.first && item <= row.last && (item - row.first) % row.step == 0)
            return &row;
    return nullptr;
}

std::string DescriptorOf(const RowInClickDispatcher& row, int16_t item) {
    std::string descriptor;
    if (!row.descriptors.empty()) {
        const size_t index = size_t((item - row.first) / row.step);
        descriptor = row.descriptors[index < row.descriptors.size() ? index : 0];
    }
    if ((row.flags & kGrace) && GraceMode()) descriptor += kGraceSuffix;
    if ((row.flags & kBracket) && BracketedAccidental()) descriptor += kBracketSuffix;
    if ((row.flags & kOrnBracket) && BracketedOrnamentAccidental()) descriptor += kBracketSuffix;
    return descriptor;
}

// Whether the page point lies on the page, not in the margin the view shows
// around it.
bool OnPageInClickDispatcher(int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < Document::_pageWidth && y < Document::_pageHeight;
}

int16_t CountOfInClickDispatcher(const RowInClickDispatcher& row, int16_t item) {
    constexpr int16_t kDotItemBase = 19;
    if (row.flags & kDotCount) return int16_t(item - kDotItemBase);
    if (row.flags & kItemCount) return item;
    if (row.flags & kFilled) return 1;
    return 0;
}

// The measure under the click's point, null off every measure.
// Runs the click's entry inside the caller's edit step. What the click wrote
// may reach over the paper's edge or into the next system (a note clicked
// high over its staff or low under it, the notes a clef moved): the systems
// of the clicked page that grew keep their ink on the paper and clear of
// each other (KeepSystemsClearWhereTheyGrew), and the page's texts by the
// music follow them. True when a system moved.
bool RunKeepingSystemsOnPaper(ClickEntries::Entry entry, ClickArguments& a) {
    Page* page = a.crd->GetPage();
    const int16_t number = page->GetNumber();
    const std::vector<InkReach> before = PageInkReach(a.port, page);
    PageTextsByTheMusic texts(a.port, a.sheet, a.crd->document, number, number);
    ClickEntries::Run(entry, a);
    if (!KeepSystemsClearWhereTheyGrew(a.port, a.crd->document, page, before)) return false;
    texts.Follow();
    return true;
}

Measure* MeasureAtClick(const ClickArguments& a) {
    if (!a.crd || !a.crd->GetPage() || !a.crd->GetSystem()) return nullptr;
    MeasureStaffCrd msc(a.crd->document, nullptr, a.crd->GetPage(), a.crd->GetSystem(), nullptr, nullptr,
                        nullptr);
    return FindMeasureStaffAt(msc, a.x, a.y) ? msc.GetMeasure() : nullptr;
}

} // namespace

void ClickDispatcher::Create() {
    if (!_instance) _instance = new ClickDispatcher;
    InstallBuiltEntries();
}

void ClickDispatcher::InstallBuiltEntries() {
    if (!ClickEntries::Get(ClickEntries::NoteAtPoint))
        ClickEntries::Install(ClickEntries::NoteAtPoint, [](const ClickArguments& a) {
            NoteInsertion::InsertNoteAtPoint(*a.crd, a.voice, a.port, a.x, a.y, a.descr, a.sheet, a.all,
                                             a.window);
        });
    if (!ClickEntries::Get(ClickEntries::RestAtPoint))
        ClickEntries::Install(ClickEntries::RestAtPoint, [](const ClickArguments& a) {
            RestInsertion::InsertRestAtPoint(*a.crd, a.voice, a.port, a.x, a.y, a.descr, a.sheet, a.all,
                                             a.window);
        });
    if (!ClickEntries::Get(ClickEntries::DotsAtPoint))
        ClickEntries::Install(ClickEntries::DotsAtPoint, [](const ClickArguments& a) {
            DotInsertion::InsertDotsAtPoint(a.sheet, a.port, a.crd->GetPage(), a.crd->GetSystem(), a.x, a.y,
                                            a.count);
        });
    if (!ClickEntries::Get(ClickEntries::SelectOrDragAtPoint))
        ClickEntries::Install(ClickEntries::SelectOrDragAtPoint, [](const ClickArguments& a) {
            ArrowSelection::SelectOrDragAtPoint(a.port, a.window, *a.crd, a.x, a.y);
        });
    // An accidental or a clef change takes room: its measure makes it where
    // the sign meets what stands around it.
    if (!ClickEntries::Get(ClickEntries::AccidentalAtPoint)) {
        SetAccidentalNoteFinder(&FindAccidentalNoteAt);
        // The voice needs no argument: the sheet's hit test already passes
        // over the notes of the voices that the tool bar hides.
        ClickEntries::Install(ClickEntries::AccidentalAtPoint, [](const ClickArguments& a) {
            if (InsertAccidentalAtPoint(a.window, a.port, a.crd->GetPage(), a.crd->GetSystem(), a.x, a.y,
                                        a.descr))
                RespaceMeasureForSign(a.port, a.crd->document, MeasureAtClick(a));
        });
    }
    // The notes a clef moves run on up to the next clef, over the pages
    // after the clicked one: their systems keep their ink on the paper and
    // clear of each other there too (the clicked page is the dispatcher's).
    if (!ClickEntries::Get(ClickEntries::ClefAtPoint))
        ClickEntries::Install(ClickEntries::ClefAtPoint, [](const ClickArguments& a) {
            if (!ClefInsertion::InsertClefAtPoint(*a.crd, a.port, a.x, a.y, a.descr, a.sheet, a.window))
                return;
            RespaceMeasureForSign(a.port, a.crd->document, MeasureAtClick(a));
            const auto after = static_cast<int16_t>(a.crd->GetPage()->GetNumber() + 1);
            PageTextsByTheMusic texts(a.port, a.sheet, a.crd->document, after);
            KeepSystemsClearOnPages(a.port, a.crd->document, after);
            texts.Follow();
        });
    if (!ClickEntries::Get(ClickEntries::EraseAtPoint))
        ClickEntries::Install(ClickEntries::EraseAtPoint, [](const ClickArguments& a) {
            EraseAtPoint(a.port, a.window, *a.crd, a.x, a.y, a.voice, a.all);
        });
    // Note attributes, tremolos, lyrics and slurs.
    InstallNoteAttributeEntries();
    InstallTremoloEntry();
    InstallLyricEntry();
    InstallSlurEntry();
    // Line marks, free symbols and texts, dynamics.
    InstallLineMarkEntries();
    InstallSymbolTextEntries();
    InstallDynamicEntry();
}

void ClickDispatcher::Destroy() {
    delete _instance;
    _instance = nullptr;
}

std::string ClickDispatcher::Descriptor(uint8_t kind, int16_t item) {
    const RowInClickDispatcher* row = FindRow(kind, item);
    return row ? DescriptorOf(*row, item) : std::string();
}

void ClickDispatcher::DispatchPageClick(int32_t x, int32_t y, GraphicPort* port) {
    WindowZuna* window = WindowZuna::instance;
    InsertionRefusal::Clear();
    if (!window || !window->GetDocument() || !window->GetPage()) return;

    SystemCrd crd(window->GetDocument(), window->GetPage(), nullptr);
    FindSystemAtY(crd, x, y);

    ClickArguments arguments;
    arguments.crd = &crd;
    arguments.voice = ToolbarState::CurrentVoice();
    arguments.port = port;
    arguments.sheet = window->GetSheet();
    arguments.window = window;
    arguments.all = ToolbarState::AllVoicesShown();

    const SystemCrd none(nullptr, nullptr, nullptr);
    switch (ToolbarState::CursorMode()) {
    case ToolbarState::kInsertMode:
        InsertClick(x, y, port, arguments);
        window->Update();
        break;
    case ToolbarState::kEraserMode:
        if (window->GetCaret()) window->GetCaret()->Hide(port);
        arguments.x = x;
        arguments.y = y;
        SetEditRange(none, none, window);
        if (ClickEntries::Get(ClickEntries::EraseAtPoint)) {
            MemoryManager::Instance()->BeginEdit();
            ClickEntries::Run(ClickEntries::EraseAtPoint, arguments);
            MemoryManager::Instance()->EndEdit();
        }
        // A measure laid out anew that took room from its system moved the whole system.
        if (window->TakeRedrawAfterStep())
            window->Redraw();
        else
            window->Update();
        break;
    case ToolbarState::kArrowMode:
        if (window->GetCaret()) window->GetCaret()->Enable();
        arguments.x = x;
        arguments.y = y;
        SetEditRange(none, none, window);
        ClickEntries::Run(ClickEntries::SelectOrDragAtPoint, arguments);
        break;
    default:
        break;
    }
}

void ClickDispatcher::InsertClick(int32_t x, int32_t y, GraphicPort*, ClickArguments& arguments) {
    const uint8_t kind = GetPaletteToolKind();
    const int16_t item = GetPaletteToolItem(kind);
    const RowInClickDispatcher* row = FindRow(kind, item);
    if (!row) return;
    // A click off the paper places no mark: the marks take the system
    // nearest to the click however far from it the click lands, and one
    // placed off the page would be drawn nowhere (a dynamic below the page
    // showed only in a full redraw); a graphic object's point off the page
    // would stand where no page is. A note or rest is written on its staff,
    // the click naming only its step.
    if (kind != kToolNotes && !OnPageInClickDispatcher(x, y)) return;

    const std::string descriptor = DescriptorOf(*row, item);
    arguments.descr = descriptor.c_str();
    arguments.count = CountOfInClickDispatcher(*row, item);
    arguments.x = x - arguments.crd->GetPage()->GetLeftMargin();
    arguments.y = arguments.crd->GetSystem() ? y - arguments.crd->GetSystem()->GetTop() : y;

    if (!ClickEntries::Get(row->entry)) return; // an insertion not built: the click inserts nothing
    // A multi-measure rest holds no music: nothing is made there, and the
    // view says why.
    if (!(row->flags & kAsksRestRule) && InsertionRefusal::RefusedByRest(MeasureAtClick(arguments))) return;
    if (row->flags & kHighlight) ClickEntries::ClearPointerHighlight();
    bool systemsMoved = false;
    // A note or a clef makes the staves' ink grow over them or under them.
    const bool grows = kind == kToolNotes || kind == kToolClefs;
    if (!(row->flags & kStep) || !grows) {
        if (row->flags & kStep) MemoryManager::Instance()->BeginEdit();
        ClickEntries::Run(row->entry, arguments);
        if (row->flags & kStep) MemoryManager::Instance()->EndEdit();
    } else {
        MemoryManager::Instance()->BeginEdit();
        systemsMoved = RunKeepingSystemsOnPaper(row->entry, arguments);
        MemoryManager::Instance()->EndEdit();
    }
    if ((row->flags & kFullRedraw) || systemsMoved) arguments.window->SetNeedsFullRedraw(true);
    if (systemsMoved) arguments.window->RequestRedrawAfterStep();
    // An insertion whose spacing widened its measure moved the whole system.
    if ((row->flags & kRedraw) || arguments.window->TakeRedrawAfterStep()) arguments.window->Redraw();
}
