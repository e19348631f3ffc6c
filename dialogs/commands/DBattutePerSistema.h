#pragma once

#include "dialogs/commands/LayoutCountFields.h"
#include "dialogs/commands/MeasureRangeFields.h"
#include "platform/ui/Dialog.h"

class Document;

// "Nb. de mesures par système": how many measures each system holds, for
// every system or for the systems of a run of measures. The run starts at
// the selected measures (the first measure number without a selection) and
// its numbers stay within the document's; the dialog opens on the run.
class DBattutePerSistema : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 243;

    explicit DBattutePerSistema(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    LayoutCountFields _count;
    MeasureRangeFields _range;
};
