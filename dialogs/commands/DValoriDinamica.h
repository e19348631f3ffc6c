#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Changer la vélocité": how loud the selected notes play, either one
// velocity for all of them ("Mettre toutes les valeurs à") or a crescendo or
// diminuendo from a start value to an end value ("Crescendo-diminuendo:").
// The upright track bar shows 127 at its top and moves the field it is linked
// to: the single value, or the start or end value when the user entered that
// field last. Entering a field chooses its form. Values outside 1 .. 127,
// typed, pasted or stored in the document, are corrected (typed ones with a
// beep). The dialog opens on the choice kept in the document's "NotePref".
class DValoriDinamica : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 196;
    static constexpr int kValueField = 1013;
    static constexpr int kStartField = 1014;
    static constexpr int kEndField = 1015;
    static constexpr int kSingleValue = 1021;
    static constexpr int kRamp = 1022;
    static constexpr int kSlider = 1032;
    // The modes of the dialog, and as the record keeps them.
    static constexpr int32_t kModeSingle = 7;
    static constexpr int32_t kModeRamp = 6;
    static constexpr int32_t kStoredSingle = 1;
    static constexpr int32_t kStoredRamp = 0;
    static constexpr int kMinVelocity = 1;
    static constexpr int kMaxVelocity = 127;
    static constexpr int kTickSpacing = 13;
    // The field the track bar shows and moves.
    static constexpr int16_t kLinkValue = 1;
    static constexpr int16_t kLinkStart = 2;
    static constexpr int16_t kLinkEnd = 3;

    explicit DValoriDinamica(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    int32_t _mode = kModeSingle;
    int32_t _value = 64;
    int32_t _start = 64;
    int32_t _end = 64;
    int16_t _linked = kLinkValue;

private:
    void ChooseMode(int32_t mode);
    void Link(int16_t field, int32_t mode);
    int LinkedField() const;
    int32_t LinkedValue() const;
    void OnSliderMoved();
};
