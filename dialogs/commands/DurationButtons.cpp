/*
 * Turns clicks on two rows of buttons into a value index and a dot code, and converts both to and
 * from the codes and counts used outside. AddToTemplate is static because the controls must be in
 * the template before the dialog exists; the constructor then attaches to them by the same ids. A
 * click only changes the choice and calls the owner's refresh, which is expected to call Show. The
 * handlers hold this object's address, so it must stay in place while the dialog can report
 * clicks.
 */
#include "dialogs/commands/DurationButtons.h"

#include "dialogs/commands/NoteDialogPictures.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ResourceImages.h"

#include <utility>

namespace {
// The value code of each index 1..8.
constexpr int16_t kValueCodes[DurationButtons::kValues] = {11, 1, 2, 4, 8, 16, 32, 64};

void SetPicture(ui::Dialog& dialog, int id, int picture) {
    dialog.Item(id).SetImages(ui::ResourceImages::Image(picture),
                              ui::ResourceImages::Image(picture + kPressedPicture));
}
} // namespace

void DurationButtons::AddToTemplate(ui::DialogTemplate& t, const ValueIds& values, const DotIds& dots,
                                    int valueBox, int dotBox) {
    for (int i = 0; i < kValues; ++i)
        t.controls.push_back(
            {.id = values[size_t(i)], .kind = ui::ControlKind::Button, .cell = {0, i}, .box = valueBox});
    for (int i = 0; i < kDots; ++i)
        t.controls.push_back(
            {.id = dots[size_t(i)], .kind = ui::ControlKind::Button, .cell = {0, i}, .box = dotBox});
}

DurationButtons::DurationButtons(ui::Dialog& dialog, const ValueIds& values, const DotIds& dots,
                                 std::function<void()> refresh)
    : _dialog(dialog), _values(values), _dots(dots), _refresh(std::move(refresh)) {
    RegisterNoteValuePictures();
    for (int i = 0; i < kValues; ++i)
        dialog.OnNotify(_values[size_t(i)], ui::Notification::Clicked, [this, i] {
            // A click on the chosen value sets the same index again, so a value cannot be released
            // as a dot can.
            _index = i + 1;
            _refresh();
        });
    for (int i = 0; i < kDots; ++i)
        dialog.OnNotify(_dots[size_t(i)], ui::Notification::Clicked, [this, i] {
            const int code = kFirstDotCode + i;
            // The third dot button stands for 108: its first click stores 108, a second one
            // returns to 0.
            _dotCode = _dotCode == code ? kNoDot : code;
            _refresh();
        });
}

int16_t DurationButtons::ValueCodeOfIndex(int index) {
    return index >= 1 && index <= kValues ? kValueCodes[index - 1] : 0;
}

// The codes do not rise with the index (11 comes first), so the table is searched: code 8 is found
// at place 4 and gives 5.
int DurationButtons::IndexOfValueCode(int code) {
    for (int i = 0; i < kValues; ++i)
        if (kValueCodes[i] == code) return i + 1;
    return 0;
}

// Three dots give 106 + 3 - 1 = 108. A bad count gives -1 because 0 already means no dot.
int DurationButtons::DotCodeOfCount(int count) {
    if (count == 0) return kNoDot;
    return count >= 1 && count <= kDots ? kFirstDotCode + count - 1 : -1;
}

int16_t DurationButtons::DotCountOfCode(int code) {
    return code >= kFirstDotCode && code <= kLastDotCode ? int16_t(code - kFirstDotCode + 1) : 0;
}

// Picture numbers run on in the order of the ids, so reordering the ids would put pictures on the
// wrong buttons.
void DurationButtons::SetPictures() {
    for (int i = 0; i < kValues; ++i)
        SetPicture(_dialog, _values[size_t(i)], kPictureValueFirst + i);
    for (int i = 0; i < kDots; ++i)
        SetPicture(_dialog, _dots[size_t(i)], kPictureDotsFirst + i);
}

// An index outside 1 to 8 leaves every value button released, as SetValueIndex does not check it.
void DurationButtons::Show() {
    for (int i = 0; i < kValues; ++i)
        _dialog.Item(_values[size_t(i)]).SetState(i + 1 == _index);
    for (int i = 0; i < kDots; ++i)
        _dialog.Item(_dots[size_t(i)]).SetState(kFirstDotCode + i == _dotCode);
}

void DurationButtons::Enable(bool on) {
    for (int id : _values)
        _dialog.EnableItem(id, on);
    for (int id : _dots)
        _dialog.EnableItem(id, on);
}
