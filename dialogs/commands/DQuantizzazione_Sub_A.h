#pragma once

#include "platform/ui/Dialog.h"

class DQuantizzazione;

// The "Quantification" tab of the import settings: the quantisation level.
class DQuantizzazione_Sub_A : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 576;
    static constexpr int kLevel = 1031;

    explicit DQuantizzazione_Sub_A(DQuantizzazione* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    DQuantizzazione* _parent;
};
