#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Ajout de pages": how many empty pages to add (1 .. 30), and whether they
// go before or after which page of the document (1 .. its page count). Each
// number is kept within its bounds as the user types: one outside them is
// replaced by the bound it passes, with a beep. Opens with 1 page before page 1.
class DAggiungiPagina : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 166;
    static constexpr int kCountField = 1013;
    static constexpr int kPageField = 1014;
    static constexpr int kCountSpin = 1024;
    static constexpr int kPageSpin = 1025;
    static constexpr int kBefore = 1019;
    static constexpr int kAfter = 1020;
    static constexpr int kMaxPages = 30;

    explicit DAggiungiPagina(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    Document* _document;
    bool _after = false;
    int16_t _count = 1;
    int16_t _page = 1;

private:
    int PageCount() const;
};
