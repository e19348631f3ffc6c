#pragma once

#include "dialogs/commands/DImportStatusDialog.h"
#include "display/DialogWindow.h"

// The facade of the import's progress window. Each change is painted at once
// (user input is held back while the import runs), so that a long import
// shows where it is and the program never looks frozen.
class ImportStatusDialog : public DialogWindow, public DImportStatusDialog {
public:
    explicit ImportStatusDialog(QWidget* parent = nullptr);

    void SetTrack(int track);
    void SetMeasure(int measure);
    void SetStage(const char* text);

private:
    void Paint();
};
