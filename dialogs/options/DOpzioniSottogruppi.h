#pragma once

#include "dialogs/options/OptionTabsDialog.h"

#include <cstdint>

class Document;

// "Configuration des sous-groupes": how the sub-groups of a beam group are
// joined (tab "A"), whether incomplete groups are completed, by lengthened
// beams or by stems on the rests (tab "B"), and how a lone short note is
// drawn (tab "C"), each page showing the beaming of its choice. The values
// start from the document's "NotePref" record; the record's two further
// sub-group values go back as they came.
class DOpzioniSottogruppi : public OptionTabsDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 276;
    static constexpr int kPicture = 1043;
    static constexpr int kFirstChoice = 1019;
    static constexpr int kSecondChoice = 1020;
    static constexpr int kThirdChoice = 1021;
    static constexpr int kLengthenBeams = 1028;
    static constexpr int kStemsOnRests = 1029;

    // The codes of the choices.
    static constexpr int16_t kBeamNone = 4;
    static constexpr int16_t kBeamEighth = 5;
    static constexpr int16_t kBeamLargest = 6;
    static constexpr int16_t kComplete = 7;
    static constexpr int16_t kNotComplete = 8;
    static constexpr int16_t kLoneBeamed = 11;
    static constexpr int16_t kLoneFlag = 12;

    explicit DOpzioniSottogruppi(Document* document, QWidget* parent = nullptr);

protected:
    void OnPageShown(int index) override;

    int32_t _beamType = 0;
    int32_t _completion = 0;
    int32_t _extendBeams = 0;
    int32_t _stemsOnRests = 0;
    int32_t _extra1 = 0;
    int32_t _extra2 = 0;
    int32_t _singleNote = 0;

private:
    void ShowTypePicture();
    void ShowCompletionPicture();
    void ShowLonePicture();
    void Complete();
};
