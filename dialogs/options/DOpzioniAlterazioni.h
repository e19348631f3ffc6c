#pragma once

#include "platform/ui/Dialog.h"

#include <cstdint>

class Document;

// "Configuration des accidents": whether an accidental applies to the rest
// of the measure ("toute la mesure", scope 1) or to one note ("une seule
// note", scope 2), from the document's "NotePref" record. A stored scope
// that is neither selects no entry and goes back unchanged.
class DOpzioniAlterazioni : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 308;
    static constexpr int kScopeList = 1031;
    static constexpr int16_t kWholeMeasure = 1;
    static constexpr int16_t kOneNote = 2;

    explicit DOpzioniAlterazioni(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;

protected:
    int16_t _scope = kWholeMeasure;
};
