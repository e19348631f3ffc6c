#pragma once

#include "dialogs/commands/LayoutCountFields.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class WindowZuna;

// "Nb. de systèmes par page": how many systems each page holds, for every
// page or for a run of pages, whose numbers stay within 1 and the page
// count. With a marked area on the window's page it opens on the range of
// that page alone; otherwise on all pages, the range at page 1.
class DSistemiPerPagina : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 244;

    explicit DSistemiPerPagina(WindowZuna* window, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    LayoutCountFields _count;
    int16_t _pageCount = 1;
    int16_t _from = 1;
    int16_t _to = 1;
};
