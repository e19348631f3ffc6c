#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Suppression de pages": the run of pages to delete, from one page to
// another in either order, each kept within 1 .. the document's page count as
// the user types (a number outside is replaced by the bound, with a beep).
// The number of pages the run covers is shown as it changes. Opens on page 1
// alone.
class DRimuoviPagina : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 169;
    static constexpr int kFromField = 1013;
    static constexpr int kToField = 1014;
    static constexpr int kCountField = 1015;
    static constexpr int kFromSpin = 1024;
    static constexpr int kToSpin = 1025;

    explicit DRimuoviPagina(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    Document* _document;
    int16_t _from = 1;
    int16_t _to = 1;
    int16_t _count = 1;

private:
    int16_t Check(int field);
    int PageCount() const;
};
