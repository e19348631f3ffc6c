/*
 * Writes the import's progress into a modeless window and handles pending events after each
 * change, so that the window repaints before control returns to the caller.
 */
#include "dialogs/commands/ImportStatusDialog.h"

#include <QCoreApplication>

ImportStatusDialog::ImportStatusDialog(QWidget* parent) : DImportStatusDialog(parent) {
    CreateModeless();
    Paint();
}

void ImportStatusDialog::SetTrack(int track) {
    SetItemInt(kTrack, track);
    Paint();
}

void ImportStatusDialog::SetMeasure(int measure) {
    SetItemInt(kMeasure, measure);
    Paint();
}

void ImportStatusDialog::SetStage(const char* text) {
    SetItemText(kStage, QString::fromUtf8(text));
    Paint();
}

// User input stays queued, but other events, such as timers, can run inside this call.
void ImportStatusDialog::Paint() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
