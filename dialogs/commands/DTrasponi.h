#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Transposition": the selected notes move up or down by a number of octaves
// (0 to 7) plus an interval, either chromatically (one of 26 intervals with
// their quality) or diatonically (one of 8 intervals by their number). The
// dialog opens with the settings the document's "AuxNotePref" record kept
// from the last run, a kept interval or octave count outside its list taken
// to its nearest end; both lists stay usable whichever mode is chosen.
class DTrasponi : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 313;
    static constexpr int kUp = 1019;
    static constexpr int kDown = 1020;
    static constexpr int kChromatic = 1021;
    static constexpr int kDiatonic = 1022;
    static constexpr int kOctavesField = 1013;
    static constexpr int kOctavesSpin = 1024;
    static constexpr int kChromaticList = 1031;
    static constexpr int kDiatonicList = 1032;
    static constexpr int kChromaticEntries = 26;
    static constexpr int kDiatonicEntries = 8;
    static constexpr int kMaxOctaves = 7;
    // The spin's arrows run further; the field's check brings them back to 7.
    static constexpr int kSpinMaxOctaves = 100;
    // The direction and mode codes.
    static constexpr int16_t kDirectionUp = 15;
    static constexpr int16_t kDirectionDown = 16;
    static constexpr int16_t kModeChromatic = 17;
    static constexpr int16_t kModeDiatonic = 18;

    explicit DTrasponi(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    int32_t _direction;
    int32_t _mode;
    int32_t _octaves;
    int32_t _chromaticPosition;
    int32_t _diatonicPosition;

private:
    void ReadRadios();
};
