#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class DNuovo;
struct StaffRequest;

// Tab "A" of the new-document wizard: adds staves of five kinds to the new
// score ("simple", "double", "voix", "orgue" and a custom staff of some lines
// and staves) and deletes the staves selected in the wizard's staff list.
// Every click changes the wizard's document at once and redraws the preview.
class D_Nuovo_Sub_A : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 132;
    static constexpr int kSimple = 1007;
    static constexpr int kDouble = 1008;
    static constexpr int kVoice = 1009;
    static constexpr int kOrgan = 1010;
    static constexpr int kDelete = 1011;
    static constexpr int kCustom = 1012;
    static constexpr int kLines = 1013;
    static constexpr int kStaves = 1014;
    // The custom staff's bounds: a number outside is replaced by the bound, with a beep.
    static constexpr int kMaxLines = 15;
    static constexpr int kMaxStaves = 16;

    explicit D_Nuovo_Sub_A(DNuovo* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Removes the staff of the list's line (0-based) from the score and from
    // the wizard's staff chain.
    void RemoveListedStaff(int index);

    int16_t CustomLines() const { return _lines; }
    int16_t CustomStaves() const { return _staves; }

private:
    void AddStaff(const StaffRequest& request);
    void DeleteSelectedStaves();

    DNuovo* _parent;
    int16_t _lines = 5;
    int16_t _staves = 1;
};
