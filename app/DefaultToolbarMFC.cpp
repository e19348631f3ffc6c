/*
 * Builds the main toolbar and keeps its boxes, user buttons and cursor mode in step with the
 * current score window. Create lays out the resource's buttons, then puts controls in place of
 * some of them by position. Choices in the boxes go to the current view and hand it the keyboard
 * focus, while the Sync methods carry the view's or window's state back into the boxes.
 * m_controlsDisabled is shared by the enable and disable operations and by UpdateCommandUi, which
 * derives the state of the bar's own commands from it.
 */
#include "app/DefaultToolbarMFC.h"

#include "app/CZunaWinView.h"
#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "model/structure/document/Page.h"
#include "model/structure/preferences/ProgramSettings.h"
#include "model/structure/preferences/VoicePref.h"
#include "platform/ui/Application.h"
#include "platform/ui/ButtonPictures.h"
#include "platform/ui/CommandRouter.h"
#include "resources/CommandIds.h"
#include "resources/ToolbarResource.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kToolbarResource = 128;
// The bar's lists: widths in pixels, the font's point size, the entries shown open.
constexpr int kDefaultToolbarMFCListWidth = 75;
constexpr int kPageListWidth = 50;
constexpr int kListFontPoints = 9;
constexpr int kListVisibleEntries = 11;
// Positions count from 0 in the button list of the toolbar resource. They must follow that list,
// since the item found at each one gives way to a box or a user button.
constexpr int kZoomPosition = 0;
constexpr int kVoicePosition = 18;
constexpr int kPagePosition = 28;
constexpr int kFirstUserPosition = 6;
// The user buttons' icons fill the bar's buttons of 19 by 18 pixels.
constexpr int kUserIconSize = 16;

// The commands whose state the bar itself decides, by its enable and disable
// operations: these and the user buttons.
constexpr int kOwnCommands[] = {kCmdToolbarDisabled, kCmdRedraw, kCmdBackToScore,
                                kCmdMixer,           kCmdPlay,   kCmdPaletteCounter,
                                kCmdToolbarGoToPage, kCmdZoom50};

// The order is a contract with the score window: an entry's index is the zoom choice handed to
// ApplyZoomChoice and read back by GetZoomChoice. "Autre" must therefore stand at
// WindowZuna::kChoiceCustom.
const char* const kZoomEntries[] = {"Normale", "Aperçu", "50",    "75",   "100",    "150",
                                    "200",     "400",    "Autre", "Page", "Largeur"};

// The buttons' texts until they have their pictures, short enough for the
// whole bar to fit a screen, and their full names as tool tips.
struct ButtonText {
    int command;
    const char* text;
    const char* tip;
};
const ButtonText kButtonTexts[] = {
    {kCmdCursorArrow, "Flèche", "Flèche"},        {kCmdCursorInsert, "Insertion", "Insertion"},
    {kCmdCursorEraser, "Gomme", "Gomme"},         {kCmdFileSave, "Enregistrer", "Enregistrer"},
    {kCmdRedraw, "Redessiner", "Redessiner"},     {kCmdBackToScore, "Partition", "Retour à la partition"},
    {kCmdMixer, "Mixage", "Table de mixage"},     {kCmdPlay, "Ecoute", "Ecoute"},
    {kCmdPaletteCounter, "Compteur", "Compteur"}, {kCmdToolbarGoToPage, "Aller à...", "Aller à la page..."},
};

// The boxes' names, shown as their tool tips.
constexpr const char* kZoomTip = "Zoom";
constexpr const char* kVoiceTip = "Voix affichées";
constexpr const char* kPageTip = "Page affichée";
// A user button whose code has no picture still names itself.
constexpr const char* kUserButtonTip = "Bouton personnalisable %1";

// Tells the commands that follow m_controlsDisabled from those the command router decides.
// kCmdFileSave, for example, is not among them, so its button follows the router.
bool IsOwnCommand(int command) {
    if (command >= kCmdUserButtonFirst && command <= kCmdUserButtonLast) return true;
    for (int own : kOwnCommands)
        if (own == command) return true;
    return false;
}

} // namespace

DefaultToolbarMFC::DefaultToolbarMFC(QWidget* parent)
    : ui::ToolBar(QStringLiteral("Barre d'outils"), parent) {
    setMovable(false);
}

int DefaultToolbarMFC::Create() {
    m_font = QFont(QStringLiteral("Arial"), kListFontPoints);
    // The preferences number the user buttons from 1, the arrays from 0.
    for (int i = 0; i < kUserToolbarButtons; ++i)
        m_userButtonCodes[size_t(i)] = GetPrefUserToolbarCode(i + 1);
    m_voiceFilter = 0;
    m_controlsDisabled = false;

    const ToolbarResource* resource = ToolbarResource::Find(kToolbarResource);
    // Leaving here means no box or user button exists yet, which is why other methods test these
    // pointers for null.
    if (!resource) return -1;
    SetButtons(resource->Buttons());
    // Commands that the resource does not hold are skipped.
    for (const ButtonText& label : kButtonTexts)
        if (QAction* action = ActionFor(label.command)) {
            action->setText(QString::fromUtf8(label.text));
            action->setToolTip(QString::fromUtf8(label.tip));
        }

    m_zoomCombo = MakeCombo(kZoomPosition, kDefaultToolbarMFCListWidth, kZoomTip);
    m_voiceCombo = MakeCombo(kVoicePosition, kDefaultToolbarMFCListWidth, kVoiceTip);
    m_pageCombo = MakeCombo(kPagePosition, kPageListWidth, kPageTip);
    m_pageCombo->addItem(QStringLiteral("1"));
    m_pageCombo->setCurrentIndex(0);
    // Qt sends activated when the user picks an entry, not on setCurrentIndex. The Sync methods
    // can thus select entries without running these handlers.
    connect(m_zoomCombo, &QComboBox::activated, this, &DefaultToolbarMFC::OnZoomSelected);
    connect(m_voiceCombo, &QComboBox::activated, this, &DefaultToolbarMFC::OnVoiceSelected);
    connect(m_pageCombo, &QComboBox::activated, this, &DefaultToolbarMFC::OnPageSelected);

    for (int i = 0; i < kUserToolbarButtons; ++i) {
        auto* button = new QPushButton(this);
        button->setFlat(false);
        const int command = kCmdUserButtonFirst + i;
        // The command is captured by value because the loop variable is gone by the time the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [command] {
            if (ui::Application* app = ui::Application::Instance()) app->ExecuteCommand(command);
        });
        ReplaceWithControl(kFirstUserPosition + i, button);
        m_userButtons[size_t(i)] = button;
    }
    // Needs the buttons made just above, as it sets their icons and tool tips.
    ReloadUserButtons();

    for (const char* entry : kZoomEntries)
        m_zoomCombo->addItem(QString::fromUtf8(entry));
    m_zoomCombo->setCurrentIndex(0);
    m_voiceCombo->addItem(QStringLiteral("Toutes"));
    // Voice n lands at index n because "Toutes" takes index 0, so an index serves directly as the
    // voice filter.
    for (int voice = 1; voice <= VoicePref::kVoices; ++voice)
        m_voiceCombo->addItem(QStringLiteral("Voix %1").arg(voice));
    m_voiceCombo->setCurrentIndex(0);

    // The bar starts out wholly disabled, zoom box included, until EnableControls is called.
    DisableForNoDocument();
    return 0;
}

QComboBox* DefaultToolbarMFC::MakeCombo(int position, int width, const char* tip) {
    auto* combo = new QComboBox(this);
    combo->setToolTip(QString::fromUtf8(tip));
    combo->setFont(m_font);
    combo->setFixedWidth(width);
    combo->setMaxVisibleItems(kListVisibleEntries);
    ReplaceWithControl(position, combo);
    return combo;
}

void DefaultToolbarMFC::ReloadUserButtons() {
    for (int i = 0; i < kUserToolbarButtons; ++i) {
        m_userButtonCodes[size_t(i)] = GetPrefUserToolbarCode(i + 1);
        // A code without an icon resource leaves the button without a picture.
        if (QPushButton* button = m_userButtons[size_t(i)]) {
            // The code is looked up afresh on each reload, and an empty icon replaces the old one
            // when nothing is found.
            const auto picture = ui::ButtonPictures::Find(m_userButtonCodes[size_t(i)]);
            button->setIcon(picture ? picture->icon : QIcon());
            button->setIconSize(QSize(kUserIconSize, kUserIconSize));
            button->setToolTip(picture && !picture->toolTip.isEmpty()
                                   ? picture->toolTip
                                   : QString::fromUtf8(kUserButtonTip).arg(i + 1));
        }
    }
}

// Switches the controls without touching m_controlsDisabled, so each caller must set the flag
// itself. With zoomToo false the zoom box keeps the state it had.
void DefaultToolbarMFC::SetControlsEnabled(bool enabled, bool zoomToo) {
    if (zoomToo && m_zoomCombo) m_zoomCombo->setEnabled(enabled);
    for (QPushButton* button : m_userButtons)
        if (button) button->setEnabled(enabled);
    if (m_voiceCombo) m_voiceCombo->setEnabled(enabled);
    if (m_pageCombo) m_pageCombo->setEnabled(enabled);
    for (int command : {kCmdCursorArrow, kCmdCursorInsert, kCmdCursorEraser, kCmdToolbarDisabled, kCmdRedraw,
                        kCmdBackToScore, kCmdMixer, kCmdPlay, kCmdPaletteCounter, kCmdToolbarGoToPage})
        if (QAction* action = ActionFor(command)) action->setEnabled(enabled);
}

void DefaultToolbarMFC::DisableControls() {
    // When DisableForNoDocument has already run, this return leaves the zoom box disabled too.
    if (m_controlsDisabled) return;
    SetControlsEnabled(false, false);
    m_controlsDisabled = true;
}

void DefaultToolbarMFC::DisableForNoDocument() {
    // There is no early return here: after DisableControls the flag is already set, but the zoom
    // box may still be enabled and has to go as well.
    SetControlsEnabled(false, true);
    m_controlsDisabled = true;
}

void DefaultToolbarMFC::EnableControls() {
    if (!m_controlsDisabled) return;
    SetControlsEnabled(true, true);
    m_controlsDisabled = false;
}

void DefaultToolbarMFC::SyncZoomCombo() {
    const WindowZuna* window = WindowZuna::instance;
    if (!window || !m_zoomCombo) return;
    const int16_t choice = window->GetZoomChoice();
    // A choice without an entry in the list leaves the selection as it was.
    if (choice >= 0 && choice < m_zoomCombo->count()) m_zoomCombo->setCurrentIndex(choice);
}

void DefaultToolbarMFC::SyncVoiceCombo() {
    const CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !m_voiceCombo) return;
    // The view's filter wins over the bar's, so the bar takes on the voice of whichever window is
    // current.
    m_voiceFilter = view->VoiceFilter();
    m_voiceCombo->setCurrentIndex(m_voiceFilter);
}

void DefaultToolbarMFC::SyncPageCombo() {
    const CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !view->GetPage()) return;
    // The list is filled before the selection, since refilling clears it. Page 3 is then selected
    // as index 2.
    DefaultToolbar::FillPageCombo(view->PageCount());
    DefaultToolbar::SelectPage(view->GetPage()->GetNumber());
}

void DefaultToolbarMFC::OnZoomSelected(int index) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    if (index == WindowZuna::kChoiceCustom) {
        // "Autre" asks for the percentage; the dialog's OK sets the choice.
        if (ui::Application* app = ui::Application::Instance()) app->ExecuteCommand(kCmdZoomOther);
        // The box already shows "Autre" at this point; reading the choice back makes it show what
        // the window really holds.
        SyncZoomCombo();
    } else {
        view->ApplyZoomChoice(int16_t(index));
    }
    // Without this the box would keep the focus and take the next keys typed.
    view->setFocus();
}

void DefaultToolbarMFC::OnVoiceSelected(int index) {
    // The filter is stored before the view is looked up, so the choice is kept even when there is
    // no view.
    m_voiceFilter = int16_t(index);
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view) return;
    view->SetVoiceFilter(m_voiceFilter);
    view->setFocus();
}

void DefaultToolbarMFC::OnPageSelected(int index) {
    CZunaWinView* view = CommandContext::CurrentView();
    if (!view || !view->WindowZuna::GetDocument()) return;
    // Entry 0 is page 1, the reverse of what SyncPageCombo selects.
    view->ShowPage(int16_t(index + 1));
    view->setFocus();
}

void DefaultToolbarMFC::UpdateCommandUi(ui::CommandRouter& router) {
    for (int index = 0; index < ButtonCount(); ++index) {
        QAction* action = ItemAt(index);
        // Separators and items that carry no command number have no state to update.
        if (!action || action->isSeparator() || !action->data().isValid()) continue;
        const int command = action->data().toInt();
        if (command == kCmdCursorArrow || command == kCmdCursorInsert || command == kCmdCursorEraser) {
            action->setCheckable(true);
            // This needs the three command numbers to be consecutive in the order arrow, insert,
            // eraser: the insert command gives 1 + 1 = 2, which is the insertion mode.
            action->setChecked(m_cursorMode == command - kCmdCursorArrow + 1);
            action->setEnabled(!m_controlsDisabled);
        } else if (command == kCmdToolbarDisabled) {
            action->setEnabled(false);
        } else if (IsOwnCommand(command)) {
            action->setEnabled(!m_controlsDisabled);
        } else {
            action->setEnabled(router.Evaluate(command).enabled);
        }
    }
}
