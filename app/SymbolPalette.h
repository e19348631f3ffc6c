#pragma once

#include "app/BasePalette.h"

#include <cstdint>
#include <functional>

// A floating palette of symbols: notes, clefs, dynamics, articulations, the
// three symbol palettes and the text palette. Pressing the mouse anywhere on
// it (on a button or between buttons) makes its tool kind current and
// switches the main toolbar to insertion; the button then released sends its
// command, whose handler stores the item (PaletteCommands). The note palette
// ignores the mouse while the score plays. A double click opens the dialog
// that sets up the current item where the palette has one (the C clefs, the
// dynamics values, the text, lyrics and chord diagrams). The text palette
// stands in one column.
class SymbolPalette : public BasePalette {
    Q_OBJECT
public:
    // The set-up dialogs a double click opens.
    enum class SetupDialog { None, CClefs, DynamicsValues, Text, Lyrics, ChordDiagram };
    // Each dialog comes with its command family, which installs its opener here.
    static void SetDialogOpener(SetupDialog dialog, std::function<void()> opener);

    SymbolPalette(QWidget* owner, uint8_t toolKind);

    uint8_t ToolKind() const { return _toolKind; }
    // The press on the palette: the tool kind and the insertion mode.
    void OnPalettePress();
    // The same, refused (false) for the note palette while the score plays;
    // the menu's palette items choose a palette so too.
    bool Press();
    // The dialog a double click opens now, by the palette and its current item.
    SetupDialog DoubleClickDialog() const;
    // Opens that dialog; true when one opened.
    bool OnPaletteDoubleClick();

    void WrapInTwoColumns() override;
    void ShowFloating(const QString& title, int left, int top, int toolbarResource) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    uint8_t _toolKind;
};
