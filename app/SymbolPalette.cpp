#include "app/SymbolPalette.h"

#include "app/CommandContext.h"
#include "app/DefaultToolbar.h"
#include "app/ShellFlags.h"
#include "tools/insert/PaletteToolState.h"

#include <QMouseEvent>
#include <QToolButton>

#include <map>

namespace {

std::map<SymbolPalette::SetupDialog, std::function<void()>>& Openers() {
    static std::map<SymbolPalette::SetupDialog, std::function<void()>> openers;
    return openers;
}

// The text palette's items.
constexpr int16_t kTextItem = 1;
constexpr int16_t kLyricsItem = 2;
constexpr int16_t kChordDiagramItem = 3;

} // namespace

void SymbolPalette::SetDialogOpener(SetupDialog dialog, std::function<void()> opener) {
    Openers()[dialog] = std::move(opener);
}

SymbolPalette::SymbolPalette(QWidget* owner, uint8_t toolKind) : BasePalette(owner), _toolKind(toolKind) {}

void SymbolPalette::ShowFloating(const QString& title, int left, int top, int toolbarResource) {
    BasePalette::ShowFloating(title, left, top, toolbarResource);
    // The buttons tell the palette of every press before they press.
    for (int index = 0; index < ButtonCount(); ++index)
        Button(index)->installEventFilter(this);
}

void SymbolPalette::WrapInTwoColumns() {
    if (_toolKind != kToolText) {
        BasePalette::WrapInTwoColumns();
        return;
    }
    // The text palette's three buttons stand in one column.
    for (int index = 0; index < ButtonCount(); ++index)
        SetWrap(index, index < 2);
    LayOut();
}

bool SymbolPalette::Press() {
    if (_toolKind == kToolNotes && gPlaying) return false;
    OnPalettePress();
    return true;
}

void SymbolPalette::OnPalettePress() {
    SetPaletteToolKind(_toolKind);
    DefaultToolbar::SetCursorMode(DefaultToolbar::kInsertMode);
    DefaultToolbar::ApplyCursorMode();
}

SymbolPalette::SetupDialog SymbolPalette::DoubleClickDialog() const {
    // Every set-up dialog works on the current score window.
    if (!CommandContext::CurrentView()) return SetupDialog::None;
    switch (_toolKind) {
    case kToolClefs:
        // The C-clef button's item is the C clef last chosen, none (0) before
        // the first choice: the dialog is how the first one is chosen.
        return GetPaletteToolItem(kToolClefs) == GetCClefTool() ? SetupDialog::CClefs : SetupDialog::None;
    case kToolDynamics:
        return SetupDialog::DynamicsValues;
    case kToolText:
        switch (GetPaletteToolItem(kToolText)) {
        case kTextItem:
            return SetupDialog::Text;
        case kLyricsItem:
            return SetupDialog::Lyrics;
        case kChordDiagramItem:
            return SetupDialog::ChordDiagram;
        default:
            return SetupDialog::None;
        }
    default:
        return SetupDialog::None;
    }
}

bool SymbolPalette::OnPaletteDoubleClick() {
    const SetupDialog dialog = DoubleClickDialog();
    if (dialog == SetupDialog::None) return false;
    const auto opener = Openers().find(dialog);
    if (opener == Openers().end() || !opener->second) return false;
    opener->second();
    return true;
}

void SymbolPalette::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Press();
    BasePalette::mousePressEvent(event);
}

void SymbolPalette::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) OnPaletteDoubleClick();
    BasePalette::mouseDoubleClickEvent(event);
}

bool SymbolPalette::eventFilter(QObject* watched, QEvent* event) {
    const bool left =
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (!left) return BasePalette::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
        // A dialog that opens takes the rest of the double click: its release
        // comes while the dialog holds the mouse, so the button must not be
        // pressed again behind it. Without a dialog it is a second click.
        return OnPaletteDoubleClick();
    }
    // A refused press does not even press the button.
    return !Press();
}
