#pragma once

#include "dialogs/options/FontChoiceGroup.h"
#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Tête de note": the character and the font of the custom note head,
// opened with those of the document's "NotePref" record. The head character
// is the first character typed in the field (none when it is empty).
class DTestaNota : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 309;
    static constexpr int kFontList = 1031;
    static constexpr int kStyleList = 1032;
    static constexpr int kSizeList = 1033;
    static constexpr int kCharacterField = 1013;

    explicit DTestaNota(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    FontChoiceGroup _font;
    // The head character as a byte of the code page; 0 for none.
    uint8_t _character = 0;
};
