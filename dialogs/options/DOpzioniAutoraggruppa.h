#pragma once

#include "dialogs/options/OptionTabsDialog.h"

#include <array>
#include <cstdint>

class Document;

// "Configuration des barres automatiques": how automatic beaming groups the
// eighths of each family of meters, one radio choice per family on four tab
// pages ("Binaire", "Ternaire", "Composite", "5/8-7/8", the last with two
// families), each page showing the beaming of the choice made last. The
// choices start from the document's "NotePref" record; a code that no
// button shows checks none and goes back unchanged.
class DOpzioniAutoraggruppa : public OptionTabsDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 271;
    static constexpr int kPicture = 1043;

    enum Family { kBinary, kTernary, kCompound, kFiveEight, kSevenEight, kFamilies };
    struct Choice {
        int button;
        const char* label;
        const char* beaming;
        int16_t code;
    };
    struct FamilyChoices {
        int page;
        const char* title; // a group box's title, or null
        std::array<Choice, 3> choices;
        int count;
    };
    static const FamilyChoices& Choices(Family family);

    explicit DOpzioniAutoraggruppa(Document* document, QWidget* parent = nullptr);

    int16_t GetGrouping(Family family) const { return int16_t(_codes[size_t(family)]); }

protected:
    void OnPageShown(int index) override;

private:
    void Pick(Family family);
    void ShowPicture(int page, int16_t code);

    std::array<int32_t, kFamilies> _codes{};
    // The family each page shows the picture of.
    std::array<Family, 4> _shown{kBinary, kTernary, kCompound, kFiveEight};
};
