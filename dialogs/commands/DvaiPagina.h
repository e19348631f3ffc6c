#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

// "Aller à la page": asks for the number of the page to show. The field
// holds 1 at first and is kept within 1 and the document's page count as the
// user types: a number outside it is replaced by the nearer bound, with a beep.
class DvaiPagina : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 415;
    static constexpr int kPageField = 1013;
    static constexpr int kPageSpin = 1024;

    explicit DvaiPagina(int pageCount, QWidget* parent = nullptr);

    int16_t GetPage() const { return _page; }

    bool OnInitDialog() override;

protected:
    int16_t _page = 1;

private:
    void OnPageChanged();

    int _pageCount;
};
