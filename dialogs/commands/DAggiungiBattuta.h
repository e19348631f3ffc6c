#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Ajout de mesures": how many empty measures to add, and whether they go
// before or after the measure of which number. The reference measure is kept
// within the document's first and last measure numbers as the user types, the
// count within 1 .. kMaxMeasures: a number outside is replaced by the bound
// it passes, with a beep. Opens with 1 measure before the last of the
// selected measures ("avant").
class DAggiungiBattuta : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 167;
    static constexpr int kCountField = 1013;
    static constexpr int kMeasureField = 1014;
    static constexpr int kCountSpin = 1024;
    static constexpr int kMeasureSpin = 1025;
    static constexpr int kBefore = 1019;
    static constexpr int kAfter = 1020;
    // The most measures one command adds: measure numbers are 16-bit, and a
    // count the field let through unbounded would wrap or build a score of
    // tens of thousands of measures.
    static constexpr int kMaxMeasures = 1000;

    explicit DAggiungiBattuta(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    bool _before = true;
    int16_t _count = 1;
    int16_t _measure;
    int32_t _last;
    int32_t _first;
};
