#pragma once

#include "edit/structure/StaffAddition.h"
#include "platform/ui/Dialog.h"

#include <vector>

class Document;

// "Ajout de portées": the staves of the score listed by name, and five
// buttons that each ask for staves to be added at the bottom of every
// system: "simple", "double", "voix", "orgue" and a "personnalisée" staff of
// the typed numbers of lines and staves. Each click appends its request and
// lists a "Sans titre" line for each staff group it will make; nothing
// changes in the score while the dialog runs, and Cancel forgets the requests.
class DAggiungiPentagrammo : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 168;
    static constexpr int kStaffList = 1001;
    static constexpr int kSimple = 1007;
    static constexpr int kDouble = 1008;
    static constexpr int kVoice = 1009;
    static constexpr int kOrgan = 1010;
    static constexpr int kCustom = 1011;
    static constexpr int kLinesField = 1013;
    static constexpr int kStavesField = 1014;
    // A custom staff's bounds: at least one line and one staff, and no more
    // than a score can show.
    static constexpr int kMaxLines = 10;
    static constexpr int kMaxStaves = 10;

    explicit DAggiungiPentagrammo(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnCancel() override;

protected:
    Document* _document;
    std::vector<StaffRequest> _requests;
    int16_t _lines = 5;
    int16_t _staves = 1;

private:
    void Append(const StaffRequest& request);
};
