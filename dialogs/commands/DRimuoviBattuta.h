#pragma once

#include "dialogs/commands/MeasureRangeFields.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Suppression de mesures": the run of measures to delete, from one measure
// number to another in either order, both kept within the document's first
// and last measure numbers as the user types (with a beep), and the number of
// measures the run covers, shown as it changes. Opens on the selected
// measures, or on the first measure.
class DRimuoviBattuta : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 171;
    static constexpr int kCountField = 1015;

    explicit DRimuoviBattuta(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    MeasureRangeFields _range;
    int16_t _count = 1;

private:
    void ShowCount();
};
