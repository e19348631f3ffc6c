#pragma once

// What the shell's click tests share: a mouse click on a widget as the user
// makes it, a palette button pressed by its command or found by its tool's
// item, and the chord symbol of an opened score's first measure.
#include "ShellPress.h"
#include "app/CZunaWinView.h"
#include "app/PaletteCommands.h"
#include "model/notes/ChordSymbol.h"
#include "model/notes/Chords.h"
#include "model/structure/document/Document.h"
#include "model/structure/document/Measure.h"
#include "model/structure/document/MeasureStaff.h"
#include "model/structure/document/Page.h"
#include "model/structure/document/System.h"
#include "model/structure/document/Voice.h"
#include "model/structure/iterators/TypedCursor.h"
#include "model/structure/relations/ChordSymbolChordRel.h"
#include "model/structure/relations/DocumentPageRel.h"
#include "model/structure/relations/MeasureMeasureStaffRel.h"
#include "model/structure/relations/MeasureStaffVoiceRel.h"
#include "model/structure/relations/PageSystemRel.h"
#include "model/structure/relations/SystemMeasureRel.h"
#include "model/structure/relations/VoiceVoiceSymbolRel.h"
#include "platform/ui/Palette.h"
#include "port/WinPort.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

// The device pixel of a page point at the view's zoom and scroll.
inline QPoint PageToDevice(CZunaWinView* view, int32_t h, int32_t v) {
    view->GetPort()->ScaleToDevice(h);
    view->GetPort()->ScaleToDevice(v);
    return QPoint(h - view->HorizontalPosition() * view->HorizontalStep(),
                  v - view->VerticalPosition() * view->VerticalStep());
}

// The mouse pressed and released on a widget, as the user does. A press
// that waits for its release (the arrow's rubber band on empty paper) finds
// the button let go, as a click's does.
inline void PressAndRelease(QWidget* widget, QPointF at) {
    SendPress(widget, at);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// The mouse event of the left button sent to the window that shows the
// widget at the pixel (widget coordinates), as the window system delivers a
// pointer's: the window finds the widget under the pointer itself.
inline void SendToWindow(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QWidget* window = widget->window();
    const QPoint global = widget->mapToGlobal(at);
    const QPointF local(window->mapFromGlobal(global));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(window->windowHandle(), &event);
}

// Where a pointer on the middle of the palette's button for the command
// lands: the widget the screen shows there (null when the palette is hidden or
// has no such button) and the button itself.
struct PointerOnPaletteButton {
    QWidget* hit = nullptr;
    QToolButton* button = nullptr;
};
inline PointerOnPaletteButton PointAtPaletteButton(ui::Palette* palette, int command) {
    for (int index = 0; index < palette->ButtonCount(); ++index)
        if (palette->CommandAt(index) == command) {
            QToolButton* button = palette->Button(index);
            if (!palette->isVisible()) return {nullptr, button};
            return {QApplication::widgetAt(button->mapToGlobal(button->rect().center())), button};
        }
    return {};
}

// The palette's button for the command pressed and released by the pointer
// on the shown palette: moved onto the middle of the drawn button, pressed
// and released there, each event sent to the palette's window, which hands it
// to the widget under the pointer. False (naming what is there instead) when
// the palette is hidden, has no button for it, or another widget lies over
// the button's middle.
inline ::testing::AssertionResult PressPaletteButton(ui::Palette* palette, int command) {
    const PointerOnPaletteButton pointer = PointAtPaletteButton(palette, command);
    if (!pointer.button) return ::testing::AssertionFailure() << "no button for command " << command;
    if (pointer.hit != pointer.button)
        return ::testing::AssertionFailure()
               << "the pointer on the button for command " << command << " of \""
               << palette->windowTitle().toStdString() << "\" finds "
               << (pointer.hit ? pointer.hit->metaObject()->className() : "nothing") << " "
               << (pointer.hit ? pointer.hit->objectName().toStdString() + " of \"" +
                                     pointer.hit->window()->windowTitle().toStdString() + "\""
                               : std::string());
    const QPoint middle = pointer.button->rect().center();
    SendToWindow(pointer.button, QEvent::MouseMove, middle, Qt::NoButton);
    SendToWindow(pointer.button, QEvent::MouseButtonPress, middle, Qt::LeftButton);
    SendToWindow(pointer.button, QEvent::MouseButtonRelease, middle, Qt::NoButton);
    return ::testing::AssertionSuccess();
}

// The palette's button for a tool's item (the kind and item that a palette
// command chooses); null when the palette has none.
inline QToolButton* PaletteItemButton(ui::Palette* palette, uint8_t kind, int16_t item) {
    QToolButton* button = nullptr;
    for (int i = 0; i < palette->ButtonCount(); ++i) {
        const auto found = PaletteCommands::Find(palette->CommandAt(i));
        if (found && found->kind == kind && found->item == item) button = palette->Button(i);
    }
    return button;
}

// The chord symbol of the first chord in the first measure of the document.
inline ChordSymbol* FirstChordSymbol(Document* document) {
    Page* page = Children<DocumentPageRel>(document).Next();
    System* system = Children<PageSystemRel>(page).Next();
    Measure* measure = Children<SystemMeasureRel>(system).Next();
    for (MeasureStaff* measureStaff : Children<MeasureMeasureStaffRel>(measure))
        for (Voice* voice : Children<MeasureStaffVoiceRel>(measureStaff))
            for (VoiceSymbol* symbol : Children<VoiceVoiceSymbolRel>(voice))
                if (auto* chord = dynamic_cast<Chords*>(symbol))
                    return ChordSymbolChordRel::GetChordSymbol(chord);
    return nullptr;
}
