#pragma once

#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>

// "Options Montrer - Cacher": for hidden rests, stems, notes and tuplet
// marks, whether the screen shows them in grey (or not at all) and whether
// the print leaves them out (or prints them in black). The settings are the
// program's, shared by every document; the dialog shows them for the kind
// chosen in its list, keeps the changes of every kind until OK, writes them
// all at OK and leaves them as they were at Cancel.
class DOpzioniMostraNascondi : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 584;
    static constexpr int kKindList = 1031;
    static constexpr int kGrey = 1028;
    static constexpr int kNoPrint = 1029;
    // Rests, stems, notes, tuplet marks.
    static constexpr int kKinds = 4;

    explicit DOpzioniMostraNascondi(QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void ShowKind();

    std::array<int16_t, kKinds> _grey{};
    std::array<int16_t, kKinds> _noPrint{};
    // 1 .. 4.
    int16_t _kind = 1;
};
