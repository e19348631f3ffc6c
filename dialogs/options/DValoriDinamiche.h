#pragma once

#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>

class Document;

// "Configuration des dynamiques": the MIDI velocity of each of the twelve
// dynamics marks, pppp to ffff, sf and rf, from the document's "AuxNotePref"
// record, in the order of the dynamics kinds 1 to 12. Each field takes 1 to
// 127: a larger number becomes 127 at once, with a beep; 0 becomes 1; an
// emptied field is refused when confirmed, with a beep and the bounds.
class DValoriDinamiche : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 406;
    static constexpr int kMarks = 12;
    // A velocity of 1 .. 127, as "Changer la vélocité" takes it.
    static constexpr int kLowestVelocity = 1;
    static constexpr int kHighestVelocity = 127;
    // The field of each mark, in kind order: pp sits in 1016 and p in 1015.
    static constexpr std::array<int, kMarks> kFields = {1013, 1014, 1016, 1015, 1017, 1023,
                                                        1018, 1019, 1020, 1021, 1022, 1024};

    explicit DValoriDinamiche(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

    const std::array<int16_t, kMarks>& Velocities() const { return _velocities; }

protected:
    std::array<int16_t, kMarks> _velocities{};
};
