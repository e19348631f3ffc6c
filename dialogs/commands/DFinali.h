#pragma once

#include "dialogs/commands/MeasureRangeFields.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Terminaisons": the passes ("1ere" .. "8ème") on which a repeat ending over
// a run of measures is played, and the label they make ("Texte inséré"). The
// boxes always show the ending that spans exactly the run in the fields: they
// are read again whenever a measure field changes. Confirming with boxes
// ticked makes or relabels that ending, with none it removes it.
class DFinali : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 222;
    static constexpr int kLabelField = 1015;
    static constexpr int kPasses = 8;
    static constexpr int kPassBoxes[kPasses] = {1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035};
    // "1." to "8." all together, and the end of the text.
    static constexpr int kLabelSize = 2 * kPasses + 1;

    explicit DFinali(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    // The label of the ticked passes, kept in the dialog.
    const char* BuildText();

    Document* _document;
    MeasureRangeFields _range;
    bool _passes[kPasses] = {};
    char _text[kLabelSize] = {};

private:
    // Ticks the boxes of the ending over exactly the run in the fields.
    void ReadExistingEnding();
    void ShowLabel();
};
