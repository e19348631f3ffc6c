#pragma once

#include "platform/ui/Dialog.h"

class DQuantizzazione;

// The "Réglages avancés" tab of the import settings: whether tuplets are
// looked for, the largest tuplet tried and the shortest value inside one;
// both lists are greyed while tuplets are not allowed.
class DQuantizzazione_Sub_B : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 577;
    static constexpr int kTupletsOn = 1028;
    static constexpr int kTupletSize = 1031;
    static constexpr int kResolution = 1032;

    explicit DQuantizzazione_Sub_B(DQuantizzazione* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void EnableLists();

    DQuantizzazione* _parent;
};
