#pragma once

#include "edit/structure/HeldMeasureRuns.h"
#include "platform/ui/DialogTemplate.h"

#include <cstdint>
#include <functional>
#include <utility>

class Document;

namespace ui {
class Dialog;
}

// The "De la mesure" and "à la mesure" fields of a measure command dialog
// (1013 and 1014, with the spins 1024 and 1025). The numbers run from the
// document's first measure number to its last (LastMeasureNumber); they
// start at the selected run of measures. Without one they start at the first
// measure number, and end there too unless the dialog sets a value that
// holds until its next change (a key, a meter, a tempo): then they end where
// the value in force at the first measure holds (HeldRunEnd), so that the
// command neither gives the old value back right after the first measure
// nor wipes out the next change. As the user types, a number outside the document's range is replaced
// by the bound it passes, with a beep, so no such number leaves the dialog.
class MeasureRangeFields {
public:
    static constexpr int kFromField = 1013;
    static constexpr int kToField = 1014;
    static constexpr int kFromSpin = 1024;
    static constexpr int kToSpin = 1025;
    // Width of a measure field, dialog units.
    static constexpr int kFieldWidth = 28;

    // Puts the controls into a laid-out template, right after the box that
    // holds them: "De la mesure" and "à la mesure" with their fields and
    // arrows, in one row of the box.
    static void InsertControls(ui::DialogTemplate& dialogTemplate, int box, int row = 0);

    // The document's first and last measure numbers, and the selected run
    // within them; without a selection the first number and the end of its
    // run of the held value. Every measure dialog's range starts here.
    struct Limits {
        int32_t first;
        int32_t last;
        int16_t from;
        int16_t to;
        bool selected; // whether from and to are those of a selected run of measures
    };
    static Limits LimitsOf(Document* document, HeldValue held = HeldValue::kNone);
    // The ids of the two fields and their spins, where a dialog numbers them otherwise.
    struct Ids {
        int from;
        int to;
        int fromSpin;
        int toSpin;
    };

    // Reads the limits and the selected run, and listens to the two fields;
    // `held` is the value the dialog's command sets, if any.
    MeasureRangeFields(ui::Dialog& dialog, Document* document, HeldValue held = HeldValue::kNone)
        : MeasureRangeFields(dialog, document, {kFromField, kToField, kFromSpin, kToSpin}, held) {}
    MeasureRangeFields(ui::Dialog& dialog, Document* document, Ids ids, HeldValue held = HeldValue::kNone);

    // Called after every change of either field, once its number is checked.
    void OnChange(std::function<void()> changed) { _changed = std::move(changed); }

    // Sets the spins up for the two fields and writes the range into them.
    void Initialise();

    // Runs after every check of either field, the numbers kept already.

    int16_t From() const { return _from; }
    int16_t To() const { return _to; }
    int32_t FirstNumber() const { return _first; }
    int32_t LastNumber() const { return _last; }

private:
    int16_t Check(int field);

    ui::Dialog& _dialog;
    Ids _ids;
    int32_t _first;
    int32_t _last;
    int16_t _from;
    int16_t _to;
    std::function<void()> _changed;
};
