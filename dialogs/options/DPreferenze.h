#pragma once

#include "dialogs/options/DPrefPage.h"
#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>
#include <memory>

class QStackedWidget;

// "Préférences": the program-wide preferences on four tab pages, "Général",
// "Document", "Portée" and "Mesure". The dialog copies the preferences when it
// is built; its pages show and edit the copy, a number out of its field's
// range being brought to the range when the field loses the focus, silently.
// OK brings every number to its range (also one still being typed) and
// writes the copy back into the preferences; Cancel writes nothing.
class DPreferenze : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 198;
    static constexpr int kTabs = 1000;
    static constexpr int kPages = 4;

    // One preference the dialog shows: its page (0 .. 3), control, label,
    // range (a flag is 0 or 1) and accessors.
    struct Field {
        int page;
        int id;
        bool flag;
        const char* label;
        int lower;
        int upper;
        int16_t (*get)();
        void (*set)(int32_t);
        // A negative number becomes 1, not the lower bound.
        bool negativeIsOne = false;
    };
    static constexpr int kFields = 18;
    static const std::array<Field, kFields>& Fields();

    explicit DPreferenze(QWidget* parent = nullptr);
    ~DPreferenze() override;

    bool OnInitDialog() override;
    void OnOK() override;

    // The copy the pages edit, by the index of the field in Fields().
    int32_t Value(int field) const { return _values[size_t(field)]; }
    void SetValue(int field, int32_t value) { _values[size_t(field)] = value; }
    // The field's value brought to its range.
    static int32_t Bounded(const Field& field, int32_t value);
    // Brings every setting the dialog shows into its range. The settings are
    // read at start-up from a file anyone can edit, and a staff size or
    // distance out of range would lay out staves that no score may hold.
    static void BoundPreferences();
    // The page shown (0 .. 3).
    int CurrentPage() const;
    DPrefPage* Page(int index) { return _pages[size_t(index)].get(); }

protected:
    void RevealPage(ui::Dialog* page) override;
    // The field of the preference the accessor reads.
    static int IndexOf(int16_t (*get)());

    std::array<int32_t, kFields> _values{};

private:
    void ShowPage(int index);

    std::array<std::unique_ptr<DPrefPage>, kPages> _pages;
    QStackedWidget* _stack = nullptr;
};
