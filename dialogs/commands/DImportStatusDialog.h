#pragma once

#include "platform/ui/Dialog.h"

// "Importation": the small modeless window that shows a running import's
// track, the measure being written and the stage of the work.
class DImportStatusDialog : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 578;
    static constexpr int kTrack = 1049;
    static constexpr int kMeasure = 1050;
    static constexpr int kStage = 1051;

    explicit DImportStatusDialog(QWidget* parent = nullptr);
};
