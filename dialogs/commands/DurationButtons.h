#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace ui {
class Dialog;
struct DialogTemplate;
} // namespace ui

// The two rows of picture buttons through which a note dialog asks for a
// note value and a number of augmentation dots: eight value buttons (double
// whole to sixty-fourth), one of which is always pressed, and four dot
// buttons (one to four dots), at most one pressed, a pressed one released
// again by its click. The value is kept as an index 1 to 8 and the dots as a
// code: 0 no dot, 106 to 109 one to four dots.
class DurationButtons {
public:
    static constexpr int kValues = 8;
    static constexpr int kDots = 4;
    static constexpr int kNoDot = 0;
    static constexpr int kFirstDotCode = 106;
    static constexpr int kLastDotCode = 109;
    // The index of the quarter note, and the dots, that stand in for a
    // remembered choice the dialog cannot show.
    static constexpr int kQuarterIndex = 4;

    using ValueIds = std::array<int, kValues>;
    using DotIds = std::array<int, kDots>;

    // Listens to the buttons; a click changes the choice and calls `refresh`
    // (the dialog's refresh, which shows the choice through Show).
    DurationButtons(ui::Dialog& dialog, const ValueIds& values, const DotIds& dots,
                    std::function<void()> refresh);

    // Adds the value buttons, one column in the box `valueBox`, and the dot
    // buttons, one column in the box `dotBox`, to a laid-out template.
    static void AddToTemplate(ui::DialogTemplate& t, const ValueIds& values, const DotIds& dots, int valueBox,
                              int dotBox);

    // The value code of an index 1..8 (11, 1, 2, 4 .. 64); 0 for another index.
    static int16_t ValueCodeOfIndex(int index);
    // The index of a value code; 0 for a code that is no dialog value.
    static int IndexOfValueCode(int code);
    // The code of a dot count 0..4; -1 for another count.
    static int DotCodeOfCount(int count);
    // The count of a code: 1..4 for 106..109, else 0.
    static int16_t DotCountOfCode(int code);

    void SetValueIndex(int index) { _index = index; }
    void SetDotCode(int code) { _dotCode = code; }
    int ValueIndex() const { return _index; }
    int DotCode() const { return _dotCode; }

    // Gives the twelve buttons their pictures.
    void SetPictures();
    // Shows the twelve buttons released, then the chosen ones pressed.
    void Show();
    void Enable(bool on);

private:
    ui::Dialog& _dialog;
    ValueIds _values;
    DotIds _dots;
    std::function<void()> _refresh;
    int _index = kQuarterIndex;
    int _dotCode = kNoDot;
};
