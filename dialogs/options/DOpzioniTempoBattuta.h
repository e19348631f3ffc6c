#pragma once

#include "dialogs/options/FontChoiceGroup.h"
#include "dialogs/options/OptionDialog.h"

#include <array>
#include <cstdint>

class Document;

// "Configuration des indications de mesure": where time signatures stand (on
// each staff, between the staves, above and below each system), their font,
// whether they are hidden, how far numerator and denominator move up and
// down (0 to 5000 each as typed; a stored offset outside that is shown and
// kept until its field is edited), and their form, on four tabs. Read from the
// document's "TimeMeasurePref" when built. A choice is a button shown pressed.
// The settings are those with which time signatures are inserted: the dialog
// says so, and signatures already in the score keep their form.
class DOpzioniTempoBattuta : public OptionDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 227;
    static constexpr int kPageA = 0;
    static constexpr int kPageB = 1;
    static constexpr int kPageC = 2;
    static constexpr int kPageD = 3;
    // Pages A, C and D: three choice buttons each.
    static constexpr std::array<int, 3> kChoiceButtons = {1007, 1008, 1009};
    static constexpr std::array<int, 3> kPlacements = {1, 2, 4};
    static constexpr std::array<int, 3> kFormatsC = {5, 6, 7};
    static constexpr std::array<int, 3> kFormatsD = {8, 9, 10};
    // Page B.
    static constexpr int kFontList = 1031;
    static constexpr int kStyleList = 1032;
    static constexpr int kSizeList = 1033;
    static constexpr int kHide = 1028;
    static constexpr int kNumeratorField = 1013;
    static constexpr int kDenominatorField = 1014;
    static constexpr int kNumeratorReset = 1007;
    static constexpr int kNumeratorSave = 1008;
    static constexpr int kDenominatorReset = 1009;
    static constexpr int kDenominatorSave = 1010;
    static constexpr int32_t kMaxOffset = 5000;

    explicit DOpzioniTempoBattuta(Document* document, QWidget* parent = nullptr);

protected:
    void InitControls() override;

    FontChoiceGroup _font;
    int _placement = 1;
    int _format = 5;
    int _hidden = 0;
    int32_t _numeratorOffset = 0;
    int32_t _denominatorOffset = 0;

private:
    OptionPage& BuildPages();
    // Shows the button of the value pressed on the page, the others released.
    void PressChoice(int page, const std::array<int, 3>& values, int value);
};
