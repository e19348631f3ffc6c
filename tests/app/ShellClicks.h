#pragma once

// What the shell's click tests share: a mouse click on a widget as the user
// makes it, a palette button pressed by its command, and the chord symbol of
// an opened score's first measure.
#include "ShellPress.h"
#include "app/CZunaWinView.h"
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

// The palette's button for the command pressed and released at its middle;
// false when the palette has no button for it.
inline bool PressPaletteButton(ui::Palette* palette, int command) {
    for (int index = 0; index < palette->ButtonCount(); ++index)
        if (palette->CommandAt(index) == command) {
            QToolButton* button = palette->Button(index);
            PressAndRelease(button, QPointF(button->width() / 2.0, button->height() / 2.0));
            return true;
        }
    return false;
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
