#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Codas": one of ten jump or sign texts ("Type de coda") for the end of a
// measure ("Placer à la mesure Nb."). It opens on the document's coda type
// and the last selected measure; a number outside the document's measures is
// corrected with a beep.
class DFrasiCoda : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 223;
    static constexpr int kMeasureField = 1013;
    static constexpr int kMeasureSpin = 1024;
    static constexpr int kKindList = 1031;
    static constexpr int kKinds = 10;

    explicit DFrasiCoda(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    int16_t _measure = 1;
    int16_t _kindIndex = 0;
    int32_t _first = 1;
    int32_t _last = 1;
};
