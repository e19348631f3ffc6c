#pragma once

#include "dialogs/options/OptionDialog.h"

#include <cstdint>

class Document;

// "Configuration des noms d'instrument": which systems of a page carry the
// instrument names (facing each system, or the first system only), on which
// pages (all, odd, even, the first only), and whether the first system is
// shifted right to leave them room. Read from the document's "PagePref" when
// built; a stored mode outside the lists shows their first entry and is kept
// unless the user chooses in that list.
class DOpzNomiStrumenti : public OptionDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 242;
    static constexpr int kSystemList = 1031;
    static constexpr int kPageList = 1032;
    static constexpr int kShift = 1028;
    static constexpr int kSystemModes = 2;
    static constexpr int kPageModes = 4;

    explicit DOpzNomiStrumenti(Document* document, QWidget* parent = nullptr);

protected:
    void InitControls() override;

    // The list rows shown, and the modes: the row chosen plus 1, or the mode
    // stored while its list is left alone.
    int _systemIndex = 0;
    int _pageIndex = 0;
    int16_t _systemMode = 1;
    int16_t _pageMode = 1;
    uint8_t _shift = 0;
};
