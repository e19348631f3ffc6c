#pragma once

#include "dialogs/commands/MeasureRangeFields.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Barres de mesure": the kind of bar line to set on the left or the right
// side of a run of measures, and the way bar lines cross the staves of a
// system. The kinds and the formats are picture buttons, the chosen one shown
// pressed; each opening starts with the single line and the connected format.
// The side opens as the document's "MeasurePreferences" record last kept it.
class DBarraBattuta : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 208;
    static constexpr int kLeft = 1019;
    static constexpr int kRight = 1020;
    static constexpr int kKinds = 6;
    static constexpr int kFormats = 3;
    // The kind buttons: single, repeat end, final, double, dashed, none.
    static constexpr int kKindButtons[kKinds] = {1007, 1008, 1009, 1010, 1011, 1017};
    // The format buttons: through the staves and the gaps, on each staff, only in the gaps.
    static constexpr int kFormatButtons[kFormats] = {1012, 1015, 1016};
    static constexpr int16_t kSideLeft = 6;
    static constexpr int16_t kSideRight = 7;
    static constexpr int16_t kFirstKind = 1;
    static constexpr int16_t kFirstFormat = 7;

    explicit DBarraBattuta(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    MeasureRangeFields _range;
    int16_t _side;
    int16_t _kind = kFirstKind;
    int16_t _format = kFirstFormat;

private:
    void PressKind(int index);
    void PressFormat(int index);
};
