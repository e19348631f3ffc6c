#pragma once

#include "dialogs/options/FontChoiceGroup.h"
#include "dialogs/options/OptionDialog.h"

class Document;

// "Configuration des répétitions": the font of the repeat endings' numbers
// and texts and the font of the coda texts, each a font choice group, read
// from the document's "RipetitionPref" when built.
class DOpzioniSimboliRipet : public OptionDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 225;
    static constexpr int kEndingFontList = 1031;
    static constexpr int kEndingStyleList = 1032;
    static constexpr int kEndingSizeList = 1033;
    static constexpr int kCodaFontList = 1034;
    static constexpr int kCodaStyleList = 1035;
    static constexpr int kCodaSizeList = 1036;

    explicit DOpzioniSimboliRipet(Document* document, QWidget* parent = nullptr);

protected:
    void InitControls() override;

    FontChoiceGroup _endingFont;
    FontChoiceGroup _codaFont;
};
