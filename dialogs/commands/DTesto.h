#pragma once

#include "dialogs/commands/TextFontDialog.h"
#include "model/structure/preferences/TextPref.h"

#include <cstdint>

class Document;

// "Insertion de texte": the text that the text tool places, its font, style
// and size, and what it is tied to (all staves, the staff clicked, or the
// page). It opens on the document's text preferences ("TextPref"); a kind
// that the preferences hold outside the three opens as "all staves".
class DTesto : public TextFontDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 413;
    static constexpr int kAllStaves = 1019;
    static constexpr int kOneStaff = 1020;
    static constexpr int kPage = 1021;

    explicit DTesto(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    int16_t _kind = TextPref::kAllStaves;
};
