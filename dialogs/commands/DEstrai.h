#pragma once

#include "platform/ui/Dialog.h"

#include <vector>

class AllStaff;
class Document;

// "Extraction de parties": the staves of the score listed by name in a
// "Sélection" box; the lines selected (several may be) are the staves the
// part is made of. OK with no line selected is refused with a message and
// the dialog stays open.
class DEstrai : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 416;
    static constexpr int kStaffList = 1001;

    DEstrai(Document* document, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    Document* _document;
    // The staff groups of the lines, in list order.
    std::vector<AllStaff*> _listed;
    // The groups of the lines selected when OK was accepted, in list order.
    std::vector<AllStaff*> _chosen;
};
