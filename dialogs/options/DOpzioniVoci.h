#pragma once

#include "platform/ui/Dialog.h"

#include <array>
#include <cstdint>

class Document;

// "Configuration des voix": for each of the eight voices, whether its stems
// and its ties are forced up ("haut") or down ("bas"), and whether these
// forced directions are switched off for a voice alone in its staff. The
// dialog reads the document's "VoicePref" record (a voice out of 1..8 opens
// as voice 1, a direction out of 1..2 selects no entry); OK writes every
// value back in one edit step and publishes the record. Nothing in the score
// changes: notes entered or edited afterwards follow the settings.
class DOpzioniVoci : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 226;
    static constexpr int kVoiceList = 1031;
    static constexpr int kStemList = 1032;
    static constexpr int kTieList = 1033;
    static constexpr int kSingleVoiceOff = 1028;
    static constexpr int kVoices = 8;
    static constexpr int kUp = 0;
    static constexpr int kDown = 1;

    explicit DOpzioniVoci(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ShowVoice();

    Document* _document;
    int16_t _voice = 0;
    int16_t _stemChoice = -1;
    int16_t _tieChoice = -1;
    int16_t _singleVoiceOff = 0;
    std::array<uint8_t, kVoices> _stemUp{};
    std::array<uint8_t, kVoices> _tieUp{};
};
