#include "app/PaletteCommands.h"

#include "display/WindowZuna.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/CommandUpdate.h"
#include "resources/CommandIds.h"
#include "resources/ToolbarResource.h"
#include "tools/insert/PaletteToolState.h"

#include <iterator>

namespace {

using Action = PaletteCommands::Action;

const PaletteCommands::PaletteBar kBars[] = {
    {kToolNotes, 330},    {kToolClefs, 338},    {kToolDynamics, 334}, {kToolArticulations, 336},
    {kToolSymbols1, 342}, {kToolSymbols2, 344}, {kToolSymbols3, 346}, {kToolText, 340},
};

struct Exception {
    int command;
    std::optional<Action> action; // none: the button has no handler
};
const Exception kExceptions[] = {
    {kCmdToolGraceNoteSwitch, Action::GraceSwitch},
    {kCmdToolAccidentalParenthesesSwitch, Action::AccidentalSwitch},
    {kCmdToolOrnamentParenthesesSwitch, Action::OrnamentSwitch},
    {kCmdToolCClefVariant, Action::CClef},
    {kCmdToolClefUnused, std::nullopt},
};

// What each item inserts, by kind, item 1 first ("" where a position holds a switch).
// clang-format off
const char* const kNoteNames[] = {
    "DoppioIntero", "PausaDoppioIntero", "Intero", "PausaIntero", "Meta", "PausaMeta", "Quarto", "Pausa4",
    "Ottavo", "Pausa8", "Sedicesimo", "Pausa16", "Trentaduesimo", "Pausa32", "Sessantaquattresimo",
    "Pausa64", "Centoventottesimo", "Pausa128", "Grace", ".", "..", "...", "Diesis", "Bemolle", "DDiesis",
    "Bequadro", "DBemolle", "( )", "Monesis", "MonoBemolle", "Triesis", "TriBemolle", "BequadroSu",
    "BequadroGiu"};
const char* const kClefNames[] = {
    "ChiaveSol", "ChiaveFa", "ChiaveSolSu", "ChiaveSolGiu", "ChiaveFaGiu", "ChiaveDoCont", "ChiaveDo",
    "ChiaveScatola", "ChiaveLinee", "ChiaveRastrello"};
const char* const kDynamicsNames[] = {
    "pppp", "ppp", "pp", "p", "P", "F", "f", "ff", "fff", "ffff", "S", "fz", "fp", "fpp", "sfz", "sffz",
    "sfpp", "Forcella"};
const char* const kArticulationNames[] = {
    "Accento", "DoppioAccento", "Portato", "Staccato", "ScampanatoSu", "ScampanatoGiu",
    "ScampanatoPiccoloSu", "ScampanatoPiccoloGiu", "AccentoPortato", "PortatoAccentato", "AccentoStaccato",
    "StaccatoAccentato", "PortatoStaccato", "StaccatoPortato"};
const char* const kSymbols1Names[] = {
    "Trillo", "Trillo ~~", "MordenteSup", "MordenteInf", "MordenteDoppioSup", "MordenteDoppioInf",
    "GruppettoSup", "GruppettoInf", "Diesis", "Bemolle", "Bequadro", "( )", "0", "1", "2", "3", "4", "5",
    "6", "7", "8", "9"};
const char* const kSymbols2Names[] = {
    "Arpeggio", "Legatura", "8vaSu", "8vaGiu", "15maSu", "15maGiu", "TremoloUno", "TremoloDue",
    "TremoloTre", "TremoloQuattro", "SimboloCoda", "Pedale", "Pedale __", "FinePedale", "Tilde",
    "Ripetizione1", "Ripetizione2", "FreccaSu", "FrecciaGiu", "FrecciaDestra", "FrecciaSinistra",
    "SmorzaCorde"};
const char* const kSymbols3Names[] = {
    "ArcoGiu", "ArcoSu", "SuonoAperto", "SuonoChiuso", "Pizzicato", "Armonico", "Circonflesso", "Respiro",
    "LungaSuperiore", "LungaInferiore", "BreveSuperiore", "BreveInferiore", "MediaSuperiore",
    "MediaInferiore", "Glissando", "Mazza1", "Mazza2", "Mazza3", "Mazza4", "NotaTrillo1", "NotaTrillo2",
    "NotaTrillo3", "BartokSup", "BartokInf"};
const char* const kTextNames[] = {"Texte", "Paroles", "Accords"};
// clang-format on

struct NameList {
    uint8_t kind;
    const char* const* names;
    int count;
};
#define ZUNA_NAMES(kind, list)                                                                               \
    { kind, list, int(std::size(list)) }
const NameList kNames[] = {
    ZUNA_NAMES(kToolNotes, kNoteNames),        ZUNA_NAMES(kToolClefs, kClefNames),
    ZUNA_NAMES(kToolDynamics, kDynamicsNames), ZUNA_NAMES(kToolArticulations, kArticulationNames),
    ZUNA_NAMES(kToolSymbols1, kSymbols1Names), ZUNA_NAMES(kToolSymbols2, kSymbols2Names),
    ZUNA_NAMES(kToolSymbols3, kSymbols3Names), ZUNA_NAMES(kToolText, kTextNames),
};
#undef ZUNA_NAMES

// The general palette's buttons show, hide and play.
struct SwitchCaption {
    int command;
    const char* caption;
};
const SwitchCaption kSwitchCaptions[] = {
    {kCmdPaletteNotes, "Notes"},      {kCmdPaletteDynamics, "Dyn."},   {kCmdPaletteArticulations, "Artic."},
    {kCmdPaletteClefs, "Clés"},       {kCmdPaletteText, "Texte"},      {kCmdPaletteSymbols1, "Sym 1"},
    {kCmdPaletteSymbols2, "Sym 2"},   {kCmdPaletteSymbols3, "Sym 3"},  {kCmdPaletteAudio, "Audio"},
    {kCmdPaletteCounter, "Compteur"}, {kCmdShowAllPalettes, "Toutes"}, {kCmdHideAllPalettes, "Aucune"},
};

const Exception* FindException(int command) {
    for (const Exception& exception : kExceptions)
        if (exception.command == command) return &exception;
    return nullptr;
}

// The kind and position of a command on the symbol palettes.
std::optional<PaletteCommands::Button> Locate(int command) {
    for (const PaletteCommands::PaletteBar& bar : kBars) {
        const ToolbarResource* resource = ToolbarResource::Find(bar.toolbarResource);
        const int position = resource ? resource->PositionOf(command) : -1;
        if (position >= 0) return PaletteCommands::Button{bar.kind, int16_t(position + 1), Action::StoreItem};
    }
    return std::nullopt;
}

bool SwitchOn(Action action) {
    switch (action) {
    case Action::GraceSwitch:
        return GraceMode() != 0;
    case Action::AccidentalSwitch:
        return BracketedAccidental() != 0;
    case Action::OrnamentSwitch:
        return BracketedOrnamentAccidental() != 0;
    default:
        return false;
    }
}

} // namespace

const PaletteCommands::PaletteBar* PaletteCommands::Bars(int* count) {
    *count = int(std::size(kBars));
    return kBars;
}

std::optional<PaletteCommands::Button> PaletteCommands::Find(int command) {
    std::optional<Button> button = Locate(command);
    if (!button) return std::nullopt;
    if (const Exception* exception = FindException(command)) {
        if (!exception->action) return std::nullopt;
        button->action = *exception->action;
    }
    return button;
}

void PaletteCommands::Run(const Button& button) {
    switch (button.action) {
    case Action::StoreItem:
        SetPaletteToolItem(button.item);
        break;
    case Action::GraceSwitch:
        ToggleGraceMode();
        break;
    case Action::AccidentalSwitch:
        ToggleBracketedAccidental();
        break;
    case Action::OrnamentSwitch:
        ToggleBracketedOrnamentAccidental();
        break;
    case Action::CClef:
        SetPaletteToolItem(GetCClefTool());
        break;
    }
}

void PaletteCommands::Update(const Button& button, ui::CommandUpdate& update) {
    // The items are chosen for a score window; while the score plays they stay
    // usable, and the item store itself leaves the items alone.
    update.Enable(WindowZuna::instance != nullptr);
    const int16_t current = GetPaletteToolItem(button.kind);
    switch (button.action) {
    case Action::StoreItem:
        update.SetCheck(current == button.item);
        break;
    case Action::CClef:
        // Checked for a C clef chosen before; with none chosen yet nothing is checked.
        update.SetCheck(GetCClefTool() != 0 && current == GetCClefTool());
        break;
    default:
        update.SetCheck(SwitchOn(button.action));
        break;
    }
}

void PaletteCommands::Register(ui::CommandTarget& frame) {
    for (const PaletteBar& bar : kBars) {
        const ToolbarResource* resource = ToolbarResource::Find(bar.toolbarResource);
        if (!resource) continue;
        for (int command : resource->Buttons()) {
            const std::optional<Button> button = Find(command);
            if (!button) continue;
            frame.OnCommand(command, [button] { Run(*button); });
            frame.OnUpdate(command, [button](ui::CommandUpdate& update) { Update(*button, update); });
        }
    }
}

QString PaletteCommands::Caption(int command) {
    for (const SwitchCaption& entry : kSwitchCaptions)
        if (entry.command == command) return QString::fromUtf8(entry.caption);
    const std::optional<Button> button = Locate(command);
    if (!button) return {};
    for (const NameList& list : kNames)
        if (list.kind == button->kind && button->item <= list.count)
            return QString::fromUtf8(list.names[button->item - 1]);
    return {};
}
