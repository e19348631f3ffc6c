#pragma once

#include "dialogs/commands/MeasureRangeFields.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Espacement": a run of measures, by their numbers, whose notes are spaced
// again in proportion to their durations, on every staff or only on the
// selected staves. The fields start at the selected run of measures (or the
// first measure number for both) and keep within the document's numbers;
// the check box opens as the document's "NotePref" record last kept it.
class DSpazia : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 270;
    static constexpr int kFromField = 1014;
    static constexpr int kToField = 1015;
    static constexpr int kFromSpin = 1025;
    static constexpr int kToSpin = 1026;
    static constexpr int kAllStaves = 1028;

    explicit DSpazia(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    MeasureRangeFields _range;
    int32_t _allStaves;
};
