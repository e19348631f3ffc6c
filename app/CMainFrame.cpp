#include "app/CMainFrame.h"

#include "app/RecordCommands.h"

#include "app/ControlPointCommands.h"
#include "app/GraphicObjectCommands.h"

#include "app/BasePalette.h"
#include "app/CAboutDlg.h"
#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/CounterBar.h"
#include "app/CurrentScoreWindow.h"
#include "app/DefaultToolbar.h"
#include "app/EditCommands.h"
#include "app/MidiSetupCommands.h"
#include "app/NoteCommands.h"
#include "app/PaletteCommands.h"
#include "app/PalettePlacement.h"
#include "app/PasteCommand.h"
#include "app/PlaybackCommands.h"
#include "app/RegistryPreferences.h"
#include "app/ScoreCommands.h"
#include "app/ShellFlags.h"
#include "app/SymbolPalette.h"
#include "app/TaskExport.h"
#include "app/TaskImport.h"
#include "app/TaskPages.h"
#include "app/TaskStaff.h"
#include "app/TaskTesti.h"
#include "app/ToolbarCommands.h"
#include "app/TransportBar.h"
#include "app/ViewCommands.h"
#include "app/paletteArticolazioni.h"
#include "app/paletteChiavi.h"
#include "app/paletteDinamiche.h"
#include "app/paletteNote.h"
#include "app/paletteSimboli1.h"
#include "app/paletteSimboli2.h"
#include "app/paletteSimboli3.h"
#include "app/paletteSwitch.h"
#include "app/paletteTesto.h"
#include "edit/ClipboardLists.h"
#include "edit/DrawnObjectCache.h"
#include "edit/SelectedMeasureRange.h"
#include "midi/Mixer.h"
#include "model/marks/SpannerSegments.h"
#include "model/structure/document/Document.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "platform/ui/CommandUpdate.h"
#include "port/GraphicPort.h"
#include "resources/CommandIds.h"
#include "resources/PaletteCaptions.h"
#include "resources/PictureIds.h"
#include "store/DebugMemory.h"
#include "tools/insert/ClickDispatcher.h"
#include "tools/insert/PaletteToolState.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <climits>

namespace {

// Pixels of the child frame, its scroll bar and the page's margin beside a page.
constexpr int kPageFrameMargin = 60;

struct PaletteInfo {
    const char* title;
    int showCommand; // 0: shown by a command of the playback subsystem
    int toolbarResource;
    int16_t (*left)();
    int16_t (*top)();
    void (*setLeft)(int32_t);
    void (*setTop)(int32_t);
};

#define ZUNA_PALETTE_POSITION(Name) &GetPref##Name##X, &GetPref##Name##Y, &SetPref##Name##X, &SetPref##Name##Y

// clang-format off
const PaletteInfo kPalettes[CMainFrame::kPaletteCount] = {
    {"Général", kCmdPaletteGeneral, 326, ZUNA_PALETTE_POSITION(GeneralPalette)},
    {"Notes", kCmdPaletteNotes, 330, ZUNA_PALETTE_POSITION(NotePalette)},
    {"Dynamiques", kCmdPaletteDynamics, 334, ZUNA_PALETTE_POSITION(DynamicsPalette)},
    {"Articulations", kCmdPaletteArticulations, 336, ZUNA_PALETTE_POSITION(ArticulationPalette)},
    {"Clés", kCmdPaletteClefs, 338, ZUNA_PALETTE_POSITION(ClefPalette)},
    {"Texte", kCmdPaletteText, 340, ZUNA_PALETTE_POSITION(TextPalette)},
    {"Symboles 1", kCmdPaletteSymbols1, 342, ZUNA_PALETTE_POSITION(Symbols1Palette)},
    {"Symboles 2", kCmdPaletteSymbols2, 344, ZUNA_PALETTE_POSITION(Symbols2Palette)},
    {"Symboles 3", kCmdPaletteSymbols3, 346, ZUNA_PALETTE_POSITION(Symbols3Palette)},
    {"Audio", 0, 0, ZUNA_PALETTE_POSITION(AudioPalette)},
    {"Compteur", 0, 0, ZUNA_PALETTE_POSITION(CounterPalette)},
};
// clang-format on

#undef ZUNA_PALETTE_POSITION

// The eight symbol palettes, in the order they are hidden.
constexpr int kSymbolPalettes[] = {CMainFrame::kClefs,         CMainFrame::kDynamics, CMainFrame::kNotes,
                                   CMainFrame::kArticulations, CMainFrame::kSymbols1, CMainFrame::kSymbols2,
                                   CMainFrame::kSymbols3,      CMainFrame::kText};

// The palettes of the symbols used now and then: their commands show them
// when hidden and hide them when shown, checked while they are shown, and
// where the user has not placed them they open in a row along the bottom of
// the screen, below the page's first systems.
constexpr int kOccasionalPalettes[] = {CMainFrame::kSymbols1, CMainFrame::kSymbols2, CMainFrame::kSymbols3};

bool Shown(const QWidget* palette) {
    return palette && palette->isVisible();
}

bool IsOccasional(int index) {
    return std::find(std::begin(kOccasionalPalettes), std::end(kOccasionalPalettes), index) !=
           std::end(kOccasionalPalettes);
}

// The gap between the switch palette and the graphics palette below it, pixels.
constexpr int kGraphicsPaletteGap = 8;

// The graphics palette of the one main frame (lines, rectangles, ellipses and
// their attributes), made with the frame's window.
BasePalette* gGraphicsPalette = nullptr;

// Commands whose handlers do nothing.
constexpr int kNoActionCommands[] = {kCmdExportMac, kCmdInertA, kCmdInertB};

// The layout pieces that the spanning symbols keep in program-wide lists are
// emptied when the frame goes, every rectangle and element freed.
void ReleaseLayoutPieceLists() {
    SpannerSegments::ClearAll();
}

bool ScorePlaying() {
    return gPlaying;
}

// The cursor of the insertion tool goes to the current score window.
void GiveToolCursor(int cursor) {
    if (DefaultToolbar::GetCursorMode() != DefaultToolbar::kInsertMode) return;
    if (auto* view = dynamic_cast<CZunaWinView*>(WindowZuna::instance)) view->SetToolCursor(cursor);
}

// The place a palette has when the user never moved it: where the program's
// first-run settings put it.
QPoint FirstRunPlace(const PaletteInfo& info) {
    std::array<int16_t, kProgramSettingCount> kept{};
    std::copy(std::begin(gProgramSettings), std::end(gProgramSettings), kept.begin());
    SetProgramSettingsDefaults();
    const QPoint place(info.left(), info.top());
    std::copy(kept.begin(), kept.end(), std::begin(gProgramSettings));
    return place;
}

// The frame of a palette as it shows on the screen: a palette never shown
// yet has no title bar in its frame, so its height is added.
QRect ShownFrame(BasePalette* palette) {
    QSize size = palette->frameGeometry().size().expandedTo(palette->sizeHint());
    if (palette->frameGeometry().height() == palette->height())
        size.rheight() += palette->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QRect(palette->frameGeometry().topLeft(), size);
}

// The place nearest to the frame's own where all of it lies on the screen,
// the placement gap inside its edges (which also takes up what the frame of a
// palette never shown yet is guessed short); on a screen smaller than the
// frame, its top-left corner stays on it.
QPoint KeptOnTheScreen(const QRect& screen, const QRect& frame) {
    const QRect inside = screen.adjusted(PalettePlacement::kGap, PalettePlacement::kGap,
                                         -PalettePlacement::kGap, -PalettePlacement::kGap);
    const int left = std::max(screen.left(), std::min(frame.left(), inside.right() + 1 - frame.width()));
    const int top = std::max(screen.top(), std::min(frame.top(), inside.bottom() + 1 - frame.height()));
    return QPoint(left, top);
}

// The right edge of the page a score window shows at the left of the screen
// at the zoom a new window opens with.
int MusicRight(const QRect& area) {
    const int page =
        int(int64_t(Document::_pageWidth) * WindowZuna::kWindowPixels * GraphicPort::kNewPortZoom /
            (int64_t(WindowZuna::kWindowPageUnits) * GraphicPort::kActualSize));
    return area.left() + page + kPageFrameMargin;
}

// The first-run places lie in a row over the top of the frame's client area,
// where a score window shows the first system of its page. Palettes that
// still stand there move beside the page a score window shows at the zoom a
// new window opens with, when the screen has room for all of them there, the
// graphics palette right under the switch palette; palettes the user placed
// keep their places. Otherwise the graphics palette stands next to the switch
// palette, inside the screen and over no other palette on it.
void PlaceUnplacedPalettes(const std::array<BasePalette*, CMainFrame::kPaletteCount>& palettes,
                           BasePalette* graphics) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    std::vector<BasePalette*> unplaced;
    std::vector<QSize> sizes;
    int top = INT_MAX;
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index) {
        BasePalette* palette = palettes[size_t(index)];
        const PaletteInfo& info = kPalettes[index];
        if (!palette || info.showCommand == 0 || IsOccasional(index) ||
            QPoint(info.left(), info.top()) != FirstRunPlace(info))
            continue;
        unplaced.push_back(palette);
        sizes.push_back(ShownFrame(palette).size());
        top = std::min<int>(top, info.top());
        if (index == CMainFrame::kGeneral && graphics) {
            unplaced.push_back(graphics);
            sizes.push_back(ShownFrame(graphics).size());
        }
    }
    const QRect area = screen->availableGeometry();
    if (!unplaced.empty()) {
        const std::vector<QPoint> places =
            PalettePlacement::BesideTheMusic(area, area.top() + top, MusicRight(area), sizes);
        for (size_t i = 0; i < places.size(); ++i)
            unplaced[i]->move(places[i]);
        if (!places.empty()) return;
    }
    BasePalette* general = palettes[size_t(CMainFrame::kGeneral)];
    if (!graphics || !general) return;
    // Only the palettes on the screen count: the hidden ones open where the
    // user last left them.
    std::vector<QRect> others;
    for (BasePalette* palette : palettes)
        if (palette && palette != general && palette->isVisible()) others.push_back(ShownFrame(palette));
    graphics->move(PalettePlacement::NextTo(area, ShownFrame(general), ShownFrame(graphics).size(), others));
}
// The first-run places of the occasional palettes stand side by side over
// the page's first systems: while they still stand there, they open in a row
// along the bottom of the screen, from its right edge leftward, clear of the
// switch and graphics palettes, which show with every document.
void PlaceOccasionalPalettes(const std::array<BasePalette*, CMainFrame::kPaletteCount>& palettes,
                             BasePalette* graphics) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    std::vector<BasePalette*> unplaced;
    std::vector<QSize> sizes;
    for (int index : kOccasionalPalettes) {
        BasePalette* palette = palettes[size_t(index)];
        const PaletteInfo& info = kPalettes[index];
        if (!palette || QPoint(info.left(), info.top()) != FirstRunPlace(info)) continue;
        unplaced.push_back(palette);
        sizes.push_back(ShownFrame(palette).size());
    }
    std::vector<QRect> others;
    for (BasePalette* palette : {palettes[size_t(CMainFrame::kGeneral)], graphics})
        if (palette) others.push_back(ShownFrame(palette));
    const std::vector<QPoint> places =
        PalettePlacement::AlongTheBottom(screen->availableGeometry(), sizes, others);
    for (size_t i = 0; i < places.size(); ++i)
        unplaced[i]->move(places[i]);
}

// The first-run places of the transport and counter palettes lie over the
// page's first systems: while they still stand there, they open in the
// screen's bottom right corner, clear of the other palettes where there is
// room.
void PlacePlaybackPalettes(const std::array<BasePalette*, CMainFrame::kPaletteCount>& palettes,
                           BasePalette* graphics) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    std::vector<BasePalette*> unplaced;
    std::vector<QSize> sizes;
    std::vector<QRect> others;
    if (graphics) others.push_back(ShownFrame(graphics));
    for (int index = 0; index < CMainFrame::kPaletteCount; ++index) {
        BasePalette* palette = palettes[size_t(index)];
        if (!palette) continue;
        const PaletteInfo& info = kPalettes[index];
        if (info.showCommand != 0) {
            others.push_back(ShownFrame(palette));
        } else if (QPoint(info.left(), info.top()) == FirstRunPlace(info)) {
            unplaced.push_back(palette);
            sizes.push_back(ShownFrame(palette).size());
        }
    }
    const QRect area = screen->availableGeometry();
    const std::vector<QPoint> places =
        PalettePlacement::InTheBottomCorner(area, MusicRight(area), sizes, others);
    for (size_t i = 0; i < places.size(); ++i)
        unplaced[i]->move(places[i]);
}

// The nine palettes of the editing tools are their facades, each both the
// palette the program sees and the floating palette; the audio and counter
// palettes are plain floating palettes.
BasePalette* MakePaletteOfFrame(int index, QWidget* owner) {
    switch (index) {
    case CMainFrame::kGeneral:
        return new paletteSwitch(owner);
    case CMainFrame::kNotes:
        return new paletteNote(owner);
    case CMainFrame::kDynamics:
        return new paletteDinamiche(owner);
    case CMainFrame::kArticulations:
        return new paletteArticolazioni(owner);
    case CMainFrame::kClefs:
        return new paletteChiavi(owner);
    case CMainFrame::kText:
        return new paletteTesto(owner);
    case CMainFrame::kSymbols1:
        return new paletteSimboli1(owner);
    case CMainFrame::kSymbols2:
        return new paletteSimboli2(owner);
    case CMainFrame::kSymbols3:
        return new paletteSimboli3(owner);
    default:
        return new BasePalette(owner);
    }
}
} // namespace

CMainFrame::CMainFrame() {
    for (int i = 0; i < kUserToolbarButtons; ++i)
        m_userButtonCodes[size_t(i)] = GetPrefUserToolbarCode(i + 1);
    setWindowTitle(QStringLiteral("Zuna"));
    ServeWindowCommands(
        {kCmdWindowCascade, kCmdWindowTile, kCmdWindowNew, kCmdWindowListFirst, kCmdWindowListLast});
    SetPaletteToolHooks(&ScorePlaying, &GiveToolCursor);
    ClickDispatcher::Create();
    InstallSelectedMeasuresOfCurrentWindow();
    RegisterCommands();
}

CMainFrame::~CMainFrame() {
    if (gGraphicsPalette) {
        RemoveCommandUiClient(gGraphicsPalette);
        delete gGraphicsPalette;
        gGraphicsPalette = nullptr;
    }
    for (auto it = _palettes.rbegin(); it != _palettes.rend(); ++it)
        if (*it) {
            RemoveCommandUiClient(*it);
            delete *it;
        }
    if (m_toolbar) RemoveCommandUiClient(m_toolbar);
}

BasePalette* CMainFrame::GraphicsPalette() {
    return gGraphicsPalette;
}

const char* CMainFrame::PaletteTitle(int index) {
    return index >= 0 && index < kPaletteCount ? kPalettes[index].title : "";
}

int CMainFrame::OnCreate() {
    auto* toolbar = new DefaultToolbar(this);
    if (toolbar->Create() == 0) {
        m_toolbar = toolbar;
        addToolBar(Qt::TopToolBarArea, m_toolbar);
        AddCommandUiClient(m_toolbar);
        RegisterControlBar(kCmdViewToolbar, m_toolbar);
    } else {
        delete toolbar; // the frame goes on without its toolbar
    }
    for (int index = 0; index < kPaletteCount; ++index)
        CreatePalette(index);
    if (BasePalette* audio = _palettes[size_t(kAudio)])
        _transportBar = PlaybackCommands::MakeTransportBar(audio);
    if (BasePalette* counter = _palettes[size_t(kCounter)])
        _counterBar = std::make_unique<CounterBar>(counter);
    // The graphics palette keeps no place in the settings: it stands with the
    // switch palette, which it follows in and out of view.
    auto* graphics = new SymbolPalette(this, kToolGraphics);
    const QPoint under =
        _palettes[kGeneral] ? _palettes[kGeneral]->frameGeometry().bottomLeft() : QPoint(0, 0);
    const char* caption = PaletteCaption(kGraphicsPaletteResource);
    graphics->ShowFloating(QString::fromUtf8(caption ? caption : ""), under.x(),
                           under.y() + kGraphicsPaletteGap, kGraphicsPaletteResource);
    graphics->hide();
    gGraphicsPalette = graphics;
    AddCommandUiClient(graphics);
    PlaceUnplacedPalettes(_palettes, graphics);
    PlaceOccasionalPalettes(_palettes, graphics);
    PlacePlaybackPalettes(_palettes, graphics);
    return 0;
}

void CMainFrame::CreatePalette(int index) {
    const PaletteInfo& info = kPalettes[index];
    BasePalette* palette = MakePaletteOfFrame(index, this);
    const char* caption = PaletteCaption(info.toolbarResource);
    palette->ShowFloating(QString::fromUtf8(caption ? caption : info.title), info.left(), info.top(),
                          info.toolbarResource);
    // A saved place is kept on the screen with the whole palette, its title
    // bar and every button inside it, where the pointer reaches them all (a
    // place saved on a larger screen or another monitor comes back to the edge).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        palette->move(KeptOnTheScreen(screen->availableGeometry(), ShownFrame(palette)));
    palette->hide();
    _palettes[size_t(index)] = palette;
    AddCommandUiClient(palette);
}

void CMainFrame::ShowPalette(int index, bool show) {
    BasePalette* palette = _palettes[size_t(index)];
    if (!palette) return;
    // A palette that comes on the screen moves off the palettes already
    // there, where the screen has room: over one, it would hide its buttons
    // from the pointer, or they would hide its own.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (show && !palette->isVisible() && screen) {
        std::vector<BasePalette*> palettes(_palettes.begin(), _palettes.end());
        palettes.push_back(gGraphicsPalette);
        std::vector<QRect> others;
        for (BasePalette* other : palettes)
            if (other && other != palette && other->isVisible()) others.push_back(ShownFrame(other));
        palette->move(PalettePlacement::ClearOf(screen->availableGeometry(), ShownFrame(palette), others));
    }
    ShowControlBar(palette, show);
}

void CMainFrame::ChoosePalette(int index) {
    const bool show = !IsOccasional(index) || !Shown(Palette(index));
    ShowPalette(index, show);
    // A symbol palette chosen from the menu or the switch palette is the
    // tool the next click uses, as a press on it makes it: its remembered
    // button shows pressed, so the clicks must insert what it shows.
    if (auto* symbols = dynamic_cast<SymbolPalette*>(Palette(index)); show && symbols) symbols->Press();
}

void CMainFrame::ShowSwitchPalette() {
    ShowPalette(kGeneral, true);
    if (gGraphicsPalette) ShowControlBar(gGraphicsPalette, true);
    // The palettes that stood on the screen when the last document closed
    // come back with the next one.
    std::vector<BasePalette*> shown;
    shown.swap(_shownWhenLastClosed);
    for (BasePalette* palette : shown)
        ShowControlBar(palette, true);
}

void CMainFrame::HideAllPalettes() {
    _hiddenForPlayback.clear();
    _shownWhenLastClosed.clear();
    std::vector<BasePalette*> palettes(_palettes.begin(), _palettes.end());
    palettes.push_back(gGraphicsPalette);
    for (BasePalette* palette : palettes) {
        if (!palette || !palette->isVisible()) continue;
        _shownWhenLastClosed.push_back(palette);
        ShowControlBar(palette, false);
    }
}

void CMainFrame::HideForPlayback(BasePalette* palette) {
    if (!palette || !palette->isVisible()) return;
    if (std::find(_hiddenForPlayback.begin(), _hiddenForPlayback.end(), palette) == _hiddenForPlayback.end())
        _hiddenForPlayback.push_back(palette);
    ShowControlBar(palette, false);
}

void CMainFrame::HideSymbolPalettes() {
    for (int index : kSymbolPalettes)
        HideForPlayback(_palettes[size_t(index)]);
    HideForPlayback(gGraphicsPalette);
}

void CMainFrame::HideSymbolPalettesExceptNotes() {
    for (int index : kSymbolPalettes)
        if (index != kNotes) HideForPlayback(_palettes[size_t(index)]);
}

void CMainFrame::ShowPalettesHiddenForPlayback() {
    std::vector<BasePalette*> hidden;
    hidden.swap(_hiddenForPlayback);
    // Without a score window left the palettes have nothing to work on.
    if (!HasCurrentScoreWindow()) return;
    for (BasePalette* palette : hidden)
        ShowControlBar(palette, true);
}

void CMainFrame::ShowAllPalettes() {
    for (int index : kSymbolPalettes)
        ShowPalette(index, true);
    ShowTransportPalette();
    ShowPalette(kCounter, true);
    ShowSwitchPalette();
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

ShellState CMainFrame::CurrentState() {
    ShellState state;
    state.scoreWindow = HasCurrentScoreWindow();
    state.playing = gPlaying;
    state.recording = gRecording;
    state.recentFilesPresent = gRecentFilesPresent != 0;
    return state;
}

void CMainFrame::UpdateCommand(ui::CommandUpdate& update) {
    const int command = update.Command();
    for (const OwnRule& own : _ownRules)
        if (command >= own.first && command <= own.last) {
            own.rule(update);
            return;
        }
    CommandRules::Apply(command, CurrentState(), update);
    if (command == kCmdViewToolbar) update.SetCheck(m_toolbar && m_toolbar->isVisible());
    if (command == kCmdSlantedBeams) update.SetCheck(GetPrefSlantedBeams() == 1);
    if (command == kCmdMixer) update.SetCheck(Mixer::IsVisible());
    for (int index : kOccasionalPalettes)
        if (command == kPalettes[index].showCommand) update.SetCheck(Shown(Palette(index)));
}

void CMainFrame::RegisterCommands() {
    auto rule = [this](ui::CommandUpdate& update) { UpdateCommand(update); };
    for (int command : CommandRules::RuledCommands())
        OnUpdate(command, rule);

    OnCommand(kCmdAppAbout, [this] { OnAppAbout(); });
    OnCommand(kCmdFileNew, &TaskPages::OpenNewDocument);
    for (int index = 0; index < kPaletteCount; ++index)
        if (kPalettes[index].showCommand)
            OnCommand(kPalettes[index].showCommand, [this, index] { ChoosePalette(index); });
    OnCommand(kCmdShowAllPalettes, [this] { ShowAllPalettes(); });
    OnCommand(kCmdHideAllPalettes, [this] {
        for (int index : kSymbolPalettes)
            ShowPalette(index, false);
        ShowPalette(kAudio, false);
        ShowPalette(kCounter, false);
    });
    OnCommand(kCmdSlantedBeams, [] { SetPrefSlantedBeams(GetPrefSlantedBeams() == 1 ? 0 : 1); });
    OnCommand(kCmdPreferences, &TaskStaff::RunPreferences);
    OnCommand(kCmdImportMidi, &TaskImport::ShowSettings);
    EditCommands::Register(*this);
    PasteCommand::Register(*this);
    NoteCommands::Register(*this);
    ScoreCommands::Register(*this);
    TaskTesti::Register(*this);
    TaskExport::Register(*this);
    ViewCommands::Register(*this);
    ToolbarCommands::Register(*this);
    ControlPointCommands::Register(*this);
    PaletteCommands::Register(*this);
    PlaybackCommands::Register(*this);
    MidiSetupCommands::Register(*this);
    OnCommand(kCmdShowTransport, [this] { ShowTransportPalette(); });
    OnCommand(kCmdShowCounter, [this] { ShowPalette(kCounter, true); });
    OnCommand(kCmdPaletteCounter, [this] { ShowPalette(kCounter, true); });
    GraphicObjectCommands::Register(*this);
    for (int command : kNoActionCommands)
        OnCommand(command, [] {});
    OnCommandRange(kCmdInertFirst, kCmdInertLast, [](int) {});
}

void CMainFrame::ShowTransportPalette() {
    if (_transportBar) {
        CZunaWinView* view = CommandContext::CurrentView();
        _transportBar->Refresh(view ? view->WindowZuna::GetDocument() : nullptr);
    }
    ShowPalette(kAudio, true);
}

void CMainFrame::PlaceInTheBottomCorner(QWidget* window) const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!window || !screen) return;
    std::vector<QRect> others;
    for (BasePalette* palette : _palettes)
        if (Shown(palette)) others.push_back(ShownFrame(palette));
    if (Shown(gGraphicsPalette)) others.push_back(ShownFrame(gGraphicsPalette));
    const QRect area = screen->availableGeometry();
    const std::vector<QPoint> places =
        PalettePlacement::InTheBottomCorner(area, MusicRight(area), {window->frameGeometry().size()}, others);
    if (!places.empty()) window->move(places.front());
}

void CMainFrame::ShowCounter(const PlayCounter::Values& values) {
    if (_counterBar) _counterBar->Show(values);
}

QString CMainFrame::CounterText() const {
    return _counterBar ? _counterBar->Text() : QString();
}

void CMainFrame::SetOwnRule(int first, int last, ui::CommandTarget::UpdateRule rule) {
    _ownRules.push_back({first, last, std::move(rule)});
    OnUpdateRange(first, last, [this](ui::CommandUpdate& update) { UpdateCommand(update); });
}

void CMainFrame::StorePalettePositions() {
    for (int index = 0; index < kPaletteCount; ++index) {
        const BasePalette* palette = _palettes[size_t(index)];
        if (!palette) continue;
        const QPoint topLeft = palette->frameGeometry().topLeft();
        kPalettes[index].setLeft(int16_t(topLeft.x()));
        kPalettes[index].setTop(int16_t(topLeft.y()));
    }
}

void CMainFrame::OnClose() {
    // Quitting ends a recording first.
    if (gRecording || RecordCommands::Running()) RecordCommands::EndNow();
    if (ShellBusy()) return;
    StorePalettePositions();
    SavePreferences();
    if (!CloseFrame()) return;
    // Only once the frame really goes: a cancelled close keeps every list and
    // the registry of live allocations that later releases rely on.
    ReleaseLayoutPieceLists();
    DrawnObjectCache::Destroy();
    ClipboardLists::Destroy();
    ClickDispatcher::Destroy();
    DebugMemory::DestroyGlobal();
}
